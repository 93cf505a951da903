#!/usr/bin/env bash
# quillmor-asm runs in scripts and build files: it must not need curses.
# The full program does, which shows the check reads what it should.
#   check_tool_links.sh QUILLMOR QUILLMOR_ASM
set -euo pipefail
needs_curses() { readelf -d "$1" | grep NEEDED | grep -qiE 'curses|tinfo'; }
needs_curses "$1" || { echo "$1: no curses library among its NEEDED entries"; exit 1; }
if needs_curses "$2"; then
  echo "$2 needs a curses library:"
  readelf -d "$2" | grep NEEDED
  exit 1
fi
