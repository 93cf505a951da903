#!/usr/bin/env bash
# Checks the layering of src/: every #include "folder/..." of a file in a
# folder must name that folder or one the table allows below it, and only
# the platform, serial, printer and terminal folders may include POSIX, Linux, curses or CUPS headers.
#   check_layers.sh SOURCE_DIR
set -euo pipefail
src="$1/src"

# folder: the folders its files may include.
declare -A allowed=(
  [base]="base"
  [unit]="base unit"
  [platform]="base unit platform"
  [serial]="base unit platform serial"
  [printer]="base platform printer"
  [terminal]="base platform terminal"
  [core]="base platform core"
  [files]="base platform core files"
  [editor]="base platform core editor"
  [assembler]="base platform core assembler"
  [translate]="base platform core translate"
  [target]="base platform serial core target"
  [print]="base platform printer core print"
  [app]="base platform serial printer terminal core files editor assembler translate target print app"
  [tools]="base unit platform core assembler tools"
)
host_headers='unistd|fcntl|sys/[a-z_]+|linux/[a-z_]+|termios|ncurses|curses|cups/[a-z_]+|dirent|poll|signal|strings|pty'

status=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "src/$folder: a folder the layer table does not know"
    status=1
    continue
  fi
  while IFS=: read -r file line include; do
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$include")
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "${file#"$1"/}:$line: $folder may not include $target ($include)"
      status=1
    fi
  done < <(grep -HnE '^#include "[a-z_]+/' "$dir"* || true)
  if [[ " platform serial printer terminal " != *" $folder "* ]]; then
    while IFS= read -r hit; do
      echo "${hit#"$1"/}: only src/platform, serial, printer and terminal include host headers"
      status=1
    done < <(grep -HnE "^#include <($host_headers)[.>]" "$dir"* || true)
  fi
done
exit $status
