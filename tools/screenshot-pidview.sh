#!/usr/bin/env bash
# Screenshot of pidview under Xvfb, connected to the simulated controller
# (addressed, four PID loops) on COM1, its chart after some seconds of movement.
#   tools/screenshot-pidview.sh [output folder] [seconds]   (default build/screenshots, 25)
# Needs a build (cmake --build build), xvfb-run, ImageMagick's import and xdotool.
set -euo pipefail
SHOT_SCRIPT=$(realpath "$0")
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
seconds=${2:-25}
program=build/apps/pidview/pidview

source tools/screenshot-common.sh
shot_setup "$program" "$@"
mkdir -p "$out"
shot_start_sim --addressed 1 --scenario pid

shot_start_app
win=$(xdotool search --sync --name "Supervisão de PID" | head -n 1)
xdotool windowmove --sync "$win" 0 0
sleep 1
# "Conectar serial" sits at 24,560 in the window (360, 8400 twips; 89 x 33).
xdotool mousemove --window "$win" 68 576 click 1
sleep "$seconds"
import -window root "$out/pidview.png"
echo "screenshot in $out/pidview.png"
