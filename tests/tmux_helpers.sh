# Shared by the tmux tests (sourced, not run): a tmux server of the test's own on $socket, one
# session "dose", the test's files in $work, failures counted in $failures.

tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The pane as text: 25 lines, trailing blanks removed.
capture() { tm capture-pane -p -t dose | sed 's/[[:space:]]*$//'; }

# Poll until the pane shows a text, at most 10 seconds. An optional second argument says when.
wait_text() {
  local i
  for ((i = 0; i < 200; i++)); do
    capture | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "${2:+$2: }the pane never showed '$1'; it shows:"
  capture >&2
  return 1
}

# Poll until the pane is exactly a screen of the scripted mode, at most 10 seconds.
wait_screen() {
  local expected=$1 what=$2 i
  for ((i = 0; i < 200; i++)); do
    capture >"$work/pane"
    cmp -s "$expected" "$work/pane" && return 0
    sleep 0.05
  done
  fail "$what: the terminal does not show the scripted screen (- scripted, + terminal):"
  diff -u "$expected" "$work/pane" >&2
  return 1
}

wait_file() {
  local i
  for ((i = 0; i < 200; i++)); do
    [[ -s $1 ]] && return 0
    sleep 0.05
  done
  fail "$2"
  return 1
}

type_line() {
  tm send-keys -t dose -l "$1"
  tm send-keys -t dose Enter
}

# The terminal settings as the shell in the pane sees them now.
record_settings() {
  rm -f "$work/stty.$1"
  type_line "stty -a > $work/stty.$1"
  wait_file "$work/stty.$1" "stty -a did not run in the pane ($1)"
}

same_settings() {
  if ! diff -u "$work/stty.before" "$work/stty.$1" >&2; then
    fail "the terminal settings differ from those before the program ($1)"
  fi
}
