#!/usr/bin/env bash
# quillmor-asm runs in scripts and build files: it must not need curses.
# The full program does, which shows the check reads what it should. With
# RUNTIME "static" (every build but the sanitizer one) both tools carry the
# C++ runtime in them: libstdc++ and libgcc_s are not among their NEEDED
# entries, which the full program keeps.
# quillmor-dis, which runs in scripts as well, is held to the same.
#   check_tool_links.sh QUILLMOR QUILLMOR_ASM QUILLMOR_UNIT RUNTIME QUILLMOR_DIS
set -euo pipefail
needs_curses() { readelf -d "$1" | grep NEEDED | grep -qiE 'curses|tinfo'; }
needs_cxx_runtime() { readelf -d "$1" | grep NEEDED | grep -qE 'libstdc\+\+|libgcc_s'; }
needs_curses "$1" || { echo "$1: no curses library among its NEEDED entries"; exit 1; }
for tool in "$2" "$5"; do
  if needs_curses "$tool"; then
    echo "$tool needs a curses library:"
    readelf -d "$tool" | grep NEEDED
    exit 1
  fi
done
if [ "$4" = static ]; then
  needs_cxx_runtime "$1" || { echo "$1: no libstdc++ among its NEEDED entries"; exit 1; }
  for tool in "$2" "$3" "$5"; do
    if needs_cxx_runtime "$tool"; then
      echo "$tool needs the shared C++ runtime:"
      readelf -d "$tool" | grep NEEDED
      exit 1
    fi
  done
fi
