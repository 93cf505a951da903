#!/usr/bin/env bash
# ASSEMBLE, then PRINT ASM, C on the real terminal with a file as LPT1: the
# printed bytes are those of the listing file SAVE ASM writes.
source "$(dirname "$0")/e2e_support.sh"

printf '* E2E\r\nSTART   LDA  #1\r\nLOOP    BRA  LOOP\r\n        END\r\n' > "$work_dir/TEST.SRC"
export QUILLMOR_LPT1="$work_dir/printer.out"
start_loaded_and_assembled
send M
wait_for " TEST.ASM SAVED"
send P
wait_for "[C] COMPLETLY"
send C
wait_for " TEST.ASM PRINTED"
send Escape
wait_for_menu
send q
wait_for_exit 0
[ -s "$work_dir/TEST.ASM" ] || fail "no listing file"
cmp "$work_dir/TEST.ASM" "$work_dir/printer.out" || fail "printed bytes differ from TEST.ASM"
echo "ok"
