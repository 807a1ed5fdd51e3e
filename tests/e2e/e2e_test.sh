#!/usr/bin/env bash
# End-to-end test: the built program in a temporary folder with its own
# Readme.txt and Find.txt, on a private Xvfb display with openbox, driven by
# xdotool as a person would drive it. Checks the window caption after each
# step and Find.txt after the window is closed through the window manager,
# and after a SIGTERM; then the same in UTF-8 (--code-page=utf-8), and the
# arguments the program refuses.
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

# ---- 3: a dialog dragged away opens at its first place again; Enter in the
#         open drop-down list picks the entry and searches for it ----------

# client_corner WINDOW: the top-left of the client area on the screen, "X Y".
client_corner() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}
corner_is() { [ "$(client_corner "$1")" = "$2" ]; }
corner_is_not() { [ "$(client_corner "$1")" != "$2" ]; }
find_dialog_closed() { [ -z "$(window_named '^検索$')" ]; }

# drag_title_bar WINDOW: drags the window by its title bar, 100 right and 60 down.
drag_title_bar() {
    local x y
    read -r x y < <(client_corner "$1")
    xdotool mousemove $((x + 50)) $((y - 10))
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    xdotool mousemove $((x + 80)) $((y + 10))
    sleep 0.2
    xdotool mousemove $((x + 150)) $((y + 50))
    sleep 0.2
    xdotool mouseup 1
}

printf 'one\nString\ntwo\n' | cp932 >"$work/app/Find.txt"
start_program
dialog=$(open_dialog "${button_find_dialog[@]}" '^検索$')
wait_until 5 corner_is_not "$dialog" "0 0" || fail "the find dialog was not placed"
sleep 0.3
first=$(client_corner "$dialog")
drag_title_bar "$dialog"
wait_until 5 corner_is_not "$dialog" "$first" || fail "the drag did not move the find dialog"
click "$dialog" "${find_cancel[@]}"
wait_until 5 find_dialog_closed || fail "キャンセル did not close the find dialog"
dialog=$(open_dialog "${button_find_dialog[@]}" '^検索$')
wait_until 5 corner_is "$dialog" "$first" ||
    fail "the find dialog reopened at $(client_corner "$dialog"), first at $first"

# The list holds one, String, two; its highlight starts on the first entry.
xdotool type --delay 20 zz
xdotool key --clearmodifiers alt+Down
sleep 0.3
xdotool key --delay 50 Down Down Return
expect_caption "$plain --- 2 行 8 列目に見つかりました。"
wmctrl -i -c "$main"
expect_exit "after the drop-down list"

# ---- 4: at twice the scale the windows do not fit the screen; they are
#         moved (the main window also made smaller) to fit it ---------------

# frame_on_screen WINDOW: the window manager's frame lies on the 1024x768 screen.
frame_on_screen() {
    local frame
    frame=$(xwininfo -tree -id "$1" | awk '/Parent window id/ { print $4 }')
    xwininfo -id "$frame" | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } /Border width:/ { b = $3 }
        END { exit !(x >= 0 && y >= 0 && x + w + 2 * b <= 1024 && y + h + 2 * b <= 768) }'
}

QT_SCALE_FACTOR=2 start_program
wait_until 5 frame_on_screen "$main" || fail "the main window runs off the screen at scale 2"
dialog=$(open_dialog $((2 * button_find_dialog[0])) $((2 * button_find_dialog[1])) '^検索$')
wait_until 5 frame_on_screen "$dialog" || fail "the find dialog runs off the screen at scale 2"
wmctrl -i -c "$main"
expect_exit "at scale 2"

# ---- 5: in UTF-8 a search that ignores case finds "crème" for "CRÈME", at
#         its column in bytes; the history is written back as UTF-8 --------

# expect_find_txt BYTES WHEN: Find.txt holds exactly BYTES (printf's escapes).
expect_find_txt() {
    local expected actual
    # shellcheck disable=SC2059  # the bytes are written as printf's escapes
    expected=$(printf "$1" | od -An -tx1)
    actual=$(od -An -tx1 "$work/app/Find.txt")
    [ "$actual" = "$expected" ] || fail "Find.txt $2:$actual"
}

printf 'brûlée crème\n' >"$work/app/Readme.txt"
printf 'café\r\n' >"$work/app/Find.txt"
start_program --code-page=utf-8
expect_caption "$plain"
dialog=$(open_dialog "${button_find_dialog[@]}" '^検索$')
click "$dialog" "${find_case_check[@]}"
click "$dialog" "${find_add_check[@]}"
# xdotool types "È" as "è": it lends the keysym a spare key, whose first
# level is the small letter, so Shift gives the capital. It takes the key
# back after the delay, which leaves the program time to read the new
# keymap first.
replace_text "$dialog" "${find_combo[@]}" "CR"
xdotool key --delay 300 --clearmodifiers shift+Egrave
xdotool type --delay 20 "ME"
click "$dialog" "${find_next[@]}"
expect_caption "$plain --- 1 行 10 列目に見つかりました。"
wmctrl -i -c "$main"
expect_exit "in UTF-8"
expect_find_txt 'CRÈME\r\ncafé\r\n' "in UTF-8"

# ---- 6: bytes that form no UTF-8 character (0x80, 0xFF, 検 cut after two
#         bytes) stay as they are: a replace beside them leaves each one
#         byte, and picked into the find dialog they reach Find.txt --------

printf 'x\200\377\346\227 fin\nfin\n' >"$work/app/Readme.txt"
printf 'one\r\n' >"$work/app/Find.txt"
start_program --code-page=utf-8
replace=$(open_dialog "${button_replace_dialog[@]}" '^置換$')
replace_text "$replace" "${find_combo[@]}" "fin"
replace_text "$replace" "${replace_replace_combo[@]}" "end"
click "$replace" "${replace_all[@]}"
expect_caption "$plain --- 2 個置換しました。"
# The caret to the text's start, where the find dialog picks its word.
click "$main" "${memo_text[@]}"
xdotool key --clearmodifiers ctrl+Home
dialog=$(open_dialog "${button_find_dialog[@]}" '^検索$')
click "$dialog" "${find_add_check[@]}"
click "$dialog" "${find_next[@]}"
expect_caption "$plain --- 1 行 1 列目に見つかりました。"
replace_text "$dialog" "${find_combo[@]}" "end"
click "$dialog" "${find_next[@]}"
expect_caption "$plain --- 1 行 7 列目に見つかりました。"
wmctrl -i -c "$main"
expect_exit "after the stray bytes"
expect_find_txt 'end\r\nx\200\377\346\227\r\none\r\n' "after the stray bytes"

# ---- 7: an argument the program does not know: a message and status 2,
#         and no window ------------------------------------------------------

for argument in --code-page=bogus --bogus; do
    status=0
    "$program" "$argument" >/dev/null 2>"$work/stderr" || status=$?
    [ "$status" -eq 2 ] || fail "$argument: status $status"
    grep -q "^searchdialogs: unknown .*bogus.*; usage: " "$work/stderr" ||
        fail "$argument: $(cat "$work/stderr")"
done
[ -z "$(window_named "$main_name")" ] || fail "a window opened for an unknown argument"

echo "e2e: all flows passed"
