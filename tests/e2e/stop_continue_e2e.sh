#!/usr/bin/env bash
# A program stopped (SIGSTOP; a SIGTSTP is not delivered to this pane's
# orphaned process group) and continued takes its terminal back: the modes
# that the shell set meanwhile are undone, keypad mode is on again and the
# screen is drawn anew from the program's own model. Keys then work as
# before (Ctrl-C is a key, not a signal).
source "$(dirname "$0")/e2e_support.sh"

tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
    "cd '$work_dir' && QUILLMOR_DRIVE_A='$work_dir' TERM=xterm-256color bash -c 'echo \$\$ > .pid; tty > .tty; exec \"\$0\"' '$program' 2>'$work_dir/err'; echo \$? > .exit_status; sleep 30"
wait_for "[O] OTHERS"
pid="$(cat "$work_dir/.pid")"
tty="$(cat "$work_dir/.tty")"
stty -F "$tty" -a | grep -qw -- -icanon || fail "the program's terminal is not raw"

for signal in STOP; do
    kill -s "$signal" "$pid"
    poll_until_equal 100 T bash -c "ps -o stat= -p $pid | cut -c1" || fail "SIG$signal did not stop the program"
    # What a shell does when its job stops: its own modes, its own text.
    stty -F "$tty" sane
    tmux -L "$socket" run-shell -t q "printf '\033[2J\033[HSHELL WAS HERE' > $tty"
    wait_for "SHELL WAS HERE"
    expect_pane_flag keypad_flag 1 "keypad mode before the stop ($signal)"
    printf '\033[?1l\033>' > "$tty"
    expect_pane_flag keypad_flag 0 "keypad mode off by the shell ($signal)"
    kill -s CONT "$pid"
    wait_until_gone "SHELL WAS HERE"
    wait_for "[O] OTHERS"
    stty -F "$tty" -a | grep -qw -- -icanon || fail "SIG$signal then SIGCONT: the terminal stayed in line mode"
    stty -F "$tty" -a | grep -qw -- -echo || fail "SIG$signal then SIGCONT: echo stayed on"
    stty -F "$tty" -a | grep -qw -- -isig || fail "SIG$signal then SIGCONT: Ctrl-C would be a signal"
    expect_pane_flag keypad_flag 1 "keypad mode after SIGCONT ($signal)"
done
# Ctrl-C is a key of the program, not a signal that ends it.
send C-c
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "Ctrl-C ended the program"
send q
wait_for_exit 0
echo "ok"
