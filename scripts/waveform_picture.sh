#!/usr/bin/env bash
# Makes the README's pictures as GTKWave draws the examples' dumps:
# docs/timer-port-a.png (the TIMER example's port A counting) and
# docs/serial-pb0.png (the SERIAL example's line on PB0, with the bytes
# quillmor-unit decoded from it). Each example is assembled and run on the
# simulated unit with a value change dump; quillmor-unit writes the GTKWave
# save file beside it, and `gtkwave DUMP.vcd DUMP.gtkw` opens on the pins
# and the whole run with no clicks, on a virtual X server (Xvfb), where
# ImageMagick's import takes the window.
#   scripts/waveform_picture.sh [BUILD_DIR]   (default build; the tools built)
# Needs the Debian packages xvfb, gtkwave and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
for tool in Xvfb gtkwave import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install xvfb gtkwave imagemagick"; exit 1; }
done
for tool in quillmor-asm quillmor-unit; do
  [ -x "$build/$tool" ] || { echo "$build/$tool is missing: build it first (scripts/run.sh)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmor-picture-XXXXXX")
server=""
finish() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# Xvfb picks a free display and says which on the descriptor given.
Xvfb -displayfd 3 -screen 0 1200x760x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

# picture NAME PICTURE RUN-OPTIONS...: the example's dump in GTKWave.
picture() {
  local name="$1" picture="$2"
  shift 2
  "$build/quillmor-asm" "examples/$name.SRC" --quiet --srec "$work/$name.S19"
  "$build/quillmor-unit" run "$work/$name.S19" "$@" --vcd "$work/$name.vcd" >/dev/null
  (cd "$work" && exec gtkwave "$name.vcd" "$name.gtkw" >"$name.log" 2>&1) &
  local viewer=$!
  # GTKWave has drawn once it has read the dump to its end; give it time to
  # settle.
  for _ in $(seq 100); do grep -q "end time" "$work/$name.log" 2>/dev/null && break; sleep 0.1; done
  sleep 2
  import -window root "$picture"
  kill "$viewer" 2>/dev/null
  wait "$viewer" 2>/dev/null || true
  echo "wrote $picture"
}

picture TIMER docs/timer-port-a.png --steps 2500
picture SERIAL docs/serial-pb0.png --until-halt --uart-out PB0:1200
