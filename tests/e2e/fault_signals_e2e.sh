#!/usr/bin/env bash
# A fault of the program (SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
# SIGSYS) gives the terminal back as it was found (modes, cursor shown,
# keypad mode off), writes one line on standard error and ends by the
# signal's default action. A SIGHUP sent by a process is told apart from
# the terminal's own hang-up.
source "$(dirname "$0")/e2e_support.sh"

# A session that keeps the server up, so that each run ends only its own.
tmux -L "$socket" -f /dev/null new-session -d -s keep -x 80 -y 25 "sleep 120"

start_noting() {
    rm -f "$work_dir/.before" "$work_dir/.after" "$work_dir/.pid" "$work_dir/err" "$work_dir/.exit_status"
    tmux -L "$socket" kill-session -t q 2>/dev/null || true
    tmux -L "$socket" new-session -d -s q -x 80 -y 25 \
        "cd '$work_dir' && ulimit -c 0; QUILLMOR_DRIVE_A='$work_dir' TERM=xterm-256color bash -c 'stty -g > .before; echo \$\$ > .pid; exec \"\$0\"' '$program' 2>'$work_dir/err'; echo \$? > .exit_status; stty -g > .after; sleep 30"
    wait_for "[O] OTHERS"
    expect_pane_flag keypad_flag 1 "keypad mode while running"
}

given_back() {
    wait_for_exit "$1"
    for _ in $(seq 1 100); do [ -f "$work_dir/.after" ] && break; sleep 0.05; done
    [ "$(cat "$work_dir/.after")" = "$(cat "$work_dir/.before")" ] || fail "$2: the terminal kept other modes"
    expect_pane_flag cursor_flag 1 "$2: the cursor after the end"
    expect_pane_flag keypad_flag 0 "$2: keypad mode after the end"
}

for name in ABRT SEGV BUS FPE ILL TRAP SYS; do
    start_noting
    kill -s "$name" "$(cat "$work_dir/.pid")"
    given_back $((128 + $(kill -l "$name"))) "SIG$name"
    expected="quillmor: ended by SIG$name, a fault in the program; the text in memory is lost"
    [ "$(cat "$work_dir/err")" = "$expected" ] || fail "SIG$name: stderr '$(cat "$work_dir/err")'"
done

start_noting
kill -s HUP "$(cat "$work_dir/.pid")"
given_back 129 "SIGHUP from a process"
[ "$(cat "$work_dir/err")" = "quillmor: ended by SIGHUP from process $$" ] ||
    fail "SIGHUP from a process: stderr '$(cat "$work_dir/err")'"
echo "ok"
