#!/usr/bin/env bash
# Counts the mutable namespace-scope variables of the program: the symbols
# that the objects compiled from src/ (those the build has now, as ninja
# lists them) keep in the writable sections .data and .bss. Constant tables
# the linker must relocate sit in .data.rel.ro and do not count; neither do
# what the compiler makes (guard variables, vtables, type info, iostream
# init objects, numbered locals) nor function-local statics (NAME(ARGS)::var,
# main::var). A const object built at start-up (a std::string) counts, as
# its storage is written then.
#   scripts/measure/mutable_globals.sh BUILD_DIR [--list]
set -euo pipefail
build="$1"
list=$(mktemp)
trap 'rm -f "$list"' EXIT
(cd "$build" && ninja -t targets all) | sed -n 's#^\(src/[^:]*\.o\): .*#\1#p' | sort -u |
  while read -r object; do
    nm -C -f sysv "$build/$object" 2>/dev/null | awk -F'|' -v o="${object#src/}" '
      { sec=$7; gsub(/ /,"",sec); name=$1; sub(/ +$/,"",name) }
      sec ~ /^\.(data|bss)(\.|$)/ && sec !~ /^\.data\.rel\.ro/ && $3 ~ /[BbDd]/ { print name "\t" o }'
  done |
  grep -v -e 'guard variable' -e 'vtable for' -e 'typeinfo' -e '__ioinit' -e '^\.' -e '\.[0-9]*	' |
  awk -F'\t' '{ n=$1; gsub(/\(anonymous namespace\)/,"", n); if (n ~ /\)::/ || n ~ /^main::/) next; print }' |
  sort -u >"$list"
if [ "${2:-}" = --list ]; then cat "$list"; fi
wc -l <"$list"
