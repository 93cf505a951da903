#!/usr/bin/env bash
# Checks the layering of src/ against the build's own link lines, so that the
# layers are written once, in the folders' CMakeLists.txt:
# - each folder of src/ holds one library (beside the programs built on it);
# - no target reaches itself through the link lines (no circles);
# - every #include "folder/..." of a file names its own folder or the folder
#   of a library its target links, directly or passed on by a PUBLIC link;
# - POSIX and Linux headers, curses headers and CUPS headers only in a target
#   whose own link line names quillmor_posix, a curses library or libcups;
# - everything on a target's own link line is used: some file of the target
#   includes from that library's folder, or one of that host library's
#   headers (so that a link nothing needs, as ncurses for the file commands
#   once was, does not go unnoticed).
# - each folder of src/ has its line in the table of folders of the
#   developer's map, docs/design.md, which says what each layer holds.
# A file a target compiles belongs to that target; a header, to its folder's
# library.
#   check_layers.sh SOURCE_DIR LAYER_FACTS
# LAYER_FACTS is the file the configure step writes (tests/structure/CMakeLists.txt).
set -euo pipefail
root="$1"
src="$root/src"
facts="$2"

declare -A folder_of type_of owner_of links_of passes_of library_of_folder
while read -r kind name rest; do
  case "$kind" in
    target)
      read -r folder type <<<"$rest"
      folder_of[$name]=$folder
      type_of[$name]=$type
      ;;
    source) owner_of[$rest]=$name ;;
    link) links_of[$name]+=" $rest" ;;
    passes) passes_of[$name]+=" $rest" ;;
  esac
done <"$facts"

# The host header families, and how a link line item is recognised as the
# host library that owns them.
host_family() {  # HEADER -> family, or nothing
  if [[ "$1" =~ ^(n?curses|term|ncursesw/[a-z_]+)\.h$ ]]; then
    echo curses
  elif [[ "$1" =~ ^cups/[a-z_]+\.h$ ]]; then
    echo cups
  elif [[ "$1" =~ ^(unistd|fcntl|dirent|poll|signal|strings|termios|pty|glob|fnmatch|pwd|grp|spawn|dlfcn|pthread|sched|semaphore|syslog|netdb|sys/[a-z_]+|linux/[a-z_]+|arpa/[a-z_]+|netinet/[a-z_]+)\.h$ ]]; then
    echo posix
  fi
}
item_family() {  # link line ITEM -> family, or nothing
  case "$1" in
    quillmor_posix) echo posix ;;
    quillmor_*) ;;
    *curses* | *tinfo* | *libform* | *libmenu* | *libpanel*) echo curses ;;
    *cups*) echo cups ;;
  esac
}

status=0
fail() {
  echo "$1"
  status=1
}

# One library a folder.
for name in "${!folder_of[@]}"; do
  case "${type_of[$name]}" in *_LIBRARY) ;; *) continue ;; esac
  folder=${folder_of[$name]}
  if [ -n "${library_of_folder[$folder]+set}" ]; then
    fail "src/$folder: two libraries, ${library_of_folder[$folder]} and $name: one folder, one library"
  fi
  library_of_folder[$folder]=$name
done
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  [ -n "${library_of_folder[$folder]+set}" ] ||
    fail "src/$folder: no library of its own in the build (src/$folder/CMakeLists.txt, and the folder list of the top CMakeLists.txt)"
done

# Each folder on the map: named in the first cell of a row of its table of
# folders (a row may name several folders side by side).
map="$root/docs/design.md"
tick='`'
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  grep -qE "^[|] [^|]*$tick$folder$tick" "$map" ||
    fail "src/$folder: not on the developer's map (the table of folders in docs/design.md)"
done

# What a library gives to those that link it: itself and what it passes
# on, through PUBLIC links, all the way down.
declare -A gives reach_of
for name in "${!folder_of[@]}"; do
  declare -A seen=()
  queue=("$name")
  while [ ${#queue[@]} -gt 0 ]; do
    item=${queue[0]}
    queue=("${queue[@]:1}")
    [ -n "${seen[$item]+set}" ] && continue
    seen[$item]=1
    queue+=(${passes_of[$item]:-})
  done
  gives[$name]=" ${!seen[*]} "
  unset seen
done
# What a target's files may include from (beside their own folder): what
# the libraries on its link line give.
for name in "${!folder_of[@]}"; do
  reach_of[$name]=""
  for item in ${links_of[$name]:-}; do reach_of[$name]+="${gives[$item]:- $item }"; done
done

# No circles: a target that reaches itself through the link lines (each with
# all it links, PRIVATE too).
for name in "${!folder_of[@]}"; do
  declare -A seen=()
  queue=(${links_of[$name]:-})
  while [ ${#queue[@]} -gt 0 ]; do
    item=${queue[0]}
    queue=("${queue[@]:1}")
    [ -n "${seen[$item]+set}" ] && continue
    seen[$item]=1
    if [ "$item" = "$name" ]; then
      fail "$name: links itself through the libraries it links (a circle)"
      break
    fi
    queue+=(${links_of[$item]:-})
  done
  unset seen
done

declare -A used  # "TARGET ITEM" -> 1 when a file of TARGET includes from ITEM
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  [ -n "${library_of_folder[$folder]+set}" ] || continue
  for path in "$dir"*.cpp "$dir"*.h; do
    [ -e "$path" ] || continue
    file=${path#"$src"/}
    target=${owner_of[$file]:-${library_of_folder[$folder]}}
    while IFS=: read -r line include; do
      if [[ "$include" =~ ^#include\ \"([a-z_]+)/ ]]; then
        to=${BASH_REMATCH[1]}
        if [ "$to" = "$folder" ]; then
          # a program of the folder using the folder's library
          for item in ${links_of[$target]:-}; do
            [ "${folder_of[$item]:-}" = "$folder" ] && used["$target $item"]=1
          done
          continue
        fi
        found=""
        for item in ${reach_of[$target]}; do
          if [ "${folder_of[$item]:-}" = "$to" ]; then found=$item; fi
        done
        if [ -z "$found" ]; then
          fail "src/$file:$line: $include, but $target links no library of src/$to"
          continue
        fi
        used["$target $found"]=1
      elif [[ "$include" =~ ^#include\ \<([a-z0-9_/]+\.h)\> ]]; then
        family=$(host_family "${BASH_REMATCH[1]}")
        [ -n "$family" ] || continue
        found=""
        for item in ${links_of[$target]:-}; do
          if [ "$(item_family "$item")" = "$family" ]; then
            found=1
            used["$target $item"]=1
          fi
        done
        [ -n "$found" ] ||
          fail "src/$file:$line: $include, a $family header, but $target does not link the $family library"
      fi
    done < <(grep -nE '^#include ' "$path" || true)
  done
done

# Each library on a target's own link line is used by the target's files.
for name in "${!folder_of[@]}"; do
  for item in ${links_of[$name]:-}; do
    [ -n "${used["$name $item"]+set}" ] && continue
    # A curses library beside the one whose headers are included (ncurses
    # links the form library with it) counts as used with it.
    family=$(item_family "$item")
    if [ "$family" = curses ]; then
      for other in ${links_of[$name]}; do
        [ -n "${used["$name $other"]+set}" ] && [ "$(item_family "$other")" = curses ] && continue 2
      done
    fi
    fail "$name (src/${folder_of[$name]}) links $item, but none of its files includes from it"
  done
done
exit $status
