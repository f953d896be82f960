#!/usr/bin/env bash
# The functions a start runs (cmake/startup_order.txt) lie side by side in each program's file, so
# that a start maps a few pages of its code rather than nearly all of them: for TRIAGE and every
# program, those of its functions the list names span at most their own sizes and a page besides.
#   startup_layout_test.sh SUITE-FOLDER PROGRAMS-FILE ORDER-FILE
set -euo pipefail
suite=$1 order=$3
source "$2"
command -v nm >/dev/null || { echo "SKIP: nm (binutils) is not installed"; exit 77; }
failed=0
for program in TRIAGE "${dosing_programs[@]}"; do
  # Address, size and name of each function the program has; those the list names, in one span.
  read -r listed span sizes < <(nm -S -t d --defined-only "$suite/$program" |
    awk 'NR == FNR { wanted[$1] = 1; next }
         NF == 4 && ($3 == "T" || $3 == "t") && ($4 in wanted) {
           at = $1 + 0; size = $2 + 0
           if (!n++ || at < low) low = at
           if (at + size > high) high = at + size
           total += size
         }
         END { print n + 0, high - low, total + 0 }' "$order" -)
  if ((listed < 20)); then
    echo "FAIL: $program has only $listed of the functions its start runs by their listed names"
    failed=1
  elif ((span > sizes + 4096)); then
    echo "FAIL: $program's start-up functions ($listed, $sizes bytes) are spread over $span bytes"
    failed=1
  else
    echo "ok: $program: $listed start-up functions, $sizes bytes in a span of $span"
  fi
done
exit "$failed"
