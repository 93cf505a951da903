#!/usr/bin/env bash
# DOS: the shell runs on the normal terminal and EXIT returns to a fresh menu.
source "$(dirname "$0")/e2e_support.sh"

export COMSPEC=/bin/sh
start_program 80 25
wait_for "[O] OTHERS"
send o d
wait_for "DOS SHELL    (TYPE EXIT TO RETURN)"
send "echo shell-\$((6*7))" Enter
wait_for "shell-42"
send "exit" Enter
wait_for "[O] OTHERS"
[ "$(screen_row 1)" = "QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM  XV1.3" ] || fail "menu at the top"
send q
wait_for_exit 0
echo "ok"
