#!/usr/bin/env bash
# `make check` as a user runs it, in a fresh copy of examples/ with the tools
# of this build.
#   make_check_test.sh pass  EXAMPLES QUILLMOR_ASM QUILLMOR_UNIT
#     every example assembles and holds what its comments promise: status 0,
#     a report line for each, no expectation line
#   make_check_test.sh wrong EXAMPLES QUILLMOR_ASM QUILLMOR_UNIT
#     one wrong expectation fails make, with the line that names it
set -euo pipefail
mode="$1"; examples="$2"; asm="$3"; unit="$4"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmor-make-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$examples"/Makefile "$examples"/*.SRC "$work/"
cd "$work"

case "$mode" in
  pass)
    status=0
    make check ASM="$asm" UNIT="$unit" >out 2>err || status=$?
    [ "$status" -eq 0 ] || { echo "make check failed ($status):"; cat out err; exit 1; }
    for example in TIMER SEGMENT BITS STACK; do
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
  *)
    echo "usage: make_check_test.sh pass|wrong EXAMPLES QUILLMOR_ASM QUILLMOR_UNIT"; exit 2 ;;
esac
