#!/usr/bin/env bash
# Screenshot of the memory editor after "LER TUDO" against the simulated
# controller, under a virtual X display:
#   tools/screenshot-nvedit.sh [out.png]     (default: build/screenshots/nvedit.png)
# Needs a build (cmake --build build), xvfb-run, ImageMagick's import and xdotool.
set -euo pipefail
SHOT_SCRIPT=$(realpath "$0")
out=$(realpath -m "${1:-build/screenshots/nvedit.png}")
cd "$(dirname "$0")/.."
program=build/apps/nvedit/nvedit

source tools/screenshot-common.sh
shot_setup "$program" "$out"
mkdir -p "$(dirname "$out")"

# Values for every row read (M21..M59) so the table shows something.
sets=()
for k in $(seq 1 39); do
    sets+=(--set "M$((k + 20))=$(( (k * 37 + 5) % 1000 ))")
done
shot_start_sim --scenario quiet --log "$VELOR_COM_DIR/frames.log" "${sets[@]}"

shot_start_app
wid=$(timeout 20 xdotool search --sync --name "Ajuste mem" | head -n 1)
sleep 1
# "LER TUDO" sits at 632,16 (137 x 33) in the client area.
xdotool mousemove --window "$wid" 700 32 click 1

# The last row read is M59 (register 0x3B); wait for it, then for its reply.
for _ in $(seq 600); do
    grep -q "52 4D 3B 0D" "$VELOR_COM_DIR/frames.log" 2>/dev/null && break
    sleep 0.1
done
sleep 1.5
import -window root "$out"
echo "Saved $out"
