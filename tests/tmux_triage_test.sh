#!/usr/bin/env bash
# The installed suite in a real terminal (tmux, 80x25, TERM=xterm): the launcher shows TRIAGE as
# scripted mode writes it; a hundred round trips through aminodose and vancodose, each left by its
# last main-menu entry, come back to TRIAGE and leave one TRIAGE and no other process of the suite;
# Ctrl-C in a program ends only the program; the exit entry ends the launcher with status 0 and the
# terminal settings as they were.
#
# Usage: tmux_triage_test.sh BUILD_DIR      (status 77: skipped, with the reason on standard output)
set -u
source "$(dirname "$0")/script_support.sh"
build=${1:?usage: $0 BUILD_DIR}
source "$build/generated/dosing_programs.sh"
amino_choice=$(dosing_choice aminodose) vanco_choice=$(dosing_choice vancodose)
# A main-menu answer as tmux types it: the keys without their Enter.
amino_leave=$(printf '%b' "${dosing_leave[aminodose]}") vanco_leave=$(printf '%b' "${dosing_leave[vancodose]}")
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed: the suite is not run in a real terminal"
  exit 77
fi
shell=$(command -v dash || command -v sh)
work=$(mktemp -d "${TMPDIR:-/tmp}/tmux_triage.XXXXXX")
socket="dosing-triage-$$-$RANDOM"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  echo "FAIL: cmake --install failed:" >&2
  cat "$work/install.log" >&2
  exit 1
fi
suite=$prefix/lib/dosing-suite

capture() { tm capture-pane -p -t suite | sed 's/[[:space:]]*$//'; }
# Poll until the pane shows the first text and not the second, at most 10 seconds.
wait_for() {
  local i pane
  for ((i = 0; i < 400; i++)); do
    pane=$(capture)
    if [[ $pane == *"$1"* && ( -z ${2:-} || $pane != *"$2"* ) ]]; then return 0; fi
    sleep 0.025
  done
  fail "the pane never showed '$1'; it shows:"
  capture >&2
  return 1
}
wait_file() {
  local i
  for ((i = 0; i < 400; i++)); do
    [[ -s $1 ]] && return 0
    sleep 0.025
  done
  fail "$2"
  return 1
}
type_line() {
  tm send-keys -t suite -l "$1"
  tm send-keys -t suite Enter
}
record_settings() {
  type_line "stty -a > $work/stty.$1"
  wait_file "$work/stty.$1" "stty -a did not run in the pane ($1)"
}

menu='PHARMACOKINETIC DOSING SUITE'
amino='AMINOGLYCOSIDE DOSING PROGRAM'
vanco='VANCOMYCIN DOSING PROGRAM'
# The menu as scripted mode writes it, to compare with the terminal's.
"$suite/TRIAGE" </dev/null 2>/dev/null | awk '$0 == "\f" { exit } { print }' | sed 's/[[:space:]]*$//' >"$work/menu.scripted"

tm new-session -d -s suite -x 80 -y 25 \
  "env TERM=xterm 'PS1=\$ ' $shell -i" \; set -g status off
tm resize-window -t suite -x 80 -y 25
wait_for '$' || exit 1
record_settings before

type_line "clear; $prefix/bin/dosing-suite; echo ENDED \$?"
wait_for "ENTER NUMBER OF OPTION?" || exit 1
for ((i = 0; i < 200; i++)); do
  capture >"$work/pane"
  cmp -s "$work/pane" "$work/menu.scripted" && break
  sleep 0.025
done
cmp -s "$work/pane" "$work/menu.scripted" || {
  fail "the launcher's menu is not TRIAGE's scripted screen (- scripted, + terminal):"
  diff -u "$work/menu.scripted" "$work/pane" >&2
}

for ((trip = 1; trip <= 100; trip++)); do
  if ((trip % 2)); then
    tm send-keys -t suite "$amino_choice" Enter
    wait_for "$amino" "$menu" || break
    tm send-keys -t suite "$amino_leave" Enter
  else
    tm send-keys -t suite "$vanco_choice" Enter
    wait_for "$vanco" "$menu" || break
    tm send-keys -t suite "$vanco_leave" Enter
  fi
  wait_for "$menu" "DOSING PROGRAM" || break
done
sleep 0.2
triage=$(processes_in "$suite")
[[ $triage =~ ^[0-9]+\ TRIAGE$ ]] || {
  fail "after $((trip - 1)) round trips the suite's processes are not one TRIAGE:"
  echo "$triage" >&2
}

# Ctrl-C ends the program, and the menu names it.
tm send-keys -t suite "$amino_choice" Enter
wait_for "$amino" "$menu"
tm send-keys -t suite C-c
wait_for "AMINODOSE WAS STOPPED BY SIGNAL 2"
[[ $(processes_in "$suite") == "$triage" ]] || fail "Ctrl-C in aminodose did not leave the same one TRIAGE"

tm send-keys -t suite "$dosing_triage_exit" Enter
if wait_for "ENDED 0"; then
  record_settings after
  diff -u "$work/stty.before" "$work/stty.after" >&2 || fail "the terminal settings differ after TRIAGE"
fi
[[ -z $(processes_in "$suite") ]] || fail "processes of the suite are left after the exit entry"

finish "the launcher shows TRIAGE; 100 round trips in tmux leave one TRIAGE; Ctrl-C ends only the program"
