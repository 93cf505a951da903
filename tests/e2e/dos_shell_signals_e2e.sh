#!/usr/bin/env bash
# While the DOS shell's program runs, Ctrl-C and Ctrl-\ are its own: they end
# a program that does not take over the terminal (cat), and QUILLMOR, which
# ignores SIGINT and SIGQUIT meanwhile as system() does, comes back to its
# menu. The shell starts with those signals (and SIGPIPE) at their defaults.
source "$(dirname "$0")/e2e_support.sh"

cat > "$work_dir/shell.sh" <<'SHELL'
#!/bin/sh
sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > ignored_in_shell
exec cat
SHELL
chmod +x "$work_dir/shell.sh"
export COMSPEC="$work_dir/shell.sh"
tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
    "cd '$work_dir' && stty -g > .before; QUILLMOR_DRIVE_A='$work_dir' TERM=xterm-256color '$program'; echo \$? > .exit_status; stty -g > .after; sleep 30"
wait_for "[O] OTHERS"
for key in C-c 'C-\'; do
    rm -f "$work_dir/ignored_in_shell"
    send o d
    wait_for "DOS SHELL    (TYPE EXIT TO RETURN)"
    poll_until_equal 100 yes bash -c "[ -s '$work_dir/ignored_in_shell' ] && echo yes" ||
        fail "the shell did not start"
    sleep 0.2
    send "$key"
    # Back from the shell: a fresh menu, the shell's banner gone.
    menu_back() { screen_text | grep -qF "DOS SHELL" || { screen_holds "[O] OTHERS"; }; }
    poll_until_equal 400 yes menu_back || fail "$key: the menu did not come back"
    [ -f "$work_dir/.exit_status" ] && fail "$key ended the program"
    ignored=$((16#$(cat "$work_dir/ignored_in_shell")))
    # SIGINT (2), SIGQUIT (3) and SIGPIPE (13): bits 1, 2 and 12.
    (( (ignored & (1 << 1 | 1 << 2 | 1 << 12)) == 0 )) ||
        fail "$key: the shell started with signals ignored: $(cat "$work_dir/ignored_in_shell")"
done
send q
wait_for_exit 0
poll_until_equal 100 yes bash -c "[ -f '$work_dir/.after' ] && echo yes" || fail "no modes after the end"
[ "$(cat "$work_dir/.after")" = "$(cat "$work_dir/.before")" ] || fail "the terminal kept other modes"
echo "ok"
