#!/usr/bin/env bash
# Builds QUILLMOR if needed and starts it; arguments become the command tail.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
need=()
# The program alone needs only the compiler, the build tools, ncurses and libcups.
for p in cmake ninja-build g++ libncurses-dev libcups2-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${need[@]}"
fi
if [ ! -f "$top/build/build.ninja" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMOR_TESTS=OFF >/dev/null
fi
cmake --build "$top/build" --target quillmor >/dev/null
exec "$top/build/quillmor" "$@"
