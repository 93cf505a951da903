# Helpers for the target link's tests, sourced after e2e_support.sh: the
# test program, waits long enough for the execution script (seconds at
# 9600 baud, more on a loaded machine), the cursor, and the program's CPU
# time. COM1 is the simulated unit in the program.
unset QUILLMOR_COM1

# A program that loops for ever from START ($80); its reset vector at $7FE
# points at START. The lines after LOOP fill the monitor's window, so that a
# jump to LOOP puts the LOOP line at the window's top.
test_program_lines=(
    "        ORG  \$80"
    "START   LDA  #1"
    "        LDX  #2"
    "LOOP    INCA"
    "        BRA  LOOP"
    "TABLE   FCB  1 2 3 4"
    "        FCB  5 6 7 8"
    "        FCB  9 10 11 12"
    "        FCB  13 14 15 16"
    "        FCB  17 18 19 20"
    "        ORG  \$7FE"
    "        FDB  START"
    "        END"
)

# Writes the test program with CR LF line ends.
write_test_program() {
    printf '%s\r\n' "${test_program_lines[@]}" > "$work_dir/$1"
}

# The same program as S-records, CR LF line ends.
write_test_records() {
    printf '%s\r\n' \
        "S1130080A601AE024C20FD0102030405060708097F" \
        "S10E00900A0B0C0D0E0F1011121314BC" \
        "S10507FE008075" \
        "S9030000FC" > "$work_dir/$1"
}

# Listing lines of the test program as the monitor shows them.
listing_loop_line="0084 4C     LOOP    INCA"
listing_branch_line="0085 20FD           BRA   LOOP"
listing_vector_line="07FE 0080           FDB   START"

# Like wait_for, with a limit of 30 s.
wait_long() { wait_for "$1" 600; }

# Row number of the first row equal to the text (trailing blanks removed), or 0.
row_equal() {
    screen_text | awk -v text="$1" '
        { sub(/ +$/, "") }
        !found && $0 == text { found = NR }
        END { print found + 0 }'
}

# Waits until the cursor is shown (1) or hidden (0); shown, also at the
# given column and row (1-based).
expect_cursor() {
    local want="$1" column="${2:-}" row="${3:-}" got=""
    local expected="$want"
    [ -n "$column" ] && expected="$want $((column - 1)) $((row - 1))"
    for _ in $(seq 1 100); do
        if [ -n "$column" ]; then
            got="$(tmux -L "$socket" display -p -t q '#{cursor_flag} #{cursor_x} #{cursor_y}')"
        else
            got="$(tmux -L "$socket" display -p -t q '#{cursor_flag}')"
        fi
        [ "$got" = "$expected" ] && return 0
        sleep 0.05
    done
    fail "cursor: expected '$expected' (flag x y, 0-based), got '$got'"
}

# The program's process: the child of the shell in the tmux pane.
program_pid() {
    local shell_pid
    shell_pid="$(tmux -L "$socket" display -p -t q '#{pane_pid}')"
    pgrep -P "$shell_pid" -x "$(basename "$program")" | head -1
}

# User and system CPU time of a process, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# The program sleeps while it waits: over 3 s of real time it uses less CPU
# time than the ceiling (milliseconds; 50 unless given). A ceiling for a
# program that spins (which takes all 3 s), not a measure of speed.
check_sleeps() {
    local what="$1" ceiling_ms="${2:-50}" pid before after limit
    pid="$(program_pid)"
    [ -n "$pid" ] || fail "no process of the program"
    limit=$(($(getconf CLK_TCK) * ceiling_ms / 1000))
    before="$(cpu_ticks "$pid")"
    sleep 3
    after="$(cpu_ticks "$pid")"
    echo "$what: $((after - before)) ticks of CPU time in 3 s (limit $limit)"
    [ $((after - before)) -lt "$limit" ] ||
        fail "$what: $((after - before)) ticks of CPU time in 3 s (limit $limit)"
}
