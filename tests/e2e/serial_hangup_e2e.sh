#!/usr/bin/env bash
# A hang-up while TARGET holds a real serial device: the program ends and the
# device gets back the settings it had before the connection. The device is
# the terminal of a second tmux window, a pseudo-terminal nobody else reads.
source "$(dirname "$0")/e2e_support.sh"

tmux -L "$socket" -f /dev/null new-session -d -s line -x 80 -y 25 "sleep 60"
device="$(tmux -L "$socket" display -p -t line '#{pane_tty}')"
[ -c "$device" ] || fail "no pseudo-terminal for the line"
before="$(stty -F "$device" -g)"

# The tmux server started before the device was known: give it the variable.
tmux -L "$socket" set-environment -g QUILLMOR_COM1 "$device"
start_program 80 25
wait_for "[O] OTHERS"
send T
# While connected the device is raw: its settings differ from before.
for _ in $(seq 1 100); do
    [ "$(stty -F "$device" -g 2>/dev/null)" != "$before" ] && break
    sleep 0.05
done
[ "$(stty -F "$device" -g 2>/dev/null)" != "$before" ] || fail "the device was never set up"

# This test's own program: the child of its pane's shell (other tests run
# the same binary side by side).
pane_pid="$(tmux -L "$socket" display -p -t q '#{pane_pid}')"
pid="$(pgrep -P "$pane_pid" -f "^$program\$")" || fail "no program running"
kill -HUP "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end on the hang-up"
[ "$(stty -F "$device" -g)" = "$before" ] || fail "the device kept the connection's settings"
echo "ok"
