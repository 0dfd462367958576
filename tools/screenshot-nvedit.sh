#!/usr/bin/env bash
# Screenshot of the memory editor after "LER TUDO" against the simulated
# controller, under a virtual X display:
#   tools/screenshot-nvedit.sh [out.png]     (default: nvedit.png)
# Needs a built tree (BUILD_DIR, default build), xvfb-run, xdotool and import.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-nvedit.png}")
build=$(realpath "${BUILD_DIR:-build}")

if [ -z "${NVEDIT_SHOT_INNER:-}" ]; then
    exec env NVEDIT_SHOT_INNER=1 BUILD_DIR="$build" \
        xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$out"
fi

work=$(mktemp -d /tmp/nvedit-shot.XXXXXX)
export VELOR_COM_DIR=$work
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Values for every row read (M21..M59) so the table shows something.
sets=()
for k in $(seq 1 39); do
    sets+=(--set "M$((k + 20))=$(( (k * 37 + 5) % 1000 ))")
done
"$build/tools/sim/velorsim" --com 1 --scenario quiet --log "$work/frames.log" "${sets[@]}" &
pids+=($!)
for _ in $(seq 50); do [ -L "$work/com1" ] && break; sleep 0.1; done

"$build/apps/nvedit/nvedit" &
pids+=($!)
wid=$(timeout 20 xdotool search --sync --name "Ajuste mem" | head -n 1)
sleep 1
# "LER TUDO" sits at 632,16 (137 x 33) in the client area.
xdotool mousemove --window "$wid" 700 32 click 1

# The last row read is M59 (register 0x3B); wait for it, then for its reply.
for _ in $(seq 600); do
    grep -q "52 4D 3B 0D" "$work/frames.log" 2>/dev/null && break
    sleep 0.1
done
sleep 1.5
import -window root "$out"
echo "Saved $out"
