#!/usr/bin/env bash
# A window of 80 columns and 24 rows, the size most terminal windows open at. The program asks the
# terminal for 25 rows; an xterm that allows the request (under Xvfb, a real window) grows, and the
# program goes on with its screen; tmux keeps its size, and the program says what to do, then goes
# on as soon as the window has its 25th row.
#
# Usage: window_size_test.sh SUITE_DIR      (status 77: skipped, with the reason on standard output)
set -u
source "$(dirname "$0")/script_support.sh"
suite=${1:?usage: $0 SUITE_DIR}
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed: a window that keeps its size is not tried"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/window_size.XXXXXX")
socket="dosing-window-$$-$RANDOM"
xserver=
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  [[ -n $xserver ]] && kill "$xserver" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
advice="enlarge the window to 25 rows, or run: resize -s 25 80"
# resize comes with xterm, not with the suite: it is named only when it is on the PATH.
mkdir "$work/with-resize" "$work/without-resize"
printf '#!/bin/sh\n' >"$work/with-resize/resize"
chmod +x "$work/with-resize/resize"

# tmux: a pane does not change its size for the program inside it.
target=plain
tm new-session -d -s plain -x 80 -y 24 \
  "env TERM=xterm PATH='$work/without-resize' DOSING_SUITE_DIR='$suite' '$suite/TRIAGE'"
# Polls the pane, at most 10 seconds, until it shows the text; the pane is left in $pane.
pane_shows() {
  local i
  for ((i = 0; i < 200; i++)); do
    pane=$(tm capture-pane -p -t "$target" 2>/dev/null)
    [[ $pane == *"$1"* ]] && return 0
    sleep 0.05
  done
  return 1
}
pane_shows "by dragging its edge or from the terminal's menu" ||
  fail "tmux at 80x24 without resize: the program did not say how to enlarge the window; the pane shows: $pane"
[[ $pane == *"enlarge the window to 25 rows,"* && $pane != *resize* ]] ||
  fail "tmux at 80x24 without resize: the advice is not the window's own; the pane shows: $pane"
target=win
tm new-session -d -s win -x 80 -y 24 \
  "env TERM=xterm PATH='$work/with-resize' DOSING_SUITE_DIR='$suite' '$suite/TRIAGE'"
tm kill-session -t plain >/dev/null 2>&1
pane_shows "$advice" || fail "tmux at 80x24: the program did not say '$advice'; the pane shows: $pane"
[[ $pane == *"(It has 80 columns and 24 rows.)"* ]] || fail "tmux at 80x24: the size is not said"
tm resize-window -t win -y 25
pane_shows "PHARMACOKINETIC DOSING SUITE" ||
  fail "tmux grown to 25 rows: TRIAGE did not come; the pane shows: $pane"
tm kill-server >/dev/null 2>&1

# xterm under Xvfb, told to allow the window-size request: the window grows to 25 rows and the
# program's screen comes without a word about the size.
if ! command -v Xvfb >/dev/null || ! command -v xterm >/dev/null; then
  echo "SKIP: Xvfb or xterm is not installed: a terminal that grows on request is not tried"
  ((failures == 0)) && exit 77
  finish "tmux"
fi
for ((display = 90 + RANDOM % 400; display < 1000; display++)); do
  [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]] || break
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xserver=$!
for ((i = 0; i < 100; i++)); do
  [[ -e /tmp/.X11-unix/X$display ]] && break
  sleep 0.05
done
# In the window: the size before, the program, and after two seconds the size again, while the
# program still runs; then the program is ended, which gives the terminal back.
cat >"$work/in-window" <<EOF
#!/bin/sh
stty size >"$work/before"
( sleep 2; stty size <&2 >"$work/after"; kill -TERM \$\$ ) &
exec env TERM=xterm DOSING_SUITE_DIR="$suite" "$suite/TRIAGE"
EOF
chmod +x "$work/in-window"
timeout 30 xterm -display ":$display" -geometry 80x24 -xrm 'XTerm*allowWindowOps: true' \
  -l -lf "$work/xterm.log" -e "$work/in-window" >"$work/xterm.err" 2>&1
[[ $(cat "$work/before" 2>/dev/null) == "24 80" ]] ||
  fail "xterm did not open at 24 rows and 80 columns: $(cat "$work/before" 2>/dev/null) $(cat "$work/xterm.err")"
[[ $(cat "$work/after" 2>/dev/null) == "25 80" ]] ||
  fail "xterm was not grown to 25 rows and 80 columns: $(cat "$work/after" 2>/dev/null)"
grep -q 'PHARMACOKINETIC DOSING SUITE' "$work/xterm.log" || fail "xterm grown: TRIAGE did not show its menu"
grep -q 'enlarge the window' "$work/xterm.log" && fail "xterm grown: the program still asked for a bigger window"
grep -q $'\e\\[8;25;80t' "$work/xterm.log" || fail "xterm: the window-size request was not sent"

finish "an 80x24 window: tmux is told what to do, xterm grows to 25 rows"
