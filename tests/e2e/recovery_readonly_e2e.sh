#!/usr/bin/env bash
# A hang-up while the source's directory takes no new file (an ordinary
# user in a directory of root's): the changed text goes to the recovery
# place instead of being lost, and the line on standard error names it.
source "$(dirname "$0")/e2e_support.sh"

[ "$(id -u)" = 0 ] || { echo "skipped: needs root to drop to an ordinary user"; exit 0; }
source_dir="$work_dir/src"
mkdir -p "$source_dir" "$XDG_STATE_HOME"
printf 'LINE 1\r\nLINE 2\r\n' > "$source_dir/TEST.SRC"
chmod 755 "$source_dir"
chmod 644 "$source_dir/TEST.SRC"
chmod 777 "$work_dir" "$XDG_STATE_HOME"

tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
    "cd '$source_dir' && QUILLMOR_DRIVE_A='$source_dir' TERM=xterm-256color setpriv --reuid=65534 --regid=65534 --clear-groups bash -c 'echo \$\$ > $work_dir/.pid; exec \"\$0\"' '$program' 2>'$work_dir/err'; echo \$? > '$work_dir/.exit_status'; sleep 30"
edit_test_source
send N E W
wait_for "NEWLINE 1"
kill -s HUP "$(cat "$work_dir/.pid")"
wait_for_exit 129
copies=("$XDG_STATE_HOME"/quillmor/TEST.SRC.*.RECOVERED)
[ -f "${copies[0]}" ] || fail "no copy in the recovery place; stderr '$(cat "$work_dir/err")'"
# The signal came from a process (this script): its line names the sender.
grep -qxE "quillmor: ended by SIGHUP( from process [0-9]+)?; the changed text is in ${copies[0]}" "$work_dir/err" ||
    fail "stderr '$(cat "$work_dir/err")'"
[ "$(od -An -c "${copies[0]}")" = "$(printf 'NEWLINE 1\r\nLINE 2\r\n' | od -An -c)" ] ||
    fail "the copy holds: $(od -c "${copies[0]}")"
[ ! -e "$source_dir/TEST.SRC.RECOVERED" ] || fail "a copy beside the source"
echo "ok"
