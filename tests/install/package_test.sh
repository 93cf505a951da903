#!/usr/bin/env bash
# `cpack -G DEB` on the build: one .deb named after the program's version,
# holding exactly the three commands, their manual pages and the manual
# under /usr; its Depends names the package of every shared library the
# commands load (dpkg-shlibdeps), its Recommends the package of libcups,
# which the program loads when it first prints to a queue; unpacked with dpkg-deb -x into a
# temporary root, each command answers --version from there.
#   package_test.sh CPACK BUILD_DIR SOURCE_DIR
set -euo pipefail
cpack_command="$1"
build="$2"
source_dir="$3"
commands=(quillmor quillmor-asm quillmor-unit)
status=0
fail() { echo "FAIL: $*"; status=1; }
for tool in dpkg-deb dpkg-shlibdeps file; do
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

expected=$( (for c in "${commands[@]}"; do echo "usr/bin/$c"; echo "usr/share/man/man1/$c.1"; done
           echo "usr/share/doc/quillmor/manual.md") | sort)
listed=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./||' | sort)
[ "$listed" = "$expected" ] || fail "dpkg-deb -c differs:"$'\n'"$(diff <(echo "$expected") <(echo "$listed"))"

root="$work/root"
dpkg-deb -x "$package" "$root"
for c in "${commands[@]}"; do
  answer=$("$root/usr/bin/$c" --version </dev/null) || fail "$c --version failed"
  [ "$answer" = "$c XV$version" ] || fail "$c --version says '$answer'"
done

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
