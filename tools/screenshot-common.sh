# Shared setup of the screenshot scripts; sourced, not run.
#   shot_setup PROGRAM_PATH "$@"       checks the tools, re-runs the caller under Xvfb
#   shot_start_sim [velorsim options]  starts the simulated controller on COM1
#   shot_start_app                     starts the program; its pid is in $app
# Everything started is stopped when the caller exits.

shot_setup() {
    program=$1
    shift
    for tool in xvfb-run import xdotool; do
        command -v "$tool" >/dev/null || {
            echo "missing $tool (bash tools/install-deps.sh)"
            exit 1
        }
    done
    [ -x "$program" ] || {
        echo "build first: cmake -S . -B build -G Ninja && cmake --build build"
        exit 1
    }
    if [ -z "${VELOR_SHOT_INNER:-}" ]; then
        exec xvfb-run -a -s "-screen 0 1600x1000x24" env VELOR_SHOT_INNER=1 "$SHOT_SCRIPT" "$@"
    fi
    VELOR_COM_DIR=$(mktemp -d /tmp/velor-com.XXXXXX)
    export VELOR_COM_DIR
    sim=
    app=
    trap shot_cleanup EXIT
}

shot_cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$sim" ] && kill "$sim" 2>/dev/null || true
    rm -rf "$VELOR_COM_DIR"
}

shot_start_sim() {
    build/tools/sim/velorsim --com 1 "$@" >/dev/null &
    sim=$!
    for _ in $(seq 50); do
        [ -L "$VELOR_COM_DIR/com1" ] && break
        sleep 0.1
    done
}

shot_start_app() {
    "$program" &
    app=$!
}
