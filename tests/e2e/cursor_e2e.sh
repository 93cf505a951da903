#!/usr/bin/env bash
# The cursor is shown again after it was hidden, under terminal descriptions
# whose very visible mode does not show a hidden cursor (screen, tmux) and
# one whose mode does (xterm): after enlarging the terminal, at a prompt,
# and in the editor after SEARCH FAILED.
source "$(dirname "$0")/e2e_support.sh"

for e2e_term in ${e2e_terms:-screen tmux-256color xterm-256color}; do
    printf 'LINE 1\r\nLINE 2\r\n' > "$work_dir/TEST.SRC"
    start_program 80 19
    wait_for "Please enlarge the terminal to 80 x 20."
    expect_pane_flag cursor_flag 0 "$e2e_term: the request hides it"
    tmux -L "$socket" resize-window -t q -x 80 -y 25
    wait_for "[O] OTHERS"
    expect_pane_flag cursor_flag 1 "$e2e_term: menu after enlarging"
    send L
    wait_for "LOAD"
    expect_pane_flag cursor_flag 1 "$e2e_term: LOAD prompt"
    send T E S T Enter
    wait_for " TEST.SRC LOADED"
    send E
    wait_for "[CTRL] [L]LABELS  [S]BLK.START"
    expect_pane_flag cursor_flag 1 "$e2e_term: editor"
    send C-l
    wait_for "LABEL: [F]FIND IN LAB.FIELD"
    send f N O N E Enter
    wait_for "SEARCH FAILED"
    expect_pane_flag cursor_flag 0 "$e2e_term: SEARCH FAILED hides it"
    send Enter
    wait_for "[CTRL] [L]LABELS  [S]BLK.START"
    expect_pane_flag cursor_flag 1 "$e2e_term: editor after SEARCH FAILED"
    send X
    wait_for "XLINE 1"
    expect_pane_flag cursor_flag 1 "$e2e_term: editor after typing"
    sleep 0.1
    send Escape
    wait_for "[O] OTHERS"
    send q
    wait_for_exit 0
    end_session
done

# Under xterm the shape follows too: the editor's block cursor (cvvis), the
# normal one (cnorm) at the editor's prompts and back in the menu.
e2e_term=xterm-256color
start_recorded 80 25
wait_for "[O] OTHERS"
send L T E S T Enter
wait_for " TEST.SRC LOADED"
: >"$work_dir/output"
send E
wait_for "[CTRL] [L]LABELS  [S]BLK.START"
wait_for_output $'\e[?12;25h' "block cursor in the editor"
: >"$work_dir/output"
send C-p
wait_for "IMPORT BLOCK FROM DISC >:"
wait_for_output $'\e[?12l\e[?25h' "normal cursor at the prompt"
: >"$work_dir/output"
send Enter
wait_for "[CTRL] [L]LABELS  [S]BLK.START"
wait_for_output $'\e[?12;25h' "block cursor back in the editor"
echo "ok"
