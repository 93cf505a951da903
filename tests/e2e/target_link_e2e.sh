#!/usr/bin/env bash
# TARGET link on the real terminal with the simulated unit: LOAD, ASSEMBLE,
# EXEC runs the program, Ctrl-B stops it at its loop, W opens the ASM
# monitor at the unit's program counter, a label jump and a scroll, ESC back
# to the terminal and out to the menu, QUIT. Once with each TERM.
source "$(dirname "$0")/e2e_support.sh"
source "$(dirname "$0")/link_support.sh"

write_test_program TEST.SRC

# The rows of the monitor's window (the 8 rows above "ASM>:") must read
# `top` first and `bottom` last.
expect_window() {
    expect_row "$window_top" "$1"
    expect_row $((window_top + 7)) "$2"
}

last_row_text() { screen_row "$(last_text_row)"; }

run_link_steps() {
    start_program 80 25
    wait_for "[O] OTHERS"
    send L T E S T Enter
    wait_for " TEST.SRC LOADED"
    send A
    wait_for " TOTAL ERRORS 0"

    send X
    wait_for "EXECUTION"
    wait_long "RUNNING FROM 080"
    # The unit's last byte is no prompt: no cursor while the program runs.
    expect_cursor 0

    send C-b
    wait_long "[P]=08"
    # The prompt comes a moment after the registers: wait for it on the last row.
    poll_until_equal 400 ":" last_row_text || fail "no prompt below the registers"
    local last registers pc
    last="$(last_text_row)"
    registers="$(screen_row $((last - 1)))"
    [[ "$registers" =~ ^\[P\]=(08[45])\ A= ]] || fail "registers after Ctrl-B: '$registers'"
    pc="${BASH_REMATCH[1]}"
    # At the unit's prompt the cursor stands after the ':'.
    expect_cursor 1 2 "$last"

    send W
    wait_for "ASM>:"
    local prompt
    prompt="$(row_equal "ASM>:")"
    window_top=$((prompt - 8))
    [ "$window_top" -ge 1 ] || fail "ASM>: on row $prompt"
    expect_cursor 1 6 "$prompt"
    # The window opens at the line of the program counter.
    if [ "$pc" = "084" ]; then
        expect_window "$listing_loop_line" "009B                ORG   \$7FE"
        send Down Down
        expect_window "0087 010203 TABLE   FCB   1 2 3 4" "0800                END"
    else
        expect_window "$listing_branch_line" "$listing_vector_line"
        send Down Down
        expect_row "$window_top" "008B 050607         FCB   5 6 7 8"
        expect_row $((window_top + 6)) "0800                END"
        expect_row $((window_top + 7)) ""
    fi

    send L O O P
    expect_row "$prompt" "ASM>:LOOP"
    expect_cursor 1 10 "$prompt"
    send Enter
    expect_window "$listing_loop_line" "009B                ORG   \$7FE"
    expect_row "$prompt" "ASM>:"
    expect_cursor 1 6 "$prompt"
    send Down
    expect_window "$listing_branch_line" "$listing_vector_line"

    send_escape
    expect_row "$prompt" ">:"
    expect_cursor 1 3 "$prompt"
    send_escape
    wait_for_menu
    send q
    wait_for_exit 0
}

for e2e_term in xterm-256color screen; do
    run_link_steps
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -f "$work_dir/.exit_status"
done
echo "ok"
