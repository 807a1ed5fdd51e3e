#!/usr/bin/env bash
# Runs a test program on a private Xvfb display with openbox, through Qt's
# xcb platform: a window that must repaint or be activated does so as on a
# desktop. Usage: on-x11.sh PROGRAM [ARGUMENT...]
set -euo pipefail
# shellcheck source=x11-display.sh
source "$(dirname "$0")/x11-display.sh"
start_display
"$@"
