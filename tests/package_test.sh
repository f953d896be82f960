#!/usr/bin/env bash
# The Debian package: cpack builds it from the build folder, dpkg installs it into an empty root of
# the test's own, and from there the launcher shows TRIAGE, the manual pages are in place and the
# installation check passes against the installed programs.
#
# Usage: package_test.sh BUILD_DIR       (status 77: skipped, with the reason on standard output)
set -u
source "$(dirname "$0")/script_support.sh"
build=${1:?usage: $0 BUILD_DIR}
source "$build/generated/dosing_programs.sh"
for tool in cpack dpkg dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed; the Debian package cannot be built or installed"
    exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/package_test.XXXXXX")
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  echo "FAIL: cpack -G DEB failed:" >&2
  cat "$work/cpack.log" >&2
  exit 1
fi
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || { echo "FAIL: cpack made no .deb" >&2; exit 1; }
dpkg-deb -f "$deb" Package Depends

# The dependencies are the programs' own: every shared library a program of the package loads comes
# from a package it depends on, and every library package it depends on is loaded by one of them.
depends=" $(dpkg-deb -f "$deb" Depends | tr -d ' ' | tr ',|' '  ') "
dpkg-deb -x "$deb" "$work/unpacked"
needed=
if command -v ldd >/dev/null; then
  for program in "$work"/unpacked/usr/lib/dosing-suite/*; do
    ldd "$program" 2>/dev/null | sed -n 's/.* => \(\/[^ ]*\) .*/\1/p'
  done | sort -u >"$work/needed"
  while read -r library; do
    # dpkg knows a library by the path it installed, with or without the /usr of a merged /usr.
    owner=$(dpkg -S "$library" 2>/dev/null || dpkg -S "${library#/usr}" 2>/dev/null || dpkg -S "/usr$library" 2>/dev/null)
    owner=$(sed -n '1s/[:,].*//p' <<<"$owner")
    needed="$needed $owner "
    [[ -n $owner && $depends == *" $owner "* ]] ||
      fail "the programs load $library (package ${owner:-unknown}), which the package does not depend on"
  done <"$work/needed"
  # With the C++ runtime linked in, the programs load the C library and libtinfo from the system,
  # and no C++ runtime; only dosing-pdf, which writes the PDF copies with a library that is shared
  # only, loads it.
  if grep -q '^DOSING_STATIC_RUNTIME:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null &&
    grep -q '^DOSING_FUZZ:BOOL=OFF$' "$build/CMakeCache.txt"; then
    for program in TRIAGE "${dosing_programs[@]}"; do
      loads=$(ldd "$work/unpacked/usr/lib/dosing-suite/$program" 2>&1)
      [[ $loads == *libc.so.6* && $loads == *libtinfo.so* ]] ||
        fail "$program does not load the system's C library and libtinfo: $loads"
      [[ $loads != *libstdc++* && $loads != *libgcc_s* ]] || fail "$program loads the C++ runtime: $loads"
    done
  fi
  [[ $(ldd "$work/unpacked/usr/lib/dosing-suite/dosing-pdf" 2>/dev/null) == *libhpdf* ]] ||
    fail "dosing-pdf does not load libharu, or is missing"
  for package in $depends; do
    [[ $package == lib* && $package != libc6 && $needed != *" $package "* ]] &&
      fail "the package depends on $package, which no program of it loads"
  done
fi

# An empty root with only dpkg's own database. The libraries the package depends on are the host's,
# so the dependencies are not looked for in it.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
force=(--force-depends --force-script-chrootless)
(($(id -u) == 0)) || force+=(--force-not-root)
if ! dpkg --root="$root" --log=/dev/null "${force[@]}" -i "$deb" >"$work/dpkg.log" 2>&1; then
  echo "FAIL: dpkg cannot install the package:" >&2
  cat "$work/dpkg.log" >&2
  exit 1
fi
dpkg --root="$root" -s dosing-suite 2>/dev/null | grep -q '^Status: install ok installed' ||
  fail "dpkg does not list dosing-suite as installed"

for file in usr/bin/dosing-suite usr/bin/dosing-qualify usr/lib/dosing-suite/TRIAGE \
  "${dosing_programs[@]/#/usr/lib/dosing-suite/}" usr/lib/dosing-suite/dosing-pdf \
  usr/lib/dosing-suite/MONOVIEW.BAT usr/lib/dosing-suite/MONOLIST.BAT; do
  [[ -x $root/$file ]] || fail "/$file is not installed as a program"
done
[[ -f $root/usr/lib/dosing-suite/monographs/README.md ]] ||
  fail "the monographs folder and its README are not installed"
for page in dosing-suite dosing-qualify "${dosing_programs[@]}"; do
  file=$root/usr/share/man/man1/$page.1
  if [[ ! -f $file ]]; then
    fail "no manual page $page(1)"
  elif command -v man >/dev/null && ! MANWIDTH=80 man -l "$file" 2>"$work/man.err" | grep -q "$page"; then
    fail "the manual page $page(1) does not render: $(cat "$work/man.err")"
  fi
done
# Nothing of the build or the tests is installed.
if dpkg-deb -c "$deb" | grep -E 'test|CMake|\.o$'; then
  fail "build or test files are in the package"
fi

# The launcher starts the installed TRIAGE; its exit entry ends it.
printf '%s\n' "$dosing_triage_exit" | "$root/usr/bin/dosing-suite" >"$work/menu" 2>&1
status=$?
[[ $status == 0 ]] || fail "the installed launcher ended with status $status"
grep -q 'PHARMACOKINETIC DOSING SUITE' "$work/menu" || fail "the installed launcher does not show TRIAGE"
# The installation check, with its installed cases, against the installed programs.
if ! (cd "$work" && "$root/usr/bin/dosing-qualify") >"$work/qualify" 2>&1; then
  fail "the installed check does not pass:"
  cat "$work/qualify" >&2
fi
grep -q 'passed, 0 failed' "$work/qualify" || fail "the installed check gave no summary"

finish "$(basename "$deb") installs into an empty root; launcher, manual pages and check work there"
