#!/usr/bin/env bash
# Screenshot of pidview under Xvfb, connected to the simulated controller
# (addressed, four PID loops) on COM1, its chart after some seconds of movement.
#   tools/screenshot-pidview.sh [output folder] [seconds]   (default build/screenshots, 25)
# Needs a build (cmake --build build), xvfb-run, ImageMagick's import and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
seconds=${2:-25}
program=build/apps/pidview/pidview

for tool in xvfb-run import xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install xvfb imagemagick xdotool)"; exit 1; }
done
[ -x "$program" ] || { echo "build first: cmake -S . -B build -G Ninja && cmake --build build"; exit 1; }

if [ -z "${VELOR_SHOT_INNER:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" env VELOR_SHOT_INNER=1 "$0" "$@"
fi

mkdir -p "$out"
VELOR_COM_DIR=$(mktemp -d /tmp/velor-com.XXXXXX)
export VELOR_COM_DIR
build/tools/sim/velorsim --com 1 --addressed 1 --scenario pid >/dev/null &
sim=$!
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$sim" 2>/dev/null || true
    rm -rf "$VELOR_COM_DIR"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -L "$VELOR_COM_DIR/com1" ] && break; sleep 0.1; done

"$program" &
app=$!
win=$(xdotool search --sync --name "Supervisão de PID" | head -n 1)
xdotool windowmove --sync "$win" 0 0
sleep 1
# "Conectar serial" sits at 24,560 in the window (360, 8400 twips; 89 x 33).
xdotool mousemove --window "$win" 68 576 click 1
sleep "$seconds"
import -window root "$out/pidview.png"
echo "screenshot in $out/pidview.png"
