#!/usr/bin/env bash
# End-to-end test: the built program in a temporary folder with its own
# Readme.txt and Find.txt, on a private Xvfb display with openbox, driven by
# xdotool as a person would drive it. Checks the window caption after each
# step and Find.txt after the window is closed through the window manager,
# and after a SIGTERM.
#
# Usage: e2e_test.sh PATH/TO/searchdialogs
set -euo pipefail

program=$(readlink -f "$1")
work=$(mktemp -d)
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
pids=()

cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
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

# Code page 932 with CR LF line ends, from UTF-8 text on stdin.
cp932() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932; }

# ---- the display and the window manager ------------------------------------

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
wait_until 10 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY
openbox >/dev/null 2>&1 &
pids+=($!)
wait_until 10 wmctrl -m || fail "openbox did not start"

# ---- the program ------------------------------------------------------------

main_name='^TFindDialogBox & TReplaceDialogBox'
plain='TFindDialogBox & TReplaceDialogBox のテスト'

mkdir "$work/app"
cp "$program" "$work/app/searchdialogs"
printf 'String one\nstring two String\n' | cp932 >"$work/app/Readme.txt"
printf 'alpha\nbeta\n' | cp932 >"$work/app/Find.txt"

program_pid=
start_program() {
    (cd "$work/app" && exec ./searchdialogs) &
    program_pid=$!
    pids+=("$program_pid")
    wait_until 20 xdotool search --onlyvisible --name "$main_name" || fail "no main window"
    main=$(xdotool search --onlyvisible --name "$main_name" | head -1)
}

# window_named REGEX: the visible window whose caption matches.
window_named() { xdotool search --onlyvisible --name "$1" | head -1; }

# click WINDOW X Y: a left click at a point of the window's client area.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# replace_text WINDOW X Y TEXT: clicks a text field, selects all and types.
replace_text() {
    click "$1" "$2" "$3"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$4"
}

caption_is() { [ "$(xdotool getwindowname "$main")" = "$1" ]; }

expect_caption() {
    wait_until 5 caption_is "$1" || fail "caption is '$(xdotool getwindowname "$main")', expected '$1'"
}

# The program has ended (a child that ended stays a zombie until waited for).
exited() {
    local state
    state=$(ps -o stat= -p "$program_pid" || true)
    [ -z "$state" ] || [ "${state:0:1}" = Z ]
}

# Waits for the program's end and checks that it ended well.
expect_exit() {
    wait_until 10 exited || fail "the program did not end $1"
    local status=0
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status $1"
}

# Places of the controls, at the centre of each (client coordinates at the
# dialogs' size 12).
button_find_dialog=(44 20)
button_replace_dialog=(45 52)
button_up=(136 20)
button_down=(136 52)
find_combo=(230 18)
find_add_check=(16 88)
find_next=(346 50)
replace_replace_combo=(230 46)
replace_all=(350 130)

# Opens the find dialog and adds TEXT to its history by a search for it.
search_in_find_dialog() {
    click "$main" "${button_find_dialog[@]}"
    wait_until 5 window_named '^検索$' || fail "no find dialog"
    local dialog
    dialog=$(window_named '^検索$')
    click "$dialog" "${find_add_check[@]}"
    replace_text "$dialog" "${find_combo[@]}" "$1"
    click "$dialog" "${find_next[@]}"
}

# ---- 1: searches down and up, a replace-all, a find that adds to the history,
#         closing through the window manager while the find dialog is open ---

start_program
expect_caption "$plain"

click "$main" "${button_down[@]}"
expect_caption "$plain --- 1 行 1 列目に見つかりました。"
click "$main" "${button_down[@]}"
expect_caption "$plain --- 2 行 12 列目に見つかりました。"
click "$main" "${button_up[@]}"
expect_caption "$plain --- 1 行 1 列目に見つかりました。"

# The replace dialog opens with the selected word as its find and replace text.
click "$main" "${button_replace_dialog[@]}"
wait_until 5 window_named '^置換$' || fail "no replace dialog"
replace=$(window_named '^置換$')
replace_text "$replace" "${replace_replace_combo[@]}" "Text"
click "$replace" "${replace_all[@]}"
expect_caption "$plain --- 2 個置換しました。"

search_in_find_dialog "two"
expect_caption "$plain --- 2 行 8 列目に見つかりました。"
[ -z "$(window_named '^置換$')" ] || fail "the replace dialog stayed open"

wmctrl -i -c "$main"
expect_exit "when its window was closed"
expected=$(printf 'two\nalpha\nbeta\n' | cp932 | od -An -tx1)
actual=$(od -An -tx1 "$work/app/Find.txt")
[ "$actual" = "$expected" ] || fail "Find.txt after the close:$actual"

# ---- 2: SIGTERM saves the history too ---------------------------------------

start_program
search_in_find_dialog "one"
expect_caption "$plain --- 1 行 8 列目に見つかりました。"
kill -TERM "$program_pid"
expect_exit "on SIGTERM"
expected=$(printf 'one\ntwo\nalpha\nbeta\n' | cp932 | od -An -tx1)
actual=$(od -An -tx1 "$work/app/Find.txt")
[ "$actual" = "$expected" ] || fail "Find.txt after SIGTERM:$actual"

echo "e2e: all flows passed"
