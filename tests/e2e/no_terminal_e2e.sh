#!/usr/bin/env bash
# Without a usable terminal the program says so in one line and exits 2 at
# once; when the terminal goes away while it runs, it ends with the
# terminal given back, never waiting on a closed input.
source "$(dirname "$0")/e2e_support.sh"

need_terminal="quillmor: standard input is not a terminal; it runs on a terminal of at least 80 x 20"
need_output="quillmor: standard output is not a terminal; it runs on a terminal of at least 80 x 20"

# Runs the program with the given redirections and environment, bounded so
# that a program that spins fails the test; checks status, stdout and stderr.
expect_refusal() {
    local what="$1"
    shift
    local status=0
    (cd "$work_dir" && timeout 20 "$@" >"$work_dir/out" 2>"$work_dir/err") || status=$?
    [ "$status" = 2 ] || fail "$what: exit status $status"
    [ ! -s "$work_dir/out" ] || fail "$what: wrote to standard output: $(cat "$work_dir/out")"
    [ "$(cat "$work_dir/err")" = "$need_terminal" ] || fail "$what: stderr '$(cat "$work_dir/err")'"
}

expect_refusal "input from /dev/null" "$program" </dev/null
expect_refusal "batch run, input from /dev/null" "$program" DEMO /S </dev/null
expect_refusal "closed input" "$program" <&-

# With a real terminal at hand: input or output elsewhere, TERM=dumb, an
# unknown TERM or none; the line on stderr says which.
run_in_pane() {
    tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
        "cd '$work_dir' && $1 2>'$work_dir/err'; echo \$? > '$work_dir/.exit_status'; sleep 30" </dev/null
}
while IFS='|' read -r setting message; do
    run_in_pane "$setting"
    wait_for_exit 2
    [ "$(cat "$work_dir/err")" = "$message" ] || fail "$setting: stderr '$(cat "$work_dir/err")'"
    end_session
done <<CASES
TERM=xterm-256color '$program' </dev/null|$need_terminal
TERM=xterm-256color '$program' >'$work_dir/out'|$need_output
TERM=dumb '$program'|quillmor: the terminal of TERM=dumb cannot place the cursor
TERM=dumb '$program' DEMO /S|quillmor: the terminal of TERM=dumb cannot place the cursor
TERM=no-such-terminal '$program'|quillmor: no terminal description for TERM=no-such-terminal
TERM=no-such-terminal '$program' DEMO /S|quillmor: no terminal description for TERM=no-such-terminal
env -u TERM '$program'|quillmor: TERM is not set, so there is no terminal description
CASES

# The terminal's input ends (the terminal closes with hang-ups ignored, as
# under nohup): the program ends with status 2 instead of reading on.
tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 25 \
    "cd '$work_dir' && trap '' HUP; TERM=xterm-256color '$program' 2>'$work_dir/err'; echo \$? > '$work_dir/.exit_status'"
wait_for "[O] OTHERS"
tmux -L "$socket" kill-server
wait_for_exit 2
grep -qF "quillmor: the terminal's input has ended" "$work_dir/err" || fail "end of input: stderr '$(cat "$work_dir/err")'"
rm -f "$work_dir/.exit_status"

# A hang-up (SIGHUP) while the enlarge request hides the cursor: the
# terminal is given back (keypad mode off, cursor shown), then the program
# ends as SIGHUP ends it.
tmux -L "$socket" -f /dev/null new-session -d -s q -x 80 -y 19 \
    "cd '$work_dir' && TERM=xterm-256color bash -c 'echo \$\$ > .pid; exec \"\$0\"' '$program'; echo \$? > '$work_dir/.exit_status'; sleep 30"
wait_for "Please enlarge the terminal to 80 x 20."
expect_pane_flag keypad_flag 1 "keypad mode while running"
kill -HUP "$(cat "$work_dir/.pid")"
wait_for_exit 129
expect_pane_flag keypad_flag 0 "after the hang-up"
expect_pane_flag cursor_flag 1 "after the hang-up"
echo "ok"
