#!/usr/bin/env bash
# A terminal whose Backspace sends ^H while its description (xterm-256color)
# says DEL: the terminal's erase character (stty erase ^H) wins, so ^H
# removes one character and DEL, the other byte, is Ctrl+Backspace and
# removes the line. With the erase character DEL, the bytes change places.
source "$(dirname "$0")/e2e_support.sh"

printf 'LINE 1\r\nLINE 2\r\nLINE 3\r\n' > "$work_dir/TEST.SRC"

# Starts the program with the erase character $1 (^H or ^?) and opens the
# editor on TEST.SRC at the end of its first line.
start_with_erase() {
    tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
        "cd '$work_dir' && stty erase '$1' && QUILLMOR_DRIVE_A='$work_dir' TERM=xterm-256color '$program'; echo \$? > '$work_dir/.exit_status'; sleep 30"
    wait_for "[O] OTHERS"
    send L T E S T Enter
    wait_for " TEST.SRC LOADED"
    send E
    wait_for "[CTRL] [L]LABELS  [S]BLK.START"
    send End
}

# Sends the raw byte $1 (hex) to the program.
send_byte() { tmux -L "$socket" send-keys -t q -H "$1"; }

start_with_erase '^H'
send_byte 08
wait_for "LINE "
expect_row 2 "LINE"
send_byte 7f
expect_row 2 "LINE 2"
send_escape
wait_for "[O] OTHERS"
send q
wait_for_exit 0
end_session

start_with_erase '^?'
send_byte 7f
expect_row 2 "LINE"
send_byte 08
expect_row 2 "LINE 2"
send_escape
wait_for "[O] OTHERS"
send q
wait_for_exit 0
echo "ok"
