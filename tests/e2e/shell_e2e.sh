#!/usr/bin/env bash
# The menu on a real terminal, a LOAD typed at the keyboard, INFO, and QUIT.
source "$(dirname "$0")/e2e_support.sh"

printf 'LINE ONE\r\nLINE TWO\r\n' > "$work_dir/TEST.SRC"
start_program 80 25
wait_for "[O] OTHERS"
[ "$(screen_row 1)" = "QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM  XV1.3" ] || fail "title row"
[ "$(screen_row 2)" = "[E] EDIT           [D] DIR             [C] CREATE          [V] VISU ASM" ] \
    || fail "menu row 2"
[ "$(screen_row 5)" = "[Q] QUIT           [X] EXEC            [O] OTHERS" ] || fail "menu row 5"
[ "$(screen_row 6)" = ">:" ] || fail "prompt row"

send l
wait_for "LOAD"
send t e s t Enter
wait_for " TEST.SRC LOADED"
send O
wait_for "OTHER FUNCTIONS"
send i
wait_for " SRC FILE : 20     BYTE(S) (MAX  80000) 2      LINE(S)"

# Backspace and Ctrl+Backspace do nothing at the prompt; ESC clears the field.
send k
wait_for "KILL FILE ON DISC"
send a b BSpace C-h
wait_for ">:AB"
send Escape
wait_until_gone ">:AB"
send Escape
wait_for_menu

send q
wait_for_exit 0
echo "ok"
