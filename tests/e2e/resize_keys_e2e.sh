#!/usr/bin/env bash
# Keys typed while the terminal is briefly too small, or just after it has
# its size back, are kept: they wait while the request to enlarge it is
# shown and reach the editor once the screen is back, in order.
source "$(dirname "$0")/e2e_support.sh"

start_program 80 25
wait_for "[O] OTHERS"
send E
wait_for "[CTRL] [L]LABELS  [S]BLK.START"

# Each case: the size of the blip (a one-row blip is what toggling a status
# line does), and the letters typed during and after it.
typed=""
while read -r width height during after; do
    tmux -L "$socket" resize-window -t q -x "$width" -y "$height"
    send -l "$during"
    tmux -L "$socket" resize-window -t q -x 80 -y 25
    send -l "$after"
    typed="$typed$during$after"
done <<'CASES'
40 10 ABCDE FGHIJ
80 19 KLMNO PQRST
80 24 UVWXY Z0123
30 5 45678 9abcd
CASES
# A storm: sizes in quick succession while typing.
for k in 1 2 3 4 5 6 7 8; do
    tmux -L "$socket" resize-window -t q -x $((40 + k)) -y $((8 + k))
    send -l "e$k"
    tmux -L "$socket" resize-window -t q -x 80 -y 25
    typed="${typed}e$k"
done
wait_for "$typed"
# The run ends before the directory goes: its changed text is kept there.
pane_pid="$(tmux -L "$socket" display -p -t q '#{pane_pid}')"
kill -TERM "$(pgrep -P "$pane_pid" -f "^$program\$")"
wait_for_exit 143
echo "ok"
