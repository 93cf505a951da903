#!/usr/bin/env bash
# The program draws on the terminal's normal screen: after QUIT its last
# screen is still there, above the row where the shell goes on.
source "$(dirname "$0")/e2e_support.sh"

printf 'LINE ONE\r\n' > "$work_dir/TEST.SRC"
for e2e_term in ${e2e_terms:-xterm-256color tmux-256color screen}; do
    start_program 80 25
    wait_for "[O] OTHERS"
    expect_pane_flag alternate_on 0 "$e2e_term: while running"
    send L T E S T Enter
    wait_for " TEST.SRC LOADED"
    send q
    wait_for_exit 0
    expect_pane_flag alternate_on 0 "$e2e_term: after QUIT"
    screen_text | grep -qxF "[Q] QUIT           [X] EXEC            [O] OTHERS" ||
        fail "$e2e_term: the menu left the terminal"
    screen_text | grep -qxF " TEST.SRC LOADED" || fail "$e2e_term: the last message left the terminal"
    end_session
done
echo "ok"
