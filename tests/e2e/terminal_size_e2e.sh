#!/usr/bin/env bash
# A terminal smaller than 80x25 asks to be enlarged; growing it shows the menu.
source "$(dirname "$0")/e2e_support.sh"

start_program 60 20
wait_for "Please enlarge the terminal to 80 x 25."
tmux -L "$socket" resize-window -t q -x 80 -y 25
wait_for "[O] OTHERS"
# The redraw after the resize may still be on its way on a loaded machine.
expect_row 1 "QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM  XV1.3"
send q
wait_for_exit 0
echo "ok"
