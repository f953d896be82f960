#!/usr/bin/env bash
# Printing through a real CUPS queue: a scheduler of the test's own (its own configuration, spool
# and socket) with one raw queue whose device is a small backend that writes each job's bytes to a
# folder. A report is printed from each program with DOSING_PRINTER=lp:NAME and the job's bytes must
# be exactly those of the same report printed to a file, with row 24 naming the queue. A queue that
# refuses jobs and a scheduler that is down are each reported in one line on row 24; once the queue
# accepts jobs again, the reprint arrives whole.
#
# Usage: cups_print_test.sh SUITE_DIR PROGRAMS_SH   (the build's generated/dosing_programs.sh;
#                                                   status 77: skipped, with the reason on standard output)
set -u
source "$(dirname "$0")/script_support.sh"
suite=${1:?usage: $0 SUITE_DIR PROGRAMS_SH}
source "${2:?usage: $0 SUITE_DIR PROGRAMS_SH}"
for tool in cupsd lpadmin lp lpstat cupsaccept cupsreject; do
  if ! command -v "$tool" >/dev/null && [[ ! -x /usr/sbin/$tool ]]; then
    echo "SKIP: $tool is not installed (Debian's cups and cups-client); no real print queue to test"
    exit 77
  fi
done
PATH=$PATH:/usr/sbin
cupsbin=/usr/lib/cups
if [[ ! -d $cupsbin/backend ]]; then
  echo "SKIP: CUPS's program folder $cupsbin is missing"
  exit 77
fi
if (($(id -u) != 0)); then
  echo "SKIP: the scheduler runs its backends as root only when started by root"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/cups_print.XXXXXX")
chmod 755 "$work"
cupsd_pid=
cleanup() {
  [[ -n $cupsd_pid ]] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The scheduler's programs are CUPS's own, but its backend folder is this test's: the system's
# backends and the test's one, which CUPS runs as root because its mode is 0700.
mkdir -p "$work"/{etc/ppd,spool/tmp,cache,state,log,jobs,bin/backend}
for part in "$cupsbin"/*; do
  [[ ${part##*/} == backend ]] || ln -s "$part" "$work/bin/${part##*/}"
done
queue=dosingtest
cat >"$work/bin/backend/$queue" <<'BACKEND'
#!/bin/sh
# NAME:/folder - each job's bytes to a file job-ID in the folder.
if [ $# -eq 0 ]; then
  echo 'direct dosingtest "Unknown" "Dosing suite test backend"'
  exit 0
fi
folder=${DEVICE_URI#*:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >"$folder/.job-$1" || exit 1
mv "$folder/.job-$1" "$folder/job-$1"
BACKEND
chmod 700 "$work/bin/backend/$queue"
chmod 755 "$work/jobs"

socket=$work/state/cups.sock
cat >"$work/etc/cupsd.conf" <<CONF
Listen $socket
Browsing No
WebInterface No
LogLevel info
MaxLogSize 0
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
ServerBin $work/bin
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Sandboxing Relaxed
CONF

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER=$socket
for ((i = 0; i < 200; i++)); do
  lpstat -r 2>/dev/null | grep -q 'is running' && break
  sleep 0.05
done
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  echo "FAIL: the test's own CUPS scheduler did not start:" >&2
  cat "$work/log/error_log" >&2 2>/dev/null
  exit 1
fi
if ! lpadmin -p "$queue" -E -v "$queue:$work/jobs" -m raw 2>"$work/lpadmin.err"; then
  echo "FAIL: the queue cannot be added: $(cat "$work/lpadmin.err")" >&2
  exit 1
fi

# Waits until the device holds more than $1 jobs and names the newest; empty after 20 seconds.
new_job() {
  local i
  for ((i = 0; i < 400; i++)); do
    if (($(ls "$work/jobs" | wc -l) > $1)); then
      ls -t "$work/jobs" | head -n 1
      return
    fi
    sleep 0.05
  done
}
job_count() { ls "$work/jobs" | wc -l; }

# Each program's consultation of the suite's list prints one report and declines the reprint.
printed=0
for program in "${dosing_programs[@]}"; do
  [[ -x $suite/$program ]] || continue
  before=$(job_count)
  printf '%b' "${dosing_consultation[$program]}" | DOSING_PRINTER="lp:$queue" "$suite/$program" >"$work/$program.queue" 2>/dev/null
  printf '%b' "${dosing_consultation[$program]}" | DOSING_PRINTER="$work/$program.prn" "$suite/$program" >"$work/$program.file" 2>/dev/null
  if [[ ! -s $work/$program.prn ]]; then
    fail "$program printed nothing to a file"
    continue
  fi
  grep -q "^REPORT SENT TO PRINTER QUEUE $queue\$" "$work/$program.queue" ||
    fail "$program: row 24 does not say the report went to the queue"
  # The job goes through the scheduler to the backend.
  job=$(new_job "$before")
  if [[ -z $job ]] || (($(job_count) != before + 1)); then
    fail "$program: no job (or more than one) reached the queue's device"
    grep -i 'error\|job' "$work/log/error_log" | tail -n 5 >&2
    continue
  fi
  if ! cmp "$work/jobs/$job" "$work/$program.prn"; then
    fail "$program: the job's bytes differ from the report printed to a file"
  fi
  if ! grep -q 'KVR HOSPITAL PHARMACY' "$work/jobs/$job"; then
    fail "$program: the job holds no report"
  fi
  printed=$((printed + 1))
done
((printed > 0)) || fail "no program of $suite printed"

# A queue that refuses jobs: row 24 says so in one line and the consultation goes on; once the
# queue accepts jobs again, the reprint reaches the device whole.
if [[ -x $suite/aminodose ]]; then
  cupsreject "$queue" || fail "cupsreject failed"
  before=$(job_count)
  mkfifo "$work/keys"
  DOSING_PRINTER="lp:$queue" "$suite/aminodose" <"$work/keys" >"$work/refused.out" 2>/dev/null &
  program_pid=$!
  exec 3>"$work/keys"
  # The consultation up to the report, then the key that starts printing.
  printf '%b' "${dosing_consultation[aminodose]%n\\n}" >&3
  for ((i = 0; i < 400; i++)); do
    grep -q '^REPORT NOT PRINTED: ' "$work/refused.out" && break
    sleep 0.05
  done
  line=$(grep -m 1 '^REPORT NOT PRINTED: ' "$work/refused.out")
  if [[ -z $line ]]; then
    fail "a refused job is not reported on row 24"
  elif ((${#line} > 79)); then
    fail "the refusal is longer than row 24: $line"
  fi
  (($(job_count) == before)) || fail "a refused job reached the device"
  cupsaccept "$queue" || fail "cupsaccept failed"
  printf 'y\n n\n' >&3
  exec 3>&-
  wait "$program_pid"
  job=$(new_job "$before")
  if [[ -z $job ]]; then
    fail "the reprint after the queue was fixed did not reach the device"
  elif ! cmp "$work/jobs/$job" "$work/aminodose.prn"; then
    fail "the reprint's bytes differ from the report printed to a file"
  fi
fi

# The scheduler down: one line on row 24 again, and the consultation goes on to its reprint question.
kill "$cupsd_pid" && wait "$cupsd_pid" 2>/dev/null
cupsd_pid=
if [[ -x $suite/aminodose ]]; then
  printf '%b' "${dosing_consultation[aminodose]}" | DOSING_PRINTER="lp:$queue" "$suite/aminodose" >"$work/down.out" 2>/dev/null
  line=$(grep -m 1 '^REPORT NOT PRINTED: ' "$work/down.out")
  [[ -n $line ]] || fail "a scheduler that is down is not reported on row 24"
  ((${#line} <= 79)) || fail "the line about the scheduler is longer than row 24: $line"
  grep -q 'DO YOU WANT TO REPRINT (Y OR N)? n' "$work/down.out" || fail "the reprint is not offered"
fi

finish "$printed report(s) through a real CUPS queue, byte for byte as printed to a file; a refused job and a scheduler that is down are reported and the reprint works"
