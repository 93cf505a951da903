#!/usr/bin/env bash
# A serial device the user may not open, as an ordinary user (root opens
# any device): `quillmor --check` names it, says why and what to do, and
# ends with status 1; the full program shows " SERIAL LINK ERROR" at TARGET
# and, after QUIT, one line on standard error with the reason. With the
# device's group, or the simulated unit, the port's line is "ok".
source "$(dirname "$0")/e2e_support.sh"

[ "$(id -u)" = 0 ] || { echo "skipped: needs root to make the device and drop to a user"; exit 0; }
device="$work_dir/ttyQ"
# A character device node of the tty driver (never opened here), of group dialout.
mknod "$device" c 5 0 && chmod 660 "$device" && chgrp dialout "$device" ||
    { echo "skipped: cannot make a device node"; exit 0; }
chmod 777 "$work_dir"
as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
as_dialout_user() { setpriv --reuid=65534 --regid=65534 --groups=dialout "$@"; }

status=0
(cd "$work_dir" && QUILLMOR_COM1="$device" as_user "$program" --check </dev/null >"$work_dir/out" 2>&1) || status=$?
[ "$status" = 1 ] || fail "--check status $status: $(cat "$work_dir/out")"
grep -qxF "problem  COM1 ($device): present, but not readable and writable by you (crw-rw---- root dialout), at 9600 baud; join the group dialout: sudo usermod -aG dialout nobody, then log in again" "$work_dir/out" ||
    fail "--check: $(cat "$work_dir/out")"

status=0
(cd "$work_dir" && QUILLMOR_COM1="$device" as_dialout_user "$program" --check </dev/null >"$work_dir/out" 2>&1) || status=$?
grep -q "^ok       COM1 ($device): present, readable and writable by you" "$work_dir/out" ||
    fail "--check with the group: $(cat "$work_dir/out")"

# On a terminal of 80 x 24, everything else usable: status 0.
tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 24 \
    "cd '$work_dir' && QUILLMOR_LPT1='$work_dir/print.txt' TERM=xterm-256color '$program' --check > out; echo \$? > .exit_status; sleep 30"
wait_for_exit 0
grep -qxF "ok       terminal: TERM=xterm-256color, 80 x 24, UTF-8" "$work_dir/out" ||
    grep -qx "ok       terminal: TERM=xterm-256color, 80 x 24, not UTF-8.*" "$work_dir/out" ||
    fail "--check on a terminal: $(cat "$work_dir/out")"
end_session

# The program itself: TARGET fails, and the reason comes after the end.
tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
    "cd '$work_dir' && QUILLMOR_COM1='$device' TERM=xterm-256color setpriv --reuid=65534 --regid=65534 --clear-groups '$program' 2>'$work_dir/err'; echo \$? > '$work_dir/.exit_status'; sleep 30"
wait_for "[O] OTHERS"
send T
wait_for " SERIAL LINK ERROR"
# A second failure of the same kind adds no line.
send T
sleep 0.3
send q
wait_for_exit 0
[ "$(cat "$work_dir/err")" = "quillmor: COM1 ($device): permission denied; quillmor --check says more" ] ||
    fail "stderr '$(cat "$work_dir/err")'"
echo "ok"
