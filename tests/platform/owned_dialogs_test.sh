#!/usr/bin/env bash
# Dialog windows of ours in a Qt program that has its own QApplication: on a
# private Xvfb display with openbox, each mode of owned_dialogs_program opens
# a dialog and the main window is closed through the window manager, as a
# user closes it. The event loop must end by itself, the program exit 0 and
# print nothing on stderr (Qt's warnings included). A dialog bound to a
# widget is a transient window of that widget's window and not kept above
# every application.
#
# Usage: owned_dialogs_test.sh PATH/TO/owned_dialogs_program
set -euo pipefail

program=$(readlink -f "$1")
# shellcheck source=../e2e/x11-session.sh
source "$(dirname "$0")/../e2e/x11-session.sh"
start_display
# Qt warns on stderr when it has no runtime folder.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

exited() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" | cut -c1)" = Z ]; }

for mode in bound unbound owner-deleted; do
    echo "== $mode"
    out=$work/$mode.out err=$work/$mode.err
    "$program" "$mode" >"$out" 2>"$err" &
    pid=$!
    pids+=("$pid")
    wait_until 20 grep -q '^ready$' "$out" || { cat "$err" >&2; fail "$mode: the program did not start"; }
    main=$(awk '$1 == "main" {print $2}' "$out")
    dialog=$(awk '$1 == "dialog" {print $2}' "$out")
    wait_until 10 xdotool search --onlyvisible --name '^Owned dialog$' || fail "$mode: no dialog window"

    transient=$(xprop -id "$dialog" WM_TRANSIENT_FOR)
    state=$(xprop -id "$dialog" _NET_WM_STATE)
    if [ "$mode" = unbound ]; then
        [[ $state == *_NET_WM_STATE_ABOVE* ]] || fail "$mode: the dialog is not on top: $state"
    else
        [[ $transient == *"$(printf '0x%x' "$main")"* ]] ||
            fail "$mode: the dialog does not belong to the main window: $transient"
        [[ $state != *_NET_WM_STATE_ABOVE* ]] || fail "$mode: the dialog is above every application"
    fi

    wmctrl -i -c "$main"
    wait_until 10 exited "$pid" || fail "$mode: the program still runs after its main window closed"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { cat "$err" >&2; fail "$mode: the program ended with status $status"; }
    [ ! -s "$err" ] || { cat "$err" >&2; fail "$mode: the program wrote to stderr"; }
done
echo PASS
