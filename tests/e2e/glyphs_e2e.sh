#!/usr/bin/env bash
# CP437 glyphs outside ASCII under each TERM and locale: a UTF-8 locale
# shows the glyphs themselves; the C locale shows boxes and the editor's
# block bar with the terminal's line-drawing set and the other glyphs as a
# visible stand-in, never as blanks.
source "$(dirname "$0")/e2e_support.sh"

# A line of a box corner, lines, a block, an e acute and a smiling face.
printf '\xda\xc4\xba\xdb\x82\x01X\r\nLINE 2\r\n' > "$work_dir/TEST.SRC"

# Row n as the terminal holds it, characters of its line-drawing set
# between < and > (tmux marks them with SO and SI), colours left out.
charset_row() {
    tmux -L "$socket" capture-pane -p -e -t q | sed -n "${1}p" | sed 's/\x1b\[[0-9;]*m//g' |
        tr '\016\017' '<>' | sed 's/ *$//'
}
expect_charset_row() {
    poll_until_equal 400 "$2" charset_row "$1" ||
        fail "$e2e_term $e2e_lang row $1: expected '$2', got '$(charset_row "$1")'"
}

while read -r e2e_term e2e_lang first_row bar_row; do
    start_program 80 25
    wait_for "[O] OTHERS"
    send L T E S T Enter
    wait_for " TEST.SRC LOADED"
    send E
    wait_for "[CTRL] [L]LABELS  [S]BLK.START"
    expect_charset_row 2 "$first_row"
    # The block bar at the start of a marked line.
    send Down C-s C-e
    expect_charset_row 3 "${bar_row//_/ }"
    sleep 0.1
    send Escape
    wait_for "[O] OTHERS"
    send q
    wait_for_exit 0
    end_session
done <<'CASES'
xterm-256color C.UTF-8 ┌─║█é☺X │LINE_2
tmux-256color C.UTF-8 ┌─║█é☺X │LINE_2
screen C.UTF-8 ┌─║█é☺X │LINE_2
xterm-256color C <lqx>#??X <x>LINE_2
tmux-256color C <lqx0>??X <x>LINE_2
screen C <lqx0>??X <x>LINE_2
vt100 C <lqx>#??X <x>LINE_2
xterm-256color POSIX <lqx>#??X <x>LINE_2
CASES
echo "ok"
