#!/usr/bin/env bash
# Screenshots of one program under Xvfb against the simulated controller on
# COM1:
#   tools/screenshot.sh PROGRAM [output folder]   (default build/screenshots)
# For a calibration build or the converter tool: the port dialog, the main
# window after its first refresh, and (calibration builds) the main window
# enlarged (what lies below or beside the initial client area). pidview and
# nvedit have scripts of their own, which this one runs with the arguments
# after PROGRAM: pidview's are [output folder] [seconds], nvedit's is
# [picture file].
# Needs a build (cmake --build build), xvfb-run, ImageMagick's import and xdotool.
set -euo pipefail
SHOT_SCRIPT=$(realpath "$0")
cd "$(dirname "$0")/.."
name=${1:?usage: tools/screenshot.sh PROGRAM [output folder]}
case "$name" in
    pidview | nvedit) exec bash "tools/screenshot-$name.sh" "${@:2}" ;;
esac
out=$(realpath -m "${2:-build/screenshots}")
program=build/apps/$name/$name

source tools/screenshot-common.sh
shot_setup "$program" "$@"
mkdir -p "$out"
# Plausible calibration constants and flags so every label shows a value.
sets=(--set E29=1 --set E74=1)
for r in $(seq 20 27) $(seq 30 33) $(seq 70 73) $(seq 75 87); do
    sets+=(--set "E$r=$((r * 7 + 100))")
done
for r in $(seq 1 10) $(seq 41 50) $(seq 61 70) $(seq 81 90); do
    sets+=(--set "E$r=$((r + 1000))")
done
# The converter sends its values in five digits.
[ "$name" = xbconf ] && sets+=(--zero-fill)
shot_start_sim --scenario demo "${sets[@]}"

shot_start_app
dialog=$(xdotool search --sync --name "Ajuste Serial" | head -n 1)
sleep 1
import -window root "$out/$name-dialog.png"

# "Abrir programa" has the focus: Space presses it.
xdotool windowfocus --sync "$dialog" key space
main=$(xdotool search --sync --name "^Config\. " | head -n 1)
case "$name" in
    # The converter reads its 41 registers with a 100 ms pause after each:
    # the first refresh ends some 4.5 s after the window opens. Its window
    # cannot be resized, so there is no enlarged picture.
    xbconf)
        sleep 7
        import -window root "$out/$name.png"
        echo "screenshots in $out"
        exit 0
        ;;
esac
sleep 2
import -window root "$out/$name.png"

xdotool windowsize --sync "$main" 1100 900 || true
sleep 1
import -window root "$out/$name-enlarged.png"
echo "screenshots in $out"
