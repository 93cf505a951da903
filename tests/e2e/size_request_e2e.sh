#!/usr/bin/env bash
# A terminal smaller than 80 x 20: terminals that call themselves xterm are
# asked once, at start-up, to take the whole screen's size (CSI 8 ; 25 ; 80 t;
# tmux does not take it), and the request on the screen names the size
# needed, the size found and the key that leaves. From 80 x 20 up (tmux's
# pane of an 80 x 24 terminal with its status line is 80 x 23) the program
# runs as it is, and nothing asks the terminal to grow.
source "$(dirname "$0")/e2e_support.sh"

# How many size requests the program has written.
size_requests() { grep -ao $'\e\[8;25;80t' "$work_dir/output" | wc -l; }

# Each case: TERM, size, the size requests expected, and the request's first
# three rows (_ for blanks; a lone _ for an empty row, or none expected).
while read -r e2e_term width height requests row_1 row_2 row_3; do
    start_recorded "$width" "$height"
    if [ "$row_1" != _ ]; then
        for row in 1 2 3; do
            text="row_$row"
            expect_row "$row" "$([ "${!text}" = _ ] || echo "${!text//_/ }")"
        done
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
xterm-256color 80 19 1 Please_enlarge_the_terminal_to_80_x_20._It_is_80_x_19._Ctrl-C_leaves_the program. _
xterm 60 19 1 Please_enlarge_the_terminal_to_80_x_20._It_is_60_x_19. Ctrl-C_leaves_the_program. _
screen 80 19 0 Please_enlarge_the_terminal_to_80_x_20._It_is_80_x_19._Ctrl-C_leaves_the program. _
tmux-256color 79 25 0 Please_enlarge_the_terminal_to_80_x_20._It_is_79_x_25._Ctrl-C_leaves_the program. _
xterm-256color 30 19 1 Please_enlarge_the_terminal_to 80_x_20._It_is_30_x_19._Ctrl-C leaves_the_program.
xterm-256color 80 20 0 _ _ _
xterm-256color 80 23 0 _ _ _
screen 80 23 0 _ _ _
xterm-256color 80 24 0 _ _ _
screen 80 24 0 _ _ _
xterm-256color 80 25 0 _ _ _
CASES
echo "ok"
