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
# shellcheck source=x11-session.sh
source "$(dirname "$0")/x11-session.sh"

start_display
printf 'String one\nstring two String\n' | cp932 >"$work/app/Readme.txt"
printf 'alpha\nbeta\n' | cp932 >"$work/app/Find.txt"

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

# Opens the find dialog and adds TEXT to its history by a search for it.
search_in_find_dialog() {
    local dialog
    dialog=$(open_dialog "${button_find_dialog[@]}" '^検索$')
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
replace=$(open_dialog "${button_replace_dialog[@]}" '^置換$')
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
