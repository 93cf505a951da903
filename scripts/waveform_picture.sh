#!/usr/bin/env bash
# Makes docs/timer-port-a.png, the README's picture of the TIMER example's
# port A as GTKWave draws it: the example is assembled and run on the
# simulated unit with a value change dump, GTKWave shows the dump on a
# virtual X server (Xvfb), and ImageMagick's import takes the screen.
#   scripts/waveform_picture.sh [BUILD_DIR]   (default build; the tools built)
# Needs the Debian packages xvfb, gtkwave and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
picture=docs/timer-port-a.png
for tool in Xvfb gtkwave import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install xvfb gtkwave imagemagick"; exit 1; }
done
for tool in quillmor-asm quillmor-unit; do
  [ -x "$build/$tool" ] || { echo "$build/$tool is missing: build it first (scripts/run.sh)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmor-picture-XXXXXX")
server=""
viewer=""
finish() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

"$build/quillmor-asm" examples/TIMER.SRC --quiet --srec "$work/TIMER.S19"
"$build/quillmor-unit" run "$work/TIMER.S19" --steps 2500 --vcd "$work/TIMER.vcd" >/dev/null

# Port A as a vector and its three low pins, the timer's request and the
# interrupt mask, over the whole run.
cat >"$work/view.tcl" <<'TCL'
gtkwave::addSignalsFromList [list mc68705p3.PORTA\[7:0\] mc68705p3.PA0 mc68705p3.PA1 \
  mc68705p3.PA2 mc68705p3.TIR mc68705p3.I]
gtkwave::/Time/Zoom/Zoom_Full
TCL

# Xvfb picks a free display and says which on the descriptor given.
Xvfb -displayfd 3 -screen 0 1000x300x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
(cd "$work" && exec gtkwave --script=view.tcl TIMER.vcd >gtkwave.log 2>&1) &
viewer=$!
# GTKWave draws once the script has run; give it time to settle.
for _ in $(seq 100); do grep -q "Executing Tcl script" "$work/gtkwave.log" 2>/dev/null && break; sleep 0.1; done
sleep 2
import -window root "$picture"
echo "wrote $picture"
