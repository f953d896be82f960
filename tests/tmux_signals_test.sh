#!/usr/bin/env bash
# Each program in a real terminal (tmux, 80x25) against signals and terminal types.
#
# - Each of INT, TERM, HUP, QUIT, USR1 and ALRM, sent at the main menu, ends the program as that
#   signal does, and the terminal is given back: the same `stty -a` as before it started, and off
#   the alternate screen.
# - PIPE ends nothing: the program is still at its menu and takes its keys.
# - STOP, which cannot be caught, then CONT after the terminal was set back to cooked and written
#   over (as a shell does meanwhile): the program takes the terminal again (its raw settings), shows
#   its whole screen again, and a typed key works.
# - TERM=dumb (no cursor addressing) and an unknown TERM get one clear line and a non-zero exit;
#   TERM=vt100 and TERM=xterm-256color show the screens the scripted mode writes.
# - terminfo's library that cannot be loaded gets the loader's one clear line and a non-zero exit.
#
# Usage: tmux_signals_test.sh SUITE_DIR PROGRAM...     (the programs of the suite's list)
set -u

suite=${1:-}
if [[ -z $suite || $# -lt 2 ]]; then
  echo "usage: $0 SUITE_DIR PROGRAM..." >&2
  exit 2
fi
shift
programs=("$@")
# The soname the programs load terminfo's library by (the build passes it).
tinfo=${DOSING_TINFO_SONAME:-libtinfo.so.6}
if ! command -v tmux >/dev/null; then
  echo "FAIL: tmux is not installed" >&2
  exit 1
fi
# A plain interactive shell that never touches the terminal settings itself, so what a program
# leaves behind is seen as it is.
shell=$(command -v dash || command -v sh)

work=$(mktemp -d "${TMPDIR:-/tmp}/tmux_signals.XXXXXX")
socket="dosing-sig-$$-$RANDOM"
failures=0

# shellcheck source=tests/tmux_helpers.sh
. "$(dirname "$0")/tmux_helpers.sh"
trap cleanup EXIT

off_alternate_screen() {
  if [[ $(tm display-message -p -t dose '#{alternate_on}') != 0 ]]; then
    fail "the terminal was left on the alternate screen ($1)"
  fi
}

# The scripted screens for some keys, as snap.<program>.0, .1, ...
scripted_screens() {
  local program=$1 keys=$2 f
  # shellcheck disable=SC2059  # the keys are printf escapes on purpose
  printf "$keys" | DOSING_SUITE_DIR="$work/suite" "$suite/$program" >"$work/scripted.$program" 2>/dev/null
  awk -v out="$work/snap.$program" 'BEGIN { n = 0 } $0 == "\f" { n++; next } { print > (out "." n) }' \
    "$work/scripted.$program"
  for f in "$work/snap.$program".*; do sed -i 's/[[:space:]]*$//' "$f"; done
}

mkdir -p "$work/suite"
cat >"$work/suite/TRIAGE" <<'EOF'
#!/bin/sh
exit 0
EOF
chmod +x "$work/suite/TRIAGE"
# Runs the program with its pid and then its exit status on record. The program is not the
# launcher itself, so the status is known however it ended.
cat >"$work/launch" <<EOF
#!/bin/sh
# Ctrl-C reaches this shell too: it outlives it to write the status (the program, started anew,
# has the signal's ordinary handling).
trap : INT
rm -f "$work/status"
sh -c 'echo \$\$ > "$work/pid"; exec "\$0"' "$suite/\$1"
echo \$? > "$work/status"
EOF
chmod +x "$work/launch"

# Start the program ($1) and wait for its main menu.
start() {
  rm -f "$work/pid" "$work/status"
  type_line "$work/launch $1"
  wait_file "$work/pid" "$1 did not start" || return 1
  wait_screen "$work/snap.$1.0" "$1 main menu ($2)"
}

# Wait until the program has ended; its exit status is then in $status.
wait_status() {
  wait_file "$work/status" "$1 did not end ($2)" || return 1
  status=$(cat "$work/status")
}

tm new-session -d -s dose -x 80 -y 25 \
  "env TERM=xterm 'PS1=\$ ' DOSING_SUITE_DIR='$work/suite' $shell -i" \; set -g status off
tm resize-window -t dose -x 80 -y 25
wait_text '$' "the shell" || exit 1
pane_tty=$(tm display-message -p -t dose '#{pane_tty}')
type_line "ulimit -c 0"  # SIGQUIT dumps no core here
record_settings before
stty -g <"$pane_tty" >"$work/stty.g"

for program in "${programs[@]}"; do
  if [[ ! -x $suite/$program ]]; then
    fail "$suite/$program does not exist or cannot be run; build the suite first"
    continue
  fi
  scripted_screens "$program" '1\r'

  for sig in INT TERM HUP QUIT USR1 ALRM; do
    start "$program" "before SIG$sig" || continue
    kill -s "$sig" "$(cat "$work/pid")"
    if wait_status "$program" "SIG$sig"; then
      expected=$((128 + $(kill -l "$sig")))
      [[ $status == "$expected" ]] || fail "$program after SIG$sig exited with $status, not $expected"
      off_alternate_screen "$program, SIG$sig"
      record_settings "$program.$sig"
      same_settings "$program.$sig"
    fi
  done

  # SIGPIPE: still at the menu, and the menu still answers.
  if start "$program" "before SIGPIPE"; then
    kill -s PIPE "$(cat "$work/pid")"
    sleep 0.3
    [[ -e $work/status ]] && fail "$program ended on SIGPIPE (status $(cat "$work/status"))"
    tm send-keys -t dose 1 Enter
    wait_screen "$work/snap.$program.1" "$program after SIGPIPE, the answer 1"
    tm send-keys -t dose C-c
    wait_status "$program" "Ctrl-C after SIGPIPE" && record_settings "$program.pipe" &&
      same_settings "$program.pipe"
  fi

  # SIGSTOP, the terminal set back to cooked and written over, then SIGCONT.
  if start "$program" "before SIGSTOP"; then
    raw=$(stty -g <"$pane_tty")
    pid=$(cat "$work/pid")
    kill -s STOP "$pid"
    for ((i = 0; i < 100; i++)); do
      [[ $(ps -o stat= -p "$pid") == T* ]] && break
      sleep 0.05
    done
    stty "$(cat "$work/stty.g")" <"$pane_tty"
    printf '\033[2J\033[Hsomeone else was here' >"$pane_tty"
    kill -s CONT "$pid"
    wait_screen "$work/snap.$program.0" "$program after SIGSTOP and SIGCONT"
    [[ $(stty -g <"$pane_tty") == "$raw" ]] ||
      fail "$program after SIGCONT: the terminal is not in the program's mode again"
    tm send-keys -t dose 1 Enter
    wait_screen "$work/snap.$program.1" "$program after SIGCONT, the answer 1"
    tm send-keys -t dose C-c
    wait_status "$program" "Ctrl-C after SIGCONT" && record_settings "$program.cont" &&
      same_settings "$program.cont"
  fi
done

# Terminals the programs cannot drive: one clear line, a non-zero exit, the terminal untouched.
for term in dumb no-such-terminal; do
  type_line "clear; TERM=$term $suite/aminodose; echo ENDED-$term \$?"
  if wait_text "ENDED-$term 1" "TERM=$term"; then
    lines=$(capture | grep -c -e 'cannot place the cursor' -e 'is not known here')
    [[ $lines == 1 ]] || fail "TERM=$term: $lines lines of explanation, not one"
    record_settings "term-$term"
    same_settings "term-$term"
  fi
done

# terminfo's library is linked at the start: one that cannot be loaded (here a file that is no
# library, found first on the library path) is the loader's one clear line and a non-zero exit,
# before anything is sent to the terminal.
mkdir -p "$work/broken-library"
echo "not a library" >"$work/broken-library/$tinfo"
type_line "clear; LD_LIBRARY_PATH=$work/broken-library TERM=xterm $suite/aminodose; echo ENDED-library \$?"
if wait_text "ENDED-library 127" "terminfo's library broken"; then
  lines=$(capture | tr -d '\n' | grep -c "error while loading shared libraries: $work/broken-library/$tinfo")
  [[ $lines == 1 ]] || fail "terminfo's library broken: the reason is not shown"
  record_settings "library-broken"
  same_settings "library-broken"
fi

# Terminals it can: the same screens as scripted mode, through a few answers.
scripted_screens aminodose '1\rM\r155\r70\r'
for term in vt100 xterm-256color; do
  type_line "clear; TERM=$term $suite/aminodose"
  wait_screen "$work/snap.aminodose.0" "TERM=$term main menu" || continue
  n=1
  for answer in 1 M 155 70; do
    tm send-keys -t dose "$answer" Enter
    wait_screen "$work/snap.aminodose.$n" "TERM=$term after '$answer'" || break
    n=$((n + 1))
  done
  tm send-keys -t dose C-c
  sleep 0.2
  record_settings "term-$term"
  same_settings "term-$term"
done

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "PASS: signals and terminal types in tmux"
