#!/usr/bin/env bash
# dosing-monographs against a monograph folder of the test's own: the list of the 86 drugs, a check
# that names each fault with its line, a monograph put on file only when it has none, and the folder
# taken from the site file.
#
# Usage: monographs_tool_test.sh SUITE_DIR
set -u
source "$(dirname "$0")/script_support.sh"
suite=${1:?usage: $0 SUITE_DIR}
suite=$(cd "$suite" && pwd)
tool=$suite/dosing-monographs
work=$(mktemp -d "${TMPDIR:-/tmp}/monographs_tool.XXXXXX")
trap 'rm -rf "$work"' EXIT
folder=$work/monographs
mkdir "$folder"
export DOSING_MONOGRAPHS=$folder
cd "$work" || exit 1

"$tool" list >list
[[ $(grep -c '^ *[0-9]*  ' list) == 86 ]] || fail "list does not show 86 drugs: $(cat list)"
grep -qE '^  3  ASPIRIN +none$' list || fail "list does not show drug 3, ASPIRIN, without a monograph"
grep -q '^0 of 86 drugs have a monograph on file\.$' list || fail "list does not count none on file"

printf 'ASPIRIN\r\nAVOID IN SEVERE RENAL FAILURE\r\n' >good.txt
{ printf '%081d\n' 0; printf 'DOSE\tQ6H\n'; for i in $(seq 17); do echo "LINE $i"; done; } >bad.txt
"$tool" add 3 good.txt >add.out 2>&1 || fail "add of a good monograph failed: $(cat add.out)"
grep -qF "Drug 3, ASPIRIN: monograph put on file as $folder/3.txt." add.out || fail "add said: $(cat add.out)"
cmp -s good.txt "$folder/3.txt" || fail "the monograph on file is not the file added"
[[ $(stat -c %a "$folder/3.txt") == 644 ]] || fail "the monograph on file is not readable by every user"
"$tool" add 3 good.txt | grep -q 'monograph replaced' || fail "adding again does not say it replaced one"

"$tool" add 4 bad.txt >add.out 2>&1
status=$?
[[ $status == 1 ]] || fail "add of a faulty monograph ended with status $status, not 1"
cat >want <<WANT
bad.txt: line 1: 81 characters; at most 80 fit on the screen
bad.txt: line 2: character 5 is not printable (code 9)
bad.txt: 19 lines; at most 18 are shown above the clearances
Nothing was put on file.
WANT
diff -u want add.out >&2 || fail "add of a faulty monograph did not name each fault with its line"
[[ ! -e $folder/4.txt ]] || fail "a faulty monograph was put on file"
for number in 0 87 3x ''; do
  "$tool" add "$number" good.txt >/dev/null 2>&1
  status=$?
  [[ $status == 64 ]] || fail "add '$number' ended with status $status, not 64"
done

# Only a regular file of at most a monograph's size (18 lines of 80 columns and CR LF) is read, and
# once: what is checked is what is put on file. Each refusal is one line and status 1, at once.
mkdir adir
mkfifo lonely.fifo
truncate -s 1G sparse.txt
{ for i in $(seq 18); do printf '%080d\r\n' 0; done; } >full.txt
for file in adir /dev/zero lonely.fifo sparse.txt; do
  for command in "check $file" "add 5 $file"; do
    timeout 10 "$tool" $command >refused.out 2>&1
    status=$?
    [[ $status == 1 ]] || fail "$command ended with status $status, not 1: $(head -c 300 refused.out)"
    grep -qE "^$file: cannot be read: it is (a folder|not a regular file|larger than 1476 bytes)\$" refused.out ||
      fail "$command did not say in one line why the file is refused: $(head -c 300 refused.out)"
  done
done
[[ ! -e $folder/5.txt ]] || fail "a refused file was put on file"
"$tool" add 5 full.txt >add.out 2>&1 || fail "a monograph of 18 full lines was refused: $(cat add.out)"
cmp -s full.txt "$folder/5.txt" || fail "the full monograph on file is not the file added"
# A FIFO gives one text to a first read and another to a second: the tool takes no FIFO at all.
mkfifo twice.fifo
( timeout 5 sh -c 'printf "OK\n" >twice.fifo; printf "EVIL \033]0;pwned\007 LINE\n" >twice.fifo' ) 2>/dev/null &
sleep 0.2
"$tool" add 12 twice.fifo >add.out 2>&1 && fail "a FIFO was put on file: $(cat add.out)"
[[ ! -e $folder/12.txt ]] || fail "a FIFO's text was put on file"
wait

# The file written before the rename is new and the tool's own: a link planted under the name a
# monograph is written under is neither followed nor renamed into place.
echo "another user's file" >secret
chmod 600 secret
ln -s "$work/secret" "$folder/.6.txt.new"
"$tool" add 6 good.txt >add.out 2>&1 || fail "add beside a planted link failed: $(cat add.out)"
[[ $(cat secret) == "another user's file" && $(stat -c %a secret) == 600 ]] ||
  fail "add wrote through a planted link: $(stat -c %a secret) $(cat secret)"
[[ -f $folder/6.txt && ! -L $folder/6.txt ]] && cmp -s good.txt "$folder/6.txt" ||
  fail "the monograph put on file beside a planted link is not the file added"
[[ $(stat -c %a "$folder/6.txt") == 644 ]] || fail "the monograph on file is not readable by every user"
rm "$folder/.6.txt.new" "$folder/5.txt" "$folder/6.txt"
[[ -z $(find "$folder" -name '.*.txt.*') ]] || fail "add left a partial file: $(ls -a "$folder")"

"$tool" list | grep -qE '^  3  ASPIRIN +on file$' || fail "list does not show drug 3 on file"
"$tool" check >check.out || fail "check of a good folder failed: $(cat check.out)"
grep -q '^1 file checked: no faults\.$' check.out || fail "check said: $(cat check.out)"
cp bad.txt "$folder/12.txt"
cp good.txt "$folder/aspirin.txt"
cp good.txt "$folder/012.txt"
echo "the pharmacy's notes" >"$folder/README.md"
"$tool" check >check.out
status=$?
[[ $status == 1 ]] || fail "check of a folder with faults ended with status $status, not 1"
grep -qF "$folder/12.txt: line 2: character 5 is not printable (code 9)" check.out ||
  fail "check does not name the fault of 12.txt: $(cat check.out)"
grep -qF "$folder/aspirin.txt: not a monograph of a drug" check.out ||
  fail "check does not name a file under a name no drug has: $(cat check.out)"
grep -qF "$folder/012.txt: not a monograph of a drug" check.out ||
  fail "check does not name a file under a drug number with a leading zero: $(cat check.out)"
grep -qF "README.md" check.out && fail "check names a file that is no text of a monograph: $(cat check.out)"
"$tool" check good.txt >/dev/null || fail "check of a good file named failed"

# The folder from the site file of the suite folder named by DOSING_SUITE_DIR, and a faulty site file.
unset DOSING_MONOGRAPHS
mkdir site
echo "monographs = $folder" >site/site.conf
DOSING_SUITE_DIR=$work/site "$tool" list | grep -qE '^  3  ASPIRIN +on file$' ||
  fail "list does not use the monograph folder of the site file"
echo "monograph = $folder" >site/site.conf
DOSING_SUITE_DIR=$work/site "$tool" list >list 2>list.err
status=$?
[[ $status == 1 && $(cat list.err) == "$work/site/site.conf, line 1: \"monograph\" is not a setting"* ]] ||
  fail "a faulty site file did not stop the tool with its line (status $status): $(cat list.err)"
[[ ! -s list ]] || fail "the tool went on after a faulty site file"

"$tool" --help | grep -q '^usage: dosing-monographs list' || fail "--help does not print the usage"

finish "dosing-monographs lists, checks and adds monographs"
