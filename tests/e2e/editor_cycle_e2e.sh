#!/usr/bin/env bash
# LOAD, ASSEMBLE with an error, EDIT at the failing line, fix it, ASSEMBLE,
# VISU ASM and its label search, on the real terminal.
source "$(dirname "$0")/e2e_support.sh"

printf 'START   LDA  #1\r\nLOOP    BRX  LOOP\r\n        END\r\n' > "$work_dir/TEST.SRC"
start_program 80 25
wait_for "[O] OTHERS"
send L T E S T Enter
wait_for " TEST.SRC LOADED"
send A
wait_for "ERROR"
send E
wait_for "[CTRL] [L]LABELS  [S]BLK.START"
expect_row 3 "LOOP    BRX  LOOP"
send Right Right Right Right Right Right Right Right Right Right DC A
wait_for "LOOP    BRA  LOOP"
send_escape
wait_for "[O] OTHERS"
send A
wait_for " TOTAL ERRORS 0"
send V
wait_for "\"TEST.ASM\"       [CTRL] [L]LABELS"
expect_row 3 "0002 20FE   LOOP    BRA   LOOP"
send C-l
wait_for "LABEL: [F]FIND IN LAB.FIELD"
send f L O O P Enter
wait_for "[ESC] EXIT  [CR] NEXT"
send_escape
wait_for "\"TEST.ASM\"       [CTRL] [L]LABELS"
send_escape
wait_for "[O] OTHERS"
send q
wait_for_exit 0
echo "ok"
