# A private Xvfb display with openbox, for a test that works through X:
# its own temporary folder ($work), the end of what it started on exit, and
# waits. Source it, then call start_display.
# shellcheck shell=bash

work=$(mktemp -d)
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
pids=()

# Ends what was started, newest first: the program before its display.
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# start_display: a 1024x768 Xvfb display with openbox running on it.
start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    pids+=($!)
    wait_until 10 test -s "$work/display" || fail "Xvfb did not start"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    openbox >/dev/null 2>&1 &
    pids+=($!)
    wait_until 10 wmctrl -m || fail "openbox did not start"
}
