"""Accessibility check of the running program, through the AT-SPI bus.

Finds the program's main window, opens the find and the replace dialog with
the main window's buttons (their AT-SPI action), and checks in each window
that every button, check box, radio button, edit and combo box is there
under its accessible name; a combo box is named by the label it is
"labelled by", as a screen reader announces it. Checks the roles as Qt's own
windows have them: the main window a frame, its panels panels, the dialogs
dialogs, also those that a Qt program adopts (a11y_adopted_program, whose
buttons "Find" and "Replace" open them). Listens, as a screen reader does,
for name changes: the main window's caption after a search, and the adopted
dialogs' result line after Find Next found (with "match n of m"), wrapped,
found nothing (twice), and after Replace All. Prints each window's controls.
Exits 1 on the first window that fails.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

MAIN_PREFIX = "TFindDialogBox & TReplaceDialogBox"

# Expected names per role. The up-down's arrows carry Qt's own names.
MAIN = {
    "push button": {"検索ﾀﾞｲｱﾛｸﾞ", "置換ﾀﾞｲｱﾛｸﾞ", "上へ検索", "下へ検索", "Increase", "Decrease"},
    "text": {"検索文字列", "ｻｲｽﾞ"},
}
FIND = {
    "push button": {"次を検索", "キャンセル", "削除", "クリアー"},
    "check box": {
        "大文字と小文字を区別",
        "エンターキーで文字列をリストに追加",
        "次を検索時に文字列をリストに追加",
    },
    "radio button": {"上へ", "下へ"},
    "combo box": {"検索文字列"},
}
REPLACE = {
    **FIND,
    "push button": FIND["push button"] | {"置換して次に", "すべて置換"},
    "combo box": {"検索文字列", "置換文字列"},
}
CHECKED_ROLES = ("push button", "check box", "radio button", "text", "combo box")
# The main window's two panels: the buttons' and the edits'.
MAIN_PANELS = 2
ADOPTING_PROGRAM = "a11y_adopted_program"
ADOPTING_WINDOW = "Adopted dialogs"
DIRECTION_GROUP = "検索方向"


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit(f"FAIL: {what} did not appear")


def application(name="searchdialogs"):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def multi_line(acc):
    return acc.getState().contains(pyatspi.STATE_MULTI_LINE)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def window(app, matches):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and matches(child.name) and showing(child):
            return child
    return None


def label_of(combo):
    """The caption of the label that names the combo box, without its " : "."""
    for relation in combo.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
            return relation.getTarget(0).name.rstrip(" :")
    return ""


def controls(acc, depth=0):
    """(role, name, accessible) of every control below acc, printed as a tree.
    The edit field inside a combo box belongs to the combo and is not listed."""
    found = []
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        role = child.getRoleName()
        name = label_of(child) if role == "combo box" else child.name
        print(f"{'  ' * depth}  {role}: {name!r}")
        if role in CHECKED_ROLES:
            found.append((role, name, child))
        if role != "combo box":
            found += controls(child, depth + 1)
    return found


def check_role(title, acc, role):
    """The window's role, and that it reads as the active window, as it did
    under Qt's interface of a plain widget."""
    if acc.getRoleName() != role:
        sys.exit(f"FAIL: {title}: role {acc.getRoleName()!r}, expected {role!r}")
    wait_for(f"the {title} active", lambda: True if acc.getState().contains(pyatspi.STATE_ACTIVE) else None)
    print(f"{title}: role {role!r}, active")


def check(title, win, expected):
    print(f"{title}: {win.name!r}")
    found = controls(win)
    failures = []
    for role in CHECKED_ROLES:
        names = [name for r, name, acc in found if r == role]
        if role == "text":
            # The memo, a multi-line edit, is named by nothing on the screen.
            memos = [acc for r, _, acc in found if r == role and multi_line(acc)]
            names = [name for r, name, acc in found if r == role and acc not in memos]
            if expected is MAIN and len(memos) != 1:
                failures.append(f"expected one memo, found {len(memos)}")
        want = expected.get(role, set())
        if sorted(names) != sorted(want):
            missing = sorted(want - set(names))
            unexpected = sorted(n for n in names if n not in want or names.count(n) > 1)
            failures.append(f"{role}: missing {missing}, unnamed or unexpected {unexpected}")
    for role, name, acc in found:
        if role == "radio button" and acc.parent.name != DIRECTION_GROUP:
            failures.append(f"radio button {name!r} is not in the group {DIRECTION_GROUP!r}")
    for failure in failures:
        print(f"FAIL: {title}: {failure}")
    if failures:
        sys.exit(1)
    print(f"{title}: all {len(found)} controls found by name")


def descendants(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def press(win, caption):
    """Clicks a button through its AT-SPI action, as an assistive tool would."""
    for acc in descendants(win):
        if acc.getRoleName() == "push button" and acc.name == caption:
            acc.queryAction().doAction(0)
            return
    sys.exit(f"FAIL: no button {caption!r}")


class NameChanges:
    """The accessible-name changes that reach the AT-SPI bus, as a screen
    reader listens for them: (the window of the object, its new name)."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self.on_event, "object:property-change:accessible-name")

    def on_event(self, event):
        window = event.source
        while window is not None and window.getRoleName() not in ("dialog", "frame", "window"):
            window = window.parent
        self.heard.append((window.name if window is not None else None, event.source.name))

    def wait_for(self, window_name, text, seconds=10):
        """Waits until the window has told text through a name change."""
        self.wait_until(lambda heard: (window_name, text) in heard, f"{window_name!r} telling {text!r}", seconds)

    def wait_until(self, holds, what, seconds=10):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            if holds(self.heard):
                return
            time.sleep(0.05)
        sys.exit(f"FAIL: no name change of {what}; heard {self.heard[-5:]!r}")


def set_combo_text(win, index, text):
    """Types text into the window's index-th combo box's edit, emptied first,
    with key events as a user's keyboard makes them."""
    edit = [a for a in descendants(win) if a.getRoleName() == "text"][index]
    edit.queryEditableText().setTextContents("")
    edit.queryComponent().grabFocus()
    time.sleep(0.2)
    pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
    time.sleep(0.3)


def check_results(app, names):
    """Each result of the adopted dialogs reaches a screen reader as a name
    change from the dialog, the same result twice told twice."""
    main_window = window(app, lambda n: n == ADOPTING_WINDOW)
    press(main_window, "Find")
    find = wait_for("the adopted find dialog", lambda: window(app, lambda n: n == "Find"))
    set_combo_text(find, 0, "Accessible")
    for text in ("Match 1 of 1", "Wrapped around: match 1 of 1"):
        press(find, "Find Next")
        names.wait_for("Find", text)
    set_combo_text(find, 0, "nowhere")
    for _ in range(2):
        names.heard.clear()
        press(find, "Find Next")
        names.wait_for("Find", "Not found")
    press(main_window, "Replace")
    replace = wait_for("the adopted replace dialog", lambda: window(app, lambda n: n == "Replace"))
    set_combo_text(replace, 0, "Accessible")
    set_combo_text(replace, 1, "Heard")
    press(replace, "Replace All")
    names.wait_for("Replace", "1 replaced")
    print("adopted dialogs: results heard")


def check_adopted():
    """The adopted dialogs speak the application's language: they are found
    by their combo boxes, one in the find dialog, two in the replace dialog."""
    app = wait_for("the adopting program on the AT-SPI bus", lambda: application(ADOPTING_PROGRAM))
    main_window = wait_for("the adopting window", lambda: window(app, lambda n: n == ADOPTING_WINDOW))
    for button, title, combos in (("Find", "adopted find dialog", 1), ("Replace", "adopted replace dialog", 2)):
        press(main_window, button)

        def dialog():
            win = window(app, lambda n: n != ADOPTING_WINDOW)
            found = win is not None and sum(a.getRoleName() == "combo box" for a in descendants(win)) == combos
            return win if found else None

        win = wait_for(f"the {title}", dialog)
        print(f"{title}: {win.name!r}")
        check_role(title, win, "dialog")


def main():
    app = wait_for("the program on the AT-SPI bus", application)
    main_window = wait_for("the main window", lambda: window(app, lambda n: n.startswith(MAIN_PREFIX)))
    check("main window", main_window, MAIN)
    check_role("main window", main_window, "frame")
    panels = sum(acc.getRoleName() == "panel" for acc in descendants(main_window))
    if panels != MAIN_PANELS:
        sys.exit(f"FAIL: main window: {panels} panels, expected {MAIN_PANELS}")

    names = NameChanges()
    press(main_window, "検索ﾀﾞｲｱﾛｸﾞ")
    find = wait_for("the find dialog", lambda: window(app, lambda n: n == "検索"))
    check("find dialog", find, FIND)
    check_role("find dialog", find, "dialog")
    # A search reports in the main window's caption: a screen reader hears
    # the window's name change.
    plain = main_window.name
    press(find, "次を検索")
    names.wait_until(
        lambda heard: any(w == n and n.startswith(MAIN_PREFIX) and n != plain for w, n in heard),
        "the main window after a search",
    )
    print("main window: caption heard after a search")

    press(main_window, "置換ﾀﾞｲｱﾛｸﾞ")
    replace = wait_for("the replace dialog", lambda: window(app, lambda n: n == "置換"))
    check("replace dialog", replace, REPLACE)
    check_role("replace dialog", replace, "dialog")

    check_adopted()
    check_results(application(ADOPTING_PROGRAM), names)
    print("PASS")


if __name__ == "__main__":
    main()
