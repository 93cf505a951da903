#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there:
# exactly bin/ and share/man/man1/ for quillmor, quillmor-asm,
# quillmor-unit and quillmor-dis, and the user's manual in share/doc/quillmor; each installed
# command answers --version with the version
# of src/base/version.h; each page carries that version, reads under groff
# without a warning, has the sections a manual page needs, names the
# environment variables, and describes every option its tool's --help lists;
# for quillmor-asm, whose options come from one table, the page's synopsis
# and option entries are exactly the usage and options of --help.
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake_command="$1"
build="$2"
source_dir="$3"
commands=(quillmor quillmor-asm quillmor-unit quillmor-dis)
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
           echo "share/doc/quillmor/manual.md"; echo "share/doc/quillmor/README.md"
           (cd "$source_dir/examples" && git ls-files 2>/dev/null || ls) |
             grep -vE '\.(S19|ASM|SYM)$' | sed 's|^|share/doc/quillmor/examples/|') | sort)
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
for c in quillmor-asm quillmor-unit quillmor-dis; do
  answer=$("$prefix/bin/$c" --version) || fail "$c --version failed"
  [ "$answer" = "$c $version" ] || fail "$c --version says '$answer'"
  text=$(groff -man -Tascii -P-cbou -rLL=1000n "$prefix/share/man/man1/$c.1" 2>/dev/null)
  for option in $("$prefix/bin/$c" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qE -- "^ +$option( |\[|\$)" <<<"$text" || fail "$c.1: option $option has no entry"
  done
done
# A tool whose options come from its option table: the page's SYNOPSIS is
# the usage its --help prints, and its OPTIONS entries are the options --help
# lists with their arguments, no more and no fewer.
squeeze() { tr -s ' ' | sed -E 's/^ //; s/ $//; s/ ?\| ?/|/g'; }
for c in quillmor-asm quillmor-unit quillmor-dis; do
  help=$("$prefix/bin/$c" --help)
  # The usage: the first line and the indented lines after it, one form a line.
  usage=$(awk 'NR == 1 || /^ / { print; next } { exit }' <<<"$help" | tr '\n' ' ' |
          sed 's/^usage: //' | squeeze | sed "s/ $c /\n$c /g")
  page="$prefix/share/man/man1/$c.1"
  text=$(groff -man -Tascii -P-cbou -rLL=1000n "$page" 2>/dev/null)
  synopsis=$(awk '/^SYNOPSIS$/ { on = 1; next } /^[A-Z]/ { on = 0 } on && NF' <<<"$text" |
             while IFS= read -r line; do squeeze <<<"$line"; done)
  [ "$synopsis" = "$usage" ] ||
    fail "$c.1: SYNOPSIS differs from the usage of --help:"$'\n'"$(diff <(echo "$usage") <(echo "$synopsis"))"
  listed=$(sed -nE 's/^  (--?[a-z][a-z-]*(\[=[A-Z]+\])?( [^ ]+)?)  +[^ ].*/\1/p' <<<"$help" | sort)
  # Each .TP entry's tag line of the OPTIONS section, as "--name ARGUMENT".
  entries=$(awk '/^\.SH/ { on = ($2 == "OPTIONS") } on && tag { print; tag = 0 } on && /^\.TP/ { tag = 1 }' "$page" |
            sed -E 's/^\.[A-Z]+ //; s/\\-/-/g; s/"//g' | squeeze | sort)
  [ -n "$listed" ] || fail "$c --help lists no option"
  [ "$entries" = "$listed" ] ||
    fail "$c.1: OPTIONS entries differ from --help:"$'\n'"$(diff <(echo "$listed") <(echo "$entries"))"
done
exit $status
