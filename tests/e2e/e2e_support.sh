# Helpers for driving the real program in tmux. Each test uses its own tmux
# server (socket) and temporary directory, so tests can run side by side.
set -euo pipefail

program="$(realpath "$1")"
work_dir="$(mktemp -d /tmp/quillmor-e2e-XXXXXX)"
socket="quillmor-e2e-$$"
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

# Starts the program in an 80x25 (or given size) tmux window in work_dir.
# Words after the size are the command tail. The program's TERM is
# xterm-256color, or e2e_term when the caller sets it.
start_program() {
    local width="${1:-80}" height="${2:-25}"
    shift 2 || true
    tmux -L "$socket" -f /dev/null new-session -d -s q -x "$width" -y "$height" \
        "cd '$work_dir' && QUILLMOR_DRIVE_A='$work_dir' COMSPEC='${COMSPEC:-/bin/sh}' TERM='${e2e_term:-xterm-256color}' '$program' $*; echo \$? > '$work_dir/.exit_status'; sleep 30"
}

# Waits until the program has ended and checks its exit status.
wait_for_exit() {
    for _ in $(seq 1 100); do
        if [ -f "$work_dir/.exit_status" ]; then
            [ "$(cat "$work_dir/.exit_status")" = "${1:-0}" ] || fail "exit status $(cat "$work_dir/.exit_status")"
            return 0
        fi
        sleep 0.05
    done
    fail "the program did not end"
}

screen_text() { tmux -L "$socket" capture-pane -p -t q; }

# Waits until the screen holds the text (a fixed string), or fails.
wait_for() {
    local text="$1"
    for _ in $(seq 1 100); do
        if screen_text | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
    done
    fail "never saw: $text"
}

# Row n (1-based) of the screen, trailing blanks removed.
screen_row() { screen_text | sed -n "${1}p" | sed 's/ *$//'; }

send() { tmux -L "$socket" send-keys -t q "$@"; }
