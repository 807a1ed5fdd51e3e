// The combo box: its list, item index and edit text follow the original
// platform's rules; OnChange tells the user's typing and picks apart from
// the program's assignments; Enter reaches OnKeyDown and inserts nothing.
#include "platform/ComboBox.h"
#include "codepage/Cp932Codec.h"
#include "platform/Form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace sd;

namespace {

using Items = std::vector<std::string>;

// One combo box on a small form, with every OnChange written to Log together with the text at that
// moment. A test can thus check that a change was reported, how often, and that the text was
// already new. The form is the combo's owner, so the fixture does not delete it.
class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetClientWidth(300);
        Form.SetClientHeight(100);
        Combo = new TComboBox(&Form);
        Combo->SetParent(&Form);
        Combo->SetBounds(8, 8, 200, 22);
        Combo->OnChange = [this](TObject* Sender) {
            EXPECT_EQ(Sender, Combo);
            Log += "OnChange " + Combo->Text() + "\n";
        };
    }
    void Fill(const Items& items) {
        for (const std::string& item : items)
            Combo->Items().Add(item);
    }
    // Key events are sent to QApplication's focus widget, which needs an active window, so this
    // has to run before a test types.
    void ShowFocused() {
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.Widget()));
        Combo->SetFocus();
        ASSERT_TRUE(Combo->Focused());
    }
    // The list, as the program and as the widget see it.
    void ExpectItems(const Items& expected) const {
        // The list holds code page 932 bytes and the widget UTF-16, so each side is compared in
        // its own form.
        EXPECT_EQ(Combo->Items().Items(), expected);
        auto* widget = static_cast<QComboBox*>(Combo->Widget());
        ASSERT_EQ(widget->count(), static_cast<int>(expected.size()));
        for (int i = 0; i < widget->count(); ++i)
            EXPECT_EQ(widget->itemText(i).toStdU16String(), Cp932ToUtf16(expected[static_cast<size_t>(i)]));
    }
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(Combo->EditWidget()); }

    TForm Form{nullptr};
    TComboBox* Combo = nullptr;
    std::string Log;
};

// A row sets up Start, StartText and StartIndex, runs Do once and states the list, the index and
// the text that must result. StartText matters only with a StartIndex of -1, since selecting an
// item copies its text over it.
struct RuleCase {
    const char* Name;
    Items Start;
    int StartIndex;        // selected first (-1: none)
    const char* StartText; // then typed by the program when no item is selected
    std::function<void(TComboBox&)> Do;
    Items After;
    int Index;
    const char* Text;
};

// Taken together, a change to another item shifts the index where needed to stay with the selected
// item: deleting 0 takes index 2 to 1, and moving 2 to 0 takes index 0 to 1. Deleting or moving
// the selected item itself, or clearing the list, leaves index -1 but keeps the text.
const RuleCase RuleCases[] = {
    {"ItemIndex k copies the item",
     {"p", "q", "r"},
     -1,
     "x",
     [](TComboBox& c) { c.SetItemIndex(1); },
     {"p", "q", "r"},
     1,
     "q"},
    {"ItemIndex -1 empties the text",
     {"p", "q", "r"},
     1,
     "",
     [](TComboBox& c) { c.SetItemIndex(-1); },
     {"p", "q", "r"},
     -1,
     ""},
    {"ItemIndex -1 when none is selected does nothing",
     {"p", "q"},
     -1,
     "typed",
     [](TComboBox& c) { c.SetItemIndex(-1); },
     {"p", "q"},
     -1,
     "typed"},
    {"ItemIndex outside the list is -1",
     {"p", "q"},
     0,
     "",
     [](TComboBox& c) { c.SetItemIndex(5); },
     {"p", "q"},
     -1,
     ""},
    {"Text leaves no item selected",
     {"p", "q"},
     1,
     "",
     [](TComboBox& c) { c.SetText("q"); },
     {"p", "q"},
     -1,
     "q"},
    {"Delete the selected item",
     {"p", "q", "r"},
     1,
     "",
     [](TComboBox& c) { c.Items().Delete(1); },
     {"p", "r"},
     -1,
     "q"},
    {"Delete above the selected item",
     {"p", "q", "r"},
     2,
     "",
     [](TComboBox& c) { c.Items().Delete(0); },
     {"q", "r"},
     1,
     "r"},
    {"Delete below the selected item",
     {"p", "q", "r"},
     0,
     "",
     [](TComboBox& c) { c.Items().Delete(2); },
     {"p", "q"},
     0,
     "p"},
    {"Clear keeps the text", {"p", "q", "r"}, 1, "", [](TComboBox& c) { c.Items().Clear(); }, {}, -1, "q"},
    {"Insert into an empty list selects nothing",
     {},
     -1,
     "typed",
     [](TComboBox& c) { c.Items().Insert(0, "s"); },
     {"s"},
     -1,
     "typed"},
    {"Insert above the selected item",
     {"p", "q"},
     1,
     "",
     [](TComboBox& c) { c.Items().Insert(0, "s"); },
     {"s", "p", "q"},
     2,
     "q"},
    {"Move the selected item to the top",
     {"p", "q", "r"},
     2,
     "",
     [](TComboBox& c) { c.Items().Move(2, 0); },
     {"r", "p", "q"},
     -1,
     "r"},
    {"Move another item to the top",
     {"p", "q", "r"},
     0,
     "",
     [](TComboBox& c) { c.Items().Move(2, 0); },
     {"r", "p", "q"},
     1,
     "p"},
    {"Move, then select the top (history rule)",
     {"p", "q", "r"},
     -1,
     "Q",
     [](TComboBox& c) {
         // The move selects nothing, and the text stays Q. Selecting index 0 then copies the item,
         // so the text takes the letter case of the list: q.
         c.Items().Move(1, 0);
         c.SetItemIndex(0);
     },
     {"q", "p", "r"},
     0,
     "q"},
};

TEST_F(ComboTest, ProgramChangesFollowTheRulesAndRunNoOnChange) {
    for (const RuleCase& row : RuleCases) {
        SCOPED_TRACE(row.Name);
        // The order matters. Clear drops the selection of the row before but keeps its text, which
        // SetText then replaces. With nothing selected, SetItemIndex(-1) does nothing, so
        // StartText survives; any other StartIndex in the table overwrites it with the item.
        Combo->Items().Clear();
        Combo->SetText(row.StartText);
        Fill(row.Start);
        Combo->SetItemIndex(row.StartIndex);
        row.Do(*Combo);
        ExpectItems(row.After);
        EXPECT_EQ(Combo->ItemIndex(), row.Index);
        EXPECT_EQ(Combo->Text(), row.Text);
        EXPECT_EQ(Edit()->text().toStdString(), row.Text);
        // Log is not emptied between rows, so the setting up is held to the same rule as Do.
        EXPECT_EQ(Log, "");
    }
}

TEST_F(ComboTest, IndexOfIgnoresOnlyAsciiLetterCase) {
    const std::string fullWidthLower = Cp932(u8"ａｂ");
    Fill({"abc", fullWidthLower});
    EXPECT_EQ(Combo->Items().IndexOf("ABC"), 0);
    EXPECT_EQ(Combo->Items().IndexOf(fullWidthLower), 1);
    EXPECT_EQ(Combo->Items().IndexOf(Cp932(u8"ＡＢ")), -1);
    // The entry abc only begins with ab, and the other entry has the same letters in full width;
    // neither counts as a match.
    EXPECT_EQ(Combo->Items().IndexOf("ab"), -1);
}

TEST_F(ComboTest, UserTypingAndPicksRunOnChange) {
    Fill({"p", "q", "r"});
    ShowFocused();
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    EXPECT_EQ(Log, "OnChange a\nOnChange ab\n");
    EXPECT_EQ(Combo->ItemIndex(), -1);

    // A pick with the arrow key: the edit text is the item's first.
    Log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Log, "OnChange p\n");
    EXPECT_EQ(Combo->ItemIndex(), 0);

    // A pick from the open list with the mouse.
    Log.clear();
    auto* widget = static_cast<QComboBox*>(Combo->Widget());
    widget->showPopup();
    QAbstractItemView* view = widget->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    EXPECT_TRUE(Combo->Focused());
    const QRect item = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(Log, "OnChange r\n");
    EXPECT_EQ(Combo->ItemIndex(), 2);
    EXPECT_EQ(Combo->Text(), "r");
}

TEST_F(ComboTest, EnterReachesOnKeyDownOnceAndInsertsNothing) {
    std::string keys;
    // Other keys are ignored here, so keys shows each Enter and nothing else. Comparing the whole
    // string below then proves that one press arrives once.
    Combo->OnKeyDown = [&](TObject* Sender, uint16_t& Key, TShiftState Shift) {
        EXPECT_EQ(Sender, Combo);
        if (Key == VK_RETURN)
            keys += "Enter shift=" + std::to_string(Shift) + "\n";
    };
    Fill({"p"});
    ShowFocused();
    QTest::keyClicks(QApplication::focusWidget(), "P");
    Log.clear();
    // Both Enter keys arrive as VK_RETURN, and Qt's keypad modifier must not show up in the shift
    // state.
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        TShiftState Shift;
    } rows[] = {
        {Qt::Key_Return, Qt::NoModifier, 0},
        {Qt::Key_Return, Qt::ShiftModifier, ssShift},
        {Qt::Key_Return, Qt::ControlModifier, ssCtrl},
        {Qt::Key_Enter, Qt::KeypadModifier, 0},
        {Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, ssShift},
    };
    for (const auto& row : rows) {
        keys.clear();
        QTest::keyClick(QApplication::focusWidget(), row.Key, row.Modifiers);
        EXPECT_EQ(keys, "Enter shift=" + std::to_string(row.Shift) + "\n");
    }
    // Nothing was added or selected, not even the item that matches but
    // for letter case, also when the focus leaves.
    ExpectItems({"p"});
    EXPECT_EQ(Combo->Text(), "P");
    EXPECT_EQ(Combo->ItemIndex(), -1);
    // A QLineEdit reports the end of editing both on Enter and on losing the focus, so the second
    // way is tried as well.
    Combo->Widget()->clearFocus();
    EXPECT_EQ(Combo->Text(), "P");
    EXPECT_EQ(Combo->ItemIndex(), -1);
    EXPECT_EQ(Log, "");
}

TEST_F(ComboTest, EnterInTheOpenListPicksTheItemAndThenReachesOnKeyDown) {
    Combo->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
        EXPECT_EQ(Sender, Combo);
        Log += "OnKeyDown " + std::to_string(Key) + " shift=" + std::to_string(Shift) + " " + Combo->Text() + "\n";
    };
    Fill({"p", "q", "r"});
    ShowFocused();
    QTest::keyClicks(QApplication::focusWidget(), "zz");
    Log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* view = static_cast<QComboBox*>(Combo->Widget())->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // While the list is open the view has the keyboard, so the keys that follow go to it, yet the
    // control's OnKeyDown must still see them.
    ASSERT_EQ(QApplication::focusWidget(), view);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // By now the list has moved from item 0 to item 2. The pick comes first, so OnKeyDown for this
    // key already finds r as the text, while the lines before it still show zz.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(view->isVisible());
    // Qt's list starts at the first item; the modifier keys are keys too.
    EXPECT_EQ(Log, "OnKeyDown 18 shift=2 zz\n"
                   "OnKeyDown 40 shift=2 zz\n"
                   "OnKeyDown 40 shift=0 zz\n"
                   "OnKeyDown 40 shift=0 zz\n"
                   "OnKeyDown 16 shift=1 zz\n"
                   "OnChange r\n"
                   "OnKeyDown 13 shift=1 r\n");
    EXPECT_EQ(Combo->ItemIndex(), 2);

    // A pick with the mouse afterwards is no key press.
    Log.clear();
    // Lets events still queued from the closed list run before it is opened again.
    QTest::qWait(0);
    static_cast<QComboBox*>(Combo->Widget())->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(Log, "OnChange q\n");
}

TEST_F(ComboTest, KeyDownThatClearsTheKeySwallowsIt) {
    Combo->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) {
        // Key is a key code and not a character, so the typed small a arrives as 'A'. Zero tells
        // the control to drop the key, and of b, a, b only the two b are entered.
        if (Key == 'A')
            Key = 0;
    };
    ShowFocused();
    QTest::keyClicks(QApplication::focusWidget(), "bab");
    EXPECT_EQ(Combo->Text(), "bb");
}

TEST_F(ComboTest, ItemsKeepTheirBytesThroughTheFiles) {
    // A code that code page 932 defines twice: shown decoded, kept as is.
    const std::string duplicate = "\xED\x40";
    // The rest proves something only if decoding and encoding changes these bytes, so that is
    // checked first.
    ASSERT_NE(Utf16ToCp932(Cp932ToUtf16(duplicate)), duplicate);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("Find.txt").toStdString();
    const std::string content = duplicate + "\r\nabc\r\n";
    std::ofstream(path, std::ios::binary) << content;

    Combo->SetText("kept");
    Combo->Items().LoadFromFile(path);
    ExpectItems({duplicate, "abc"});
    EXPECT_EQ(Combo->Text(), "kept");
    // The text has to come from the list's own bytes: encoding what the widget shows would give
    // the other code.
    Combo->SetItemIndex(0);
    EXPECT_EQ(Combo->Text(), duplicate);
    Combo->Items().SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    EXPECT_EQ(Log, "");
}

} // namespace
