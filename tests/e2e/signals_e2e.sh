#!/usr/bin/env bash
# Every signal that ends the program gives the terminal back as it found it
# (its modes, the cursor shown, keypad mode off) and a real serial device its
# settings, and ends the program with that signal's own status. The device
# is the terminal of a window of a second tmux server, a pseudo-terminal
# nobody reads; TARGET holds it when the signal comes.
source "$(dirname "$0")/e2e_support.sh"
source "$(dirname "$0")/link_support.sh"

line_socket="$socket-line"
trap 'tmux -L "$line_socket" kill-server 2>/dev/null || true; cleanup' EXIT
tmux -L "$line_socket" -f /dev/null new-session -d -s line -x 80 -y 25 "sleep 120"
device="$(tmux -L "$line_socket" display -p -t line '#{pane_tty}')"
[ -c "$device" ] || fail "no pseudo-terminal for the line"
device_before="$(stty -F "$device" -g)"
# A session that keeps the program's server up, so that each run ends only
# its own session.
tmux -L "$socket" -f /dev/null new-session -d -s keep -x 80 -y 25 "sleep 120"

# Starts the program in a pane of $1 x $2 (COM1 the device, or $3) that notes the terminal's settings
# before and after it, its process id and its standard error.
start_noting() {
    rm -f "$work_dir/.before" "$work_dir/.after" "$work_dir/.pid" "$work_dir/err" "$work_dir/.exit_status"
    tmux -L "$socket" kill-session -t q 2>/dev/null || true
    tmux -L "$socket" new-session -d -s q -x "$1" -y "$2" \
        "cd '$work_dir' && QUILLMOR_COM1='${3:-$device}' QUILLMOR_DRIVE_A='$work_dir' TERM=xterm-256color bash -c 'stty -g > .before; echo \$\$ > .pid; exec \"\$0\"' '$program' 2>'$work_dir/err'; echo \$? > .exit_status; stty -g > .after; sleep 30"
}

# Checks what the run that ended by signal $1 (a name) with status $2 left.
check_given_back() {
    local name="$1" status="$2" why="ended by SIG$1"
    [ "$name" = HUP ] && why="the terminal hung up"
    wait_for_exit "$status"
    for _ in $(seq 1 100); do [ -f "$work_dir/.after" ] && break; sleep 0.05; done
    [ "$(cat "$work_dir/.after")" = "$(cat "$work_dir/.before")" ] ||
        fail "SIG$name: the terminal kept other modes"
    expect_pane_flag cursor_flag 1 "SIG$name: the cursor after the end"
    expect_pane_flag keypad_flag 0 "SIG$name: keypad mode after the end"
    [ "$(cat "$work_dir/err")" = "quillmor: $why" ] || fail "SIG$name: stderr '$(cat "$work_dir/err")'"
}

# Each signal while TARGET holds the device (SIGHUP has its own test).
for name in TERM INT QUIT USR1 ALRM RTMIN; do
    start_noting 80 25
    wait_for "[O] OTHERS"
    send T
    # While connected the device is raw: its settings differ from before.
    poll_until_equal 100 yes bash -c "[ \"\$(stty -F '$device' -g 2>/dev/null)\" != '$device_before' ] && echo yes" ||
        fail "SIG$name: the device was never set up"
    kill -s "$name" "$(cat "$work_dir/.pid")"
    check_given_back "$name" $((128 + $(kill -l "$name")))
    [ "$(stty -F "$device" -g)" = "$device_before" ] || fail "SIG$name: the device kept the connection's settings"
done

# A signal while the cursor is hidden (the request to enlarge the terminal).
start_noting 80 19
wait_for "Please enlarge the terminal to 80 x 20."
expect_pane_flag cursor_flag 0 "the request hides the cursor"
kill -s USR1 "$(cat "$work_dir/.pid")"
check_given_back USR1 $((128 + $(kill -l USR1)))

# A signal during EXEC, while the unit's program runs and the cursor is
# hidden (the simulated unit on COM1).
write_test_program TEST.SRC
start_noting 80 25 sim
wait_for "[O] OTHERS"
send L T E S T Enter
wait_for " TEST.SRC LOADED"
send A
wait_for " TOTAL ERRORS 0"
send X
wait_long "RUNNING FROM 080"
expect_cursor 0
kill -s QUIT "$(cat "$work_dir/.pid")"
check_given_back QUIT $((128 + $(kill -l QUIT)))
echo "ok"
