#!/usr/bin/env bash
# `cpack -G DEB` on the build: one .deb named after the program's version,
# holding exactly the four commands, their compressed manual pages, the
# manual, the README, the examples, the copyright file and the changelog
# under /usr, with no error from lintian; the description names every
# command and each manual page's SEE ALSO the others; the examples' make check passes
# with the package's tools; its Depends names the package of every shared library the
# commands load (dpkg-shlibdeps), its Recommends the package of libcups,
# which the program loads when it first prints to a queue; unpacked with dpkg-deb -x into a
# temporary root, each command answers --version from there.
#   package_test.sh CPACK BUILD_DIR SOURCE_DIR
set -euo pipefail
cpack_command="$1"
build="$2"
source_dir="$3"
commands=(quillmor quillmor-asm quillmor-unit quillmor-dis)
status=0
fail() { echo "FAIL: $*"; status=1; }
for tool in dpkg-deb dpkg-shlibdeps file lintian make; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/test.sh installs it)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmor-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$cpack_command" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/log" 2>&1 || {
  cat "$work/log"; exit 1; }

version=$(sed -nE 's/.*quillmor_version = "XV([^"]+)".*/\1/p' "$source_dir/src/base/version.h")
architecture=$(dpkg --print-architecture)
package="$work/out/quillmor_${version}_$architecture.deb"
found=$(cd "$work/out" && ls ./*.deb)
[ "$found" = "./$(basename "$package")" ] || { echo "FAIL: cpack made '$found', not $(basename "$package")"; exit 1; }

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = quillmor ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture: $(field Architecture)"
dpkg-deb -I "$package" >"$work/info" || fail "dpkg-deb -I failed"
grep -q "^ Description: development environment for the MC68705" "$work/info" ||
  fail "dpkg-deb -I shows no description:"$'\n'"$(cat "$work/info")"
# The description names every command the package installs.
for c in "${commands[@]}"; do
  grep -qE "(^|[^a-z-])$c([^a-z-]|\$)" "$work/info" || fail "the description does not name $c"
done

doc=usr/share/doc/quillmor
expected=$( (for c in "${commands[@]}"; do echo "usr/bin/$c"; echo "usr/share/man/man1/$c.1.gz"; done
           for f in manual.md README.md copyright changelog.gz; do echo "$doc/$f"; done
           (cd "$source_dir/examples" && git ls-files 2>/dev/null || ls) |
             grep -vE '\.(S19|ASM|SYM)$' | sed "s|^|$doc/examples/|") | sort)
listed=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./||' | sort)
[ "$listed" = "$expected" ] || fail "dpkg-deb -c differs:"$'\n'"$(diff <(echo "$expected") <(echo "$listed"))"

root="$work/root"
dpkg-deb -x "$package" "$root"
for c in "${commands[@]}"; do
  answer=$("$root/usr/bin/$c" --version </dev/null) || fail "$c --version failed"
  [ "$answer" = "$c XV$version" ] || fail "$c --version says '$answer'"
done

# Debian's checks find no error: compressed manual pages, a copyright file,
# a changelog, a well-formed Maintainer (warnings are shown, not failed).
lintian --fail-on error "$package" >"$work/lintian" 2>&1 ||
  fail "lintian reports errors:"$'\n'"$(cat "$work/lintian")"
# Manual pages are gzip'ed without a name or a time stamp (the same bytes at every build).
# Each manual page's SEE ALSO names the other commands.
for c in "${commands[@]}"; do
  see_also=$(gzip -dc "$root/usr/share/man/man1/$c.1.gz" | sed -n '/^\.SH SEE ALSO/,/^\.SH/p' | sed 's/\\-/-/g')
  for other in "${commands[@]}"; do
    [ "$other" = "$c" ] && continue
    grep -qE "^\.BR $other \(1\)" <<<"$see_also" || fail "$c.1's SEE ALSO does not name $other(1)"
  done
done
for c in "${commands[@]}"; do
  gzip -t "$root/usr/share/man/man1/$c.1.gz" || fail "$c.1.gz does not uncompress"
  [ "$(od -An -tx1 -j4 -N4 "$root/usr/share/man/man1/$c.1.gz" | tr -d ' ')" = 00000000 ] ||
    fail "$c.1.gz carries a time stamp"
done
# The examples, copied somewhere writable as a user would, pass make check
# with the package's tools on PATH and no ../build beside them.
cp -r "$root/$doc/examples" "$work/examples"
(cd "$work/examples" && PATH="$root/usr/bin:/usr/bin:/bin" make check >"$work/make.log" 2>&1) ||
  fail "make check on the package's examples failed:"$'\n'"$(cat "$work/make.log")"

# Every shared library a command loads belongs to a package that Depends names.
depends=" $(field Depends | sed 's/([^)]*)//g; s/[,|]/ /g' | tr -s ' ') "
for c in "${commands[@]}"; do
  for library in $(readelf -d "$root/usr/bin/$c" | sed -nE 's/.*NEEDED.*\[(.*)\]/\1/p'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && !seen { print $NF; seen = 1 }')
    [ -n "$path" ] || { fail "$c: $library is not known to ldconfig"; continue; }
    # dpkg knows a library by the path its package installed, with or without /usr.
    owner=""
    for candidate in "$path" "$(realpath "$path")" "${path#/usr}" "/usr${path#/usr}"; do
      owner=$(dpkg -S "$candidate" 2>/dev/null | awk -F: 'NR == 1 { print $1 }') || true
      [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || { fail "$c: no package holds $path"; continue; }
    [[ "$depends" == *" $owner "* ]] || fail "$c loads $library of $owner, which Depends does not name: $depends"
  done
done
# libcups, loaded at run time, is not among the NEEDED entries: Recommends
# names its package.
recommends=" $(field Recommends | sed 's/([^)]*)//g; s/[,|]/ /g' | tr -s ' ') "
cups_path=$(ldconfig -p | awk '$1 == "libcups.so.2" && !seen { print $NF; seen = 1 }')
cups_owner=""
for candidate in "$cups_path" "$(realpath "$cups_path")" "${cups_path#/usr}" "/usr${cups_path#/usr}"; do
  cups_owner=$(dpkg -S "$candidate" 2>/dev/null | awk -F: 'NR == 1 { print $1 }') || true
  [ -n "$cups_owner" ] && break
done
[ -n "$cups_owner" ] || fail "no package holds libcups.so.2 ($cups_path)"
[[ "$recommends" == *" $cups_owner "* ]] || fail "Recommends does not name $cups_owner: $recommends"
exit $status
