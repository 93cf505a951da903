# Helpers for driving the real program in tmux. Each test uses its own tmux
# server (socket) and temporary directory, so tests can run side by side.
set -euo pipefail

program="$(realpath "$1")"
work_dir="$(mktemp -d /tmp/quillmor-e2e-XXXXXX)"
socket="quillmor-e2e-$$"
# Recovery copies go to the test's directory, never to the home of whoever runs the tests.
export XDG_STATE_HOME="$work_dir/state"
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work_dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    tmux -L "$socket" capture-pane -p -t q 2>/dev/null >&2 || true
    exit 1
}

# Starts the program in an 80x25 (or given size) tmux window in work_dir,
# with TERM set to $e2e_term (xterm-256color unless set) and LANG to
# $e2e_lang when that is set.
start_program() {
    local width="${1:-80}" height="${2:-25}"
    shift 2 || true
    local lang=""
    [ -n "${e2e_lang:-}" ] && lang="LANG='$e2e_lang' LC_ALL='$e2e_lang'"
    tmux -L "$socket" -f /dev/null new-session -d -s q -x "$width" -y "$height" \
        "cd '$work_dir' && $lang QUILLMOR_DRIVE_A='$work_dir' COMSPEC='${COMSPEC:-/bin/sh}' TERM='${e2e_term:-xterm-256color}' '$program' $*; echo \$? > '$work_dir/.exit_status'; sleep 30"
}

# Starts the program like start_program, once everything it writes to the
# terminal is being recorded in $work_dir/output.
start_recorded() {
    local width="$1" height="$2"
    rm -f "$work_dir/go" "$work_dir/output"
    tmux -L "$socket" -f /dev/null new-session -d -s q -x "$width" -y "$height" \
        "cd '$work_dir' && while [ ! -e go ]; do sleep 0.05; done; QUILLMOR_DRIVE_A='$work_dir' TERM='${e2e_term:-xterm-256color}' '$program'; echo \$? > .exit_status; sleep 30"
    tmux -L "$socket" pipe-pane -t q "cat >> '$work_dir/output'"
    touch "$work_dir/go"
}

# Waits until the recorded output holds the bytes $1 (a $'...' string), or fails.
wait_for_output() {
    for _ in $(seq 1 400); do
        grep -qaF -- "$1" "$work_dir/output" 2>/dev/null && return 0
        sleep 0.05
    done
    fail "never written: $(printf '%q' "$1")${2:+ ($2)}"
}

# Ends the tmux session, so that start_program can start the program again.
# The server goes with its last session; a new one must not start on the
# socket of a server still on its way out ("server exited unexpectedly"),
# so the whole server is ended and its socket awaited.
end_session() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    local socket_path="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
    for _ in $(seq 1 200); do
        [ -e "$socket_path" ] || break
        sleep 0.02
    done
    rm -f "$work_dir/.exit_status"
}

# Waits until the program has ended and checks its exit status.
wait_for_exit() {
    for _ in $(seq 1 400); do
        if [ -f "$work_dir/.exit_status" ]; then
            [ "$(cat "$work_dir/.exit_status")" = "${1:-0}" ] || fail "exit status $(cat "$work_dir/.exit_status")"
            return 0
        fi
        sleep 0.05
    done
    fail "the program did not end"
}

screen_text() { tmux -L "$socket" capture-pane -p -t q; }

# Polls every 50 ms, up to $1 times, until the output of the command after it
# equals $2 (the command's words follow); returns 1 when it never does.
poll_until_equal() {
    local tries="$1" expected="$2"
    shift 2
    for _ in $(seq 1 "$tries"); do
        [ "$("$@")" = "$expected" ] && return 0
        sleep 0.05
    done
    return 1
}

screen_holds() { screen_text | grep -qF -- "$1" && echo yes; }

# Waits until the screen holds the text (a fixed string), or fails; $2 is
# how many times to look (400: 20 s).
wait_for() {
    poll_until_equal "${2:-400}" yes screen_holds "$1" || fail "never saw: $1"
}

# Row n (1-based) of the screen, trailing blanks removed.
screen_row() { screen_text | sed -n "${1}p" | sed 's/ *$//'; }

# The number of the last row that is not blank (0 when the screen is blank).
last_text_row() {
    local row=0 number=0 line
    while IFS= read -r line; do
        number=$((number + 1))
        [ -n "${line// /}" ] && row=$number
    done < <(screen_text)
    echo "$row"
}

# Waits until the main menu stands at the bottom, waiting for its key: ">:"
# on the last row with text and the title five rows above it; up to 20 s, as
# wait_for.
wait_for_menu() {
    local last
    for _ in $(seq 1 400); do
        last="$(last_text_row)"
        if [ "$last" -gt 5 ] && [ "$(screen_row "$last")" = ">:" ] &&
            screen_row $((last - 5)) | grep -q '^QUILLMOR  -  MC68705 DEVELOPMENT SYSTEM'; then
            return 0
        fi
        sleep 0.05
    done
    fail "the main menu did not come back"
}

# Waits until the screen no longer holds the text (a fixed string), or fails.
wait_until_gone() {
    poll_until_equal 400 "" screen_holds "$1" || fail "still shown: $1"
}

send() { tmux -L "$socket" send-keys -t q "$@"; }

# ESC on its own, apart from the keys around it (the terminal waits a moment
# after an ESC for the rest of an escape sequence).
send_escape() { sleep 0.1; send Escape; sleep 0.2; }

# Starts the program in 80x25, LOADs the source $1 (TEST unless given) and
# ASSEMBLEs it, which must end without errors.
start_loaded_and_assembled() {
    local name="${1:-TEST}"
    local letters
    read -r -a letters <<<"$(sed 's/./& /g' <<<"$name")"
    start_program 80 25
    wait_for "[O] OTHERS"
    send L "${letters[@]}" Enter
    wait_for " $name.SRC LOADED"
    send A
    wait_for " TOTAL ERRORS 0"
}

# From the main menu of a started program: LOADs TEST.SRC and opens the
# editor on it.
edit_test_source() {
    wait_for "[O] OTHERS"
    send L T E S T Enter
    wait_for " TEST.SRC LOADED"
    send E
    wait_for "[CTRL] [L]LABELS  [S]BLK.START"
}

# Waits until screen row $1 reads $2, or fails.
expect_row() {
    poll_until_equal 400 "$2" screen_row "$1" ||
        fail "row $1: expected '$2', got '$(screen_row "$1")'"
}

# A value of the pane's state, e.g. cursor_flag (1: the cursor is shown).
pane_flag() { tmux -L "$socket" display -p -t q "#{$1}"; }

# Waits until the pane's state $1 is $2, or fails.
expect_pane_flag() {
    poll_until_equal 400 "$2" pane_flag "$1" ||
        fail "$1: expected $2, got $(pane_flag "$1")${3:+ ($3)}"
}
