// Check boxes, radio groups, buttons, edits and up-downs: what the user does
// against what the program assigns.
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "codepage/Cp932Codec.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/RadioGroup.h"
#include "platform/UpDown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

using namespace sd;

namespace {

// A shown, active window for controls to live on.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetClientWidth(400);
        Form.SetClientHeight(300);
    }
    // Makes the form both owner and parent: the owner destroys the control, so a test keeps only a
    // borrowed pointer, and the parent is where it is shown.
    template <typename TControlClass> TControlClass* Add(int left, int top, int width, int height) {
        auto* control = new TControlClass(&Form);
        control->SetParent(&Form);
        control->SetBounds(left, top, width, height);
        return control;
    }
    void ShowActive() {
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.Widget()));
    }
    // Clicks a check box or radio button on its indicator.
    static void ClickIndicator(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    TForm Form{nullptr};
    std::string Log;
};

TEST_F(ControlTest, CheckBoxClickRunsOnEveryChangeOfState) {
    auto* check = Add<TCheckBox>(8, 8, 200, 20);
    check->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, check);
        Log += check->Checked() ? "on " : "off ";
    };
    ShowActive();
    // The steps build on one another, as each starts in the state the one before left, so their
    // order is part of the test. An assignment runs OnClick just as a click does, but only if the
    // state changes: the second step finds the box already on.
    struct Step {
        const char* Name;
        std::function<void()> Do;
        const char* Log;
    } steps[] = {
        {"user click", [&] { ClickIndicator(check->Widget()); }, "on "},
        {"program, same state", [&] { check->SetChecked(true); }, ""},
        {"program, new state", [&] { check->SetChecked(false); }, "off "},
        {"user Space", [&] { QTest::keyClick(check->Widget(), Qt::Key_Space); }, "on "},
        {"user click", [&] { ClickIndicator(check->Widget()); }, "off "},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        Log.clear();
        step.Do();
        EXPECT_EQ(Log, step.Log);
    }
}

TEST_F(ControlTest, RadioGroupClickRunsOncePerChangeOfSelection) {
    auto* group = Add<TRadioGroup>(8, 8, 120, 90);
    for (const char* item : {"a", "b", "c"})
        group->AddItem(item);
    group->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, group);
        Log += std::to_string(group->ItemIndex()) + " ";
    };
    ShowActive();
    EXPECT_EQ(group->ItemIndex(), -1);
    // Each step starts from the selection the one before left. The Up arrow also needs the focus
    // that the click gave the group, and moves 2 to 1. An index past the end selects the last
    // item, so 7 gives 2 with three items, while -1 selects none and still counts as a change.
    struct Step {
        const char* Name;
        std::function<void()> Do;
        const char* Log;
        int Index;
    } steps[] = {
        {"program selects", [&] { group->SetItemIndex(1); }, "1 ", 1},
        {"program, current index", [&] { group->SetItemIndex(1); }, "", 1},
        {"user clicks another", [&] { ClickIndicator(group->ItemWidget(2)); }, "2 ", 2},
        {"user clicks the selected one", [&] { ClickIndicator(group->ItemWidget(2)); }, "", 2},
        {"user Up arrow", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); }, "1 ", 1},
        {"program, none", [&] { group->SetItemIndex(-1); }, "-1 ", -1},
        {"program, none again", [&] { group->SetItemIndex(-1); }, "", -1},
        {"user clicks from none", [&] { ClickIndicator(group->ItemWidget(0)); }, "0 ", 0},
        {"program, past the end", [&] { group->SetItemIndex(7); }, "2 ", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        Log.clear();
        step.Do();
        EXPECT_EQ(Log, step.Log);
        EXPECT_EQ(group->ItemIndex(), step.Index);
    }
    group->SetItemIndex(-1);
    // Qt does not let the checked button of an exclusive group simply be unchecked, so the widgets
    // are looked at as well as ItemIndex.
    for (int i = 0; i < group->ItemCount(); ++i)
        EXPECT_FALSE(static_cast<QAbstractButton*>(group->ItemWidget(i))->isChecked());
}

// The direction group of the dialogs at their font sizes: each button has
// its own row below the caption, tall and wide enough for its indicator and
// text, and the rows follow a change of size or of font.
TEST_F(ControlTest, RadioGroupButtonsShareTheHeightBelowTheCaption) {
    auto* group = Add<TRadioGroup>(8, 8, 65, 49);
    group->SetCaption(Cp932(u8"検索方向"));
    for (const char8_t* item : {u8"上へ", u8"下へ"})
        group->AddItem(Cp932(item));
    ShowActive();
    // The sizes are 65 by 49 at 12 pixels scaled to each font: at 10 pixels 65 * 10 / 12 gives 54
    // and 49 * 10 / 12 gives 41, rounded. The last row returns to the first, so shrinking after
    // growing is covered too.
    struct Size {
        int FontPixels;
        int Width;
        int Height;
    } sizes[] = {{12, 65, 49}, {10, 54, 41}, {20, 108, 82}, {12, 65, 49}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.FontPixels);
        // The font comes last, so that its change alone must move the buttons.
        group->SetBounds(8, 8, size.Width, size.Height);
        Form.Font().SetHeight(-size.FontPixels);
        const QWidget* box = group->Widget();
        const int indicator = box->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight);
        const int needed = std::max(indicator, box->fontMetrics().height());
        // The caption takes one line at the top, so the first button may begin only under it.
        int below = box->fontMetrics().height();
        for (int i = 0; i < group->ItemCount(); ++i) {
            const QWidget* button = group->ItemWidget(i);
            const QRect place = button->geometry();
            EXPECT_GE(place.top(), below) << "button " << i;
            EXPECT_GE(place.height(), needed) << "button " << i;
            EXPECT_GE(place.width(), button->sizeHint().width()) << "button " << i;
            EXPECT_TRUE(box->rect().adjusted(1, 1, -1, -1).contains(place)) << "button " << i;
            // QRect's bottom is its last row inside, top + height - 1, so the next free row is one
            // further: a button at 14 of height 15 ends at 28 and the next may start at 29.
            below = place.bottom() + 1;
        }
    }
}

TEST_F(ControlTest, ButtonThatKeepsTheFocusAwayLeavesItInTheCombo) {
    auto* combo = Add<TComboBox>(8, 8, 200, 22);
    auto* keeps = Add<TButton>(8, 40, 80, 25);
    keeps->SetFocusOnClick(false);
    auto* takes = Add<TButton>(100, 40, 80, 25);
    keeps->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, keeps);
        Log += "keeps ";
    };
    takes->OnClick = [&](TObject*) { Log += "takes "; };
    ShowActive();
    combo->SetFocus();
    ASSERT_TRUE(combo->Focused());

    QTest::mouseClick(keeps->Widget(), Qt::LeftButton);
    EXPECT_EQ(Log, "keeps ");
    EXPECT_TRUE(combo->Focused());
    // The ordinary button is the counterpart: it does take the focus, which shows that
    // SetFocusOnClick(false) made the difference before.
    QTest::mouseClick(takes->Widget(), Qt::LeftButton);
    EXPECT_EQ(Log, "keeps takes ");
    EXPECT_TRUE(takes->Focused());
    EXPECT_FALSE(combo->Focused());
}

TEST_F(ControlTest, AnExceptionFromAHandlerReachesTheApplicationNotQt) {
    auto* button = Add<TButton>(8, 8, 80, 25);
    // Qt does not support exceptions that pass through its event handling, so this one has to be
    // caught on the way out of the click and handed to the Application.
    button->OnClick = [](TObject*) { throw std::runtime_error("handler failed"); };
    std::string reported;
    Application->OnException = [&](TObject*, const std::exception& error) { reported = error.what(); };
    ShowActive();
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    // The handler refers to the local string reported, and Application outlives the test, so it
    // has to be taken off before the test ends.
    Application->OnException = nullptr;
    EXPECT_EQ(reported, "handler failed");
}

TEST_F(ControlTest, EditChangeRunsForUserAndProgram) {
    auto* edit = Add<TEdit>(8, 8, 100, 20);
    edit->OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, edit);
        Log += edit->Text() + " ";
    };
    ShowActive();
    edit->SetText("ab");
    edit->SetText("ab"); // the same text: no change
    edit->SetFocus();
    // Puts the caret behind ab whatever taking the focus did to it, so that cd is appended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "cd");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(Log, "ab abc abcd abc ");
}

TEST_F(ControlTest, EditGivesBackTheAssignedBytesUntilTheUserEdits) {
    auto* edit = Add<TEdit>(8, 8, 100, 20);
    // A code that code page 932 defines twice (an NEC-selected IBM
    // extension): decoding and encoding again gives the other code.
    const std::string duplicate = "\xED\x40";
    ASSERT_NE(Utf16ToCp932(Cp932ToUtf16(duplicate)), duplicate);
    edit->SetText(duplicate);
    EXPECT_EQ(edit->Text(), duplicate);
    ShowActive();
    edit->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    // Once the user has typed, the text is encoded anew from what the edit shows, so the first
    // character comes back as the other code and no longer as the assigned one.
    EXPECT_EQ(edit->Text(), Utf16ToCp932(Cp932ToUtf16(duplicate)) + "a");
}

class UpDownTest : public ControlTest {
protected:
    // The position is set after the edit is associated, so it reaches the edit as 12. OnChange is
    // attached last, which keeps these assignments out of Log.
    void SetUp() override {
        ControlTest::SetUp();
        Edit = Add<TEdit>(8, 8, 33, 20);
        UpDown = Add<TUpDown>(41, 8, 16, 20);
        UpDown->SetAssociate(Edit);
        UpDown->SetMin(10);
        UpDown->SetMax(20);
        UpDown->SetPosition(12);
        Edit->OnChange = [this](TObject*) { Log += Edit->Text() + " "; };
    }
    TEdit* Edit = nullptr;
    TUpDown* UpDown = nullptr;
};

TEST_F(UpDownTest, StepsByOneAndStopsAtTheEnds) {
    EXPECT_EQ(Edit->Text(), "12");
    ShowActive();
    Edit->SetFocus();
    enum Action { UpArrow, DownArrow, UpKey, DownKey };
    struct Step {
        const char* Start;
        Action Do;
        const char* Text;
        const char* Log;
    } steps[] = {
        {"12", UpArrow, "13", "13 "},
        {"12", DownArrow, "11", "11 "},
        {"15", UpKey, "16", "16 "},
        {"11", DownKey, "10", "10 "},
        {"20", UpArrow, "20", ""},
        {"20", UpKey, "20", ""},
        {"10", DownArrow, "10", ""},
        {"10", DownKey, "10", ""},
        // Text that is no valid position steps from the last valid one, 10.
        {"abc", UpArrow, "11", "11 "},
        {"25", DownKey, "10", "10 "},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.Start) + " step " + std::to_string(step.Do));
        // SetPosition makes 10 the last valid position, which rows with invalid text step from.
        // SetText comes after it because the position is written to the edit, and Log is emptied
        // last because both may run OnChange.
        UpDown->SetPosition(10);
        Edit->SetText(step.Start);
        Log.clear();
        switch (step.Do) {
        case UpArrow:
            QTest::mouseClick(UpDown->UpArrow(), Qt::LeftButton);
            break;
        case DownArrow:
            QTest::mouseClick(UpDown->DownArrow(), Qt::LeftButton);
            break;
        case UpKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            break;
        case DownKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            break;
        }
        EXPECT_EQ(Edit->Text(), step.Text);
        // For 25 and the Down key the position stays 10 but the text changes from 25, so OnChange
        // runs; for 10 and the Down key the text is the same and it does not.
        EXPECT_EQ(Log, step.Log);
    }
    // The focus stayed in the edit.
    EXPECT_TRUE(Edit->Focused());
}

TEST_F(UpDownTest, PositionReadsTheEditWhenItHoldsAValidNumber) {
    const struct {
        const char* Text;
        int Position;
    } rows[] = {{"15", 15}, {"10", 10}, {"20", 20}, {"21", 12}, {"9", 12}, {"", 12}, {"1x", 12}, {"1.5", 12}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        // Sets the value that Position falls back to, so that no row depends on the one before.
        // The limits belong to the range: 10 and 20 are read from the edit, while 9 and 21 give
        // 12.
        UpDown->SetPosition(12);
        Edit->SetText(row.Text);
        EXPECT_EQ(UpDown->Position(), row.Position);
    }
}

TEST_F(UpDownTest, WrapGoesRoundAtTheEnds) {
    // Without wrap the ends hold the position, as StepsByOneAndStopsAtTheEnds shows. With it, a
    // step up from 20 goes to 10 and a step down from 10 goes back to 20.
    UpDown->SetWrap(true);
    UpDown->SetPosition(20);
    ShowActive();
    QTest::mouseClick(UpDown->UpArrow(), Qt::LeftButton);
    EXPECT_EQ(Edit->Text(), "10");
    QTest::mouseClick(UpDown->DownArrow(), Qt::LeftButton);
    EXPECT_EQ(Edit->Text(), "20");
}

} // namespace
