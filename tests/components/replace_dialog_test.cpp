// What only the replace dialog does: the replacement box with its history,
// the replace buttons, delete and clear on the focused box, and its window.
#include "DialogTestSupport.h"

#include "platform/Label.h"

using namespace sd;

// Adds the size-12 layout table and a way to focus a box by mouse. Tests that click or type must
// call Open first, since a hidden control can't take the focus.
class ReplaceDialog : public DialogFixture<TReplaceDialogBox> {
protected:
    // The layout for a 12-pixel font, in creation order.
    std::vector<std::pair<TControl*, QRect>> BaseLayout() const {
        // The client area is 400 by 180 here. The combos and the right-hand buttons are wider than
        // in the find dialog, 313 and 84 instead of 305 and 75, so the two tables can't be shared.
        const TDialogControls& c = Controls(*Dialog);
        return {
            {c.FindLabel, {8, 12, 70, 12}},           {c.FindCombo, {80, 8, 313, 20}},
            {c.ReplaceLabel, {8, 40, 70, 12}},        {c.ReplaceCombo, {80, 36, 313, 20}},
            {c.CaseCheck, {8, 64, 145, 17}},          {c.EnterAddCheck, {8, 86, 217, 17}},
            {c.FindAddCheck, {8, 108, 209, 17}},      {c.DirectionGroup, {228, 72, 65, 49}},
            {c.FindNextButton, {309, 64, 84, 21}},    {c.ReplaceNextButton, {309, 92, 84, 21}},
            {c.ReplaceAllButton, {309, 120, 84, 21}}, {c.CancelButton, {309, 148, 84, 21}},
            {c.DeleteButton, {8, 148, 75, 21}},       {c.ClearButton, {96, 148, 75, 21}},
        };
    }

    // A click into a combo's edit field gives it the focus.
    void FocusBox(TComboBox* combo) {
        QTest::mouseClick(combo->EditWidget(), Qt::LeftButton);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with the
        // wrong box focused. ASSERT also requires the function to return void.
        ASSERT_TRUE(combo->Focused());
    }
};

TEST_F(ReplaceDialog, WindowAndCaptions) {
    auto* d = Dialog;
    const TDialogControls& c = Controls(*d);
    EXPECT_EQ(d->Title(), Bytes("置換"));
    EXPECT_EQ(c.DialogForm->BorderStyle(), TBorderStyle::bsDialog);
    EXPECT_EQ(c.DialogForm->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(c.FindLabel->Caption(), Bytes("検索文字列 : "));
    EXPECT_EQ(c.ReplaceLabel->Caption(), Bytes("置換文字列 : "));
    // The accessible name is the label's text without the colon and spaces.
    EXPECT_EQ(c.ReplaceCombo->AccessibleName(), "置換文字列");
    EXPECT_EQ(c.FindNextButton->Caption(), Bytes("次を検索"));
    EXPECT_EQ(c.ReplaceNextButton->Caption(), Bytes("置換して次に"));
    EXPECT_EQ(c.ReplaceAllButton->Caption(), Bytes("すべて置換"));
    EXPECT_EQ(c.CancelButton->Caption(), Bytes("キャンセル"));
    EXPECT_EQ(c.DeleteButton->Caption(), Bytes("削除"));
    EXPECT_EQ(c.ClearButton->Caption(), Bytes("クリアー"));
    // Comparing addresses shows that the dialog hands out the combo's own list and not a copy, so
    // changes made through it reach the box.
    EXPECT_EQ(d->ReplaceItems(), &c.ReplaceCombo->Items());
    EXPECT_EQ(d->ReplaceText(), "");
    // No entry is chosen at first, hence -1 with an empty text.
    EXPECT_EQ(d->ReplaceItemIndex(), -1);
}

TEST_F(ReplaceDialog, TabOrderFollowsTheCreationOrder) {
    const TDialogControls& c = Controls(*Dialog);
    const std::vector<std::pair<const char*, TControl*>> controls = {
        {"FindCombo", c.FindCombo},
        {"ReplaceCombo", c.ReplaceCombo},
        {"CaseCheck", c.CaseCheck},
        {"EnterAddCheck", c.EnterAddCheck},
        {"FindAddCheck", c.FindAddCheck},
        {"DirectionGroup", c.DirectionGroup},
        {"FindNextButton", c.FindNextButton},
        {"ReplaceNextButton", c.ReplaceNextButton},
        {"ReplaceAllButton", c.ReplaceAllButton},
        {"CancelButton", c.CancelButton},
        {"DeleteButton", c.DeleteButton},
        {"ClearButton", c.ClearButton},
    };
    Open();
    std::vector<std::string> order;
    // Twelve controls give thirteen entries, the last one proving that Tab comes round to the find
    // box.
    for (size_t i = 0; i <= controls.size(); ++i) {
        order.push_back(FocusedControl(controls));
        PressKey(Qt::Key_Tab);
    }
    std::vector<std::string> expected;
    for (const auto& control : controls)
        expected.push_back(control.first);
    expected.push_back("FindCombo");
    EXPECT_EQ(order, expected);
}

TEST_F(ReplaceDialog, ReplaceButtonsFireAndLeaveBothListsAlone) {
    auto* d = Dialog;
    const TDialogControls& c = Controls(*d);
    LoadHistory(c.FindCombo, {"p"});
    LoadHistory(c.ReplaceCombo, {"x"});
    // Both options that add text to the history are on, so an unwanted addition by the replace
    // buttons would show in the lists.
    d->SetFOption(true);
    d->SetEOption(true);
    Open();
    TypeInto(c.FindCombo, "new");
    TypeInto(c.ReplaceCombo, "other");
    // Typing reports every change; those lines are dropped so that the log below holds the two
    // clicks alone.
    Log.Take();
    ClickButton(c.ReplaceNextButton);
    ClickButton(c.ReplaceAllButton);
    EXPECT_EQ(Log.Take(), "OnReplaceFind Sender=ReplaceDialogBox1\nOnReplaceAll Sender=ReplaceDialogBox1\n");
    EXPECT_EQ(d->FindItems()->Items(), BytesList({"p"}));
    EXPECT_EQ(d->ReplaceItems()->Items(), BytesList({"x"}));
    EXPECT_EQ(d->FindText(), "new");
    EXPECT_EQ(d->ReplaceText(), "other");
}

TEST_F(ReplaceDialog, TypingInTheReplaceBoxReportsItsText) {
    auto* d = Dialog;
    LoadHistory(Controls(*d).ReplaceCombo, {"x", "y"});
    Open();
    TypeInto(Controls(*d).ReplaceCombo, "ab");
    // The typed "ab" is no entry of the list, so Down goes to the first one, "x", and that change
    // is reported like typing.
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Log.Take(), "OnChangeReplaceText Sender=ReplaceDialogBox1 ReplaceText=a\n"
                          "OnChangeReplaceText Sender=ReplaceDialogBox1 ReplaceText=ab\n"
                          "OnChangeReplaceText Sender=ReplaceDialogBox1 ReplaceText=x\n");
    // Changes made by the program are silent, both by text and by index; index 1 of {"x", "y"}
    // gives "y".
    d->SetReplaceText("zz");
    d->SetReplaceItemIndex(1);
    EXPECT_EQ(d->ReplaceText(), "y");
    EXPECT_EQ(Log.Take(), "");
}

// Enter in the replace box only adds to its history, under EOption, and
// never fires an event.
TEST_F(ReplaceDialog, EnterInTheReplaceBox) {
    // Each case names the typed text and the replace history expected after Enter. In "match in
    // other case" the typed "q" finds "Q", which moves to the front in its old spelling instead of
    // being added a second time.
    const struct {
        const char* what;
        bool eOption;
        const char* typed;
        Qt::KeyboardModifiers modifiers;
        std::vector<const char*> after;
    } cases[] = {
        {"EOption off", false, "s", Qt::NoModifier, {"p", "Q", "r"}},
        {"new text", true, "s", Qt::NoModifier, {"s", "p", "Q", "r"}},
        {"with Shift", true, "s", Qt::ShiftModifier, {"s", "p", "Q", "r"}},
        {"match in other case", true, "q", Qt::NoModifier, {"Q", "p", "r"}},
        {"empty text", true, "", Qt::NoModifier, {"p", "Q", "r"}},
    };
    auto* d = Dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are loaded afresh, as the case before may have changed the replace history.
        // The find history holds one entry to show that Enter leaves it alone.
        LoadHistory(Controls(*d).FindCombo, {"f"});
        LoadHistory(Controls(*d).ReplaceCombo, {"p", "Q", "r"});
        d->SetEOption(c.eOption);
        Open();
        TypeInto(Controls(*d).ReplaceCombo, c.typed);
        // Removes the change reports of the typing, so that the empty log afterwards speaks for
        // Enter alone.
        Log.Take();
        PressKey(Qt::Key_Return, c.modifiers);
        EXPECT_EQ(d->ReplaceItems()->Items(), BytesList(c.after));
        EXPECT_EQ(d->FindItems()->Items(), BytesList({"f"}));
        EXPECT_EQ(Log.Take(), "");
        d->Hide();
    }
}

// Delete and Clear act on the replace box while it has the focus (a mouse
// click on them leaves the focus there), otherwise on the find box.
TEST_F(ReplaceDialog, DeleteAndClearActOnTheFocusedBox) {
    auto* d = Dialog;
    const TDialogControls& c = Controls(*d);
    // Puts both boxes on their middle entry, so a deletion in the wrong box shows in its list as
    // well as in its text.
    const auto reset = [&] {
        LoadHistory(c.FindCombo, {"p", "q", "r"});
        LoadHistory(c.ReplaceCombo, {"x", "y", "z"});
        d->SetFindItemIndex(1);
        d->SetReplaceItemIndex(1);
    };
    Open();

    reset();
    FocusBox(c.ReplaceCombo);
    ClickButton(c.DeleteButton);
    EXPECT_EQ(d->ReplaceItems()->Items(), BytesList({"x", "z"}));
    // Deleting "y" at index 1 moves "z" into its place, and the box shows that entry.
    EXPECT_EQ(d->ReplaceText(), "z");
    // The click must not take the focus, or the Clear that follows would act on the find box.
    EXPECT_TRUE(c.ReplaceCombo->Focused());
    ClickButton(c.ClearButton);
    EXPECT_EQ(d->ReplaceItems()->Count(), 0);
    EXPECT_EQ(d->ReplaceText(), "");
    EXPECT_EQ(d->FindItems()->Items(), BytesList({"p", "q", "r"}));
    EXPECT_EQ(d->FindText(), "q");

    reset();
    FocusBox(c.FindCombo);
    ClickButton(c.DeleteButton);
    EXPECT_EQ(d->FindItems()->Items(), BytesList({"p", "r"}));
    ClickButton(c.ClearButton);
    EXPECT_EQ(d->FindItems()->Count(), 0);
    EXPECT_EQ(d->FindText(), "");
    EXPECT_EQ(d->ReplaceItems()->Items(), BytesList({"x", "y", "z"}));
    EXPECT_EQ(d->ReplaceText(), "y");

    // Focus on the button itself (by Tab), pressed with Space: the find box.
    reset();
    FocusBox(c.ReplaceCombo);
    // Tab takes the focus away from the replace box and on to the button. The loop depends on the
    // button being reachable by Tab; it has no other end.
    while (!c.DeleteButton->Focused())
        PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Space);
    EXPECT_EQ(d->FindItems()->Items(), BytesList({"p", "r"}));
    EXPECT_EQ(d->ReplaceItems()->Items(), BytesList({"x", "y", "z"}));
    // The log was not emptied before in this test, so this covers the resets, deletions and
    // clearings together: none of them reports a change.
    EXPECT_EQ(Log.Take(), "");
}

TEST_F(ReplaceDialog, LayoutScalesWithSize) {
    auto* d = Dialog;
    // The sizes rise and fall on the same dialog, so rounding errors carried from one size to the
    // next would show.
    for (int size : {12, 10, 20, 15, 13}) {
        SCOPED_TRACE(size);
        d->SetSize(size);
        EXPECT_EQ(QSize(Controls(*d).DialogForm->ClientWidth(), Controls(*d).DialogForm->ClientHeight()),
                  Scaled(QRect(0, 0, 400, 180), size).size());
        for (const auto& [control, base] : BaseLayout())
            EXPECT_EQ(BoundsOf(control), Scaled(base, size)) << control->Widget()->metaObject()->className();
    }
}

TEST_F(ReplaceDialog, LayoutAtTheSizesWorkedOut) {
    auto* d = Dialog;
    const TDialogControls& c = Controls(*d);
    d->SetSize(10);
    EXPECT_EQ(QSize(c.DialogForm->ClientWidth(), c.DialogForm->ClientHeight()), QSize(333, 150));
    EXPECT_EQ(BoundsOf(c.FindCombo), QRect(67, 7, 261, 17));
    // Halves round up: at size 10 the left edge 309 gives 257.5, so 258, and the height 21 gives
    // 17.5, so 18. The top 148 gives 123.33, so 123, and the width 84 exactly 70.
    EXPECT_EQ(BoundsOf(c.CancelButton), QRect(258, 123, 70, 18));
    d->SetSize(20);
    EXPECT_EQ(QSize(c.DialogForm->ClientWidth(), c.DialogForm->ClientHeight()), QSize(667, 300));
    EXPECT_EQ(BoundsOf(c.ClearButton), QRect(160, 247, 125, 35));
}
