#!/usr/bin/env bash
# The layer check finds each kind of fault: on a copy of src/, of the
# developer's map and of the build's layer facts, one fault is planted at a
# time (an include or a link line the layers do not allow, a folder left off
# the map), and the check must fail naming it. The copy as it is must pass.
#   check_layers_test.sh SOURCE_DIR LAYER_FACTS
set -euo pipefail
root="$1"
facts="$2"
check="$(dirname "$0")/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh_copy() {
  rm -rf "$work/src" "$work/docs" "$work/layers.txt"
  cp -r "$root/src" "$work/src"
  mkdir "$work/docs"
  cp "$root/docs/design.md" "$work/docs/design.md"
  cp "$facts" "$work/layers.txt"
}

# name | how the fault is planted | what the check must say
cases=(
  'an include from a layer above|echo "#include \"editor/editor.h\"" >>src/core/menu.cpp|"editor/editor.h", but quillmor_core links no library of src/editor'
  'the terminal from the file commands|echo "#include \"terminal/terminal.h\"" >>src/files/other_commands.cpp|"terminal/terminal.h", but quillmor_files links no library of src/terminal'
  'a curses header outside the terminal|echo "#include <ncurses.h>" >>src/files/other_commands.cpp|<ncurses.h>, a curses header, but quillmor_files does not link the curses library'
  'a POSIX header in core|echo "#include <unistd.h>" >>src/core/menu.cpp|<unistd.h>, a posix header, but quillmor_core does not link the posix library'
  'CUPS past the printer, linked privately|echo "#include <cups/cups.h>" >>src/print/print_range.cpp|<cups/cups.h>, a cups header, but quillmor_print does not link the cups library'
  'a link nothing includes from|echo "link quillmor_files quillmor_terminal" >>layers.txt|quillmor_files (src/files) links quillmor_terminal, but none of its files includes from it'
  'a link down to a layer above (a circle)|echo "link quillmor_platform quillmor_core" >>layers.txt|quillmor_platform: links itself through the libraries it links (a circle)'
  'two libraries in one folder|echo "target quillmor_serial_extra serial STATIC_LIBRARY" >>layers.txt|src/serial: two libraries'
  'a folder missing from the map|sed -i "/^. .chip. /d" docs/design.md|src/chip: not on the developer'"'"'s map'
  'a folder the build does not know|mkdir src/extra && echo "#include \"core/menu.h\"" >src/extra/extra.cpp|src/extra: no library of its own in the build'
)

status=0
fresh_copy
if ! output=$(bash "$check" "$work" "$work/layers.txt"); then
  echo "the check fails on the tree as it is:"
  echo "$output"
  status=1
fi
for entry in "${cases[@]}"; do
  IFS='|' read -r name plant expected <<<"$entry"
  fresh_copy
  (cd "$work" && eval "$plant")
  if output=$(bash "$check" "$work" "$work/layers.txt"); then
    echo "$name: the check passed"
    status=1
  elif ! grep -qF -- "$expected" <<<"$output"; then
    echo "$name: the check did not say \"$expected\" but:"
    echo "$output"
    status=1
  fi
done
exit $status
