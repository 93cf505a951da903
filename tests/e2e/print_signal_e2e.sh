#!/usr/bin/env bash
# A print that waits on a printer that takes nothing (a FIFO that no reader
# opens) ends at once on a terminating signal, and the program ends by it.
source "$(dirname "$0")/e2e_support.sh"

printf '* E2E\r\nSTART   LDA  #1\r\nLOOP    BRA  LOOP\r\n        END\r\n' > "$work_dir/TEST.SRC"
mkfifo "$work_dir/printer.fifo"
export QUILLMOR_LPT1="$work_dir/printer.fifo"
tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
    "cd '$work_dir' && QUILLMOR_LPT1='$work_dir/printer.fifo' QUILLMOR_DRIVE_A='$work_dir' TERM=xterm-256color bash -c 'echo \$\$ > .pid; exec \"\$0\"' '$program' 2>'$work_dir/err'; echo \$? > .exit_status; sleep 30"
wait_for "[O] OTHERS"
send L T E S T Enter
wait_for " TEST.SRC LOADED"
send A
wait_for " TOTAL ERRORS 0"
send P
wait_for "[C] COMPLETLY"
send C
sleep 0.3
start=$(date +%s%N)
kill -s TERM "$(cat "$work_dir/.pid")"
for _ in $(seq 1 200); do [ -f "$work_dir/.exit_status" ] && break; sleep 0.005; done
took_ms=$((($(date +%s%N) - start) / 1000000))
echo "the program ended ${took_ms} ms after SIGTERM"
[ -f "$work_dir/.exit_status" ] || fail "the print held the program for over 1 s after SIGTERM"
wait_for_exit 143
grep -qF "quillmor: ended by SIGTERM" "$work_dir/err" || fail "stderr '$(cat "$work_dir/err")'"
echo "ok"
