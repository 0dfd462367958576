#!/usr/bin/env bash
# Installs what is needed, builds, starts the simulated controller on COM1
# and starts a tool against it:  tools/demo.sh [program] [simulator options]
# Without a program it starts the first calibration build.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-calr_8do8di3ao3ai}
shift || true

bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # No screen here: run the same demo on a virtual display and keep a picture.
    if [ -x "build/apps/$program/$program" ]; then
        echo "No display: running $program under Xvfb against the simulator; see build/screenshots/."
        exec bash tools/screenshot.sh "$program"
    fi
    echo "No display, and no program $program built." >&2
    exit 1
fi

# A folder of its own, so the demo's com1 never meets the user's own port
# links (the simulator will not start where a com1 is already there).
VELOR_COM_DIR=$(mktemp -d /tmp/velor-com.XXXXXX)
export VELOR_COM_DIR
simargs=()
case "$program" in
    pidview) simargs+=(--addressed 1 --scenario pid) ;;
    xbconf) simargs+=(--zero-fill) ;; # values in five digits, as the converter sends them
esac
./build/tools/sim/velorsim --com 1 "${simargs[@]}" "$@" &
sim=$!
trap 'kill $sim 2>/dev/null || true; wait $sim 2>/dev/null || true; rm -rf "$VELOR_COM_DIR"' EXIT
for _ in $(seq 50); do [ -L "$VELOR_COM_DIR/com1" ] && break; sleep 0.1; done

exe=$(find build/apps -maxdepth 2 -type f -name "$program" -perm -u+x 2>/dev/null | head -n 1)
if [ -z "$exe" ]; then
    echo "No program '$program' built yet; the simulator runs alone on COM1 ($VELOR_COM_DIR/com1)."
    echo "Press Ctrl+C to stop it."
    wait $sim
else
    echo "Simulated controller on COM1 ($VELOR_COM_DIR/com1); starting $program."
    "$exe"
fi
