#!/usr/bin/env bash
# Ctrl-] behind 300 keys typed ahead for the simulated unit at 300 baud
# (ten seconds of line time): the connection ends at once, the keys not yet
# sent dropped, and the menu is back.
source "$(dirname "$0")/e2e_support.sh"

printf 'LPT1,COM1:300,A:\\,A:\\\r\n' > "$work_dir/QUILLMOR.CFG"
start_program 80 25
wait_for "[O] OTHERS"
send T
wait_for "[P]=000"
sleep 2.5  # the unit's answer to the opening break, at 300 baud
keys="$(printf 'Z%.0s' $(seq 1 300))"
start=$(date +%s%N)
send -l "$keys"
send C-]
for _ in $(seq 1 400); do
    [ "$(screen_row "$(last_text_row)")" = ">:" ] && break
    sleep 0.005
done
took_ms=$((($(date +%s%N) - start) / 1000000))
echo "the menu was back ${took_ms} ms after the keys and Ctrl-]"
[ "$took_ms" -lt 1000 ] || fail "Ctrl-] took ${took_ms} ms behind 300 keys"
wait_for_menu
send q
wait_for_exit 0
echo "ok"
