#!/usr/bin/env bash
# The keypad in application mode and Alt with keys that are not letters,
# under terminal descriptions with and without keypad entries: keypad keys
# type what is printed on them, Alt keys do nothing in the editor.
source "$(dirname "$0")/e2e_support.sh"


for e2e_term in ${e2e_terms:-tmux-256color screen xterm-256color}; do
    printf 'LINE 1\r\nLINE 2\r\n' > "$work_dir/TEST.SRC"
    start_program 80 25
    wait_for "[O] OTHERS"
    # Keypad Enter ends the answer at a prompt.
    send L T E S T KPEnter
    wait_for " TEST.SRC LOADED"
    send E
    wait_for "[CTRL] [L]LABELS  [S]BLK.START"
    expect_row 2 "LINE 1"
    send End KPEnter
    expect_row 4 "LINE 2"
    send KP0 KP1 KP2 KP3 KP4 KP5 KP6 KP7 KP8 KP9 KP/ KP* KP- KP+ KP.
    expect_row 3 "0123456789/*-+."
    # Alt with digits, Enter and punctuation neither leave the editor nor type.
    send M-1 M-0 M-Enter M-. M-, M-/ M-] M-8 M-=
    send X
    expect_row 3 "0123456789/*-+.X"
    wait_for "[CTRL] [L]LABELS  [S]BLK.START"
    expect_row 4 "LINE 2"
    send_escape
    wait_for "[O] OTHERS"
    send q
    wait_for_exit 0
    end_session
done
echo "ok"
