#!/usr/bin/env bash
# The installation check on the build: every reference consultation passes; with one expected line
# changed in one case, that case and only that one fails, by name, and the check exits non-zero.
#
# Usage: qualify_test.sh QUALIFY SUITE_DIR CASES_DIR
set -u
source "$(dirname "$0")/script_support.sh"
qualify=${1:?usage: $0 QUALIFY SUITE_DIR CASES_DIR}
suite=${2:?}
cases=${3:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/qualify_test.XXXXXX")
trap 'rm -rf "$work"' EXIT

count=$(ls "$cases"/*.case | wc -l)
"$qualify" --suite "$suite" --cases "$cases" >"$work/good" 2>&1
status=$?
[[ $status == 0 ]] || fail "the check fails on the build (status $status):$(printf '\n'; cat "$work/good")"
[[ $(grep -c '^PASS ' "$work/good") == "$count" ]] || fail "not every one of the $count cases passed"
grep -qx "$count cases: $count passed, 0 failed" "$work/good" || fail "the summary is wrong: $(tail -n 1 "$work/good")"

# One screen row, then one printed line, changed in a copy of the cases.
for kind in screen print; do
  rm -rf "$work/cases"
  cp -r "$cases" "$work/cases"
  victim=$(grep -l "^$kind " "$work/cases"/*.case | head -n 1)
  name=$(basename "$victim" .case)
  line=$(grep -n "^$kind " "$victim" | tail -n 1 | cut -d: -f1)
  sed -i "${line}s/\$/ CHANGED/" "$victim"
  "$qualify" --suite "$suite" --cases "$work/cases" >"$work/bad" 2>&1
  status=$?
  [[ $status != 0 ]] || fail "a changed $kind line in $name still exits 0"
  grep -qx "FAIL $name" "$work/bad" || fail "a changed $kind line does not fail $name by name"
  grep -q "CHANGED" "$work/bad" || fail "the failure does not show the line that was not found"
  [[ $(grep -c '^PASS ' "$work/bad") == $((count - 1)) ]] || fail "other cases fail along with $name"
  grep -qx "$count cases: $((count - 1)) passed, 1 failed" "$work/bad" || fail "the summary is wrong: $(tail -n 1 "$work/bad")"
done

# A program that crashes mid-consultation fails its cases.
mkdir "$work/broken"
cp "$suite"/* "$work/broken/" 2>/dev/null
printf '#!/bin/sh\nkill -SEGV $$\n' >"$work/broken/vancodose"
"$qualify" --suite "$work/broken" --cases "$cases" >"$work/crash" 2>&1 && fail "a crashing vancodose passes"
grep -q '^FAIL vancodose-' "$work/crash" || fail "a crashing vancodose fails no vancodose case"

# No cases at all is no proof of anything.
mkdir "$work/none"
"$qualify" --suite "$suite" --cases "$work/none" >/dev/null 2>&1 && fail "an empty case folder passes"

# The site's own settings: a name of its own and a PDF folder still pass, the made-up patients'
# reports staying out of that folder; a site file with a fault is said once, in its one line, before
# any case, and the check exits 1.
mkdir "$work/site-pdf"
printf 'hospital = ST MARY'"'"'S PHARMACY\npdf-folder = %s\n' "$work/site-pdf" >"$work/site.conf"
DOSING_SITE_FILE=$work/site.conf "$qualify" --suite "$suite" --cases "$cases" >"$work/site" 2>&1 ||
  fail "the check fails with the site's own name and PDF folder: $(cat "$work/site")"
[[ -z $(ls -A "$work/site-pdf") ]] || fail "the check's reports reached the site's PDF folder"
echo 'printr = lp:' >"$work/site.conf"
DOSING_SITE_FILE=$work/site.conf "$qualify" --suite "$suite" --cases "$cases" >"$work/site" 2>&1
status=$?
[[ $status == 1 ]] || fail "the check with a faulty site file ended with status $status, not 1"
[[ $(cat "$work/site") == "$work/site.conf, line 1: \"printr\" is not a setting"* &&
   $(wc -l <"$work/site") == 1 ]] ||
  fail "a faulty site file is not said once, on one line, before any case: $(head -n 3 "$work/site")"

"$qualify" --help >"$work/help" 2>&1 || fail "--help does not exit 0"
grep -q '^usage: dosing-qualify' "$work/help" || fail "--help does not print the usage"
"$qualify" --no-such-option >/dev/null 2>&1
[[ $? == 64 ]] || fail "an unknown option does not exit 64"

((failures == 0)) || cat "$work/bad" >&2
finish "the check passes on the build and names the case whose expected line was changed"
