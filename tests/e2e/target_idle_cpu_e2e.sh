#!/usr/bin/env bash
# The target link sleeps while it waits: TARGET with the unit at its prompt
# uses almost no CPU time, and EXEC with a program running on the unit no
# more than its simulation needs.
source "$(dirname "$0")/e2e_support.sh"
source "$(dirname "$0")/link_support.sh"

write_test_program TEST.SRC

start_loaded_and_assembled

send T
wait_long "[P]=000 A=00 X=00 C=E8 S=7F"
expect_row "$(last_text_row)" ":"
check_sleeps "TARGET at the unit's prompt"
send_escape
wait_for_menu

send X
wait_long "RUNNING FROM 080"
# The unit's CPU is simulated a second ahead at a time while the program
# runs, a small fraction of a host core (more in a sanitizer build). A
# ceiling of a third of a core still fails a loop that spins.
check_sleeps "EXEC with the program running" 1000
send C-b
wait_long "[P]=08"
send_escape
wait_for_menu
send q
wait_for_exit 0
echo "ok"
