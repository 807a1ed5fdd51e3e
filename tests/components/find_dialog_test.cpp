// The find dialog's own window: caption, captions, tab order and layout.
#include "DialogTestSupport.h"

#include "platform/Label.h"

using namespace sd;

class FindDialog : public DialogFixture<TFindDialogBox> {
protected:
    // The layout for a 12-pixel font, in creation order.
    std::vector<std::pair<TControl*, QRect>> BaseLayout() const {
        auto* d = Dialog;
        return {
            {d->FindLabel, {8, 12, 70, 12}},        {d->FindCombo, {80, 8, 305, 20}},
            {d->CaseCheck, {8, 36, 145, 17}},       {d->EnterAddCheck, {8, 58, 217, 17}},
            {d->FindAddCheck, {8, 80, 209, 17}},    {d->DirectionGroup, {228, 40, 65, 49}},
            {d->FindNextButton, {309, 40, 75, 21}}, {d->CancelButton, {309, 72, 75, 21}},
            {d->DeleteButton, {8, 108, 75, 21}},    {d->ClearButton, {96, 108, 75, 21}},
        };
    }
};

TEST_F(FindDialog, WindowAndCaptions) {
    auto* d = Dialog;
    EXPECT_EQ(d->Title(), Bytes("検索"));
    EXPECT_EQ(d->DialogForm->BorderStyle(), TBorderStyle::bsDialog);
    EXPECT_EQ(d->DialogForm->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(d->FindLabel->Caption(), Bytes("検索文字列 : "));
    EXPECT_EQ(d->CaseCheck->Caption(), Bytes("大文字と小文字を区別"));
    EXPECT_EQ(d->EnterAddCheck->Caption(), Bytes("エンターキーで文字列をリストに追加"));
    EXPECT_EQ(d->FindAddCheck->Caption(), Bytes("次を検索時に文字列をリストに追加"));
    EXPECT_EQ(d->DirectionGroup->Caption(), Bytes("検索方向"));
    EXPECT_EQ(d->DirectionGroup->ItemCount(), 2);
    EXPECT_EQ(d->DirectionGroup->ItemIndex(), 1);
    EXPECT_EQ(d->FindNextButton->Caption(), Bytes("次を検索"));
    EXPECT_EQ(d->CancelButton->Caption(), Bytes("キャンセル"));
    EXPECT_EQ(d->DeleteButton->Caption(), Bytes("削除"));
    EXPECT_EQ(d->ClearButton->Caption(), Bytes("クリアー"));
}

TEST_F(FindDialog, TabOrderFollowsTheCreationOrder) {
    auto* d = Dialog;
    const std::vector<std::pair<const char*, TControl*>> controls = {
        {"FindCombo", d->FindCombo},           {"CaseCheck", d->CaseCheck},
        {"EnterAddCheck", d->EnterAddCheck},   {"FindAddCheck", d->FindAddCheck},
        {"DirectionGroup", d->DirectionGroup}, {"FindNextButton", d->FindNextButton},
        {"CancelButton", d->CancelButton},     {"DeleteButton", d->DeleteButton},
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
    expected.push_back("FindCombo"); // round again
    EXPECT_EQ(order, expected);
}

TEST_F(FindDialog, LayoutScalesWithSize) {
    auto* d = Dialog;
    for (int size : {12, 10, 20, 16, 11}) {
        SCOPED_TRACE(size);
        d->SetSize(size);
        EXPECT_EQ(d->Size(), size);
        EXPECT_EQ(QSize(d->DialogForm->ClientWidth(), d->DialogForm->ClientHeight()),
                  Scaled(QRect(0, 0, 392, 140), size).size());
        for (const auto& [control, base] : BaseLayout())
            EXPECT_EQ(BoundsOf(control), Scaled(base, size)) << control->Widget()->metaObject()->className();
    }
}

TEST_F(FindDialog, LayoutAtTheSizesWorkedOut) {
    auto* d = Dialog;
    d->SetSize(10);
    EXPECT_EQ(QSize(d->DialogForm->ClientWidth(), d->DialogForm->ClientHeight()), QSize(327, 117));
    EXPECT_EQ(BoundsOf(d->FindCombo), QRect(67, 7, 254, 17));
    d->SetSize(20);
    EXPECT_EQ(QSize(d->DialogForm->ClientWidth(), d->DialogForm->ClientHeight()), QSize(653, 233));
    EXPECT_EQ(BoundsOf(d->FindCombo), QRect(133, 13, 508, 33));
}

TEST_F(FindDialog, SizeChangesNoStateOrText) {
    auto* d = Dialog;
    LoadHistory(d->FindCombo, {"p", "q"});
    d->SetFindItemIndex(1);
    d->SetEOption(true);
    d->SetDivision(false);
    Log.Take();
    d->SetSize(18);
    EXPECT_EQ(d->FindText(), "q");
    EXPECT_EQ(d->FindItemIndex(), 1);
    EXPECT_TRUE(d->EOption());
    EXPECT_FALSE(d->Division());
    EXPECT_EQ(d->Title(), Bytes("検索"));
    EXPECT_EQ(d->DialogForm->Font().Height(), -18);
    EXPECT_EQ(Log.Take(), "");
}
