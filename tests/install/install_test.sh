#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there:
# exactly bin/ and share/man/man1/ for quillmor, quillmor-asm and
# quillmor-unit, and the user's manual in share/doc/quillmor; each installed
# command answers --version with the version
# of src/base/version.h; each page carries that version, reads under groff
# without a warning, has the sections a manual page needs, names the
# environment variables, and describes every option its tool's --help lists.
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake_command="$1"
build="$2"
source_dir="$3"
commands=(quillmor quillmor-asm quillmor-unit)
status=0
fail() { echo "$*"; status=1; }

if ! command -v groff >/dev/null; then
  echo "groff is not installed (scripts/test.sh installs groff-base)"
  exit 1
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/quillmor-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
"$cmake_command" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  cat "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"

expected=$( (for c in "${commands[@]}"; do echo "bin/$c"; echo "share/man/man1/$c.1"; done
           echo "share/doc/quillmor/manual.md") | sort)
found=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$found" = "$expected" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$found"))"

version=$(sed -nE 's/.*quillmor_version = "([^"]+)".*/\1/p' "$source_dir/src/base/version.h")
[ -n "$version" ] || fail "no version in src/base/version.h"

for c in "${commands[@]}"; do
  [ -x "$prefix/bin/$c" ] || fail "bin/$c is not executable"
  page="$prefix/share/man/man1/$c.1"
  [ -f "$page" ] || continue
  grep -q "^\.TH .* \"QUILLMOR $version\"" "$page" || fail "$c.1: its .TH line does not carry $version"
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$c.1: groff warns:"$'\n'"$warnings"
  # One long line a paragraph, so that no word is hyphenated at a line end.
  text=$(groff -man -Tascii -P-cbou -rLL=1000n "$page" 2>/dev/null)
  for heading in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS"; do
    grep -q "^$heading\$" <<<"$text" || fail "$c.1: no $heading section"
  done
  for variable in QUILLMOR_DRIVE_X QUILLMOR_COMn QUILLMOR_LPTn; do
    grep -qF "$variable" <<<"$text" || fail "$c.1: $variable is not described"
  done
done

# The tools answer from the installed place; their pages describe each option.
for c in quillmor-asm quillmor-unit; do
  answer=$("$prefix/bin/$c" --version) || fail "$c --version failed"
  [ "$answer" = "$c $version" ] || fail "$c --version says '$answer'"
  text=$(groff -man -Tascii -P-cbou -rLL=1000n "$prefix/share/man/man1/$c.1" 2>/dev/null)
  for option in $("$prefix/bin/$c" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qE -- "^ +$option( |\$)" <<<"$text" || fail "$c.1: option $option has no entry"
  done
done
exit $status
