// The find dialog's own window: caption, captions, tab order and layout.
#include "DialogTestSupport.h"

#include "platform/Label.h"

using namespace sd;

// Checks the window against a fixed table of positions. BaseLayout gives the rectangles at size
// 12, and the layout tests scale them to other sizes.
class FindDialog : public DialogFixture<TFindDialogBox> {
protected:
    // The layout for a 12-pixel font, in creation order.
    std::vector<std::pair<TControl*, QRect>> BaseLayout() const {
        const TDialogControls& c = Controls(*Dialog);
        // Rectangles are x, y, width, height within the client area, which is 392 by 140 at this
        // size. FindCombo, for example, runs from x 80 to 385.
        return {
            {c.FindLabel, {8, 12, 70, 12}},        {c.FindCombo, {80, 8, 305, 20}},
            {c.CaseCheck, {8, 36, 145, 17}},       {c.EnterAddCheck, {8, 58, 217, 17}},
            {c.FindAddCheck, {8, 80, 209, 17}},    {c.DirectionGroup, {228, 40, 65, 49}},
            {c.FindNextButton, {309, 40, 75, 21}}, {c.CancelButton, {309, 72, 75, 21}},
            {c.DeleteButton, {8, 108, 75, 21}},    {c.ClearButton, {96, 108, 75, 21}},
        };
    }
};

TEST_F(FindDialog, WindowAndCaptions) {
    auto* d = Dialog;
    const TDialogControls& c = Controls(*d);
    EXPECT_EQ(d->Title(), Bytes("検索"));
    EXPECT_EQ(c.DialogForm->BorderStyle(), TBorderStyle::bsDialog);
    EXPECT_EQ(c.DialogForm->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(c.FindLabel->Caption(), Bytes("検索文字列 : "));
    EXPECT_EQ(c.CaseCheck->Caption(), Bytes("大文字と小文字を区別"));
    EXPECT_EQ(c.EnterAddCheck->Caption(), Bytes("エンターキーで文字列をリストに追加"));
    EXPECT_EQ(c.FindAddCheck->Caption(), Bytes("次を検索時に文字列をリストに追加"));
    EXPECT_EQ(c.DirectionGroup->Caption(), Bytes("検索方向"));
    EXPECT_EQ(c.DirectionGroup->ItemCount(), 2);
    // The second of the two directions is chosen from the start.
    EXPECT_EQ(c.DirectionGroup->ItemIndex(), 1);
    EXPECT_EQ(c.FindNextButton->Caption(), Bytes("次を検索"));
    EXPECT_EQ(c.CancelButton->Caption(), Bytes("キャンセル"));
    EXPECT_EQ(c.DeleteButton->Caption(), Bytes("削除"));
    EXPECT_EQ(c.ClearButton->Caption(), Bytes("クリアー"));
}

TEST_F(FindDialog, TabOrderFollowsTheCreationOrder) {
    const TDialogControls& c = Controls(*Dialog);
    // The label is missing here because it takes no focus.
    const std::vector<std::pair<const char*, TControl*>> controls = {
        {"FindCombo", c.FindCombo},           {"CaseCheck", c.CaseCheck},
        {"EnterAddCheck", c.EnterAddCheck},   {"FindAddCheck", c.FindAddCheck},
        {"DirectionGroup", c.DirectionGroup}, {"FindNextButton", c.FindNextButton},
        {"CancelButton", c.CancelButton},     {"DeleteButton", c.DeleteButton},
        {"ClearButton", c.ClearButton},
    };
    Open();
    std::vector<std::string> order;
    // One step more than there are controls: the focus is noted before Tab is pressed, so nine
    // controls give ten entries, and the tenth shows that the order wraps to the start.
    for (size_t i = 0; i <= controls.size(); ++i) {
        order.push_back(FocusedControl(controls));
        PressKey(Qt::Key_Tab);
    }
    std::vector<std::string> expected;
    for (const auto& control : controls)
        expected.push_back(control.first);
    expected.push_back("FindCombo"); // round again
    EXPECT_EQ(order, expected);
}

TEST_F(FindDialog, LayoutScalesWithSize) {
    auto* d = Dialog;
    // The sizes go up and down on one dialog. A layout computed from the present bounds instead of
    // the base ones would gather rounding errors and miss a later size.
    for (int size : {12, 10, 20, 16, 11}) {
        SCOPED_TRACE(size);
        d->SetSize(size);
        EXPECT_EQ(d->Size(), size);
        EXPECT_EQ(QSize(Controls(*d).DialogForm->ClientWidth(), Controls(*d).DialogForm->ClientHeight()),
                  Scaled(QRect(0, 0, 392, 140), size).size());
        for (const auto& [control, base] : BaseLayout())
            EXPECT_EQ(BoundsOf(control), Scaled(base, size)) << control->Widget()->metaObject()->className();
    }
}

// Literal numbers, so that an error in the Scaled helper can't hide one in the dialog. Values are
// multiplied by size / 12 and rounded to the nearest: at 10 the width 392 gives 326.67, so 327,
// and the combo's 305 gives 254.17, so 254; at 20 the height 140 gives 233.33, so 233.
TEST_F(FindDialog, LayoutAtTheSizesWorkedOut) {
    auto* d = Dialog;
    const TDialogControls& c = Controls(*d);
    d->SetSize(10);
    EXPECT_EQ(QSize(c.DialogForm->ClientWidth(), c.DialogForm->ClientHeight()), QSize(327, 117));
    EXPECT_EQ(BoundsOf(c.FindCombo), QRect(67, 7, 254, 17));
    d->SetSize(20);
    EXPECT_EQ(QSize(c.DialogForm->ClientWidth(), c.DialogForm->ClientHeight()), QSize(653, 233));
    EXPECT_EQ(BoundsOf(c.FindCombo), QRect(133, 13, 508, 33));
}

TEST_F(FindDialog, SizeChangesNoStateOrText) {
    auto* d = Dialog;
    LoadHistory(Controls(*d).FindCombo, {"p", "q"});
    d->SetFindItemIndex(1);
    d->SetEOption(true);
    d->SetDivision(false);
    // Drops whatever the set-up reported, so the check at the end sees just what SetSize causes.
    Log.Take();
    d->SetSize(18);
    EXPECT_EQ(d->FindText(), "q");
    EXPECT_EQ(d->FindItemIndex(), 1);
    EXPECT_TRUE(d->EOption());
    EXPECT_FALSE(d->Division());
    EXPECT_EQ(d->Title(), Bytes("検索"));
    // The font height is the size with its sign turned.
    EXPECT_EQ(Controls(*d).DialogForm->Font().Height(), -18);
    EXPECT_EQ(Log.Take(), "");
}
