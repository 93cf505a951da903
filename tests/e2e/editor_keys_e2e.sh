#!/usr/bin/env bash
# The editor keys as the terminal sends them, an edit saved, and the file on
# disc checked byte for byte.
source "$(dirname "$0")/e2e_support.sh"

{
    for k in $(seq 1 30); do printf 'LINE %d\r\n' "$k"; done
    printf 'TARGET NOP\r\n'
} > "$work_dir/TEST.SRC"
printf 'P1 NOP\r\n' > "$work_dir/PART.SRC"

# Waits until screen row $1 reads $2, or fails.
# ESC goes alone, so that it is not read as Alt with the next key.

start_program 80 25
wait_for "[O] OTHERS"
send L T E S T Enter
wait_for " TEST.SRC LOADED"
send E
wait_for "[CTRL] [L]LABELS  [S]BLK.START"
expect_row 2 "LINE 1"

send Down Down Right Right X
wait_for "LIXNE 3"
send Home A
wait_for "ALIXNE 3"
send End Z
wait_for "ALIXNE 3Z"
send Left BSpace
wait_for "ALIXNE Z"
send Home DC
wait_for "LIXNE Z"
send Tab
wait_for "        LIXNE Z"
send Down IC
expect_row 5 ""
expect_row 6 "LINE 4"
send C-h
expect_row 5 "LINE 4"

send NPage
wait_for "LINE 23"
expect_row 2 "LINE 23"
send PPage
expect_row 2 "LINE 1"
send Down Up
send C-s C-e
wait_for "│LINE 1"
send C-b
wait_for "BLOCK : [H]HIDE  [C]COPY  [M]MOVE  [D]DELETE  [S]SAVE"
send h
expect_row 2 "LINE 1"

send C-l
wait_for "LABEL: [F]FIND IN LAB.FIELD  [A]FIND ALL  [R]REPLACE"
send f T A R G E T Enter
wait_for "[ESC] EXIT  [CR] NEXT"
expect_row 12 "TARGET NOP"
send_escape
wait_for "[CTRL] [L]LABELS  [S]BLK.START"
send C-p
wait_for "IMPORT BLOCK FROM DISC >:"
send P A R T Enter
wait_for "P1 NOP"
expect_row 12 "P1 NOP"
expect_row 13 "TARGET NOP"

send_escape
wait_for "[O] OTHERS"
send S
wait_for "CONFIRM >:"
send Enter
wait_for " TEST.SRC SAVED"
{
    printf 'LINE 1\r\nLINE 2\r\n        LIXNE Z\r\n'
    for k in $(seq 4 30); do printf 'LINE %d\r\n' "$k"; done
    printf 'P1 NOP\r\nTARGET NOP\r\n'
} > "$work_dir/expected"
cmp "$work_dir/TEST.SRC" "$work_dir/expected" || fail "the saved file differs"

send q
wait_for_exit 0
echo "ok"
