#!/usr/bin/env bash
# The options a command-line user expects, answered before the terminal is
# touched (standard input is not one here), and the DOS-style command tail
# left as it was: only words starting with "--" are options.
source "$(dirname "$0")/e2e_support.sh"

# Runs the program with its arguments, input from /dev/null; checks the
# exit status and how standard output and error begin.
expect_answer() {
    local want_status="$1" want_out="$2" want_err="$3"
    shift 3
    local status=0
    timeout 20 "$program" "$@" </dev/null >"$work_dir/out" 2>"$work_dir/err" || status=$?
    [ "$status" = "$want_status" ] || fail "$*: exit status $status"
    [ "$(head -1 "$work_dir/out")" = "$want_out" ] || fail "$*: stdout '$(head -1 "$work_dir/out")'"
    [ "$(head -1 "$work_dir/err")" = "$want_err" ] || fail "$*: stderr '$(head -1 "$work_dir/err")'"
}

usage_line="usage: quillmor [NAME /S | NAME /I]"
expect_answer 0 "$usage_line" "" --help
expect_answer 0 "quillmor XV1.3" "" --version
expect_answer 0 "$usage_line" "" DEMO --help
expect_answer 2 "" "quillmor: unknown option --frobnicate" --frobnicate
expect_answer 2 "" "quillmor: unknown option --" --
grep -qxF "$usage_line" "$work_dir/err" || fail "an unknown option shows the usage on stderr"
# Not options: the command tail, refused here only for want of a terminal.
expect_answer 2 "" "quillmor: standard input is not a terminal; it runs on a terminal of at least 80 x 20" DEMO /S
expect_answer 2 "" "quillmor: standard input is not a terminal; it runs on a terminal of at least 80 x 20" -x

# On the terminal, "DEMO /S" is a batch run that starts with LOAD DEMO.
start_program 80 25 DEMO /S
wait_for " FILE NOT FOUND"
echo "ok"
