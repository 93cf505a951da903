#!/usr/bin/env bash
# The program under tmux as a user meets it: a tmux client on an 80 x 24
# terminal, its default status line taking a row, so the pane is 80 x 23.
# The program starts there (the main menu, no request to enlarge), and
# Ctrl-B pressed twice (tmux's prefix, then the key itself) reaches it: the
# unit's break in the terminal shows the registers.
source "$(dirname "$0")/e2e_support.sh"

inner="$socket-inner"
trap 'tmux -L "$inner" kill-server 2>/dev/null || true; cleanup' EXIT
# The outer session is the user's terminal; the inner tmux is the client on it.
tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 24 \
    "TERM=xterm-256color tmux -L '$inner' -f /dev/null new-session -s in \"cd '$work_dir' && QUILLMOR_DRIVE_A='$work_dir' '$program'; echo \\\$? > '$work_dir/.exit_status'; sleep 30\""
inner_text() { tmux -L "$inner" capture-pane -p -t in 2>/dev/null; }
for _ in $(seq 1 200); do
    inner_text | grep -qF "[O] OTHERS" && break
    sleep 0.05
done
inner_text | grep -qF "[O] OTHERS" || fail "no main menu in the inner pane: $(inner_text)"
[ "$(tmux -L "$inner" display -p -t in '#{pane_width} x #{pane_height}')" = "80 x 23" ] ||
    fail "the inner pane is $(tmux -L "$inner" display -p -t in '#{pane_width} x #{pane_height}')"
! inner_text | grep -qF "Please enlarge" || fail "the program asks to enlarge an 80 x 23 pane"

# TARGET on the simulated unit; the opening break brings its registers and
# its prompt. Each register line ends in the stack pointer, S=7F.
register_lines() { inner_text | grep -c 'S=7F'; }
last_line() { inner_text | grep -v '^ *$' | tail -1; }
send T
for _ in $(seq 1 200); do
    [ "$(register_lines)" -ge 1 ] && [ "$(last_line)" = ":" ] && break
    sleep 0.05
done
[ "$(register_lines)" = 1 ] && [ "$(last_line)" = ":" ] || fail "no opening answer: $(inner_text)"
# Ctrl-B twice: tmux's prefix, then Ctrl-B itself to the program: a second
# short break, a second register line.
send C-b
send C-b
for _ in $(seq 1 200); do
    [ "$(register_lines)" -ge 2 ] && break
    sleep 0.05
done
[ "$(register_lines)" = 2 ] || fail "Ctrl-B Ctrl-B did not reach the unit: $(inner_text)"
send Escape
for _ in $(seq 1 200); do
    [ "$(inner_text | grep -c 'OTHERS')" -ge 2 ] && break
    sleep 0.05
done
send q
wait_for_exit 0
echo "ok"
