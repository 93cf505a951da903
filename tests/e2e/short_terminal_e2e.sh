#!/usr/bin/env bash
# The program in a terminal of 80 x 24, one row short of its screen, and in
# one of 80 x 20, the smallest it runs in: the terminal shows as many of
# the 25 rows as it has, always the row of the cursor (or of the
# last output while the cursor is hidden), moved by as little as it must;
# the editor and the listing view keep their header row on top. The same
# keys go to a second run at 80 x 25, which shows the whole screen: at every
# step the short terminal must show the rows of the whole screen the view
# names, in order, with the cursor on the row that shows the cursor's row.
# LOAD, EDIT down to the last row (the label search there) and back, with a
# resize to 80 x 25 and back on the way, ASSEMBLE, VISU ASM, EXEC until the
# unit's replies reach the bottom, Ctrl-B, the ASM monitor, EDIT again (a new
# page from the top), QUIT; under TERM=xterm-256color and TERM=screen.
# The views are named for a terminal of $height rows: all_rows the rows
# from the top, edit_top the editor's header and the window at its top,
# edit_bottom the header and the window at the bottom, bottom the rows up
# to the last.
source "$(dirname "$0")/e2e_support.sh"
source "$(dirname "$0")/link_support.sh"

ref_socket="$socket-whole"
ref_dir="$work_dir/whole"
mkdir "$ref_dir"
trap 'tmux -L "$ref_socket" kill-server 2>/dev/null || true; cleanup' EXIT

# Runs a helper on the 80 x 25 run; `both` on the short one, then on it.
on_whole() {
    local socket="$ref_socket" work_dir="$ref_dir"
    "$@"
}
both() {
    "$@"
    on_whole "$@"
}

fail() {
    echo "FAIL: $*" >&2
    echo "--- 80 x $height ---" >&2
    tmux -L "$socket" capture-pane -p -t q >&2 2>/dev/null || true
    echo "--- 80 x 25 ---" >&2
    tmux -L "$ref_socket" capture-pane -p -t q >&2 2>/dev/null || true
    exit 1
}

# A program whose loop is one instruction, so that Ctrl-B stops both runs at
# the same address; comment lines first, so that the editor's window is full.
write_program() {
    {
        for n in $(seq 1 30); do printf '* COMMENT %d\r\n' "$n"; done
        printf '%s\r\n' "        ORG  \$80" "START   LDA  #1" "LOOP    BRA  LOOP" \
            "TABLE   FCB  1 2 3 4" "        FCB  5 6 7 8" "        ORG  \$7FE" \
            "        FDB  START" "        END"
    } > "$1/TEST.SRC"
}

pane_cursor() { tmux -L "$socket" display -p -t q '#{cursor_flag} #{cursor_x} #{cursor_y}'; }

# The model rows a view names, one a line: "1-24", "2-25", "1 3-25".
view_rows() {
    local part
    for part in $1; do
        if [[ "$part" == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
    done
}

# Waits until the short terminal shows the rows of the whole screen that
# the view $1 names, and its cursor (shown or hidden, column, row) stands
# where the whole screen's cursor is; $2 says which step this is.
expect_view() {
    local view="$1" what="$2" rows whole expected want_cursor flag x y i
    mapfile -t rows < <(view_rows "$view")
    [ "${#rows[@]}" = "$(tmux -L "$socket" display -p -t q '#{pane_height}')" ] ||
        fail "$what: view $view does not fill the terminal"
    for _ in $(seq 1 200); do
        mapfile -t whole < <(on_whole screen_text)
        read -r flag x y <<<"$(on_whole pane_cursor)"
        expected=""
        want_cursor="the cursor's row $((y + 1)) is not in view $view"
        for i in "${!rows[@]}"; do
            expected+="${whole[rows[i] - 1]:-}"$'\n'
            [ "${rows[i]}" = $((y + 1)) ] && want_cursor="$flag $x $i"
        done
        if [ "$(screen_text)" = "$(printf '%s' "$expected")" ] &&
            [ "$(pane_cursor)" = "$want_cursor" ]; then
            return 0
        fi
        sleep 0.05
    done
    fail "$what: expected view $view, cursor '$want_cursor', got cursor '$(pane_cursor)'"
}

run_steps() {
    local all_rows="1-$height" edit_top="1 2-$height" edit_bottom="1 $((27 - height))-25"
    local bottom="$((26 - height))-25"
    start_program 80 "$height"
    on_whole start_program 80 25
    both wait_for "[O] OTHERS"
    expect_view "$all_rows" "main menu"

    both send L T E S T Enter
    both wait_for " TEST.SRC LOADED"
    expect_view "$all_rows" "LOAD"

    both send E
    both wait_for "[CTRL] [L]LABELS"
    expect_view "$edit_top" "EDIT"
    expect_row 1 "\"TEST.SRC\"       [CTRL] [L]LABELS  [S]BLK.START  [E]BLK.END  [B]BLOCK  [P]IMPORT"
    # Down to the window's last row, row 25: the header stays, row 2 goes.
    both send $(printf 'Down %.0s' $(seq 1 23))
    on_whole expect_row 25 "* COMMENT 24"
    expect_view "$edit_bottom" "EDIT, the cursor on the last row"
    expect_row "$height" "* COMMENT 24"
    [ "$(pane_flag cursor_y)" = $((height - 1)) ] || fail "EDIT: the cursor is not on the terminal's last row"
    # The window scrolls under the cursor on the last row.
    both send Down Down Down
    on_whole expect_row 25 "* COMMENT 27"
    expect_view "$edit_bottom" "EDIT, scrolled"
    # The label menu, its question and its message stand on the kept header.
    both send C-l
    both wait_for "LABEL: [F]FIND IN LAB.FIELD"
    expect_view "$edit_bottom" "EDIT, label menu"
    both send f
    both wait_for "FIND LABEL IN LABEL FIELD"
    expect_view "$edit_bottom" "EDIT, label question"
    both send N O N E Enter
    both wait_for "SEARCH FAILED"
    expect_view "$edit_bottom" "EDIT, SEARCH FAILED"
    both send Enter
    both wait_for "[CTRL] [L]LABELS"
    expect_view "$edit_bottom" "EDIT, back from the label search"
    # A resize to 80 x 25 shows the whole screen at once, and back.
    tmux -L "$socket" resize-window -t q -x 80 -y 25
    expect_view "1-25" "EDIT at 80 x 25"
    tmux -L "$socket" resize-window -t q -x 80 -y "$height"
    expect_view "$edit_bottom" "EDIT at 80 x $height again"
    # Up, row by row: the view stays until the cursor is on row 2.
    both send $(printf 'Up %.0s' $(seq 1 10))
    on_whole expect_cursor 1 1 15
    expect_view "$edit_bottom" "EDIT, ten rows up"
    both send $(printf 'Up %.0s' $(seq 1 13))
    on_whole expect_row 2 "* COMMENT 4"
    expect_view "$edit_top" "EDIT, back at the window's top row"
    # ... and at the top of the text.
    both send Up Up Up
    on_whole expect_row 2 "* COMMENT 1"
    expect_view "$edit_top" "EDIT, at the top of the text"
    sleep 0.1
    both send Escape
    both wait_for "[O] OTHERS"
    expect_view "$all_rows" "menu after EDIT"

    both send A
    both wait_for " TOTAL ERRORS 0"
    expect_view "$all_rows" "ASSEMBLE"

    both send V
    both wait_for "\"TEST.ASM\""
    expect_view "$edit_top" "VISU ASM"
    both send $(printf 'Down %.0s' $(seq 1 30))
    on_whole expect_row 25 "0000                ORG   \$80"
    expect_view "$edit_bottom" "VISU ASM, the cursor on the last row"
    sleep 0.1
    both send Escape
    both wait_for "[O] OTHERS"
    expect_view "$all_rows" "menu after VISU ASM"

    # The unit's replies scroll the screen; the view follows the hidden
    # cursor to the bottom.
    both send X
    both wait_long "RUNNING FROM 080"
    expect_view "$bottom" "EXEC, the program running"
    on_whole expect_cursor 0
    expect_row "$height" "RUNNING FROM 080"

    both send C-b
    both wait_long "[P]=082"
    expect_view "$bottom" "EXEC, stopped at the unit's prompt"
    expect_row "$height" ":"

    both send W
    both wait_for "ASM>:"
    expect_view "$bottom" "ASM monitor"
    expect_row "$height" "ASM>:"
    both send Down Down
    expect_view "$bottom" "ASM monitor, scrolled"
    both send_escape
    expect_view "$bottom" "back at the unit's prompt"
    both send_escape
    both wait_for_menu
    expect_view "$bottom" "menu after EXEC"

    # EDIT clears the screen: a new page, shown from the top again.
    both send E
    both wait_for "[CTRL] [L]LABELS"
    expect_view "$edit_top" "EDIT after EXEC"
    sleep 0.1
    both send Escape
    both wait_for "[O] OTHERS"
    expect_view "$all_rows" "menu after the second EDIT"

    both send q
    both wait_for_exit 0
    both end_session
}

write_program "$work_dir"
write_program "$ref_dir"
for height in 24 20; do
    for e2e_term in xterm-256color screen; do
        run_steps
    done
done
echo "ok"
