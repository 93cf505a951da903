#!/usr/bin/env bash
# A terminal smaller than 80 x 20 asks to be enlarged; growing it shows the
# menu. Ctrl-C leaves the request: the program ends with status 2, one line
# on standard error and the terminal given back; other keys do nothing there.
source "$(dirname "$0")/e2e_support.sh"

start_program 60 20
wait_for "Please enlarge the terminal to 80 x 20."
tmux -L "$socket" resize-window -t q -x 80 -y 25
wait_for "[O] OTHERS"
# The redraw after the resize may still be on its way on a loaded machine.
expect_row 1 "QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM  XV1.3"
send q
wait_for_exit 0
end_session

# The first request goes on a cleared terminal, not over the shell's text.
tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 19 \
    "cd '$work_dir' && seq 101 118 && TERM=xterm-256color '$program' 2>/dev/null; echo \$? > '$work_dir/.exit_status'; sleep 30"
wait_for "Ctrl-C leaves the"
! screen_holds "110" >/dev/null || fail "the request stands over the shell's text"
send C-c
wait_for_exit 2
end_session

# Started too small, or made too small while it runs (in the editor, with
# the text unchanged).
printf 'LINE 1\r\n' > "$work_dir/TEST.SRC"
for start in small shrunk; do
    height=19
    [ "$start" = shrunk ] && height=20
    tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y "$height" \
        "cd '$work_dir' && QUILLMOR_DRIVE_A='$work_dir' TERM=xterm-256color '$program' 2>'$work_dir/err'; status=\$?; stty -a > '$work_dir/modes'; echo \$status > '$work_dir/.exit_status'; sleep 30"
    if [ "$start" = shrunk ]; then
        wait_for "[O] OTHERS"
        send L T E S T Enter
        wait_for " TEST.SRC LOADED"
        send E
        wait_for "[CTRL] [L]LABELS"
        tmux -L "$socket" resize-window -t q -x 80 -y 19
    fi
    wait_for "Ctrl-C leaves the"
    expect_pane_flag keypad_flag 1 "$start: keypad mode at the request"
    send q Escape C-d 'C-\'
    sleep 0.5
    [ ! -f "$work_dir/.exit_status" ] || fail "$start: a key other than Ctrl-C ended the program"
    screen_holds "Ctrl-C leaves the" >/dev/null || fail "$start: the request went away"
    send C-c
    wait_for_exit 2
    [ "$(cat "$work_dir/err")" = "quillmor: the terminal is 80 x 19, smaller than 80 x 20; left with Ctrl-C" ] ||
        fail "$start: stderr '$(cat "$work_dir/err")'"
    # Line mode, echo and the newline translation are back.
    for mode in icanon echo icrnl opost; do
        grep -qE "(^| )$mode( |$)" "$work_dir/modes" || fail "$start: $mode is off after Ctrl-C"
    done
    expect_pane_flag keypad_flag 0 "$start: after Ctrl-C"
    expect_pane_flag cursor_flag 1 "$start: after Ctrl-C"
    end_session
done
echo "ok"
