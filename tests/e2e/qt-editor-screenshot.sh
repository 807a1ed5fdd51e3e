#!/usr/bin/env bash
# Makes docs/qt-editor.png: examples/qt-editor over a short text after a
# search, with the replace dialog open, on a private Xvfb display with
# openbox. Needs scrot.
#
# Usage: qt-editor-screenshot.sh PATH/TO/qt-editor [OUTPUT.png]
set -euo pipefail

program=$(readlink -f "$1")
output=$(readlink -f "${2:-$(dirname "$0")/../../docs/qt-editor.png}")
# shellcheck source=x11-session.sh
source "$(dirname "$0")/x11-session.sh"

start_display
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$work/runtime"
cat >"$work/notes.txt" <<'TEXT'
Search dialogs in a Qt editor
=============================

検索ダイアログと置換ダイアログを QPlainTextEdit で使う例です。
Find... (Ctrl+F), Replace... (Ctrl+H), F3 and Shift+F3.

The editor may hold any character: 😀, € or ? each find only
themselves, and Replace All is one undo step.
検索文字列の履歴は QSettings に残ります。
TEXT

"$program" "$work/notes.txt" --find 検索 &
pids+=($!)
wait_until 20 window_named 'notes.txt' || fail "no editor window"
main=$(window_named 'notes.txt')
xdotool windowactivate --sync "$main" key ctrl+h
wait_until 5 window_named '^置換$' || fail "no replace dialog"
dialog=$(window_named '^置換$')
# Let both windows finish drawing.
sleep 1

# The part of the screen that holds both windows, frames included.
read -r left top right bottom < <(
    for window in "$main" "$dialog"; do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        echo "$X $Y $((X + WIDTH)) $((Y + HEIGHT))"
    done | awk 'NR == 1 { l = $1; t = $2; r = $3; b = $4 }
                { l = $1 < l ? $1 : l; t = $2 < t ? $2 : t; r = $3 > r ? $3 : r; b = $4 > b ? $4 : b }
                END { m = 8; t -= 30; print (l > m ? l - m : 0), (t > m ? t - m : 0), r + m, b + m }'
)
scrot --overwrite --autoselect "$left,$top,$((right - left)),$((bottom - top))" "$output"
echo "wrote $output"
