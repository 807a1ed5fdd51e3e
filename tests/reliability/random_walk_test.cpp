// A seeded random walk of real user actions against the main window and
// both dialogs: clicks, typing, Enter with modifiers, size changes, opening
// and closing the dialogs, searches, replaces, replace-alls, the history's
// delete and clear, and edits in the memo. After every step the memo's text
// must equal a model that replays the edits, selections stay inside the
// text, at most one dialog is visible and no error box was shown.
//
// RANDOM_WALK_STEPS and RANDOM_WALK_SEED choose the length and the seed
// (scripts/random-walk.sh STEPS SEED runs it under the sanitizers).
#include "tests/app/FrameFixture.h"
#include "tests/text/NaiveReference.h"

#include "platform/Strings.h"
#include "platform/Strings_p.h"
#include "platform/UpDown.h"
#include "text/ToolBox.h"

#include <QPlainTextEdit>

#include <cstdlib>
#include <functional>
#include <map>
#include <random>

using namespace sd;

namespace {

constexpr int DefaultSteps = 2500;
constexpr uint32_t DefaultSeed = 20240601;
constexpr int InitialLines = 40;
constexpr int WordsPerLine = 8;
// TypeInMemo compares the model's size in bytes with this: below it a whole random line is typed
// in place of a word, which keeps the text from staying near empty.
constexpr size_t ShortText = 1000;
constexpr int MinWindowSide = 150;
constexpr int MaxWindowSide = 1000;

// An unset or empty variable gives the fallback; text that is no number gives 0, which for the
// steps means no walk at all. A seed above the range of int survives the trip, because the caller
// casts back: 3000000000 becomes -1294967296 here and 3000000000 again as uint32_t.
int EnvironmentNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? static_cast<int>(std::strtol(value, nullptr, 10)) : static_cast<int>(fallback);
}

// The words of the walk. Its double-byte characters have no letter or digit
// as second byte, so that no ASCII pattern matches inside a character and
// the characters of the model stay those of the memo; several end in 0x5C
// ("\"), the byte that makes the double-byte check matter.
std::vector<std::string> Words() {
    // Pairs such as "String" and "string" make the case setting matter, and "aa" beside "aaa"
    // gives matches that overlap: "aa" fits "aaa" at offsets 0 and 1.
    std::vector<std::string> words{"String", "string", "aa",  "aaa",  "abc", "ABC",
                                   "R",      "x",      "foo", "3.14", "a_b"};
    for (const char8_t* word : {u8"ソフト", u8"表", u8"十", u8"能力", u8"ロロ", u8"日本語", u8"ソ"})
        words.push_back(Cp932(word));
    return words;
}

// Signs between words; none is a line break.
const std::vector<std::string> Separators{" ", " ", ", ", ". ", "-", "  "};
// Text that is no number and an empty field belong to the walk too. ChangeSize leaves the model
// alone, so whatever the size field makes of them must not alter the memo's text or show an error
// box.
const std::vector<std::string> SizeTexts{"10", "12", "15", "20", "9", "21", "abc", ""};

// One more character of the model, the memo's way: CR LF is one step of
// the caret, and so is a double-byte character.
size_t CharBytesBefore(const std::string& text, size_t offset) {
    if (offset >= 2 && text.compare(offset - 2, 2, "\r\n") == 0)
        return 2;
    // The text is decoded from its start, since a byte alone does not tell whether it ends a
    // double-byte character: "ソ" is 83 5C, and its last byte by itself reads as a backslash. The
    // last unit, encoded again, gives 1 or 2. The offset must be above 0, or there is no last unit
    // to take.
    const std::u16string units = Cp932ToUtf16(text.substr(0, offset));
    return Utf16ToCp932(units.substr(units.size() - 1)).size();
}

// The offset must be the start of a character. Two bytes are enough to decode it; if the first is
// a character by itself, whatever the second byte decodes to is dropped and the result is 1.
size_t CharBytesAt(const std::string& text, size_t offset) {
    if (text.compare(offset, 2, "\r\n") == 0)
        return 2;
    const std::u16string units = Cp932ToUtf16(text.substr(offset, 2));
    return Utf16ToCp932(units.substr(0, 1)).size();
}

// Works on bytes, not on characters, so a second byte in the range a to z is changed as well: "フ"
// is 83 74 and becomes 83 54. The result therefore serves only for comparison with another folded
// string, not as text to show.
std::string Folded(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

class RandomWalkTest : public FrameFixture {
protected:
    // The walk's choices are drawn from this one generator, so a draw added, removed or moved
    // gives another walk for the same seed. The same holds for another standard library, which may
    // turn the generator's numbers into choices differently.
    std::mt19937 Random;
    // The text the memo should hold, as code page 932 bytes with CR LF breaks. Offsets into it are
    // byte offsets, the same unit that the checks take SelStart and SelLength to be in.
    std::string Model;
    std::vector<std::string> Vocabulary = Words();
    // The first failed check, empty while there is none. The walk ends after the step that fills
    // it.
    std::string Failure;

    // Gives 0 to count - 1. The count must be at least 1, since an empty range is not allowed for
    // the distribution.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(Random); }
    // Chance(20) holds for the picks 0 to 19 out of 0 to 99; 0 is never true and 100 always is.
    bool Chance(int percent) { return Pick(100) < percent; }
    template <typename T> const T& OneOf(const std::vector<T>& items) {
        return items[static_cast<size_t>(Pick(static_cast<int>(items.size())))];
    }

    QPlainTextEdit* MemoEdit() const { return static_cast<QPlainTextEdit*>(Form->Memo1->Widget()); }
    TFindDialogBox& Find() const { return *Form->FindDialogBox1; }
    TReplaceDialogBox& Replace() const { return *Form->ReplaceDialogBox1; }
    // The sd:: is needed: the member Controls(bool) further down hides the free function of the
    // same name.
    bool FindOpen() const { return sd::Controls(Find()).DialogForm->Visible(); }
    bool ReplaceOpen() const { return sd::Controls(Replace()).DialogForm->Visible(); }

    std::string RandomLine() {
        std::string line;
        for (int word = 0; word < WordsPerLine; ++word)
            line += OneOf(Vocabulary) + OneOf(Separators);
        return line;
    }

    std::string RandomText() {
        std::string text;
        for (int line = 0; line < InitialLines; ++line)
            text += RandomLine() + "\r\n";
        return text;
    }

    // ---- Checks that hold after every step ----------------------------------

    void Check(bool condition, const std::string& what) {
        // Notes the failure instead of asserting, so the code after a failed check still runs and
        // must cope with the bad state. Later failures are dropped, as they may only follow from
        // the first. The place where memo and model differ is added whatever the check was about;
        // when the two are equal, the offset is the text's length and both excerpts are empty.
        if (!condition && Failure.empty()) {
            Failure = what + " after: " + Action;
            const std::string& text = Form->Memo1->Text();
            const auto differ = std::mismatch(text.begin(), text.end(), Model.begin(), Model.end());
            Failure +=
                "; memo and model differ from offset " + std::to_string(differ.first - text.begin()) +
                ": memo \"" + Cp932ToUtf8(text.substr(static_cast<size_t>(differ.first - text.begin()), 20)) +
                "\", model \"" +
                Cp932ToUtf8(Model.substr(static_cast<size_t>(differ.second - Model.begin()), 20)) + "\"";
        }
    }

    void CheckInvariants() {
        TMemo& memo = *Form->Memo1;
        // The message is built even when the check holds, so Errors.front() has to be kept from an
        // empty list.
        Check(Errors.empty(), "an error box: " + (Errors.empty() ? "" : Errors.front()));
        Check(memo.Text() == Model, "the memo's text is not the model's");
        // The memo's cached bytes are those of the widget's text.
        std::u16string shown = MemoEdit()->toPlainText().toStdU16String();
        // Encoding unit by unit works because the characters of code page 932 each take a single
        // UTF-16 unit. The widget gives its breaks as LF, which become CR LF to match the model.
        std::string encoded;
        for (const char16_t unit : shown)
            encoded += unit == u'\n' ? std::string("\r\n") : Utf16ToCp932(std::u16string(1, unit));
        Check(encoded == Model, "the widget's text is not the model's");
        const int32_t start = memo.SelStart();
        const int32_t length = memo.SelLength();
        const auto size = static_cast<int32_t>(Model.size());
        Check(start >= 0 && length >= 0 && start + length <= size, "the selection leaves the text");
        // Asked again because Check does not stop the function: a start past the end would make
        // substr throw, and the step's failure message would be lost.
        if (start >= 0 && length >= 0 && start + length <= size)
            Check(memo.SelText() == Model.substr(static_cast<size_t>(start), static_cast<size_t>(length)),
                  "SelText is not the selected part of the text");
        const int32_t lineStart = memo.LineIndex(memo.LineFromChar(-1));
        Check(lineStart >= 0 && lineStart <= start, "the caret's line starts after the caret");
        Check(!(FindOpen() && ReplaceOpen()), "both dialogs are open");
        Check(TFrameFormProbe::SearchString(*Form) == Form->Edit1->Text(),
              "SearchString does not follow Edit1");
    }

    // After a search: a found caption names the selection, which holds the
    // search string.
    void CheckSearchResult(bool matchCase) {
        // These two captions name no place, so there is nothing to compare. Whether the text is
        // really absent after a not-found caption is not tested here.
        const std::string caption = Caption();
        if (caption == PlainCaption() || caption == NotFoundCaption())
            return;
        const int32_t start = Form->Memo1->SelStart();
        const std::string before = Model.substr(0, static_cast<size_t>(start));
        const size_t lastBreak = before.rfind("\r\n");
        const size_t lineStart = lastBreak == std::string::npos ? 0 : lastBreak + 2;
        int line = 1;
        for (size_t at = 0; (at = before.find("\r\n", at)) != std::string::npos; at += 2)
            ++line;
        Check(caption == FoundCaption(line, start - static_cast<int32_t>(lineStart) + 1),
              "the caption does not name the selection at " + std::to_string(start) + ": " + caption);
        // The form's own search string is the measure for searches from the dialogs as well, so
        // such a search has to have passed its pattern on to the form.
        const std::string wanted = TFrameFormProbe::SearchString(*Form);
        const std::string selected = Form->Memo1->SelText();
        Check(matchCase ? selected == wanted : Folded(selected) == Folded(wanted),
              "the selection is not the search string");
    }

    // ---- Input --------------------------------------------------------------

    static void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(widget, key, modifiers);
    }

    void ClickMemo() {
        QWidget* viewport = MemoEdit()->viewport();
        // The bound of at least 1 keeps Pick within its precondition should the viewport have no
        // width or height. The click goes to the viewport because that is the widget which takes a
        // text edit's mouse events.
        const QPoint at(Pick(std::max(1, viewport->width())), Pick(std::max(1, viewport->height())));
        const Qt::KeyboardModifiers modifiers = Chance(20) ? Qt::ShiftModifier : Qt::NoModifier;
        if (Chance(15))
            QTest::mouseDClick(viewport, Qt::LeftButton, modifiers, at);
        else
            QTest::mouseClick(viewport, Qt::LeftButton, modifiers, at);
    }

    void MoveInMemo() {
        static const std::vector<Qt::Key> keys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                                               Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
        // Shift and Ctrl are drawn apart from each other, so about 8 in 100 moves hold both and
        // about 48 hold neither. With Shift the selection grows or shrinks, which gives later
        // edits something to replace.
        Qt::KeyboardModifiers modifiers;
        if (Chance(40))
            modifiers |= Qt::ShiftModifier;
        if (Chance(20))
            modifiers |= Qt::ControlModifier;
        Key(MemoEdit(), OneOf(keys), modifiers);
    }

    // The selection as the memo reports it; the model replaces it.
    void ReplaceSelectionInModel(const std::string& bytes) {
        // Must run before the key is sent: afterwards the memo's selection is gone and the caret
        // stands behind the new text. With nothing selected the length is 0 and the bytes are
        // inserted at the caret.
        const auto start = static_cast<size_t>(Form->Memo1->SelStart());
        Model.replace(start, static_cast<size_t>(Form->Memo1->SelLength()), bytes);
    }

    void TypeInMemo() {
        std::string bytes = OneOf(Vocabulary);
        if (Chance(30))
            bytes += OneOf(Separators);
        // Erasing a selection takes much at once: a short text grows by lines.
        if (Model.size() < ShortText)
            bytes = RandomLine();
        // The model takes all the bytes in one replacement while the memo gets a key for each
        // character. Both end alike: the first key replaces the selection and the following ones
        // insert behind it.
        ReplaceSelectionInModel(bytes);
        // Straight to the memo: the keyboard's focus may be in a dialog.
        for (const QChar c : QString::fromStdString(Cp932ToUtf8(bytes))) {
            // A character outside ASCII has no key of its own to click, so it is sent as the text
            // of a key event with an unknown key.
            if (c.unicode() < 0x80)
                QTest::keyClick(MemoEdit(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, MemoEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    void EnterInMemo() {
        static const std::vector<Qt::KeyboardModifiers> modifiers{
            Qt::NoModifier,  Qt::ShiftModifier,  Qt::ControlModifier,
            Qt::AltModifier, Qt::KeypadModifier, Qt::ShiftModifier | Qt::ControlModifier};
        const Qt::KeyboardModifiers held = OneOf(modifiers);
        // The keypad's key is Key_Enter and the main one Key_Return; the modifier and the key have
        // to agree, as they do on a real keyboard.
        const Qt::Key key = held & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        // Enter and Shift+Enter break the line; with Ctrl or Alt it types nothing.
        if (!(held & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
            ReplaceSelectionInModel("\r\n");
        // Sent also when the model was left alone: with Shift and Ctrl held, Ctrl remains after
        // the mask, so the text and any selected part of it must stay as they were.
        Key(MemoEdit(), key, held);
    }

    void EraseInMemo() {
        const bool backspace = Chance(50);
        TMemo& memo = *Form->Memo1;
        const auto start = static_cast<size_t>(memo.SelStart());
        const auto length = static_cast<size_t>(memo.SelLength());
        // A selection goes as a whole with either key. Otherwise one character goes, which is two
        // bytes for CR LF or a double-byte character. Backspace at the start and Delete at the end
        // leave the model as it is, but the key is still sent to see that the memo does the same.
        if (length > 0)
            Model.erase(start, length);
        else if (backspace && start > 0)
            Model.erase(start - CharBytesBefore(Model, start), CharBytesBefore(Model, start));
        else if (!backspace && start < Model.size())
            Model.erase(start, CharBytesAt(Model, start));
        Key(MemoEdit(), backspace ? Qt::Key_Backspace : Qt::Key_Delete);
    }

    // Changes no text by itself; an edit that comes right after it replaces or erases the whole
    // text, so the walk can reach an empty memo.
    void SelectAllInMemo() { Key(MemoEdit(), Qt::Key_A, Qt::ControlModifier); }

    void TypeSearchString() { Type(Form->Edit1->Widget(), OneOf(Vocabulary)); }

    void ChangeSize() {
        if (Chance(50))
            Type(Form->Edit2->Widget(), OneOf(SizeTexts));
        else
            QTest::mouseClick(Chance(50) ? Form->UpDown2->UpArrow() : Form->UpDown2->DownArrow(),
                              Qt::LeftButton);
    }

    void ResizeWindow() {
        // Each side comes out between 150 and 999, since Pick leaves out its upper bound.
        Form->Widget()->resize(MinWindowSide + Pick(MaxWindowSide - MinWindowSide),
                               MinWindowSide + Pick(MaxWindowSide - MinWindowSide));
        QApplication::processEvents();
    }

    void QuickSearch() {
        Click(Chance(50) ? Form->Button3 : Form->Button4);
        // The two buttons are expected to follow the find dialog's case setting even while that
        // dialog is closed or the replace dialog is the open one.
        CheckSearchResult(Find().Division());
    }

    void OpenDialog() {
        const bool find = Chance(50);
        Click(find ? Form->Button1 : Form->Button2);
        // Either dialog may already be open when the button is clicked, so this also asks that
        // opening one closes the other.
        Check(find ? FindOpen() && !ReplaceOpen() : ReplaceOpen() && !FindOpen(),
              "the dialog just opened is not the one open");
    }

    // ---- The open dialog ------------------------------------------------------

    const TDialogControls& Controls(bool find) const { return find ? sd::Controls(Find()) : sd::Controls(Replace()); }

    bool Division(bool find) const { return find ? Find().Division() : Replace().Division(); }

    void PressEnterIn(QWidget* field) {
        static const std::vector<Qt::KeyboardModifiers> modifiers{Qt::NoModifier, Qt::ShiftModifier,
                                                                  Qt::ControlModifier, Qt::KeypadModifier};
        ClickInto(field);
        const Qt::KeyboardModifiers held = OneOf(modifiers);
        // The key goes to the widget that has the focus after the click, which need not be the one
        // passed in.
        Key(QApplication::focusWidget(), held & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, held);
    }

    void ReplaceAndFindNext() {
        TReplaceDialogBox& d = Replace();
        const std::string pattern = d.FindText();
        const std::string replacement = d.ReplaceText();
        const auto start = static_cast<size_t>(Form->Memo1->SelStart());
        // Positions of StrSearchFrom count from 1 and SelStart from 0. With the selection at 7 the
        // search starts at 8, and only the result 8 means that a match begins right at the
        // selection; then the model replaces it. Any other result leaves the model alone, and the
        // click should just search on. The texts and the selection are read first because the
        // click moves the selection.
        if (StrSearchFrom(pattern, Model, static_cast<int32_t>(start) + 1, d.Division()) ==
            static_cast<int32_t>(start) + 1)
            Model.replace(start, pattern.size(), replacement);
        Click(sd::Controls(d).ReplaceNextButton);
        CheckSearchResult(d.Division());
    }

    void ReplaceAll() {
        TReplaceDialogBox& d = Replace();
        // The expected text and count come from the naive reference and not from the program's own
        // replace-all. CheckInvariants compares the text after the step, the caption check below
        // the count.
        const int32_t count =
            naive::ReplaceAllAtCharacterStarts(Model, d.FindText(), d.ReplaceText(), d.Division());
        Click(sd::Controls(d).ReplaceAllButton);
        Check(Caption() == ReplacedCaption(count),
              "the replace-all caption is not " + ReplacedCaption(count));
    }

    void ActInDialog(bool find) {
        // Holds the controls that both dialogs have; those of the replace dialog alone are fetched
        // from sd::Controls(Replace()) where they are used.
        const TDialogControls c = Controls(find);
        // Choices 11 to 13 exist only for the replace dialog, and choice 10 means something
        // different in each.
        const int choice = Pick(find ? 11 : 14);
        // Added before the action runs, so that a failure names the exact choice. It also makes
        // Tally count each dialog choice on its own.
        Action += std::string(find ? " (find dialog, action " : " (replace dialog, action ") +
                  std::to_string(choice) + ")";
        switch (choice) {
        case 0:
            Type(c.FindCombo->EditWidget(), OneOf(Vocabulary));
            break;
        case 1: {
            // Enter with an empty find text does nothing, the caption included.
            const bool searches = !c.FindCombo->Text().empty();
            // With an empty find text the caption may still be that of an earlier search, whose
            // place the selection has since left, so there is no result to check. The text is read
            // before the key, which may change the dialog.
            PressEnterIn(c.FindCombo->EditWidget());
            if (searches)
                CheckSearchResult(Division(find));
            break;
        }
        case 2:
        case 3:
            Click(c.FindNextButton);
            CheckSearchResult(Division(find));
            break;
        case 4:
            ClickIndicator(c.DirectionGroup->ItemWidget(Pick(2)));
            break;
        case 5:
            ClickIndicator(c.CaseCheck->Widget());
            break;
        case 6:
            ClickIndicator(Chance(50) ? c.EnterAddCheck->Widget() : c.FindAddCheck->Widget());
            break;
        case 7:
            Click(Chance(70) ? c.DeleteButton : c.ClearButton);
            break;
        case 8:
            ClickInto(c.FindCombo->EditWidget());
            Key(QApplication::focusWidget(), Chance(50) ? Qt::Key_Down : Qt::Key_Up);
            break;
        case 9:
            if (Chance(50))
                Click(c.CancelButton);
            else
                c.DialogForm->Widget()->close();
            break;
        case 10:
            if (find)
                Click(c.FindNextButton);
            else
                Type(sd::Controls(Replace()).ReplaceCombo->EditWidget(), OneOf(Vocabulary));
            break;
        case 11:
            // The model is not touched, so the step fails if Enter in this field changes the
            // memo's text.
            PressEnterIn(sd::Controls(Replace()).ReplaceCombo->EditWidget());
            break;
        case 12:
            ReplaceAndFindNext();
            break;
        case 13:
            ReplaceAll();
            break;
        }
    }

    // The actions of the walk, with their weights in percent; the dialog's
    // own actions take their share only while a dialog is open.
    struct TAction {
        const char* Name;
        int Weight;
        void (RandomWalkTest::*Run)();
    };

    // Takes the replace dialog when the find dialog is closed, so it may run only while one of the
    // two is open. Step sees to that.
    void ActInOpenDialog() { ActInDialog(FindOpen()); }

    void Step() {
        static const std::vector<TAction> actions{
            {"act in the open dialog", 30, &RandomWalkTest::ActInOpenDialog},
            {"click into the memo", 10, &RandomWalkTest::ClickMemo},
            {"move in the memo", 8, &RandomWalkTest::MoveInMemo},
            {"type in the memo", 11, &RandomWalkTest::TypeInMemo},
            {"Enter in the memo", 5, &RandomWalkTest::EnterInMemo},
            {"erase in the memo", 7, &RandomWalkTest::EraseInMemo},
            {"select all in the memo", 1, &RandomWalkTest::SelectAllInMemo},
            {"type a search string", 4, &RandomWalkTest::TypeSearchString},
            {"change the size", 4, &RandomWalkTest::ChangeSize},
            {"resize the window", 2, &RandomWalkTest::ResizeWindow},
            {"search up or down", 8, &RandomWalkTest::QuickSearch},
            {"open a dialog", 10, &RandomWalkTest::OpenDialog},
        };
        // The weights add up to 100, or to 70 without the dialog's share, so the roll is drawn
        // from the total of the actions that can run now.
        std::vector<const TAction*> open;
        int total = 0;
        for (const TAction& action : actions)
            if (action.Run != &RandomWalkTest::ActInOpenDialog || FindOpen() || ReplaceOpen()) {
                open.push_back(&action);
                total += action.Weight;
            }
        int roll = Pick(total);
        // Each action passed over takes its weight off the roll. Without a dialog a roll of 15
        // passes the click (10), leaves 5, and 5 is below the 8 of moving, so the memo's caret
        // moves.
        for (const TAction* action : open) {
            if (roll < action->Weight) {
                Action = action->Name;
                (this->*action->Run)();
                // Counted after the run, because ActInDialog extends the name.
                ++Tally[Action];
                return;
            }
            roll -= action->Weight;
        }
    }

    // What the step did, for the failure message, and how often each
    // action ran.
    std::map<std::string, int> Tally;
    std::string Action;
};

TEST_F(RandomWalkTest, EveryStepKeepsTheTextAndTheWindowsSound) {
    const int steps = EnvironmentNumber("RANDOM_WALK_STEPS", DefaultSteps);
    const auto seed = static_cast<uint32_t>(EnvironmentNumber("RANDOM_WALK_SEED", DefaultSeed));
    Random.seed(seed);
    // The same bytes become the model and Readme.txt, so the two agree from the start only if the
    // program loads the file unchanged. The check before the walk tells such a load failure from
    // one caused by a step.
    Model = RandomText();
    std::string history;
    for (int i = 0; i < 5; ++i)
        history += OneOf(Vocabulary) + "\r\n";
    WriteFile("Readme.txt", Model);
    WriteFile("Find.txt", history);
    Start();
    CheckInvariants();
    ASSERT_TRUE(Failure.empty()) << "at start: " << Failure;

    int step = 0;
    for (; step < steps && Failure.empty(); ++step) {
        Step();
        CheckInvariants();
    }
    // The loop still counts the step that failed, so step is the number of steps run: a failure in
    // the seventh gives 7, and a run of 7 steps with the same seed ends on it.
    ASSERT_TRUE(Failure.empty()) << "seed " << seed << ", step " << step << ": " << Failure
                                 << "\n(run again with RANDOM_WALK_SEED=" << seed
                                 << " RANDOM_WALK_STEPS=" << step << ")";

    // The walk ends as a user's session does: the window closes and the
    // history is written.
    Form->Widget()->close();
    QApplication::processEvents();
    EXPECT_FALSE(Form->Visible());
    EXPECT_TRUE(Errors.empty());
    // The file must hold the find dialog's list as the walk left it, including what the delete and
    // clear buttons took out.
    EXPECT_EQ(ReadFile("Find.txt"), JoinLines(Find().FindItems()->Items()));
    std::cout << "[          ] " << step << " steps from seed " << seed
              << ", no failure; the memo's text is now " << Model.size() << " bytes\n";
    // Shows whether a seed and length exercised what they should: an action that never completed
    // has no line here.
    for (const auto& [action, count] : Tally)
        std::cout << "[          ]   " << count << " x " << action << "\n";
}

} // namespace
