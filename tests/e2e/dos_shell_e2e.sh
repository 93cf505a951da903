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
# The title stands once, at column 1 of the row the menu's prompt was on,
# and the shell goes on right below it.
[ "$(screen_text | grep -c '^DOS SHELL    (TYPE EXIT TO RETURN)$')" = 1 ] || fail "the title is not shown once at column 1"
title_row="$(screen_text | grep -n '^DOS SHELL' | cut -d: -f1)"
[ "$title_row" -lt 20 ] || fail "the title is on row $title_row, not below the menu"
screen_row $((title_row + 1)) | grep -qF 'echo shell-' || fail "the shell does not start below the title"
send "exit" Enter
wait_for "[O] OTHERS"
[ "$(screen_row 1)" = "QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM  XV1.3" ] || fail "menu at the top"
send q
wait_for_exit 0
echo "ok"
