#!/usr/bin/env bash
# A new program is one folder and one line: a copy of the source tree gets one more program (the
# folder tests/data/new_program as added/, and the line "addeddose=added" in DOSING_PROGRAMS), and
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
cp -r "$source_dir/tests/data/new_program" "$tree/added"
# The one line, after the list's last program.
awk '/^set\(DOSING_PROGRAMS$/ { list = 1 } list && /^\)$/ { print "  addeddose=added"; list = 0 } { print }' \
  "$source_dir/CMakeLists.txt" >"$tree/CMakeLists.txt"
[[ $(diff "$source_dir/CMakeLists.txt" "$tree/CMakeLists.txt" | grep -c '^>') == 1 ]] ||
  fail "the program's line was not added to DOSING_PROGRAMS"

configure() { "$cmake" -S "$tree" -B "$build" -DDOSING_BUILD_TESTS=ON >"$work/configure.log" 2>&1; }
if ! configure; then
  cat "$work/configure.log" >&2
  fail "the tree with one more program does not configure"
  finish ""
fi

# What everything reads of the list.
source "$build/generated/dosing_programs.sh"
[[ ${dosing_programs[*]} == *" addeddose" ]] || fail "the bash list ends in '${dosing_programs[*]: -1}', not addeddose"
[[ $dosing_triage_exit == $((${#dosing_programs[@]} + 1)) && $(dosing_choice addeddose) == "${#dosing_programs[@]}" ]] ||
  fail "TRIAGE's choices in the bash list are not addeddose's and EXIT's"
[[ ${dosing_title[addeddose]} == "ADDED DOSING" && ${dosing_leave[addeddose]} == '2\n' ]] ||
  fail "the bash list does not carry addeddose's title and keys"
grep -q '{"addeddose", "ADDED DOSING", "1\\n\\n", "", "2\\n"},' "$build/generated/dosing_suite_programs.h" ||
  fail "TRIAGE's list does not hold addeddose"
grep -q '{"addeddose", added::Run, ' "$build/generated/dosing_programs.h" ||
  fail "the in-process list of flows does not hold added::Run"
[[ $(printf '1\n\n2\n') == "$(cat "$build/fuzz-seeds/addeddose_key_fuzzer/consultation")" &&
  -f $build/fuzz-seeds/addeddose_key_fuzzer/the-dose ]] || fail "addeddose's fuzz seeds are not written"
grep -q 'addeddose_key_fuzzer_replay' "$build/tests/fuzzing/CTestTestfile.cmake" ||
  fail "addeddose has no key-stream fuzz target"
grep -q 'tmux_signals_test.sh.*addeddose' "$build/tests/CTestTestfile.cmake" ||
  fail "the real-terminal signal test does not run addeddose"
grep -q '^addeddose \\- an added program.s dosing$' "$build/packaging/addeddose.1" || fail "addeddose has no manual page"
grep -q '^\.BR addeddose (1)$' "$build/packaging/dosing-suite.1" || fail "dosing-suite(1) does not list addeddose"
# The program is the list's last entry, on a row above EXIT's, and EXIT's number ends the menu.
last=${#dosing_programs[@]}
menuCase=$build/qualification/triage-menu.case
addedRow=$(sed -n "s/^screen \([0-9]*\) |              $last\.  ADDED DOSING\$/\1/p" "$menuCase")
exitRow=$(sed -n "s/^screen \([0-9]*\) |              $((last + 1))\.  EXIT\$/\1/p" "$menuCase")
[[ -n $addedRow && -n $exitRow ]] && ((addedRow < exitRow)) &&
  grep -qx "keys $((last + 1))\\\\n" "$menuCase" ||
  fail "TRIAGE's case is not the menu with addeddose last before EXIT: $(cat "$menuCase")"

# Built and checked as an installation is: TRIAGE's entries and the program's own case.
if ! "$cmake" --build "$build" -j4 --target TRIAGE "${dosing_programs[@]}" >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log" >&2
  fail "TRIAGE and the programs do not build"
elif ! "$build/packaging/dosing-qualify" --suite "$build/suite" --cases "$build/qualification" \
  triage-menu addeddose-the-dose >"$work/qualify" 2>&1; then
  cat "$work/qualify" >&2
  fail "the installation check fails on the build with one more program"
fi

# Each broken program.cmake stops the build with its reason: a sed script on the good one, and
# the words the configure log must hold.
broken=(
  "/PROGRAM_LEAVE/d|added/program.cmake does not set PROGRAM_LEAVE"
  "/PROGRAM_CASES/d|added/program.cmake does not set PROGRAM_CASES"
  "s/\"ADDED DOSING\"/\"\"/|PROGRAM_TITLE is empty"
  "s/\"ADDED DOSING\"/\"Fifth dosing\"/|PROGRAM_TITLE is capitals"
  "s/\"ADDED DOSING\"/\"AN ADDED DOSING PROGRAM WHOSE TITLE OVERRUNS THE ROW\"/|at most 44 characters"
  "s/\\[\\[1\\\\n\\]\\]/[[1\\\\t]]/|keys are printable characters"
  "s/addeddose-the-dose/vancodose-initial-dose/|is not a file addeddose-NAME.case"
)
for entry in "${broken[@]}"; do
  edit=${entry%%|*} words=${entry#*|}
  sed "$edit" "$source_dir/tests/data/new_program/program.cmake" >"$tree/added/program.cmake"
  if cmp -s "$tree/added/program.cmake" "$source_dir/tests/data/new_program/program.cmake"; then
    fail "'$edit' changes nothing in program.cmake"
  elif configure; then
    fail "a program.cmake broken by '$edit' configures"
  elif ! tr -s ' \n' ' ' <"$work/configure.log" | grep -qF "$words"; then
    fail "a program.cmake broken by '$edit' does not stop on '$words':$(printf '\n'; cat "$work/configure.log")"
  fi
done
rm "$tree/added/program.cmake"
configure && fail "a folder without program.cmake configures"
grep -q 'added/ has no program.cmake' "$work/configure.log" || fail "a missing program.cmake is not named"

finish "one more program is one folder and one line; a program.cmake with a field missing or wrong stops the build"
