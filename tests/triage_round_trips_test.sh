#!/usr/bin/env bash
# TRIAGE in scripted mode, the way a session runs: a hundred round trips through aminodose and
# vancodose (each left by its last main-menu entry, which chains back to TRIAGE) leave one TRIAGE
# waiting at its menu and no other process of the suite; a program that is not installed is marked
# and refused; a program that ends badly is named; the exit entry ends TRIAGE with status 0.
#
# Usage: triage_round_trips_test.sh SUITE_DIR PROGRAMS_SH    (the build's generated/dosing_programs.sh)
set -u
source "$(dirname "$0")/script_support.sh"
build=${1:?usage: $0 SUITE_DIR PROGRAMS_SH}
source "${2:?usage: $0 SUITE_DIR PROGRAMS_SH}"
renal_choice=$(dosing_choice renaldose) theo_choice=$(dosing_choice theodose)
amino_choice=$(dosing_choice aminodose) vanco_choice=$(dosing_choice vancodose)
work=$(mktemp -d "${TMPDIR:-/tmp}/triage_trips.XXXXXX")
triage=
cleanup() {
  exec 3>&- 2>/dev/null
  [[ -n $triage ]] && kill "$triage" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A suite folder of the test's own, so the processes found below are this test's: the two
# programs, no renaldose, and a theodose that ends with status 3.
suite=$work/suite
mkdir -p "$suite"
for program in TRIAGE aminodose vancodose; do
  cp "$build/$program" "$suite/" || { echo "FAIL: $build/$program is not built" >&2; exit 1; }
done
printf '#!/bin/sh\nexit 3\n' >"$suite/theodose"
chmod 700 "$suite/theodose"


menus() { grep -c 'PHARMACOKINETIC DOSING SUITE' "$work/out"; }
wait_menus() {
  local i
  for ((i = 0; i < 1200; i++)); do
    (($(menus) >= $1)) && return 0
    sleep 0.05
  done
  fail "TRIAGE's menu was written $(menus) times, not $1"
  return 1
}

mkfifo "$work/keys"
(cd "$work" && exec env -u DOSING_MENU_PID DOSING_PRINTER="$work/printer" "$suite/TRIAGE" <"$work/keys" >"$work/out" 2>"$work/err") &
triage=$!
exec 3>"$work/keys"

# Renaldose is not installed, theodose ends with status 3.
printf '%s\n%s\n' "$renal_choice" "$theo_choice" >&3
# Each menu TRIAGE shows is written twice (waiting, then with the answer): the first menu, the
# refusal of 1, then theodose's run.
wait_menus 4
printf '\n' >&3
wait_menus 5
grep -q "^ *$renal_choice\\.  ${dosing_title[renaldose]}  (NOT INSTALLED)\$" "$work/out" ||
  fail "renaldose is not marked as not installed"
grep -q '^RENALDOSE IS NOT INSTALLED$' "$work/out" || fail "choosing renaldose is not refused"
grep -q '^THEODOSE ENDED WITH STATUS 3$' "$work/out" || fail "theodose's status 3 is not named"

# Each program is left by its last main-menu entry.
for ((i = 0; i < 50; i++)); do
  printf '%s\n%b%s\n%b' "$amino_choice" "${dosing_leave[aminodose]}" "$vanco_choice" "${dosing_leave[vancodose]}" >&3
done
# 100 round trips, two menus each, on top of the menus so far.
if wait_menus 205; then
  # The last menu waits for an answer: one TRIAGE, the one started, and nothing else.
  sleep 0.2
  running=$(processes_in "$suite")
  if [[ $running != "$triage TRIAGE" ]]; then
    fail "after 100 round trips the suite's processes are not one TRIAGE ($triage):"
    echo "$running" >&2
  fi
  # The programs ran: their menus were shown.
  amino=$(grep -c 'AMINOGLYCOSIDE DOSING PROGRAM' "$work/out")
  vanco=$(grep -c 'VANCOMYCIN DOSING PROGRAM' "$work/out")
  ((amino >= 50 && vanco >= 50)) || fail "aminodose showed $amino screens, vancodose $vanco"
fi

printf '%s\n' "$dosing_triage_exit" >&3
exec 3>&-
wait "$triage"
status=$?
triage=
[[ $status == 0 ]] || fail "the exit entry ended TRIAGE with status $status: $(cat "$work/err")"
[[ -z $(processes_in "$suite") ]] || fail "processes of the suite are left after TRIAGE's exit"

# A DOSING_MENU_PID that names the shell TRIAGE is started from (left over, or set by hand) is no
# waiting menu: TRIAGE shows its own.
shown=$(sh -c 'DOSING_MENU_PID=$$ "$0" </dev/null 2>/dev/null; :' "$suite/TRIAGE" | grep -c 'PHARMACOKINETIC DOSING SUITE')
((shown > 0)) || fail "TRIAGE started by a shell named in DOSING_MENU_PID showed no menu"

# The suite upgraded while its menu waits: the menu's program file is replaced under it. A program
# of that menu chaining back to TRIAGE still finds its menu waiting, and one EXIT ends the session.
cp "$suite/TRIAGE" "$work/TRIAGE.upgrade"
cat >"$suite/theodose" <<EOF
#!/bin/sh
cp "$work/TRIAGE.upgrade" "$suite/TRIAGE.new" && mv "$suite/TRIAGE.new" "$suite/TRIAGE"
exec "$suite/TRIAGE"
EOF
printf '%s\n%s\n' "$theo_choice" "$dosing_triage_exit" |
  (cd "$work" && env -u DOSING_MENU_PID DOSING_PRINTER="$work/printer" timeout 20 "$suite/TRIAGE" >"$work/out" 2>"$work/err")
status=$?
[[ $status == 0 && $(menus) == 4 ]] && ! grep -q 'ENDED WITH STATUS' "$work/out" ||
  fail "after an upgrade under the waiting menu, the way back did not find it (status $status, $(menus) menus): $(grep -E 'STATUS|SIGNAL' "$work/out")"

finish "100 round trips leave one TRIAGE; not installed and failed programs are named"
