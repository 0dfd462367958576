#!/usr/bin/env bash
# Screenshot of the PID supervisor connected to the simulated controller, its
# chart after some seconds of movement:  tools/screenshot-pidview.sh [out.png] [seconds]
# Needs a build in build/ (cmake -S . -B build -G Ninja && cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-pidview.png}")
seconds=${2:-25}

export VELOR_COM_DIR=$(mktemp -d /tmp/velor-com.XXXXXX)
./build/tools/sim/velorsim --com 1 --addressed 1 --scenario pid >/dev/null &
sim=$!
trap 'kill $sim 2>/dev/null || true; rm -rf "$VELOR_COM_DIR"' EXIT
for _ in $(seq 50); do [ -L "$VELOR_COM_DIR/com1" ] && break; sleep 0.1; done

# The window connects itself, runs for the given time; then the whole virtual
# screen is taken.
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    ./build/apps/pidview/pidview_shot "$1" "$2.window.png" &
    app=$!
    sleep $(( $1 - 1 ))
    import -window root "$2"
    wait $app
' _ "$seconds" "$out"
rm -f "$out.window.png"
echo "$out"
