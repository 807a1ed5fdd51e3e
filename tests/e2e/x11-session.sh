# Shared by the end-to-end test and the screenshot script: a private Xvfb
# display with openbox, the program started in a folder of its own, and the
# hands of a user (xdotool). Source it with the program's path in $program.
# shellcheck shell=bash disable=SC2034  # the places are used by the scripts

: "${program:?the path of the program}"

# shellcheck source=x11-display.sh
source "$(dirname "${BASH_SOURCE[0]}")/x11-display.sh"

# Code page 932 with CR LF line ends, from UTF-8 text on stdin.
cp932() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932; }

main_name='^TFindDialogBox & TReplaceDialogBox'
plain='TFindDialogBox & TReplaceDialogBox のテスト'

# The program's folder; put Readme.txt and Find.txt there before starting.
mkdir "$work/app"
cp "$program" "$work/app/searchdialogs"

program_pid=
main=
# start_program [ARGUMENT...]: starts the program and waits for its main window.
start_program() {
    (cd "$work/app" && exec ./searchdialogs "$@") &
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

# Places of the controls, at the centre of each (client coordinates; the
# dialogs at their size 12).
button_find_dialog=(44 20)
button_replace_dialog=(45 52)
button_up=(136 20)
button_down=(136 52)
memo_text=(300 200)
find_combo=(230 18)
find_case_check=(16 44)
find_add_check=(16 88)
find_next=(346 50)
find_cancel=(346 82)
replace_replace_combo=(230 46)
replace_all=(350 130)

# open_dialog BUTTON_X BUTTON_Y TITLE_REGEX: clicks a dialog button of the
# main window and prints the dialog's window.
open_dialog() {
    click "$main" "$1" "$2"
    wait_until 5 window_named "$3" || fail "no dialog $3"
    window_named "$3"
}
