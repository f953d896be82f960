#!/usr/bin/env bash
# The record store from the programs' side, as a pharmacy runs it: aminodose in scripted mode,
# its keys fed as the pharmacist types them, an SQLite store of the test's own.
#   - a report printed again in the same run is counted on its record, not stored twice, and
#     dosing-records reprints it byte for byte as it was delivered;
#   - a store made read-only, removed or locked while the program runs loses no report: the paper
#     file has every copy whole, and row 24 says where it went and that it was not recorded,
#     within the helper's 5 seconds;
#   - hostile text typed into the identity reaches the store as typed.
# The server-side rules (permissions) hold for a user, not for root: as root the programs run as
# nobody.
#
# Usage: record_store_test.sh SUITE_DIR PROGRAMS_SH   (status 77: skipped, with the reason on
# standard output)
set -u
source "$(dirname "$0")/script_support.sh"
suite=$(cd "${1:?usage: $0 SUITE_DIR PROGRAMS_SH}" && pwd)
source "${2:?usage: $0 SUITE_DIR PROGRAMS_SH}"
if ! command -v sqlite3 >/dev/null; then
  echo "SKIP: sqlite3 (package sqlite3) is not installed: no store can be held locked"
  exit 77
fi
if [[ ! -x $suite/dosing-records ]]; then
  echo "SKIP: this build has no dosing-records (DOSING_RECORDS=OFF)"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/record_store_test.XXXXXX")
chmod 755 "$work"
holder=
cleanup() {
  [[ -n $holder ]] && kill "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
as_user=()
if (($(id -u) == 0)); then
  as_user=(runuser -u nobody --)
  # nobody may not reach the build (a checkout under /root, or in any folder of mode 0700): what it
  # runs is copied to the test's own folder, which it can reach.
  if ! "${as_user[@]}" test -x "$work"; then
    echo "SKIP: nobody cannot reach $work (TMPDIR=${TMPDIR:-}), so the store's rules for a user cannot be tried"
    exit 77
  fi
  mkdir "$work/suite"
  cp "$suite/aminodose" "$suite/dosing-records" "$work/suite/" || exit 1
  [[ -x $suite/dosing-pdf ]] && cp "$suite/dosing-pdf" "$work/suite/"
  chmod -R a+rX "$work/suite"
  suite=$work/suite
fi
# A program that dies is said with its own words: a key written to it then fails on its own,
# rather than ending this test by SIGPIPE.
trap '' PIPE

tool() { DOSING_RECORDS=sqlite:$store "$suite/dosing-records" "$@"; }

# A consultation up to its first printing: the gentamicin example, the identity given as typed.
identity_keys() { printf '%s\n' "$@" y; }
head_keys=${dosing_consultation[aminodose]%%DOE*}

# Starts aminodose on a store of its own in folder $1, the keys fed through a FIFO on fd 3; its
# screens go to $1/screens.
start() {
  local dir=$1
  mkdir -p "$dir"
  store=$dir/records.db
  : >"$store"
  mkfifo "$dir/keys"
  ((${#as_user[@]})) && chown -R nobody "$dir"
  (cd "$dir" && env -u DOSING_MENU_PID DOSING_SUITE_DIR="$suite" DOSING_PRINTER="$dir/printer.prn" \
    DOSING_RECORDS="sqlite:$store" "${as_user[@]}" "$suite/aminodose" <"$dir/keys" >"$dir/screens" 2>"$dir/errors") &
  program=$!
  exec 3>"$dir/keys"
}
# aminodose ended before it was done with: its status and what it said fail the test.
ended() {
  wait "$program" 2>/dev/null
  local status=$?
  fail "aminodose ended with status $status $1; it said: $(head -c 600 "$dir/errors" 2>/dev/null)"
}
type_keys() { printf '%b' "$1" >&3 2>/dev/null || ended "before its keys were typed"; }
# Waits, at most 20 seconds, until the screens hold the nth delivery line on row 24 (the reprint
# question's screen), and puts that line in $said.
wait_delivery() {
  local n=$1 i
  for ((i = 0; i < 400; i++)); do
    said=$(grep -E '^REPORT (WRITTEN|NOT)' "$dir/screens" 2>/dev/null | sed -n "${n}p")
    [[ -n $said ]] && return 0
    if ! kill -0 "$program" 2>/dev/null; then
      ended "before delivery $n reached row 24"
      return 1
    fi
    sleep 0.05
  done
  fail "delivery $n never reached row 24"
  return 1
}
stop() {
  exec 3>&-
  wait "$program" 2>/dev/null
}

# A reprint in the same run, then dosing-records' own reprint.
dir=$work/reprint
start "$dir"
type_keys "$head_keys$(identity_keys DOE JOHN 12345 401 SMITH)\n "
wait_delivery 1
[[ $said == "REPORT WRITTEN TO $dir/printer.prn" ]] || fail "with a store that works, row 24 says: $said"
type_keys "y\n "
wait_delivery 2
stop
listed=$(tool list)
[[ $(wc -l <<<"$listed") == 1 && $listed == *"(REPRINTED 1)"* ]] ||
  fail "the reprint in the program is not counted on one record: $listed"
out=$(tool reprint 1 --printer "$work/copy.prn") || fail "dosing-records reprint failed: $out"
[[ $out == "REPORT WRITTEN TO $work/copy.prn" ]] || fail "dosing-records reprint says: $out"
# The program's paper file holds the report twice, each copy the bytes the store reprints.
cat "$work/copy.prn" "$work/copy.prn" | cmp -s - "$dir/printer.prn" ||
  fail "the reprint from the store is not byte for byte the delivered report"
[[ $(tool list) == *"(REPRINTED 2)"* ]] || fail "dosing-records reprint is not counted on the record"
grep -q 'GENTAMICIN DOSING CONSULTATION' "$work/copy.prn" || fail "the reprint is not the gentamicin report"

# The store goes bad after the first report is recorded; the reprint asked for then is delivered
# whole and said not recorded.
spoil() {
  case $1 in
    read-only) chmod 0444 "$store" ;;
    removed) rm -f "$store" "$store-wal" "$store-shm" ;;
    locked)
      # Not holding the keys' FIFO open, so the program sees their end.
      coproc HOLD { exec sqlite3 "$store" 3>&-; }
      holder=$HOLD_PID
      printf "BEGIN IMMEDIATE;\nSELECT 'held';\n" >&"${HOLD[1]}"
      local line
      read -r -t 10 line <&"${HOLD[0]}"
      [[ $line == held ]] || fail "the store could not be held locked"
      ;;
  esac
}
for fault in read-only removed locked; do
  dir=$work/$fault
  start "$dir"
  type_keys "$head_keys$(identity_keys DOE JOHN 12345 401 SMITH)\n "
  wait_delivery 1
  first=$(tool list 2>&1)
  spoil "$fault"
  before=$(date +%s%N)
  type_keys "y\n "
  wait_delivery 2
  took=$((($(date +%s%N) - before) / 1000000))
  case $fault in
    read-only) reason="STORE READ-ONLY" ;;
    removed) reason="STORE MISSING" ;;
    locked) reason="STORE LOCKED" ;;
  esac
  # Both on the row: the report file's path loses its beginning, the file's name and the short
  # reason are whole.
  shown_reason=${said#*; REPORT NOT RECORDED: }
  if [[ $said != "REPORT WRITTEN TO "*"/printer.prn; REPORT NOT RECORDED: "* || ${#said} -gt 79 ||
    $reason != "$shown_reason" ]]; then
    fail "$fault: row 24 says: $said (the reason: $reason)"
  fi
  ((took < 5500)) || fail "$fault: the reprint took $took ms to say so"
  stop
  if [[ -n $holder ]]; then
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    holder=
  fi
  [[ $first == "1  "* ]] || fail "$fault: the first report was not recorded: $first"
  # Both copies whole: the paper file is the first report twice.
  size=$(stat -c %s "$dir/printer.prn")
  half=$((size / 2))
  if ((size == 0 || size % 2 != 0)) ||
    ! cmp -s <(head -c "$half" "$dir/printer.prn") <(tail -c "$half" "$dir/printer.prn"); then
    fail "$fault: the paper file is not the report twice, whole"
  fi
done

# Hostile text typed as the identity reaches the store as the answers hold it.
dir=$work/hostile
start "$dir"
last="O'BRIEN \"JR\""
first="'; DROP TABLE dosing_reports; --"
number='1 OR 1=1'
room='$1 ?1 %s \N'
pharmacist='M\"ULLER'
type_keys "$head_keys"
printf '%s\n' "$last" "$first" "$number" "$room" "$pharmacist" y >&3 2>/dev/null ||
  ended "before its keys were typed"
type_keys " "
wait_delivery 1
stop
csv=$(tool export --csv)
quoted() { printf '"%s"' "${1//\"/\"\"}"; }
expected="$(quoted "$number"),$(quoted "$last, $first"),$(quoted "$room"),$(quoted "$pharmacist")"
[[ $csv == *"$expected"* ]] || fail "the typed identity is not kept as typed: wanted $expected in: $csv"
[[ $(tool list --patient "$number" | wc -l) == 1 ]] || fail "the hostile admitting number does not find its record"

finish "a reprint is counted and reprinted byte for byte; a read-only, removed or locked store loses no report and says so on row 24; typed text is kept as typed"
