#!/usr/bin/env bash
# CPU clock ticks the real program uses over 20 s (SECONDS to change it) in
# tmux: at the main menu, in TARGET at the unit's prompt, and with EXEC
# running `BRA *` (interrupts masked) and the TIMER example on the simulated
# unit. A program that sleeps while it waits uses next to none.
#   bench/link/idle_ticks.sh build/quillmor
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tests/e2e/e2e_support.sh"
source "$here/../../tests/e2e/link_support.sh"
span="${SECONDS_SPAN:-20}"

ticks_over_span() {
    local what="$1" pid before after
    pid="$(program_pid)"
    [ -n "$pid" ] || fail "no process of the program"
    before="$(cpu_ticks "$pid")"
    sleep "$span"
    after="$(cpu_ticks "$pid")"
    awk -v what="$what" -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$span" \
        'BEGIN { printf "%-32s %4d ticks in %d s (%.2f%% of a core)\n", what, t, s, 100 * t / hz / s }'
}

start_program 80 25
wait_for_menu
ticks_over_span "at the menu"
send T
wait_long "[P]=000 A=00 X=00 C=E8 S=7F"
ticks_over_span "TARGET at the unit's prompt"
send_escape
wait_for_menu
send q
wait_for_exit 0
end_session

printf '%s\r\n' "        ORG  \$80" "START   BRA  START" "        ORG  \$7FE" "        FDB  START" \
    "        END" > "$work_dir/HALT.SRC"
start_loaded_and_assembled HALT
send X
wait_long "RUNNING FROM 080"
ticks_over_span "EXEC running BRA * (I set)"
send q
end_session

cp "$here/../../examples/TIMER.SRC" "$work_dir/TIMER.SRC"
start_loaded_and_assembled TIMER
send X
wait_long "RUNNING FROM 080"
ticks_over_span "EXEC running TIMER"
