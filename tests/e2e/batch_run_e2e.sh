#!/usr/bin/env bash
# The batch run `quillmor DEMO /S`: LOAD of the S-record source, its
# translation, EXEC and the unit running the program; Ctrl-B stops it, ESC
# ends the connection, QUIT.
source "$(dirname "$0")/e2e_support.sh"
source "$(dirname "$0")/link_support.sh"

write_test_records DEMO.SRC

# Waits until one screen holds the rows, in this order (trailing blanks
# removed): up to 20 s, as wait_for, since the batch starts, loads and
# translates before the last of them.
wait_for_rows_in_order() {
    local screen_now
    for _ in $(seq 1 400); do
        screen_now="$(screen_text | sed 's/ *$//')"
        if printf '%s\n' "$screen_now" | awk -v rows="$(printf '%s\n' "$@")" '
            BEGIN { count = split(rows, wanted, "\n"); next_row = 1 }
            next_row <= count && $0 == wanted[next_row] { ++next_row }
            END { exit next_row <= count }'; then
            return 0
        fi
        sleep 0.05
    done
    fail "never saw, in order: $*"
}

start_program 80 25 DEMO /S
wait_for_rows_in_order "LOAD" " DEMO.SRC LOADED" "OTHER FUNCTIONS" "OBJECT TRANSLATION FROM" \
    "S1-S9 TRANSLATION" " TRANSLATION OK" "EXECUTION"
wait_long " DEMO.OBJ DOWNLOADED"
wait_long "RUNNING FROM 080"
expect_cursor 0

send C-b
wait_long "[P]=08"
last="$(last_text_row)"
expect_row "$last" ":"
screen_row $((last - 1)) | grep -qE '^\[P\]=08[45] A=' || fail "no registers above the prompt"
expect_cursor 1 2 "$last"
send_escape
wait_for_menu
send q
wait_for_exit 0
echo "ok"
