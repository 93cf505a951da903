#!/usr/bin/env bash
# scripts/run.sh on a small stand-in project with the same four commands:
# the first start says in one line that it builds and builds all four; a
# second start says nothing; a change builds again with one line; a broken
# source shows the compiler's error and starts nothing; a missing package
# is named in one line before it is installed, and a failing installation
# shows what apt-get said.
#   run_script_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmor-run-script-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

top="$work/top"
mkdir -p "$top/scripts" "$work/stubs"
cp "$source_dir/scripts/run.sh" "$top/scripts/run.sh"
cat >"$top/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(stand_in CXX)
foreach(command quillmor quillmor-asm quillmor-unit quillmor-dis)
  add_executable(${command} main.cpp)
endforeach()
CMAKE
write_program() {
  cat >"$top/main.cpp" <<CPP
#include <cstdio>
int main(int argc, char** argv) {
    std::printf("$1");
    for (int i = 1; i < argc; ++i) std::printf(" %s", argv[i]);
    std::printf("\\n");
}
CPP
}

# Runs the run command with the words given; its output in $work/out and $work/err.
run() {
  local code=0
  "$top/scripts/run.sh" "$@" >"$work/out" 2>"$work/err" || code=$?
  echo "$code"
}
expect_file() {  # NAME EXPECTED-TEXT WHAT
  [ "$(cat "$work/$1")" = "$2" ] || fail "$3: $1 is '$(cat "$work/$1")', expected '$2'"
}
building="building quillmor quillmor-asm quillmor-unit quillmor-dis in $top/build"

write_program started
[ "$(run DEMO /S)" = 0 ] || fail "first start failed: $(cat "$work/err")"
expect_file err "$building" "first start"
expect_file out "started DEMO /S" "first start"
for command in quillmor quillmor-asm quillmor-unit quillmor-dis; do
  [ -x "$top/build/$command" ] || fail "first start did not build $command"
done

[ "$(run --version)" = 0 ] || fail "second start failed"
expect_file err "" "second start"
expect_file out "started --version" "second start"

write_program changed
[ "$(run)" = 0 ] || fail "start after a change failed"
expect_file err "$building" "start after a change"
expect_file out "changed" "start after a change"

echo "int main( {" >"$top/main.cpp"
[ "$(run)" != 0 ] || fail "a broken source started the program"
grep -q "^$building\$" "$work/err" || fail "a broken source: no building line"
grep -q "main.cpp:1:.*error" "$work/err" || fail "a broken source: the compiler's error is not shown"
[ ! -s "$work/out" ] || fail "a broken source: the program started"
write_program started
[ "$(run)" = 0 ] || fail "start after a mended source failed"

# Stand-ins for dpkg (libcups2-dev is missing), sudo and apt-get.
cat >"$work/stubs/dpkg" <<'STUB'
#!/bin/sh
[ "$2" != libcups2-dev ]
STUB
cat >"$work/stubs/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
cat >"$work/stubs/apt-get" <<STUB
#!/bin/sh
echo "apt-get \$*" >>"$work/apt-calls"
echo "Reading package lists..."
[ "\$1" = update ] && exit 0
[ -e "$work/apt-fails" ] || exit 0
echo "E: Unable to locate package libcups2-dev" >&2
exit 100
STUB
chmod +x "$work/stubs/"*
touch "$work/apt-fails"
code=$(PATH="$work/stubs:$PATH" run)
[ "$code" != 0 ] || fail "a failed installation started the program"
[ "$(head -1 "$work/err")" = "installing: libcups2-dev" ] || fail "no installing line: $(cat "$work/err")"
grep -q "^E: Unable to locate package libcups2-dev" "$work/err" || fail "apt-get's error is not shown"
rm "$work/apt-fails" "$work/apt-calls"
[ "$(PATH="$work/stubs:$PATH" run)" = 0 ] || fail "start after an installation failed"
expect_file err "installing: libcups2-dev" "installation"
expect_file out "started" "installation"
grep -q "^apt-get install -y libcups2-dev\$" "$work/apt-calls" || fail "apt-get was not asked for libcups2-dev"
exit $status
