#!/usr/bin/env bash
# The README's walkthrough on the real terminal, in a copy of examples/:
# LOAD SEGMENT, ASSEMBLE, EXEC on the simulated unit, Ctrl-B stops it, W
# shows the stopped line in the listing, ESC back, ESC out, QUIT.
source "$(dirname "$0")/e2e_support.sh"
source "$(dirname "$0")/link_support.sh"

examples="$(dirname "$0")/../../examples"
cp "$examples"/*.SRC "$examples"/QUILLMOR.CFG "$work_dir/"

start_loaded_and_assembled SEGMENT
send X
wait_for "EXECUTION"
wait_long "RUNNING FROM 080"

# Ctrl-B: the unit stops and shows its registers, then its prompt. W opens
# the monitor only at the prompt, so wait for the register line below the
# "R" that started the program (the break blanked "RUNNING FROM 080").
send C-b
stopped=""
for _ in $(seq 1 600); do
    last=$(last_text_row)
    if [ "$last" -gt 3 ] && [ "$(screen_row "$last")" = ":" ] &&
        [ "$(screen_row $((last - 3)))" = "R" ]; then
        stopped="$(screen_row $((last - 1)))"
        break
    fi
    sleep 0.05
done
[[ "$stopped" == "[P]="* ]] || fail "no register line after Ctrl-B"
pc="${stopped:4:3}"
send W
wait_for "ASM>:"
# The stopped line stands in the monitor's window: its address is 0 and the PC.
screen_text | grep -q "^0$pc " || fail "the line of $pc is not in the window"

send Escape
sleep 0.3
send Escape
wait_for "[O] OTHERS"
send q
wait_for_exit 0
echo "ok"
