#!/usr/bin/env bash
# TRIAGE in a real terminal (tmux, 80x25) when its program does not end as it should:
#
# - the program is killed outright (SIGKILL) in raw mode: the menu comes back, and after the exit
#   entry the shell has the terminal settings it had before TRIAGE;
# - TRIAGE is sent TERM or HUP while a program runs: the program ends too, nothing of the suite is
#   left running, TRIAGE ends as that signal ends a process, and the terminal is as it was, off the
#   alternate screen;
# - Ctrl-Z where no shell can continue a stopped program (TRIAGE leads the pane's session, no shell
#   in it): TRIAGE and its program keep the terminal and run on, the screen stays, and the next
#   answer is TRIAGE's as before (a stop from a shell with job control, with fg after it, is
#   tmux_session's).
#
# Usage: tmux_triage_signals_test.sh SUITE_DIR PROGRAMS_SH   (the build's generated/dosing_programs.sh;
#        status 77: skipped, with the reason)
set -u
source "$(dirname "$0")/script_support.sh"
build=${1:?usage: $0 SUITE_DIR PROGRAMS_SH}
source "${2:?usage: $0 SUITE_DIR PROGRAMS_SH}"
amino_choice=$(dosing_choice aminodose)
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed: TRIAGE is not run in a real terminal"
  exit 77
fi
shell=$(command -v dash || command -v sh)
work=$(mktemp -d "${TMPDIR:-/tmp}/tmux_triage_signals.XXXXXX")
socket="dosing-triage-sig-$$-$RANDOM"
# shellcheck source=tests/tmux_helpers.sh
. "$(dirname "$0")/tmux_helpers.sh"
trap cleanup EXIT

# A suite folder of the test's own, so the processes found are this test's.
suite=$work/suite
mkdir -p "$suite"
for program in TRIAGE aminodose; do
  cp "$build/$program" "$suite/" || { echo "FAIL: $build/$program is not built" >&2; exit 1; }
done
menu='PHARMACOKINETIC DOSING SUITE'
amino='AMINOGLYCOSIDE DOSING PROGRAM'

off_alternate_screen() {
  [[ $(tm display-message -p -t dose '#{alternate_on}') == 0 ]] ||
    fail "the terminal was left on the alternate screen ($1)"
}
pid_of() { processes_in "$suite" | awk -v p="$1" '$2 == p { print $1 }'; }
# TRIAGE started from the shell, at its menu; its pid in $triage.
start_triage() {
  type_line "clear; $suite/TRIAGE; echo ENDED \$?"
  wait_text "ENTER NUMBER OF OPTION?" "TRIAGE ($1)" || return 1
  triage=$(pid_of TRIAGE)
}
# Aminodose chosen from the menu, at its own menu; its pid in $program.
choose_aminodose() {
  tm send-keys -t dose "$amino_choice" Enter
  wait_text "$amino" "aminodose ($1)" || return 1
  program=$(pid_of aminodose)
  [[ -n $program ]] || { fail "aminodose is not running ($1)"; return 1; }
}

tm new-session -d -s dose -x 80 -y 25 "env TERM=xterm 'PS1=\$ ' $shell -i" \; set -g status off
tm resize-window -t dose -x 80 -y 25
wait_text '$' "the shell" || exit 1
pane_tty=$(tm display-message -p -t dose '#{pane_tty}')
record_settings before
stty -g <"$pane_tty" >"$work/stty.g"
# Each case starts from the shell's own settings, whatever the case before left.
reset_terminal() { stty "$(cat "$work/stty.g")" <"$pane_tty"; }

# Killed outright: nothing of the program's own gives the terminal back.
if start_triage "SIGKILL" && choose_aminodose "SIGKILL"; then
  kill -KILL "$program"
  wait_text "AMINODOSE WAS STOPPED BY SIGNAL 9" "the menu after SIGKILL"
  tm send-keys -t dose "$dosing_triage_exit" Enter
  if wait_text "ENDED 0" "the exit entry after SIGKILL"; then
    record_settings kill
    same_settings kill
  fi
fi

for sig in TERM HUP; do
  reset_terminal
  start_triage "SIG$sig" && choose_aminodose "SIG$sig" || continue
  kill -s "$sig" "$triage"
  expected=$((128 + $(kill -l "$sig")))
  wait_text "ENDED $expected" "TRIAGE after SIG$sig" || continue
  sleep 0.2
  [[ -z $(processes_in "$suite") ]] || {
    fail "after SIG$sig to TRIAGE the suite's processes are left:"
    processes_in "$suite" >&2
  }
  off_alternate_screen "SIG$sig"
  record_settings "$sig"
  same_settings "$sig"
done

# TRIAGE as the pane's only process: Ctrl-Z has no one to give the terminal to. The screen stays,
# the process runs on (not stopped) and the next answer starts aminodose as it would have.
tm kill-session -t dose
tm new-session -d -s dose -x 80 -y 25 "exec env TERM=xterm $suite/TRIAGE" \; set -g status off
tm resize-window -t dose -x 80 -y 25
stays_after_ctrl_z() {
  local name=$1 pid before
  wait_text "$2" "$name before Ctrl-Z" || return 1
  pid=$(pid_of "$name")
  capture >"$work/before-z"
  tm send-keys -t dose C-z
  sleep 0.3
  capture >"$work/after-z"
  cmp -s "$work/before-z" "$work/after-z" || {
    fail "Ctrl-Z with no shell to continue $name changed the screen (- before, + after):"
    diff -u "$work/before-z" "$work/after-z" >&2
  }
  [[ $(tm display-message -p -t dose '#{alternate_on}') == 1 ]] ||
    fail "Ctrl-Z with no shell to continue $name gave the terminal back"
  [[ $(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null) != T ]] ||
    fail "$name was stopped with no one to continue it"
}
if stays_after_ctrl_z TRIAGE "ENTER NUMBER OF OPTION?"; then
  tm send-keys -t dose "$amino_choice" Enter
  stays_after_ctrl_z aminodose "$amino"
  kill -TERM "$(pid_of TRIAGE)"
fi

finish "TRIAGE gives the terminal back after a killed program; TERM and HUP end its program with it"
