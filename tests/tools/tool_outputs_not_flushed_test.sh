#!/usr/bin/env bash
# quillmor-asm replaces each output file whole (a temporary file put in the
# old one's place) but does not flush it to disc, as a compiler does not:
# under strace no fsync or fdatasync, and no plain rename over an old output
# either (ext4 flushes the new file then); each output complete, an old
# output replaced, not written over (a new inode), no temporary file left.
#   tool_outputs_not_flushed_test.sh QUILLMOR_ASM
set -euo pipefail
asm="$1"
command -v strace >/dev/null || { echo "strace is not installed (scripts/test.sh installs it)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmor-flush-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf ' ORG $80\r\nSTART BRA START\r\n END\r\n' > T.SRC
echo old > T.ASM
before=$(stat -c %i T.ASM)
strace -f -o trace -e trace=fsync,fdatasync,rename,renameat,renameat2 \
  "$asm" T.SRC --quiet --listing T.ASM --srec T.S19 --object T.OBJ
if grep -E 'fsync|fdatasync' trace; then
  echo "FAIL: the tool flushed its outputs"
  exit 1
fi
[ "$(grep -cE 'rename' trace)" = 3 ] || { echo "FAIL: not three renames:"; cat trace; exit 1; }
grep -q 'renameat2(.*"T.ASM", RENAME_EXCHANGE) = 0' trace ||
  { echo "FAIL: the old T.ASM was not exchanged for the new one:"; cat trace; exit 1; }
leftover=$(ls -A | grep -v -x -e T.SRC -e T.ASM -e T.S19 -e T.OBJ -e trace || true)
[ -z "$leftover" ] || { echo "FAIL: left behind: $leftover"; exit 1; }
[ "$(stat -c %i T.ASM)" != "$before" ] || { echo "FAIL: T.ASM written over, not replaced"; exit 1; }
grep -q "0080 20FE   START   BRA   START" T.ASM || { echo "FAIL: T.ASM lacks the listing"; exit 1; }
[ "$(head -c 2 T.S19)" = S1 ] || { echo "FAIL: T.S19 holds no records"; exit 1; }
echo ok
