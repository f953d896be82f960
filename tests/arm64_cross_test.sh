#!/usr/bin/env bash
# The same figures on another machine: the suite cross-built for arm64 (Debian's cross compiler and
# the arm64 libraries), run under qemu-user, shows and prints byte for byte what this build does.
# arm64 has a fused multiply-add and its compiler fuses by default, so this is where a formula left
# to contraction would print other figures. Checked: the recorded sessions and the contraction test
# (the arm64 test binary), and every reference consultation of the installation check, run by
# dosing-qualify and compared whole (screens, printed bytes, exit status) with this build's run.
#
# Usage: arm64_cross_test.sh SOURCE_DIR BUILD_DIR CASES_DIR
set -u
source "$(dirname "$0")/script_support.sh"
source_dir=${1:?usage: $0 SOURCE_DIR BUILD_DIR CASES_DIR}
build=${2:?}
cases=${3:?}
sysroot=/usr/aarch64-linux-gnu
for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (g++-aarch64-linux-gnu, qemu-user): no arm64 cross build"
    exit 77
  fi
done
for library in libtinfo.so libhpdf.so libgtest.a libnlopt.so; do
  if [[ ! -e /usr/lib/aarch64-linux-gnu/$library ]]; then
    echo "SKIP: the arm64 $library is not installed (libncurses-dev:arm64, libhpdf-dev:arm64, libgtest-dev:arm64, libnlopt-dev:arm64)"
    exit 77
  fi
done

arm=$build/arm64
# The record store's command is left out: Debian's arm64 libpq headers cannot be installed beside
# this machine's, and no consultation here records.
programs=$(cd "$build/suite" && for f in *; do
  [[ -f $f && -x $f && $f != *.BAT && $f != dosing-records ]] && echo "$f"
done)
cmake -S "$source_dir" -B "$arm" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/aarch64-linux-gnu.cmake" \
  -DDOSING_BUILD_TESTS=ON -DDOSING_RECORDS=OFF >"$build/arm64-configure.log" 2>&1 || {
  cat "$build/arm64-configure.log" >&2
  fail "the arm64 build does not configure"
  finish ""
}
# shellcheck disable=SC2086  # one program a word
cmake --build "$arm" -j "$(nproc)" --target $programs dosing_tests >"$build/arm64-build.log" 2>&1 || {
  tail -n 40 "$build/arm64-build.log" >&2
  fail "the arm64 build fails"
  finish ""
}
# The ELF header's machine field: 183 is arm64.
[[ $(od -An -tx1 -j18 -N2 "$arm/suite/TRIAGE") == " b7 00" ]] || fail "the cross build did not make arm64 programs"

# A suite folder whose programs start their arm64 build under qemu, so that one program starting
# another (TRIAGE, chaining) stays on arm64 too.
emulated=$arm/emulated-suite
rm -rf "$emulated"
cp -r "$arm/suite" "$emulated"
for program in $programs; do
  printf '#!/bin/sh\nexec qemu-aarch64 -L %s %s "$@"\n' "$sysroot" "$arm/suite/$program" >"$emulated/$program"
  chmod 755 "$emulated/$program"
done

out=$(qemu-aarch64 -L "$sysroot" "$arm/tests/dosing_tests" \
  --gtest_filter='*RecordedSessionsTest.ReplaysAsRecorded/*:RecordedSessionsFormatTest.*:FloatContractionTest.*' 2>&1)
status=$?
ran=$(grep -c '^\[       OK \]' <<<"$out")
if [[ $status != 0 ]]; then
  fail "the recorded sessions or the contraction test fail on arm64:"
  grep -v '^\[' <<<"$out" | head -n 60 >&2
elif ((ran < 3)); then
  fail "the arm64 test binary ran only $ran tests: $out"
fi

"$build/packaging/dosing-qualify" --suite "$emulated" --cases "$cases" >"$arm/qualify.log" 2>&1 ||
  fail "the installation check fails on arm64: $(grep -v '^PASS' "$arm/qualify.log")"

# Each case's whole session, here and on arm64, each run in the same folder (the screens name the
# printer file) and its results then moved to DIR.
work=$(mktemp -d "${TMPDIR:-/tmp}/arm64_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
run_case() {
  local suite=$1 case=$2 dir=$3 program keys run=$work/run
  program=$(sed -n 's/^program //p' "$case")
  keys=$(sed -n 's/^keys //p' "$case" | tr -d '\n')
  rm -rf "$run" && mkdir -p "$run" "$(dirname "$dir")"
  (cd "$run" && printf '%b' "$keys" |
    env -u DOSING_MENU_PID DOSING_SUITE_DIR="$suite" DOSING_PRINTER="$run/printer" \
      timeout 120 "$suite/$program" >"$run/screens" 2>/dev/null
  echo "status $?" >"$run/status")
  touch "$run/printer"
  mv "$run" "$dir"
}
compared=0
for case in "$cases"/*.case; do
  name=$(basename "$case" .case)
  run_case "$build/suite" "$case" "$work/here/$name"
  run_case "$emulated" "$case" "$work/arm64/$name"
  for what in screens printer status; do
    if ! cmp -s "$work/here/$name/$what" "$work/arm64/$name/$what"; then
      fail "$name: the $what differ on arm64:$(printf '\n'; diff "$work/here/$name/$what" "$work/arm64/$name/$what" | head -n 10)"
    fi
  done
  [[ -s $work/here/$name/screens ]] || fail "$name showed nothing"
  compared=$((compared + 1))
done
((compared > 0)) || fail "no reference consultations in $cases"
finish "on arm64 under qemu the recorded sessions replay, and $compared reference consultations show and print byte for byte as here"
