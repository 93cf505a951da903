#!/usr/bin/env bash
# `make check` as a user runs it, in a fresh copy of examples/ with the tools
# of this build.
#   make_check_test.sh pass  EXAMPLES QUILLMOR_ASM QUILLMOR_UNIT
#     every example assembles and holds what its comments promise: status 0,
#     a report line for each, no expectation line
#   make_check_test.sh wrong EXAMPLES QUILLMOR_ASM QUILLMOR_UNIT
#     one wrong expectation fails make, with the line that names it
#   make_check_test.sh installed EXAMPLES QUILLMOR_ASM QUILLMOR_UNIT
#     with no ../build, the tools on PATH (as the package installs them) are used
#   make_check_test.sh missing EXAMPLES QUILLMOR_ASM QUILLMOR_UNIT
#     with no ../build and no tools on PATH, make names the missing tool
#     and how to build it, and runs nothing
set -euo pipefail
mode="$1"; examples="$2"; asm="$3"; unit="$4"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmor-make-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$examples"/Makefile "$examples"/*.SRC "$examples"/*.STI "$work/"
cd "$work"

case "$mode" in
  pass)
    status=0
    make check ASM="$asm" UNIT="$unit" >out 2>err || status=$?
    [ "$status" -eq 0 ] || { echo "make check failed ($status):"; cat out err; exit 1; }
    for example in TIMER SEGMENT BITS STACK KEYPAD SERIAL; do
      grep -q "^PC=.* STOP=" <(grep -A2 "run $example.S19" out) ||
        { echo "no report for $example:"; cat out; exit 1; }
    done
    if grep -q "expected" err; then echo "an expectation failed:"; cat err; exit 1; fi
    if grep -q "warning" err; then echo "a warning:"; cat err; exit 1; fi
    ;;
  wrong)
    status=0
    make check ASM="$asm" UNIT="$unit" TIMER_RUN="--steps 1000 --expect 010=04 --expect PORTA=05" \
      >out 2>err || status=$?
    [ "$status" -ne 0 ] || { echo "make check passed with a wrong expectation:"; cat out err; exit 1; }
    expected_line="TIMER.S19: expected PORTA=05, found PORTA=04"
    grep -qxF "$expected_line" err ||
      { echo "no line '$expected_line' on standard error:"; cat err; exit 1; }
    [ "$(grep -c expected err)" -eq 1 ] || { echo "more lines than the one failure:"; cat err; exit 1; }
    ;;
  installed)
    mkdir bin
    ln -s "$asm" bin/quillmor-asm
    ln -s "$unit" bin/quillmor-unit
    status=0
    PATH="$work/bin:/usr/bin:/bin" make check >out 2>err || status=$?
    [ "$status" -eq 0 ] || { echo "make check with the tools on PATH failed ($status):"; cat out err; exit 1; }
    grep -q "^$work/bin/quillmor-asm TIMER.SRC" out || { echo "not the tools on PATH:"; cat out; exit 1; }
    ;;
  missing)
    status=0
    PATH="/usr/bin:/bin" make check >out 2>err || status=$?
    [ "$status" -ne 0 ] || { echo "make check passed without its tools:"; cat out err; exit 1; }
    grep -qF "make: quillmor-asm not found: build it (../scripts/run.sh, or cmake --build ../build)" err ||
      { echo "no line naming the missing tool:"; cat err; exit 1; }
    [ ! -s out ] && ! ls ./*.S19 >/dev/null 2>&1 || { echo "something ran:"; cat out; exit 1; }
    ;;
  *)
    echo "usage: make_check_test.sh pass|wrong|installed|missing EXAMPLES QUILLMOR_ASM QUILLMOR_UNIT"; exit 2 ;;
esac
