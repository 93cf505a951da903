#!/usr/bin/env bash
# A changed text survives the end of the run: killed while typing in the
# editor, or when its terminal goes away, the program writes the text (the
# typing on the cursor line too) to TEST.SRC.RECOVERED beside TEST.SRC, a
# file it never writes over, and names it on standard error. QUIT keeps it
# in the recovery place.
source "$(dirname "$0")/e2e_support.sh"

printf 'LINE 1\r\nLINE 2\r\n' > "$work_dir/TEST.SRC"
expected="$(printf 'NEWLINE 1\r\nLINE 2\r\n' | od -An -c)"

# Starts the program with its standard error in err, then loads TEST.SRC and
# types NEW at the start of its first line, the line not yet left.
start_and_type() {
    rm -f "$work_dir/err" "$work_dir/.exit_status"
    tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
        "cd '$work_dir' && QUILLMOR_DRIVE_A='$work_dir' TERM=xterm-256color bash -c 'echo \$\$ > .pid; exec \"\$0\"' '$program' 2>'$work_dir/err'; echo \$? > .exit_status; sleep 30"
    edit_test_source
    send N E W
    wait_for "NEWLINE 1"
}

# Checks that recovery file $1 holds the changed text and that the line on
# standard error, after one of the reasons $2 (a | b), names it.
check_recovered() {
    poll_until_equal 200 yes bash -c "[ -s '$work_dir/err' ] && echo yes" || fail "nothing on standard error"
    local reason found=""
    IFS='|' read -ra reasons <<<"$2"
    for reason in "${reasons[@]}"; do
        [ "$(cat "$work_dir/err")" = "quillmor: $reason; the changed text is in $work_dir/$1" ] && found=yes
    done
    [ -n "$found" ] || fail "stderr '$(cat "$work_dir/err")'"
    [ "$(od -An -c "$work_dir/$1")" = "$expected" ] || fail "$1 holds: $(od -c "$work_dir/$1")"
    [ "$(od -An -c "$work_dir/TEST.SRC")" = "$(printf 'LINE 1\r\nLINE 2\r\n' | od -An -c)" ] ||
        fail "TEST.SRC changed"
}

start_and_type
kill -s TERM "$(cat "$work_dir/.pid")"
wait_for_exit 143
check_recovered TEST.SRC.RECOVERED "ended by SIGTERM"
end_session

# The terminal goes away (its tmux server ends): the program sees the
# hang-up or the end of its input, whichever comes first. The first name is
# taken now.
start_and_type
tmux -L "$socket" kill-server
check_recovered TEST.SRC.RECOVERED.1 "the terminal hung up|the terminal's input has ended"
[ "$(od -An -c "$work_dir/TEST.SRC.RECOVERED")" = "$expected" ] || fail "the first recovery file changed"
end_session

# QUIT asks nothing, and the changed text is kept all the same, in the
# recovery place; the line after the run names the copy.
start_and_type
send Escape
wait_for "[O] OTHERS"
send Q
wait_for_exit 0
copies=("$XDG_STATE_HOME"/quillmor/TEST.SRC.*.RECOVERED)
[ ${#copies[@]} -eq 1 ] && [ -f "${copies[0]}" ] || fail "copies: ${copies[*]}; stderr: $(cat "$work_dir/err"); $(ls -R "$work_dir")"
[ "$(cat "$work_dir/err")" = "quillmor: changed text kept in ${copies[0]}" ] ||
    fail "stderr '$(cat "$work_dir/err")'"
[ "$(od -An -c "${copies[0]}")" = "$expected" ] || fail "the copy holds: $(od -c "${copies[0]}")"
[ "$(od -An -c "$work_dir/TEST.SRC")" = "$(printf 'LINE 1\r\nLINE 2\r\n' | od -An -c)" ] ||
    fail "TEST.SRC changed"
echo "ok"
