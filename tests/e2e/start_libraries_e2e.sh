#!/usr/bin/env bash
# At the drawn main menu the program has mapped exactly the shared objects
# its own NEEDED entries bring (what ldd lists), and none of CUPS's: libcups
# is loaded by the first print to a queue, not at start-up.
source "$(dirname "$0")/e2e_support.sh"
source "$(dirname "$0")/link_support.sh"

start_program 80 25
wait_for_menu
pid="$(program_pid)"
[ -n "$pid" ] || fail "no process of the program"
mapped="$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | xargs -r -n1 realpath | sort -u)"
linked="$(ldd "$program" | awk '$2 == "=>" { print $3 } $1 ~ /^\// { print $1 }' |
    xargs -r -n1 realpath | sort -u)"
if grep -qi cups <<<"$mapped"; then
    fail "CUPS mapped at start:"$'\n'"$(grep -i cups <<<"$mapped")"
fi
[ "$mapped" = "$linked" ] ||
    fail "mapped at start beside what the program links:"$'\n'"$(diff <(echo "$linked") <(echo "$mapped"))"
send q
wait_for_exit 0
echo "ok"
