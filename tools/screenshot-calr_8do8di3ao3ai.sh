#!/usr/bin/env bash
# Screenshots of calr_8do8di3ao3ai under Xvfb against the simulated controller
# on COM1: the port dialog, the main window, and the main window enlarged so
# the check box below its initial client area shows.
#   tools/screenshot-calr_8do8di3ao3ai.sh [output folder]   (default build/screenshots)
# Needs a build (cmake --build build), xvfb-run, ImageMagick's import and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
program=build/apps/calr_8do8di3ao3ai/calr_8do8di3ao3ai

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
build/tools/sim/velorsim --com 1 --scenario demo --set E29=1 --set E74=1 &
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
dialog=$(xdotool search --sync --name "Ajuste Serial" | head -n 1)
sleep 1
import -window root "$out/calr_8do8di3ao3ai-dialog.png"

# "Abrir programa" has the focus: Space presses it.
xdotool windowfocus --sync "$dialog" key space
main=$(xdotool search --sync --name "VELOR-R/8DO8DI3AO3AI" | head -n 1)
sleep 2
import -window root "$out/calr_8do8di3ao3ai.png"

xdotool windowsize --sync "$main" 578 600
sleep 1
import -window root "$out/calr_8do8di3ao3ai-enlarged.png"
echo "screenshots in $out"
