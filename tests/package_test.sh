#!/usr/bin/env bash
# The Debian package: cpack builds it from the build folder, with a maintainer named as a hospital's
# build names one, and lintian finds neither an error nor a warning in it; dpkg installs it into an
# empty root of the test's own, and from there the launcher shows TRIAGE, the manual pages are in
# place and the installation check passes against the installed programs. With monographs on file
# and the site file edited, an upgrade to a newer package keeps both, as removing the package does;
# purging it removes the site file and keeps the monographs.
#
# Usage: package_test.sh BUILD_DIR       (status 77: skipped, with the reason on standard output)
set -u
source "$(dirname "$0")/script_support.sh"
build=${1:?usage: $0 BUILD_DIR}
source "$build/generated/dosing_programs.sh"
# dpkg wants ldconfig and start-stop-daemon on PATH, which an ordinary user's PATH may lack.
PATH=$PATH:/usr/sbin:/sbin
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed; the Debian package cannot be built, checked or installed"
    exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/package_test.XXXXXX")
trap 'rm -rf "$work"' EXIT

maintainer="Pharmacy IT <dosing-suite@pharmacy.example.org>"
# Makes the package in the folder, of the version the build has or of the version given, as the
# README says to; prints its path.
make_package() {
  if ! env ${1:+DOSING_PACKAGE_VERSION=$1} cpack -G DEB --config "$build/CPackConfig.cmake" -B "$2" \
    -D "CPACK_DEBIAN_PACKAGE_MAINTAINER=$maintainer" >"$2.log" 2>&1; then
    echo "FAIL: cpack -G DEB failed:" >&2
    cat "$2.log" >&2
    exit 1
  fi
  ls "$2"/*.deb 2>/dev/null | head -n 1
}
deb=$(make_package "" "$work/out")
[[ -n $deb ]] || { echo "FAIL: cpack made no .deb" >&2; exit 1; }
version=$(sed -n 's/^DOSING_PACKAGE_VERSION:STRING=//p' "$build/CMakeCache.txt")
[[ -n $version && $(dpkg-deb -f "$deb" Version) == "$version" ]] ||
  fail "the package's version $(dpkg-deb -f "$deb" Version) is not the build's $version"
dpkg-deb -f "$deb" Package Depends Recommends Maintainer
[[ $(dpkg-deb -f "$deb" Maintainer) == "$maintainer" ]] || fail "the maintainer is not the one the build named"
[[ $(dpkg-deb -f "$deb" Recommends) == *ncurses-term* ]] ||
  fail "the package does not recommend ncurses-term, whose terminal types such as putty-256color it needs"

# Debian's own checks: no error and no warning, and every override says why; among its notes
# (info), none about hardening: every program is built with the flags Debian builds with.
if ! lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1; then
  fail "lintian finds faults in the package:"
  grep -v 'root privileges' "$work/lintian" >&2
fi
if grep -q 'hardening-' "$work/lintian"; then
  fail "lintian finds programs built without Debian's hardening:"
  grep 'hardening-' "$work/lintian" >&2
fi
if dpkg-deb -c "$deb" | grep -q 'usr/share/lintian/overrides/dosing-suite$'; then
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/lintian/overrides/dosing-suite |
    awk '/^[^#]/ && prev !~ /^#/ { bad = 1 } { prev = $0 } END { exit bad }' ||
    fail "a lintian override has no reason written above it"
fi
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/dosing-suite/changelog.gz | zcat | head -n 1 |
  grep -qF "dosing-suite ($version) " || fail "the changelog does not start with the package's version"

# The dependencies are the programs' own: every shared library a program of the package loads itself
# (what the libraries load in turn their own packages bring) comes from a package it depends on, and
# every library package it depends on is loaded by one of them; each with its version, as
# dpkg-shlibdeps gives them.
for dependency in $(dpkg-deb -f "$deb" Depends | tr -d ' ' | tr ',|' '  '); do
  [[ $dependency == *'(>='*')' ]] || fail "the dependency $dependency has no version"
done
depends=" $(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g' | tr -d ' ' | tr ',|' '  ') "
# The README names the same packages, no more and no fewer.
readme=$(dirname "$0")/../README.md
listed=$(tr '\n' ' ' <"$readme" | sed -nE 's/.*holds this list to it\): ((`[^`]+`[,.] ?)+).*/\1/p' |
  grep -o '`[^`]*`' | tr -d '`' | sort | tr '\n' ' ')
wanted=$(tr ' ' '\n' <<<"$depends" | grep . | sort | tr '\n' ' ')
[[ $listed == "$wanted" ]] || fail "the README names the dependencies '$listed'; the package has '$wanted'"
dpkg-deb -x "$deb" "$work/unpacked"
needed=
if command -v ldd >/dev/null; then
  for program in "$work"/unpacked/usr/lib/dosing-suite/*; do
    [[ -f $program && ! -L $program ]] || continue
    for soname in $(objdump -p "$program" 2>/dev/null | awk '$1 == "NEEDED" { print $2 }'); do
      ldd "$program" 2>/dev/null | sed -n "s/^[[:space:]]*$soname => \(\/[^ ]*\) .*/\1/p"
    done
  done | sort -u >"$work/needed"
  while read -r library; do
    # dpkg knows a library by the path it installed, with or without the /usr of a merged /usr.
    owner=$(dpkg -S "$library" 2>/dev/null || dpkg -S "${library#/usr}" 2>/dev/null || dpkg -S "/usr$library" 2>/dev/null)
    owner=$(sed -n '1s/[:,].*//p' <<<"$owner")
    needed="$needed $owner "
    [[ -n $owner && $depends == *" $owner "* ]] ||
      fail "the programs load $library (package ${owner:-unknown}), which the package does not depend on"
  done <"$work/needed"
  # NLopt's, loaded by its soname when aucdose first makes an estimate, likewise.
  nlopt=$(sed -n 's/^DOSING_NLOPT_SONAME:INTERNAL=//p' "$build/CMakeCache.txt")
  nloptPath=$(ldconfig -p 2>/dev/null | awk -v s="$nlopt" '$1 == s { print $NF; exit }')
  nloptOwner=$(dpkg -S "$nloptPath" 2>/dev/null || dpkg -S "$(readlink -f "$nloptPath")" 2>/dev/null)
  nloptOwner=$(sed -n '1s/[:,].*//p' <<<"$nloptOwner")
  [[ -n $nlopt && -n $nloptOwner && $depends == *" $nloptOwner "* ]] ||
    fail "the package does not depend on ${nloptOwner:-the package} of NLopt's library ${nlopt:-(not found)}"
  needed="$needed $nloptOwner "
  # With the C++ runtime linked in, the programs load the C library and terminfo's library from the
  # system at their start, libm when they first calculate, and no C++ runtime; only dosing-pdf,
  # which writes the PDF copies with a library that is shared only, loads it.
  if grep -q '^DOSING_STATIC_RUNTIME:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null &&
    grep -q '^DOSING_FUZZ:BOOL=OFF$' "$build/CMakeCache.txt"; then
    for program in TRIAGE "${dosing_programs[@]}"; do
      loads=$(ldd "$work/unpacked/usr/lib/dosing-suite/$program" 2>&1)
      [[ $loads == *libc.so.6* ]] || fail "$program does not load the system's C library: $loads"
      [[ $loads == *libtinfo* ]] || fail "$program does not load the system's terminfo library: $loads"
      [[ $loads != *libm.so* ]] || fail "$program loads libm at its start, before it calculates: $loads"
      [[ $loads != *libstdc++* && $loads != *libgcc_s* ]] || fail "$program loads the C++ runtime: $loads"
    done
  fi
  [[ $(ldd "$work/unpacked/usr/lib/dosing-suite/dosing-pdf" 2>/dev/null) == *libhpdf* ]] ||
    fail "dosing-pdf does not load libharu, or is missing"
  # dosing-records loads SQLite at its start and PostgreSQL's client by its soname for a
  # postgresql: store only, so that a recording into SQLite never pays for it.
  records=$work/unpacked/usr/lib/dosing-suite/dosing-records
  if [[ -e $records ]]; then
    [[ $needed == *" libsqlite3-0 "* ]] || fail "dosing-records does not load SQLite"
    pq=$(sed -n 's/^DOSING_LIBPQ_SONAME:INTERNAL=//p' "$build/CMakeCache.txt")
    [[ $(ldd "$records" 2>&1) != *libpq* ]] || fail "dosing-records loads libpq at its start"
    grep -qa "$pq" "$records" || fail "dosing-records does not name PostgreSQL's client library ${pq:-(not found)}"
    pqPath=$(ldconfig -p 2>/dev/null | awk -v s="$pq" '$1 == s { print $NF; exit }')
    pqOwner=$(dpkg -S "$pqPath" 2>/dev/null || dpkg -S "$(readlink -f "$pqPath")" 2>/dev/null)
    pqOwner=$(sed -n '1s/[:,].*//p' <<<"$pqOwner")
    [[ -n $pqOwner && $depends == *" $pqOwner "* ]] ||
      fail "the package does not depend on ${pqOwner:-the package} of PostgreSQL's client library"
    needed="$needed $pqOwner "
  fi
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
[[ -x $root/usr/bin/dosing-monographs ]] || fail "/usr/bin/dosing-monographs is not installed as a program"
[[ -x $root/usr/bin/dosing-records ]] || fail "/usr/bin/dosing-records is not installed as a program"
# The site's files are in /etc: the settings a conffile, linked from the suite folder, the monograph
# folder empty and the package's only in name.
[[ $(readlink "$root/usr/lib/dosing-suite/site.conf") == /etc/dosing-suite/site.conf ]] ||
  fail "the suite folder's site.conf is not a link to /etc/dosing-suite/site.conf"
[[ -f $root/etc/dosing-suite/site.conf ]] || fail "/etc/dosing-suite/site.conf is not installed"
grep -qx /etc/dosing-suite/site.conf "$root/var/lib/dpkg/info/dosing-suite.conffiles" 2>/dev/null ||
  fail "/etc/dosing-suite/site.conf is not a conffile"
grep -qx 'monographs = /etc/dosing-suite/monographs' "$root/etc/dosing-suite/site.conf" ||
  fail "the site file does not name /etc/dosing-suite/monographs"
[[ -d $root/etc/dosing-suite/monographs && -z $(ls -A "$root/etc/dosing-suite/monographs") ]] ||
  fail "/etc/dosing-suite/monographs is not an empty folder"
[[ ! -e $root/usr/lib/dosing-suite/monographs ]] || fail "the package still has monographs in the suite folder"
# The installed programs would read the site file through the link, in /etc of this machine: they
# are told the root's, and its monograph folder, which the file names as /etc/dosing-suite/monographs.
export DOSING_SITE_FILE=$root/etc/dosing-suite/site.conf
monographs=$root/etc/dosing-suite/monographs
export DOSING_MONOGRAPHS=$monographs
for page in man1/dosing-suite.1 man1/dosing-qualify.1 man1/dosing-monographs.1 man1/dosing-records.1 man5/dosing-suite.conf.5 \
  "${dosing_programs[@]/%/.1}"; do
  [[ $page == */* ]] || page=man1/$page
  file=$root/usr/share/man/$page.gz
  name=$(basename "$page" | sed 's/\.[0-9]$//')
  if [[ ! -f $file ]]; then
    fail "no compressed manual page $name ($page)"
  elif command -v man >/dev/null && ! MANWIDTH=80 man -l "$file" 2>"$work/man.err" | grep -q "$name"; then
    fail "the manual page $page does not render: $(cat "$work/man.err")"
  fi
done
# The record store the site file names and the postinst made: a folder of the group's (passing its
# group on) and an empty file only the owner and the group may read and write.
grep -qx 'records = sqlite:/var/lib/dosing-suite/records.db' "$root/etc/dosing-suite/site.conf" ||
  fail "the site file does not name the record store /var/lib/dosing-suite/records.db"
if (($(id -u) == 0)); then
  [[ $(stat -c %a "$root/var/lib/dosing-suite" 2>/dev/null) == 2770 ]] ||
    fail "the postinst did not make /var/lib/dosing-suite with mode 2770"
  [[ $(stat -c '%a %s' "$root/var/lib/dosing-suite/records.db" 2>/dev/null) == "660 0" ]] ||
    fail "the postinst did not make an empty records.db with mode 0660"
fi
# An installed program records its report through the installed dosing-records, which lists it.
if [[ -f $root/var/lib/dosing-suite/records.db ]]; then
  store=sqlite:$root/var/lib/dosing-suite/records.db
  printf '%b' "${dosing_consultation[aminodose]}" | (cd "$work" && DOSING_RECORDS=$store DOSING_PRINTER="$work/recorded.prn" \
    "$root/usr/lib/dosing-suite/aminodose" >/dev/null 2>&1)
  [[ $(DOSING_RECORDS=$store "$root/usr/bin/dosing-records" list 2>&1) == *"aminodose  12345  DOE, JOHN"* ]] ||
    fail "the installed programs do not record through the installed dosing-records"
fi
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

# The pharmacy's monographs and settings, then an upgrade.
printf 'ASPIRIN: THE PHARMACY'"'"'S OWN TEXT\n' >"$work/3.txt"
# renaldose's aspirin: its first category, drug 3, then the patient, confirmed, and a key past the
# clearances to the monograph.
aspirin='1\n3\nm\n154\n70\n60\nn\nn\n1.0\ny\nx'
"$root/usr/bin/dosing-monographs" add 3 "$work/3.txt" >/dev/null ||
  fail "the installed dosing-monographs does not put a monograph on file"
echo 'hospital = ST MARY'"'"'S PHARMACY' >>"$root/etc/dosing-suite/site.conf"
cp "$root/etc/dosing-suite/site.conf" "$work/site.edited"
newer_version=$version.1
newer=$(make_package "$newer_version" "$work/newer")
if ! dpkg --root="$root" --log=/dev/null "${force[@]}" --force-confold -i "$newer" >"$work/upgrade.log" 2>&1; then
  fail "dpkg cannot upgrade the package: $(cat "$work/upgrade.log")"
fi
[[ $(dpkg --root="$root" -s dosing-suite 2>/dev/null | sed -n 's/^Version: //p') == "$newer_version" ]] ||
  fail "the upgrade did not install version $newer_version"
cmp -s "$work/3.txt" "$monographs/3.txt" || fail "the upgrade did not keep the monograph on file"
cmp -s "$work/site.edited" "$root/etc/dosing-suite/site.conf" || fail "the upgrade did not keep the edited site file"
"$root/usr/bin/dosing-monographs" list | grep -qE '^  3  ASPIRIN +on file$' ||
  fail "after the upgrade dosing-monographs does not list the monograph on file"
printf "$aspirin" | DOSING_PRINTER=$work/printed "$root/usr/lib/dosing-suite/renaldose" \
  >"$work/renal" 2>/dev/null
grep -q "ASPIRIN: THE PHARMACY'S OWN TEXT" "$work/renal" || fail "after the upgrade renaldose does not show the monograph"
grep -q "(C) 2026 ST MARY'S PHARMACY" "$work/renal" || fail "after the upgrade renaldose does not use the edited site file"
dpkg --root="$root" --log=/dev/null "${force[@]}" -r dosing-suite >"$work/remove.log" 2>&1 ||
  fail "dpkg cannot remove the package: $(cat "$work/remove.log")"
cmp -s "$work/3.txt" "$monographs/3.txt" || fail "removing the package did not keep the monograph on file"
cmp -s "$work/site.edited" "$root/etc/dosing-suite/site.conf" || fail "removing the package did not keep the site file"
[[ ! -e $root/usr/lib/dosing-suite/renaldose ]] || fail "removing the package left the programs"
dpkg --root="$root" --log=/dev/null "${force[@]}" --purge dosing-suite >"$work/purge.log" 2>&1 ||
  fail "dpkg cannot purge the package: $(cat "$work/purge.log")"
[[ ! -e $root/etc/dosing-suite/site.conf ]] || fail "purging the package left the site file"
cmp -s "$work/3.txt" "$monographs/3.txt" || fail "purging the package did not keep the monograph on file"
# The record store, as dosing-suite(1) and the README say, stays with the pharmacy.
[[ -f $root/var/lib/dosing-suite/records.db ]] || fail "purging the package removed the record store"

finish "$(basename "$deb") passes lintian and installs into an empty root; launcher, manual pages and check work there, an upgrade and a removal keep the pharmacy's monographs and settings, a purge its monographs"
