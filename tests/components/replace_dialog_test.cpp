// What only the replace dialog does: the replacement box with its history,
// the replace buttons, delete and clear on the focused box, and its window.
#include "DialogTestSupport.h"

#include "platform/Label.h"

using namespace sd;

class ReplaceDialog : public DialogFixture<TReplaceDialogBox> {
protected:
    // The layout for a 12-pixel font, in creation order.
    std::vector<std::pair<TControl*, QRect>> BaseLayout() const {
        auto* d = Dialog;
        return {
            {d->FindLabel, {8, 12, 70, 12}},           {d->FindCombo, {80, 8, 313, 20}},
            {d->ReplaceLabel, {8, 40, 70, 12}},        {d->ReplaceCombo, {80, 36, 313, 20}},
            {d->CaseCheck, {8, 64, 145, 17}},          {d->EnterAddCheck, {8, 86, 217, 17}},
            {d->FindAddCheck, {8, 108, 209, 17}},      {d->DirectionGroup, {228, 72, 65, 49}},
            {d->FindNextButton, {309, 64, 84, 21}},    {d->ReplaceNextButton, {309, 92, 84, 21}},
            {d->ReplaceAllButton, {309, 120, 84, 21}}, {d->CancelButton, {309, 148, 84, 21}},
            {d->DeleteButton, {8, 148, 75, 21}},       {d->ClearButton, {96, 148, 75, 21}},
        };
    }

    // A click into a combo's edit field gives it the focus.
    void FocusBox(TComboBox* combo) {
        QTest::mouseClick(combo->EditWidget(), Qt::LeftButton);
        ASSERT_TRUE(combo->Focused());
    }
};

TEST_F(ReplaceDialog, WindowAndCaptions) {
    auto* d = Dialog;
    EXPECT_EQ(d->Title(), Bytes("置換"));
    EXPECT_EQ(d->DialogForm->BorderStyle(), TBorderStyle::bsDialog);
    EXPECT_EQ(d->DialogForm->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(d->FindLabel->Caption(), Bytes("検索文字列 : "));
    EXPECT_EQ(d->ReplaceLabel->Caption(), Bytes("置換文字列 : "));
    EXPECT_EQ(d->ReplaceCombo->AccessibleName(), "置換文字列");
    EXPECT_EQ(d->FindNextButton->Caption(), Bytes("次を検索"));
    EXPECT_EQ(d->ReplaceNextButton->Caption(), Bytes("置換して次に"));
    EXPECT_EQ(d->ReplaceAllButton->Caption(), Bytes("すべて置換"));
    EXPECT_EQ(d->CancelButton->Caption(), Bytes("キャンセル"));
    EXPECT_EQ(d->DeleteButton->Caption(), Bytes("削除"));
    EXPECT_EQ(d->ClearButton->Caption(), Bytes("クリアー"));
    EXPECT_EQ(d->ReplaceItems, &d->ReplaceCombo->Items());
    EXPECT_EQ(d->ReplaceText(), "");
    EXPECT_EQ(d->ReplaceItemIndex(), -1);
}

TEST_F(ReplaceDialog, TabOrderFollowsTheCreationOrder) {
    auto* d = Dialog;
    const std::vector<std::pair<const char*, TControl*>> controls = {
        {"FindCombo", d->FindCombo},
        {"ReplaceCombo", d->ReplaceCombo},
        {"CaseCheck", d->CaseCheck},
        {"EnterAddCheck", d->EnterAddCheck},
        {"FindAddCheck", d->FindAddCheck},
        {"DirectionGroup", d->DirectionGroup},
        {"FindNextButton", d->FindNextButton},
        {"ReplaceNextButton", d->ReplaceNextButton},
        {"ReplaceAllButton", d->ReplaceAllButton},
        {"CancelButton", d->CancelButton},
        {"DeleteButton", d->DeleteButton},
        {"ClearButton", d->ClearButton},
    };
    Open();
    std::vector<std::string> order;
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
    LoadHistory(d->FindCombo, {"p"});
    LoadHistory(d->ReplaceCombo, {"x"});
    d->SetFOption(true);
    d->SetEOption(true);
    Open();
    TypeInto(d->FindCombo, "new");
    TypeInto(d->ReplaceCombo, "other");
    Log.Take();
    ClickButton(d->ReplaceNextButton);
    ClickButton(d->ReplaceAllButton);
    EXPECT_EQ(Log.Take(), "OnReplaceFind Sender=ReplaceDialogBox1\nOnReplaceAll Sender=ReplaceDialogBox1\n");
    EXPECT_EQ(d->FindItems->Items(), BytesList({"p"}));
    EXPECT_EQ(d->ReplaceItems->Items(), BytesList({"x"}));
    EXPECT_EQ(d->FindText(), "new");
    EXPECT_EQ(d->ReplaceText(), "other");
}

TEST_F(ReplaceDialog, TypingInTheReplaceBoxReportsItsText) {
    auto* d = Dialog;
    LoadHistory(d->ReplaceCombo, {"x", "y"});
    Open();
    TypeInto(d->ReplaceCombo, "ab");
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Log.Take(), "OnChangeReplaceText Sender=ReplaceDialogBox1 ReplaceText=a\n"
                          "OnChangeReplaceText Sender=ReplaceDialogBox1 ReplaceText=ab\n"
                          "OnChangeReplaceText Sender=ReplaceDialogBox1 ReplaceText=x\n");
    d->SetReplaceText("zz");
    d->SetReplaceItemIndex(1);
    EXPECT_EQ(d->ReplaceText(), "y");
    EXPECT_EQ(Log.Take(), "");
}

// Enter in the replace box only adds to its history, under EOption, and
// never fires an event.
TEST_F(ReplaceDialog, EnterInTheReplaceBox) {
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
        LoadHistory(d->FindCombo, {"f"});
        LoadHistory(d->ReplaceCombo, {"p", "Q", "r"});
        d->SetEOption(c.eOption);
        Open();
        TypeInto(d->ReplaceCombo, c.typed);
        Log.Take();
        PressKey(Qt::Key_Return, c.modifiers);
        EXPECT_EQ(d->ReplaceItems->Items(), BytesList(c.after));
        EXPECT_EQ(d->FindItems->Items(), BytesList({"f"}));
        EXPECT_EQ(Log.Take(), "");
        d->Hide();
    }
}

// Delete and Clear act on the replace box while it has the focus (a mouse
// click on them leaves the focus there), otherwise on the find box.
TEST_F(ReplaceDialog, DeleteAndClearActOnTheFocusedBox) {
    auto* d = Dialog;
    const auto reset = [&] {
        LoadHistory(d->FindCombo, {"p", "q", "r"});
        LoadHistory(d->ReplaceCombo, {"x", "y", "z"});
        d->SetFindItemIndex(1);
        d->SetReplaceItemIndex(1);
    };
    Open();

    reset();
    FocusBox(d->ReplaceCombo);
    ClickButton(d->DeleteButton);
    EXPECT_EQ(d->ReplaceItems->Items(), BytesList({"x", "z"}));
    EXPECT_EQ(d->ReplaceText(), "z");
    EXPECT_TRUE(d->ReplaceCombo->Focused());
    ClickButton(d->ClearButton);
    EXPECT_EQ(d->ReplaceItems->Count(), 0);
    EXPECT_EQ(d->ReplaceText(), "");
    EXPECT_EQ(d->FindItems->Items(), BytesList({"p", "q", "r"}));
    EXPECT_EQ(d->FindText(), "q");

    reset();
    FocusBox(d->FindCombo);
    ClickButton(d->DeleteButton);
    EXPECT_EQ(d->FindItems->Items(), BytesList({"p", "r"}));
    ClickButton(d->ClearButton);
    EXPECT_EQ(d->FindItems->Count(), 0);
    EXPECT_EQ(d->FindText(), "");
    EXPECT_EQ(d->ReplaceItems->Items(), BytesList({"x", "y", "z"}));
    EXPECT_EQ(d->ReplaceText(), "y");

    // Focus on the button itself (by Tab), pressed with Space: the find box.
    reset();
    FocusBox(d->ReplaceCombo);
    while (!d->DeleteButton->Focused())
        PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Space);
    EXPECT_EQ(d->FindItems->Items(), BytesList({"p", "r"}));
    EXPECT_EQ(d->ReplaceItems->Items(), BytesList({"x", "y", "z"}));
    EXPECT_EQ(Log.Take(), "");
}

TEST_F(ReplaceDialog, LayoutScalesWithSize) {
    auto* d = Dialog;
    for (int size : {12, 10, 20, 15, 13}) {
        SCOPED_TRACE(size);
        d->SetSize(size);
        EXPECT_EQ(QSize(d->DialogForm->ClientWidth(), d->DialogForm->ClientHeight()),
                  Scaled(QRect(0, 0, 400, 180), size).size());
        for (const auto& [control, base] : BaseLayout())
            EXPECT_EQ(BoundsOf(control), Scaled(base, size)) << control->Widget()->metaObject()->className();
    }
}

TEST_F(ReplaceDialog, LayoutAtTheSizesWorkedOut) {
    auto* d = Dialog;
    d->SetSize(10);
    EXPECT_EQ(QSize(d->DialogForm->ClientWidth(), d->DialogForm->ClientHeight()), QSize(333, 150));
    EXPECT_EQ(BoundsOf(d->FindCombo), QRect(67, 7, 261, 17));
    EXPECT_EQ(BoundsOf(d->CancelButton), QRect(258, 123, 70, 18));
    d->SetSize(20);
    EXPECT_EQ(QSize(d->DialogForm->ClientWidth(), d->DialogForm->ClientHeight()), QSize(667, 300));
    EXPECT_EQ(BoundsOf(d->ClearButton), QRect(160, 247, 125, 35));
}
