#!/usr/bin/env bash
# Patients' names with letters beyond ASCII, typed at a real terminal (tmux), reach the signed
# report whole when the environment names a UTF-8 locale, however it names it: LANG=C.UTF-8, an
# LC_CTYPE the machine may well not have installed, LC_ALL over a LANG that is not UTF-8. When the
# first setting that is set names a locale that is not UTF-8 (LC_ALL=C over a UTF-8 LANG), the
# terminal is not sent UTF-8 and the letters are not taken.
#
# Usage: tmux_utf8_names_test.sh SUITE_DIR
set -u
suite=${1:?usage: $0 SUITE_DIR}
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
shell=$(command -v dash || command -v sh)
work=$(mktemp -d "${TMPDIR:-/tmp}/tmux_utf8.XXXXXX")
base="dosing-utf8-$$-$RANDOM"
socket=$base
failures=0
# shellcheck source=tests/tmux_helpers.sh
. "$(dirname "$0")/tmux_helpers.sh"
trap cleanup EXIT

# aminodose: an initial dose for a patient, the report printed for Müller, José, signed by Dřák.
answers=(1 m 154 70 40 n n 1.0 2 1 n y n 140 ' ' 8 130 2 'Müller' 'José' 12345 401 'Dřák' y ' n')

# Runs the consultation in a fresh pane with the locale settings given (env arguments) and leaves the
# report in $work/report.$1.
consult() {
  local name=$1 answer
  shift
  # A tmux server of this run's own.
  tm kill-server >/dev/null 2>&1
  socket=$base-${#name}-$RANDOM
  # The tmux server and client themselves take UTF-8 (-u), whatever the test runs in, so only the
  # program's own settings decide.
  tm -u new-session -d -s dose -x 80 -y 25 \
    "env -u LC_ALL -u LC_CTYPE -u LANG $* TERM=xterm DOSING_SUITE_DIR='$suite' DOSING_PRINTER='$work/report.$name' '$suite/aminodose'; sleep 60" \; set -g status off
  wait_text "ENTER NUMBER OF OPTION" "$name" || return
  for answer in "${answers[@]}"; do
    tm send-keys -t dose -l "$answer"
    tm send-keys -t dose Enter
  done
  wait_file "$work/report.$name" "$name: no report was written" || return
  # The report is written whole when it is delivered; wait for its last line.
  local i
  for ((i = 0; i < 100; i++)); do
    grep -q 'CONSULTATION PROVIDED BY' "$work/report.$name" && return
    sleep 0.05
  done
  fail "$name: the report has no signature"
}

for settings in "LANG=C.UTF-8" "LC_CTYPE=de_AT.utf8 LANG=C" "LC_ALL=en_US.UTF-8 LANG=C"; do
  name=${settings%% *}
  consult "$name" "$settings"
  report=$work/report.$name
  [[ -f $report ]] || continue
  grep -q 'PATIENT: Müller, José  ' "$report" || fail "$settings: the patient's name is not whole: $(grep 'PATIENT:' "$report")"
  grep -q 'CONSULTATION PROVIDED BY: Dřák, RPH' "$report" ||
    fail "$settings: the pharmacist's name is not whole: $(grep 'PROVIDED BY' "$report")"
done

consult ascii "LC_ALL=C LANG=C.UTF-8"
if [[ -f $work/report.ascii ]] && grep -q 'Müller\|José\|Dřák' "$work/report.ascii"; then
  fail "LC_ALL=C: letters beyond ASCII were taken from a terminal that is not UTF-8"
fi
grep -q 'PATIENT: Mller, Jos  ' "$work/report.ascii" 2>/dev/null ||
  fail "LC_ALL=C: the report is not the one without the letters: $(grep 'PATIENT:' "$work/report.ascii" 2>/dev/null)"

((failures == 0)) || exit 1
echo "PASS: names typed with letters beyond ASCII reach the report whole in a UTF-8 locale, by any name"
