#!/usr/bin/env bash
# A terminal smaller than 80 x 25: terminals that call themselves xterm are
# asked once, at start-up, to take that size (CSI 8 ; 25 ; 80 t; tmux does
# not take it), and the request on the screen names the size needed and the
# size found.
source "$(dirname "$0")/e2e_support.sh"

# How many size requests the program has written.
size_requests() { grep -ao $'\e\[8;25;80t' "$work_dir/output" | wc -l; }

while read -r e2e_term width height requests row_1 row_2; do
    start_recorded "$width" "$height"
    if [ "$width" -lt 80 ] || [ "$height" -lt 25 ]; then
        expect_row 1 "${row_1//_/ }"
        expect_row 2 "$([ "$row_2" = _ ] || echo "${row_2//_/ }")"
        tmux -L "$socket" resize-window -t q -x 80 -y 25
    fi
    wait_for "[O] OTHERS"
    send q
    wait_for_exit 0
    # The request goes before the menu: once the record holds the menu, it
    # holds every request.
    for _ in $(seq 1 400); do
        grep -qaF "[O] OTHERS" "$work_dir/output" && break
        sleep 0.05
    done
    [ "$(size_requests)" = "$requests" ] ||
        fail "$e2e_term ${width}x$height: $(size_requests) size requests, expected $requests"
    end_session
done <<'CASES'
xterm-256color 80 24 1 Please_enlarge_the_terminal_to_80_x_25._It_is_80_x_24. _
xterm 60 20 1 Please_enlarge_the_terminal_to_80_x_25._It_is_60_x_20. _
screen 80 24 0 Please_enlarge_the_terminal_to_80_x_25._It_is_80_x_24. _
tmux-256color 79 25 0 Please_enlarge_the_terminal_to_80_x_25._It_is_79_x_25. _
xterm-256color 30 20 1 Please_enlarge_the_terminal_to 80_x_25._It_is_30_x_20.
xterm-256color 80 25 0 _ _
CASES
echo "ok"
