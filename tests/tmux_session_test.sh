#!/usr/bin/env bash
# The programs in a real terminal: tmux, 80x25, TERM=xterm. Every program of the suite shows its
# main menu as scripted mode writes it and gives the terminal back after Ctrl-C. Then aminodose in
# depth: every screen it shows must be the one the
# scripted mode writes for the same keys (keys without a character, typed in the terminal, change
# nothing), and the terminal settings (stty -a) must be the same before it runs and after each way it
# can end: the main menu's exit (a chain to TRIAGE), Ctrl-C, SIGTERM, and a stop with Ctrl-Z
# followed by fg. vancodose, renaldose and theodose then go through a consultation each, screen by screen.
#
# Usage: tmux_session_test.sh SUITE_DIR PROGRAM...
set -u

suite=${1:-}
if [[ -z $suite || $# -lt 2 ]]; then
  echo "usage: $0 SUITE_DIR PROGRAM..." >&2
  exit 2
fi
programs=("${@:2}")
for name in "${programs[@]}"; do
  if [[ ! -x $suite/$name ]]; then
    echo "FAIL: $suite/$name does not exist or cannot be run; build the suite first" >&2
    exit 1
  fi
done
listed() {
  local name
  for name in "${programs[@]}"; do [[ $name == "$1" ]] && return 0; done
  return 1
}
program=$suite/aminodose
if ! command -v tmux >/dev/null; then
  echo "FAIL: tmux is not installed" >&2
  exit 1
fi
# The pane runs a plain interactive shell with job control that never touches the terminal
# settings itself (bash would put them back after a job stops or dies, hiding what the program
# left behind).
shell=$(command -v dash || command -v sh)

work=$(mktemp -d "${TMPDIR:-/tmp}/tmux_session.XXXXXX")
socket="dosing-tty-$$-$RANDOM"
failures=0

# shellcheck source=tests/tmux_helpers.sh
. "$(dirname "$0")/tmux_helpers.sh"
trap cleanup EXIT

# Poll until the program whose pid the launcher recorded has ended, at most 10 seconds.
wait_ended() {
  local pid i
  pid=$(cat "$work/pid")
  for ((i = 0; i < 200; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  fail "the program did not end ($1)"
  return 1
}

# A TRIAGE of its own, so the chain at the end is seen and the settings at that moment recorded.
mkdir -p "$work/suite"
cat >"$work/suite/TRIAGE" <<EOF
#!/bin/sh
stty -a > "$work/stty.chain"
EOF
chmod +x "$work/suite/TRIAGE"
# Starts a program (aminodose unless another is named) with its pid on record, for kill -TERM.
cat >"$work/launch" <<EOF
#!/bin/sh
echo \$\$ > "$work/pid"
exec "\${1:-$program}"
EOF
chmod +x "$work/launch"

# The first screen of a program in scripted mode, with no keys at all, into the file named.
# The screens the scripted mode writes for these keys (printf escapes), as $work/snap.N.
scripted_screens() {
  local program=$1 keys
  shift
  keys=$(printf '%s' "$@")
  rm -f "$work"/snap.*
  # shellcheck disable=SC2059  # the keys are printf escapes on purpose
  printf "$keys" | DOSING_SUITE_DIR="$work/suite" "$program" >"$work/scripted.out" 2>/dev/null
  awk -v dir="$work" 'BEGIN { n = 0 } $0 == "\f" { n++; next } { print > (dir "/snap." n) }' \
    "$work/scripted.out"
  for f in "$work"/snap.*; do sed -i 's/[[:space:]]*$//' "$f"; done
}

# Types each group of tmux keys in turn and waits for the scripted screen that follows it.
play_keys() {
  local what=$1 i=0 group
  shift
  for group in "$@"; do
    i=$((i + 1))
    # shellcheck disable=SC2086  # one tmux key a word
    tm send-keys -t dose $group
    wait_screen "$work/snap.$i" "$what after the keys '$group'" || return 1
  done
}

first_screen() {
  DOSING_SUITE_DIR="$work/suite" "$1" </dev/null 2>/dev/null | awk '$0 == "\f" { exit } { print }' |
    sed 's/[[:space:]]*$//' >"$2"
}

# The answers of one consultation, as tmux keys and as the bytes the scripted mode takes. The
# arrows and function keys typed in the terminal must be swallowed; BSpace is the DEL byte, which
# the program takes as Backspace just like byte 8.
tmux_answers=("Down F5 1 Enter" "x Enter" "Left M Enter" "abc Enter" "155 BSpace 0 Enter"
  "70 Enter" "45 Enter" "N Enter" "Up N Enter" "1.2 Enter" "2 Enter" "1 Enter" "N Enter"
  "Y Enter")
scripted_answers=('1\r' 'x\r' 'M\r' 'abc\r' '155\b0\r' '70\r' '45\r' 'N\r' 'N\r' '1.2\r' '2\r'
  '1\r' 'N\r' 'Y\r')

if listed aminodose; then
  keys=$(printf '%s' "${scripted_answers[@]}")
  # shellcheck disable=SC2059  # the answers are printf escapes on purpose
  printf "$keys" | DOSING_SUITE_DIR="$work/suite" "$program" >"$work/scripted" 2>/dev/null
  awk -v dir="$work" 'BEGIN { n = 0 } $0 == "\f" { n++; next } { print > (dir "/snap." n) }' \
    "$work/scripted"
  for ((i = 0; i <= ${#scripted_answers[@]}; i++)); do
    if [[ ! -f $work/snap.$i ]]; then
      echo "FAIL: the scripted mode wrote fewer than $((i + 1)) screens for the keys" >&2
      exit 1
    fi
    sed -i 's/[[:space:]]*$//' "$work/snap.$i"
  done
fi

tm new-session -d -s dose -x 80 -y 25 \
  "env TERM=xterm 'PS1=\$ ' DOSING_SUITE_DIR='$work/suite' $shell -i" \; set -g status off
tm resize-window -t dose -x 80 -y 25
size=$(tm display-message -p -t dose '#{pane_width}x#{pane_height}')
if [[ $size != 80x25 ]]; then
  echo "FAIL: the tmux pane is $size, not 80x25" >&2
  exit 1
fi
wait_text '$' || exit 1
record_settings before

# Every program: its main menu, then Ctrl-C gives the terminal back as it was.
for name in "${programs[@]}"; do
  first_screen "$suite/$name" "$work/first"
  rm -f "$work/pid"
  type_line "clear; $work/launch $suite/$name"
  wait_screen "$work/first" "$name main menu" || continue
  wait_file "$work/pid" "the pid of $name was not recorded" || continue
  tm send-keys -t dose C-c
  if wait_ended "$name, Ctrl-C"; then
    record_settings "after-ctrl-c-$name"
    same_settings "after-ctrl-c-$name"
  fi
done

if listed aminodose; then
  # One consultation, screen by screen, ended with Ctrl-C. (An interactive dash drops the rest of a
  # command line whose job Ctrl-C ended, so there is no exit status to see here.)
  rm -f "$work/pid"
  type_line "$work/launch"
  wait_screen "$work/snap.0" "main menu"
  wait_file "$work/pid" "the program's pid was not recorded"
  for ((i = 0; i < ${#tmux_answers[@]}; i++)); do
    # shellcheck disable=SC2086  # one tmux key a word
    tm send-keys -t dose ${tmux_answers[i]}
    wait_screen "$work/snap.$((i + 1))" "after the keys '${tmux_answers[i]}'" || break
  done
  tm send-keys -t dose C-c
  if wait_ended "Ctrl-C"; then
    record_settings after-ctrl-c
    same_settings after-ctrl-c
  fi

  # SIGTERM while the program waits at its main menu.
  rm -f "$work/pid"
  type_line "$work/launch; echo ENDED-term \$?"
  wait_screen "$work/snap.0" "main menu before SIGTERM"
  wait_file "$work/pid" "the program's pid was not recorded"
  kill -TERM "$(cat "$work/pid")"
  if wait_text "ENDED-term 143"; then
    record_settings after-sigterm
    same_settings after-sigterm
  fi

  # Ctrl-Z gives the terminal back; fg takes it again and shows the whole screen once more; the
  # main menu's last entry then chains to TRIAGE with the terminal as it was.
  type_line "$work/launch"
  wait_screen "$work/snap.0" "main menu before Ctrl-Z"
  tm send-keys -t dose C-z
  if wait_text "Stopped"; then
    record_settings stopped
    same_settings stopped
    type_line "fg"
    wait_screen "$work/snap.0" "main menu after fg"
    rm -f "$work/stty.chain"
    tm send-keys -t dose 4 Enter
    if wait_file "$work/stty.chain" "the main menu's answer 4 did not chain to TRIAGE"; then
      same_settings chain
      record_settings after-chain
      same_settings after-chain
    fi
  fi
fi

# vancodose on the same backend: a consultation through the body measures, both methods and the
# daily-dose caution shows the scripted screens too, and its exit chains to TRIAGE.
vanco=$suite/vancodose
if listed vancodose; then
  vanco_tmux=("1 Enter" "m Enter" "154 Enter" "70 Enter" "40 Enter" "1 Enter" "y Enter" "Right x"
    "1750 Enter" "1043 Enter" "8 Enter" "3 Enter")
  vanco_scripted=('1\r' 'm\r' '154\r' '70\r' '40\r' '1\r' 'y\r' 'x' '1750\r' '1043\r' '8\r' '3\r')
  scripted_screens "$vanco" "${vanco_scripted[@]}"
  type_line "clear; $vanco"
  wait_screen "$work/snap.0" "vancodose main menu"
  play_keys vancodose "${vanco_tmux[@]:0:${#vanco_tmux[@]}-1}"
  # Option 3 empties the consultation and shows the main menu again; its 3 leaves for TRIAGE.
  tm send-keys -t dose 3 Enter
  wait_screen "$work/snap.0" "vancodose main menu after option 3"
  rm -f "$work/stty.chain"
  tm send-keys -t dose 3 Enter
  if wait_file "$work/stty.chain" "vancodose's option 3 then menu 3 did not chain to TRIAGE"; then
    same_settings chain
  fi
fi

# renaldose with its command files and a test monograph: a consultation through the catalogue, the
# patient, the clearances, the monograph shown by MONOVIEW.BAT and the option menu shows the scripted
# screens; option 4 and then the main menu's 6 end it with status 0 and the terminal as it was.
renal=$suite/renaldose
if listed renaldose; then
  cp "$suite/MONOVIEW.BAT" "$suite/MONOLIST.BAT" "$work/suite/"
  mkdir -p "$work/suite/monographs"
  cp "$(dirname "$0")/data/monographs/12.txt" "$work/suite/monographs/"
  renal_tmux=("2 Enter" "Up 12 Enter" "m Enter" "154 Enter" "70 Enter" "60 Enter" "n Enter" "n Enter"
    "abc Enter" "1.0 Enter" "y Enter" "x" "500 Space MG Enter" "LESS Enter" "y Enter" "4 Enter")
  renal_scripted=('2\r' '12\r' 'm\r' '154\r' '70\r' '60\r' 'n\r' 'n\r' 'abc\r' '1.0\r' 'y\r' 'x'
    '500 MG\r' 'LESS\r' 'y\r' '4\r')
  scripted_screens "$renal" "${renal_scripted[@]}"
  type_line "clear; $renal; echo ENDED-renal \$?"
  wait_screen "$work/snap.0" "renaldose main menu"
  play_keys renaldose "${renal_tmux[@]}"
  tm send-keys -t dose 6 Enter
  if wait_text "ENDED-renal 0"; then
    record_settings after-renal
    same_settings after-renal
  fi
fi

# theodose on the same backend: an infusion adjusted by Chiou with its warning, then an oral regimen
# whose Theo-Dur table scrolls the screen from its last row; the main menu's last entry ends the
# program on a cleared screen, with the terminal as it was.
theo=$suite/theodose
if listed theodose; then
  theo_tmux=("2 Enter" "m Enter" "154 Enter" "70 Enter" "40 Enter" "y Enter" "1 Enter" "40 Enter"
    "8 Enter" "Up 10 Enter" "6 Enter" "y Enter" "x Enter" "62 Enter" "3 Enter" "4 Enter" "m Enter"
    "154 Enter" "70 Enter" "40 Enter" "y Enter" "600 Enter" "10 Enter" "y Enter" "Enter"
    "300 Enter" "12 Enter" "3 Enter")
  theo_scripted=('2\r' 'm\r' '154\r' '70\r' '40\r' 'y\r' '1\r' '40\r' '8\r' '10\r' '6\r' 'y\r'
    'x\r' '62\r' '3\r' '4\r' 'm\r' '154\r' '70\r' '40\r' 'y\r' '600\r' '10\r' 'y\r' '\r' '300\r'
    '12\r' '3\r')
  scripted_screens "$theo" "${theo_scripted[@]}"
  type_line "clear; $theo; echo ENDED-theo \$?"
  wait_screen "$work/snap.0" "theodose main menu"
  play_keys theodose "${theo_tmux[@]}"
  tm send-keys -t dose 5 Enter
  if wait_text "ENDED-theo 0"; then
    record_settings after-theodose
    same_settings after-theodose
  fi
fi

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "PASS: ${programs[*]} in tmux show the scripted screens and give the terminal back"
