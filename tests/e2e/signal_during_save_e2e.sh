#!/usr/bin/env bash
# A terminating signal while SAVE writes: the save finishes, the file holds
# the whole new text and no temporary file stays; then the program ends with
# the terminal given back and the signal's status. strace holds the save's
# fsync for a few seconds, so that the signal comes in the middle of it.
source "$(dirname "$0")/e2e_support.sh"
command -v strace >/dev/null || fail "strace is not installed"

printf 'OLD LINE 1\r\nOLD LINE 2\r\n' > "$work_dir/TEST.SRC"
tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
    "cd '$work_dir' && QUILLMOR_DRIVE_A='$work_dir' TERM=xterm-256color strace -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=3000000 bash -c 'stty -g > .before; echo \$\$ > .pid; exec \"\$0\"' '$program' 2>'$work_dir/err'; echo \$? > .exit_status; stty -g > .after; sleep 30"
edit_test_source
send N E W
wait_for "NEWOLD LINE 1"
sleep 0.1
send Escape
wait_for "[O] OTHERS"
send S
wait_for "CONFIRM >:"
send Enter
# The temporary file is there while the fsync is held: the signal comes now.
temp_seen=""
for _ in $(seq 1 100); do
    compgen -G "$work_dir/.~TEST.SRC.*" >/dev/null && temp_seen=yes && break
    sleep 0.02
done
[ -n "$temp_seen" ] || fail "the save's temporary file never appeared"
kill -s TERM "$(cat "$work_dir/.pid")"
wait_for_exit 143
for _ in $(seq 1 100); do [ -f "$work_dir/.after" ] && break; sleep 0.05; done
[ "$(cat "$work_dir/.after")" = "$(cat "$work_dir/.before")" ] || fail "the terminal kept other modes"
[ "$(od -An -c "$work_dir/TEST.SRC")" = "$(printf 'NEWOLD LINE 1\r\nOLD LINE 2\r\n' | od -An -c)" ] ||
    fail "the saved file: $(od -c "$work_dir/TEST.SRC")"
leftovers="$(cd "$work_dir" && ls -A | grep -v -e '^TEST.SRC$' -e '^err$' -e '^\.before$' -e '^\.after$' -e '^\.pid$' -e '^\.exit_status$' || true)"
[ -z "$leftovers" ] || fail "files left: $leftovers"
# The text was saved whole, so there is nothing to recover.
[ "$(cat "$work_dir/err")" = "quillmor: ended by SIGTERM" ] || fail "stderr '$(cat "$work_dir/err")'"
echo "ok"
