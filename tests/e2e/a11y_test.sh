#!/usr/bin/env bash
# Accessibility check: the built program on a private Xvfb display with the
# AT-SPI bus of a private D-Bus session, as a screen reader sees it.
# a11y_check.py lists the controls of the main window and of both dialogs and
# finds each button, check box, radio button, edit and combo box by its
# accessible name, and checks the roles of the windows and panels, also of
# the dialogs that a Qt program adopts (a11y_adopted_program).
#
# Usage: a11y_test.sh PATH/TO/searchdialogs PATH/TO/a11y_adopted_program
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")

# Inside the D-Bus session: the accessibility bus first (Qt registers with
# it when it starts), then the program, then the check.
if [ "${1:-}" = --in-session ]; then
    app_dir=$2
    adopted=$3
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
    (cd "$app_dir" && exec ./searchdialogs) &
    program_pid=$!
    "$adopted" &
    adopted_pid=$!
    status=0
    # Debian's python3 has pyatspi; a python3 earlier on PATH may not.
    timeout 90 /usr/bin/python3 "$here/a11y_check.py" || status=$?
    kill "$program_pid" "$adopted_pid" 2>/dev/null || true
    wait "$program_pid" "$adopted_pid" 2>/dev/null || true
    exit "$status"
fi

program=$(readlink -f "$1")
adopted=$(readlink -f "$2")
# shellcheck source=x11-session.sh
source "$here/x11-session.sh"

start_display
printf 'Accessible text\n' | cp932 >"$work/app/Readme.txt"
printf 'alpha\nbeta\n' | cp932 >"$work/app/Find.txt"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- bash "$here/a11y_test.sh" --in-session "$work/app" "$adopted" 2> >(grep -v '^dbus-daemon' >&2) ||
    fail "accessibility check"
