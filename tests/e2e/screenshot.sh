#!/usr/bin/env bash
# Makes docs/main-window.png: the main window over the sample Readme.txt
# after a search, with the replace dialog open, on a private Xvfb display
# with openbox. Needs scrot.
#
# Usage: screenshot.sh PATH/TO/searchdialogs [OUTPUT.png]
set -euo pipefail

program=$(readlink -f "$1")
output=$(readlink -f "${2:-$(dirname "$0")/../../docs/main-window.png}")
# shellcheck source=x11-session.sh
source "$(dirname "$0")/x11-session.sh"

start_display
samples=$(dirname "$program")
cp "$samples/Readme.txt" "$samples/Find.txt" "$work/app/"
start_program
click "$main" "${button_down[@]}"
wait_until 5 window_named '列目に見つかりました' || fail "the search found nothing"
open_dialog "${button_replace_dialog[@]}" '^置換$' >/dev/null
# Let both windows finish drawing.
sleep 1
# The part of the screen that holds both windows.
scrot --overwrite --autoselect 190,90,740,560 "$output"
echo "wrote $output"
