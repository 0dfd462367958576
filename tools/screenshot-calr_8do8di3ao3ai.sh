#!/usr/bin/env bash
# Screenshots of calr_8do8di3ao3ai under Xvfb against the simulated controller
# on COM1: the port dialog, the main window, and the main window enlarged so
# the check box below its initial client area shows.
#   tools/screenshot-calr_8do8di3ao3ai.sh [output folder]   (default build/screenshots)
# Needs a build (cmake --build build), xvfb-run, ImageMagick's import and xdotool.
set -euo pipefail
SHOT_SCRIPT=$(realpath "$0")
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
program=build/apps/calr_8do8di3ao3ai/calr_8do8di3ao3ai

source tools/screenshot-common.sh
shot_setup "$program" "$@"
mkdir -p "$out"
shot_start_sim --scenario demo --set E29=1 --set E74=1

shot_start_app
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
