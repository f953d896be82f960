#!/usr/bin/env bash
# A new program is one folder and one line: a copy of the source tree gets a fifth program (the
# folder tests/data/new_program as fifth/, and the line "fifthdose=fifth" in DOSING_PROGRAMS), and
# from that alone the build makes it part of everything that reads the list: TRIAGE's menu, the
# suite folder, the manual pages, the installation check's cases, the key-stream fuzz target and
# its seeds, the files the shell tests and bench/run read. TRIAGE and the program are built and the
# installation check passes on TRIAGE's menu, the program last before EXIT, and on its own case. A
# program.cmake without one of its fields, or with a field the suite cannot use, stops the build
# with a line that names it.
#
# Usage: new_program_test.sh SOURCE_DIR CMAKE
set -u
source "$(dirname "$0")/script_support.sh"
source_dir=${1:?usage: $0 SOURCE_DIR CMAKE}
cmake=${2:?usage: $0 SOURCE_DIR CMAKE}
work=$(mktemp -d "${TMPDIR:-/tmp}/new_program_test.XXXXXX")
trap 'rm -rf "$work"' EXIT

tree=$work/tree build=$work/build
mkdir "$tree"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$tree" -xf -
cp -r "$source_dir/tests/data/new_program" "$tree/fifth"
# The one line, after the list's last program.
awk '/^set\(DOSING_PROGRAMS$/ { list = 1 } list && /^\)$/ { print "  fifthdose=fifth"; list = 0 } { print }' \
  "$source_dir/CMakeLists.txt" >"$tree/CMakeLists.txt"
[[ $(diff "$source_dir/CMakeLists.txt" "$tree/CMakeLists.txt" | grep -c '^>') == 1 ]] ||
  fail "the program's line was not added to DOSING_PROGRAMS"

configure() { "$cmake" -S "$tree" -B "$build" -DDOSING_BUILD_TESTS=ON >"$work/configure.log" 2>&1; }
if ! configure; then
  cat "$work/configure.log" >&2
  fail "the tree with a fifth program does not configure"
  finish ""
fi

# What everything reads of the list.
source "$build/generated/dosing_programs.sh"
[[ ${dosing_programs[*]} == *" fifthdose" ]] || fail "the bash list ends in '${dosing_programs[*]: -1}', not fifthdose"
[[ $dosing_triage_exit == $((${#dosing_programs[@]} + 1)) && $(dosing_choice fifthdose) == "${#dosing_programs[@]}" ]] ||
  fail "TRIAGE's choices in the bash list are not fifthdose's and EXIT's"
[[ ${dosing_title[fifthdose]} == "FIFTH DOSING" && ${dosing_leave[fifthdose]} == '2\n' ]] ||
  fail "the bash list does not carry fifthdose's title and keys"
grep -q '{"fifthdose", "FIFTH DOSING", "1\\n\\n", "", "2\\n"},' "$build/generated/dosing_suite_programs.h" ||
  fail "TRIAGE's list does not hold fifthdose"
grep -q '{"fifthdose", fifth::Run, ' "$build/generated/dosing_programs.h" ||
  fail "the in-process list of flows does not hold fifth::Run"
[[ $(printf '1\n\n2\n') == "$(cat "$build/fuzz-seeds/fifthdose_key_fuzzer/consultation")" &&
  -f $build/fuzz-seeds/fifthdose_key_fuzzer/the-dose ]] || fail "fifthdose's fuzz seeds are not written"
grep -q 'fifthdose_key_fuzzer_replay' "$build/tests/fuzzing/CTestTestfile.cmake" ||
  fail "fifthdose has no key-stream fuzz target"
grep -q 'tmux_signals_test.sh.*fifthdose' "$build/tests/CTestTestfile.cmake" ||
  fail "the real-terminal signal test does not run fifthdose"
grep -q '^fifthdose \\- a fifth program.s dosing$' "$build/packaging/fifthdose.1" || fail "fifthdose has no manual page"
grep -q '^\.BR fifthdose (1)$' "$build/packaging/dosing-suite.1" || fail "dosing-suite(1) does not list fifthdose"
# The program is the list's last entry, two rows above EXIT on row 18.
last=${#dosing_programs[@]}
grep -qx "screen 16 |              $last.  FIFTH DOSING" "$build/qualification/triage-menu.case" &&
  grep -qx "screen 18 |              $((last + 1)).  EXIT" "$build/qualification/triage-menu.case" &&
  grep -qx "keys $((last + 1))\\\\n" "$build/qualification/triage-menu.case" ||
  fail "TRIAGE's case is not the menu with fifthdose last before EXIT: $(cat "$build/qualification/triage-menu.case")"

# Built and checked as an installation is: TRIAGE's entries and the program's own case.
if ! "$cmake" --build "$build" -j4 --target TRIAGE "${dosing_programs[@]}" >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log" >&2
  fail "TRIAGE and the programs do not build"
elif ! "$build/packaging/dosing-qualify" --suite "$build/suite" --cases "$build/qualification" \
  triage-menu fifthdose-the-dose >"$work/qualify" 2>&1; then
  cat "$work/qualify" >&2
  fail "the installation check fails on the build with a fifth program"
fi

# Each broken program.cmake stops the build with its reason: a sed script on the good one, and
# the words the configure log must hold.
broken=(
  "/PROGRAM_LEAVE/d|fifth/program.cmake does not set PROGRAM_LEAVE"
  "/PROGRAM_CASES/d|fifth/program.cmake does not set PROGRAM_CASES"
  "s/\"FIFTH DOSING\"/\"\"/|PROGRAM_TITLE is empty"
  "s/\"FIFTH DOSING\"/\"Fifth dosing\"/|PROGRAM_TITLE is capitals"
  "s/\"FIFTH DOSING\"/\"A FIFTH DOSING PROGRAM WHOSE TITLE OVERRUNS THE ROW\"/|at most 44 characters"
  "s/\\[\\[1\\\\n\\]\\]/[[1\\\\t]]/|keys are printable characters"
  "s/fifthdose-the-dose/vancodose-initial-dose/|is not a file fifthdose-NAME.case"
)
for entry in "${broken[@]}"; do
  edit=${entry%%|*} words=${entry#*|}
  sed "$edit" "$source_dir/tests/data/new_program/program.cmake" >"$tree/fifth/program.cmake"
  if cmp -s "$tree/fifth/program.cmake" "$source_dir/tests/data/new_program/program.cmake"; then
    fail "'$edit' changes nothing in program.cmake"
  elif configure; then
    fail "a program.cmake broken by '$edit' configures"
  elif ! tr -s ' \n' ' ' <"$work/configure.log" | grep -qF "$words"; then
    fail "a program.cmake broken by '$edit' does not stop on '$words':$(printf '\n'; cat "$work/configure.log")"
  fi
done
rm "$tree/fifth/program.cmake"
configure && fail "a folder without program.cmake configures"
grep -q 'fifth/ has no program.cmake' "$work/configure.log" || fail "a missing program.cmake is not named"

finish "a fifth program is one folder and one line; a program.cmake with a field missing or wrong stops the build"
