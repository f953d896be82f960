#!/usr/bin/env bash
# scripts/suite for a user without root and without sudo, with packages missing: it names the one
# command to hand an administrator and stops before it builds anything.
#
# Usage: suite_script_test.sh SOURCE_DIR
set -u
source "$(dirname "$0")/script_support.sh"
source_dir=${1:?usage: $0 SOURCE_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/suite_script.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A machine of the test's own: only the tools the script needs, an ordinary user's id, no sudo, and
# a package database that lacks libhpdf-dev and tmux.
mkdir "$work/bin" "$work/tree" "$work/tree/scripts"
cp "$source_dir/scripts/suite" "$work/tree/scripts/suite"
for tool in sh dirname grep cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
printf '#!/bin/sh\ncase $4 in libhpdf-dev | tmux) exit 1 ;; esac\necho "install ok installed"\n' \
  >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho "cmake ran" >>%s/ran\n' "$work" >"$work/bin/cmake"
chmod +x "$work/bin/id" "$work/bin/dpkg-query" "$work/bin/cmake"

for mode in run test; do
  PATH=$work/bin "$work/bin/sh" "$work/tree/scripts/suite" "$mode" >"$work/out" 2>"$work/err"
  status=$?
  [[ $status == 1 ]] || fail "scripts/suite $mode ended with status $status, not 1"
  want="  sudo apt-get install -y --no-install-recommends libhpdf-dev"
  [[ $mode == test ]] && want="$want tmux"
  grep -qxF -- "$want" "$work/err" || fail "scripts/suite $mode does not name the command: $(cat "$work/err")"
  [[ $(grep -c 'sudo apt-get' "$work/err") == 1 ]] || fail "scripts/suite $mode names more than one command"
  [[ ! -e $work/ran ]] || fail "scripts/suite $mode went on to build without the packages"
done

# Every package there: run configures a build of what runs, without the benchmarks' tools, and
# test one of everything. The configure lines the script gives are tried on the real source.
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\n[ "$1" = -S ] && echo "$*" >>%s/configured\n:\n' "$work" >"$work/bin/cmake"
printf '#!/bin/sh\n:\n' >"$work/bin/ctest"
chmod +x "$work/bin/cmake" "$work/bin/ctest"
for tool in mkdir rm awk nproc; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
mkdir -p "$work/tree/build/suite"
printf '#!/bin/sh\n:\n' >"$work/tree/build/suite/TRIAGE"
chmod +x "$work/tree/build/suite/TRIAGE"
for mode in run test; do
  rm -f "$work/configured"
  PATH=$work/bin "$work/bin/sh" "$work/tree/scripts/suite" "$mode" >"$work/out" 2>"$work/err" ||
    fail "scripts/suite $mode with every package there failed: $(cat "$work/err")"
  read -r -a configure <"$work/configured" || { fail "scripts/suite $mode configured no build"; continue; }
  for i in "${!configure[@]}"; do
    case ${configure[i]} in
      .) configure[i]=$source_dir ;;
      build) configure[i]=$work/build-$mode ;;
    esac
  done
  cmake "${configure[@]}" >"$work/cmake.out" 2>&1 ||
    fail "the configure line of scripts/suite $mode fails: $(tail -n 5 "$work/cmake.out")"
  targets=$(cmake --build "$work/build-$mode" --target help 2>/dev/null)
  [[ $targets == *aminodose* ]] || fail "scripts/suite $mode does not build the programs"
  case $mode in
    run) [[ $targets != *bench_tool* && $targets != *pty_start* ]] ||
      fail "scripts/suite run builds the benchmarks' tools, which running does not need" ;;
    test) [[ $targets == *bench_tool* ]] || fail "scripts/suite test does not build the benchmarks' tools" ;;
  esac
done

finish "without root or sudo, scripts/suite names the one command for the missing packages; run builds no benchmarks"
