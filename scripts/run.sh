#!/usr/bin/env bash
# Builds QUILLMOR's four commands if needed and starts the program; the
# arguments become the command tail. It says in one line what it installs
# and what it builds, shows the output of a step that fails, and says
# nothing when everything is in place.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build"
targets=(quillmor quillmor-asm quillmor-unit quillmor-dis)
log="$(mktemp "${TMPDIR:-/tmp}/quillmor-run-XXXXXX")"
trap 'rm -f "$log"' EXIT

# Runs a step with its output kept aside; on failure shows it and stops.
quietly() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "run.sh: failed: $*" >&2
    exit 1
  fi
}

need=()
# The program alone needs only the compiler, the build tools, ncurses and libcups.
for p in cmake ninja-build g++ libncurses-dev libcups2-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}" >&2
  SUDO=()
  [ "$(id -u)" -ne 0 ] && SUDO=(sudo)
  # sudo asks for its password on the terminal itself, not on the kept output.
  quietly "${SUDO[@]}" apt-get update
  quietly "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}"
fi

announced=""
announce_build() {
  [ -n "$announced" ] && return
  echo "building ${targets[*]} in $build" >&2
  announced=yes
}
if [ ! -f "$build/build.ninja" ]; then
  announce_build
  quietly cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMOR_TESTS=OFF
fi
# The build's lines go to the kept output; the first line of real work (not
# the check of the test folders' file lists) announces the build, so that
# an up-to-date start prints nothing.
watch_build() {
  local line
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ "$line" == \[*\]* && "$line" != *"Re-checking globbed directories"* ]]; then
      announce_build
    fi
  done
}
: >"$log"
if ! cmake --build "$build" --target "${targets[@]}" 2>&1 | watch_build; then
  cat "$log" >&2
  echo "run.sh: the build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
exec "$build/quillmor" "$@"
