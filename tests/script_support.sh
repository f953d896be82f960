# Sourced by the test scripts of the installed suite: failures counted, the end of a script, and the
# processes of a suite folder.

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The last line of a test script: status 1 when a check failed, otherwise the PASS line.
finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "PASS: $*"
  exit 0
}

# The processes now running a program of the folder: "pid program", one a line.
processes_in() {
  local exe target
  for exe in /proc/[0-9]*/exe; do
    target=$(readlink "$exe" 2>/dev/null) || continue
    [[ $target == "$1"/* ]] && echo "${exe//[^0-9]/} ${target##*/}"
  done
}
