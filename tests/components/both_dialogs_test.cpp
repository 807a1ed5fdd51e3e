// What the find and the replace dialog do alike, run on both: options and
// their events, the history rule on Enter and on "次を検索", delete and clear
// in the find box, showing and closing, and the component's lifetime.
#include "DialogTestSupport.h"

#include "codepage/CodePage_p.h"
#include "components/DialogSize.h"
#include "platform/Application.h"
#include "platform/Label.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>

using namespace sd;

// Runs one set of checks against two dialog types, so each test body is compiled and run once per
// type and may use only what both offer, or branch at compile time. A test drives the dialog
// through its properties or through simulated keys and clicks on the controls that Controls()
// hands out, then compares the state and the event text gathered in the log. Log.Take() hands back
// the text since the previous take, so tests take once before the step under test to drop events
// from typing or set-up. Several table tests reuse the fixture's one dialog for their rows, so a
// row loads its own history and hides the dialog at its end.
template <typename TDialog> class BothDialogs : public DialogFixture<TDialog> {};

using DialogTypes = ::testing::Types<TFindDialogBox, TReplaceDialogBox>;
// Has to stand before the first TYPED_TEST of the suite. A type added to DialogTypes gets the
// tests below as well, and they see it as TypeParam.
TYPED_TEST_SUITE(BothDialogs, DialogTypes);

TYPED_TEST(BothDialogs, StartsHiddenWithItsDefaultsAndFiresNothing) {
    // The fixture is a template base here, so its members are found only through this->.
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    EXPECT_FALSE(c.DialogForm->Visible());
    // The window belongs to Application and not to the component, which is why the lifetime tests
    // at the end count Application's components.
    EXPECT_EQ(c.DialogForm->Owner(), Application);
    EXPECT_TRUE(d->Division());
    EXPECT_TRUE(d->Direction());
    EXPECT_FALSE(d->EOption());
    EXPECT_FALSE(d->FOption());
    EXPECT_FALSE(c.EnterAddCheck->Checked());
    EXPECT_FALSE(c.FindAddCheck->Checked());
    EXPECT_EQ(d->Size(), 12);
    EXPECT_EQ(d->FindText(), "");
    EXPECT_EQ(d->FindItemIndex(), -1);
    // Compares addresses: the property hands out the combo box's own list, so an Assign through it
    // changes what the combo box shows.
    EXPECT_EQ(d->FindItems(), &c.FindCombo->Items());
    EXPECT_EQ(d->FindItems()->Count(), 0);
    EXPECT_EQ(c.FindCombo->AccessibleName(), "検索文字列");
    EXPECT_EQ(this->Log.Take(), "");
}

// In UTF-8 the captions are UTF-8 bytes, and the windows show them as the
// same text.
TYPED_TEST(BothDialogs, InUtf8TheCaptionsAreUtf8) {
    // Set before the dialog is built, since the captions under test come from its construction;
    // the fixture's dialog exists already, hence a fresh one. Declared first, the guard is also
    // destroyed last, after the owner and its dialog.
    const TCodePageGuard guard(TCodePage::Utf8);
    TComponent owner{nullptr};
    const TDialogControls& c = Controls(*new TypeParam(&owner));
    const std::pair<const char*, std::string> captions[] = {
        {"検索文字列 : ", c.FindLabel->Caption()},
        {"大文字と小文字を区別", c.CaseCheck->Caption()},
        {"検索方向", c.DirectionGroup->Caption()},
        {"キャンセル", c.CancelButton->Caption()},
    };
    for (const auto& [utf8, caption] : captions)
        EXPECT_EQ(caption, utf8);
    // What the widgets show, as a screen reader reads it (UTF-8).
    EXPECT_EQ(c.CancelButton->AccessibleName(), "キャンセル");
    // The accessible name is the label's caption without its trailing " : ".
    EXPECT_EQ(c.FindCombo->AccessibleName(), "検索文字列");
}

// Assigning Division or Direction a new value fires its event twice (the
// control's change and the assignment), the current value once; the other
// assignments fire nothing.
TYPED_TEST(BothDialogs, PropertyAssignmentsFireAsStated) {
    using TDialog = TypeParam;
    // The fresh dialogs below take the fixture's name, so that "Sender=" in the log matches the
    // expected text.
    const std::string name = this->Name();
    // Division and Direction start true, so false is the new value and true the current one. Each
    // row holds the whole expected log: two lines for a new value, one for the same value, none
    // for the rest.
    const struct {
        const char* what;
        std::function<void(TDialog&)> assign;
        std::string expected;
    } cases[] = {
        {"Division new", [](TDialog& d) { d.SetDivision(false); },
         "OnChangeDivision Sender=" + name + "\nOnChangeDivision Sender=" + name + "\n"},
        {"Division same", [](TDialog& d) { d.SetDivision(true); }, "OnChangeDivision Sender=" + name + "\n"},
        {"Direction new", [](TDialog& d) { d.SetDirection(false); },
         "OnChangeDirection Sender=" + name + "\nOnChangeDirection Sender=" + name + "\n"},
        {"Direction same", [](TDialog& d) { d.SetDirection(true); },
         "OnChangeDirection Sender=" + name + "\n"},
        {"EOption", [](TDialog& d) { d.SetEOption(true); }, ""},
        {"FOption", [](TDialog& d) { d.SetFOption(true); }, ""},
        {"FindText", [](TDialog& d) { d.SetFindText("abc"); }, ""},
        {"FindItemIndex", [](TDialog& d) { d.SetFindItemIndex(1); }, ""},
        {"Title", [](TDialog& d) { d.SetTitle("x"); }, ""},
        {"Size", [](TDialog& d) { d.SetSize(16); }, ""},
    };
    // Each row builds its own dialog, because "new" and "same" hold only against the untouched
    // defaults.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TComponent owner(nullptr);
        auto* dialog = new TDialog(&owner);
        dialog->SetName(name);
        // Two entries make index 1 valid for the FindItemIndex row. Name and list are set before
        // the log is attached, so only the assignment under test can leave a line.
        dialog->FindItems()->Assign({"p", "q"});
        TEventLog log;
        log.Attach(*dialog);
        c.assign(*dialog);
        EXPECT_EQ(log.Take(), c.expected);
    }
}

TYPED_TEST(BothDialogs, AssignedValuesReachTheControls) {
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    d->SetDivision(false);
    EXPECT_FALSE(c.CaseCheck->Checked());
    d->SetDirection(false);
    // Item 0 of the group stands for Direction false.
    EXPECT_EQ(c.DirectionGroup->ItemIndex(), 0);
    EXPECT_FALSE(d->Direction());
    d->SetEOption(true);
    EXPECT_TRUE(c.EnterAddCheck->Checked());
    d->SetFOption(true);
    EXPECT_TRUE(c.FindAddCheck->Checked());
    d->FindItems()->Assign({"p", "q"});
    d->SetFindItemIndex(1);
    // Selecting an entry puts its text in the edit field: index 1 of p, q reads "q". Assigning a
    // text afterwards replaces it.
    EXPECT_EQ(d->FindText(), "q");
    d->SetFindText("zz");
    EXPECT_EQ(d->FindText(), "zz");
    d->SetTitle(Bytes("題"));
    EXPECT_EQ(d->Title(), Bytes("題"));
    EXPECT_EQ(c.DialogForm->Caption(), Bytes("題"));
}

TYPED_TEST(BothDialogs, UserClicksOnOptionsFireOnceAndSetTheFlags) {
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    this->Open();
    const std::string name = this->Name();

    ClickCheck(c.CaseCheck);
    EXPECT_FALSE(d->Division());
    ClickRadio(c.DirectionGroup, 0);
    EXPECT_FALSE(d->Direction());
    ClickRadio(c.DirectionGroup, 0); // already selected: no change
    ClickCheck(c.EnterAddCheck);
    EXPECT_TRUE(d->EOption());
    ClickCheck(c.FindAddCheck);
    EXPECT_TRUE(d->FOption());
    ClickCheck(c.FindAddCheck);
    EXPECT_FALSE(d->FOption());
    // Taken once for all the clicks, so the exact text also shows that the second click on the
    // same radio button and the clicks on the two history options fire nothing. A user's click
    // gives one line where an assignment of a new value gives two.
    EXPECT_EQ(this->Log.Take(),
              "OnChangeDivision Sender=" + name + "\nOnChangeDirection Sender=" + name + "\n");
}

TYPED_TEST(BothDialogs, TypingAndPickingReportTheFindText) {
    auto* d = this->Dialog;
    this->LoadHistory(Controls(*d).FindCombo, {"p", "q"});
    this->Open();
    const std::string name = this->Name();

    TypeInto(Controls(*d).FindCombo, "a検");
    PressKey(Qt::Key_Down); // picks an entry from the list
    // Each typed character reports the text so far, and the pick reports the entry's text. Typing
    // leaves no entry selected, so Down lands on the first one, "p" at index 0.
    EXPECT_EQ(this->Log.Take(), "OnChangeFindText Sender=" + name + " FindText=a\n" +
                                    "OnChangeFindText Sender=" + name + " FindText=a検\n" +
                                    "OnChangeFindText Sender=" + name + " FindText=p\n");
    EXPECT_EQ(d->FindItemIndex(), 0);
}

// Enter in the find box with EOption set, or "次を検索" with FOption set,
// puts the find text at the top of the history.
struct HistoryCase {
    const char* what;
    std::vector<const char*> before;
    const char* typed;
    // The whole list expected afterwards, top entry first.
    std::vector<const char*> after;
    const char* shown; // the edit text afterwards, also what OnFind reads
};

// The search for an existing entry ignores case, and a hit moves up in its own spelling. "Q"
// against p, q, r finds q at index 1, giving q, p, r; the edit text turns from "Q" into "q", and
// OnFind reads "q". Only a text with no match is added as typed.
const HistoryCase HistoryCases[] = {
    {"new text goes on top", {"p", "q", "r"}, "s", {"s", "p", "q", "r"}, "s"},
    {"last entry moves up", {"p", "q", "r"}, "r", {"r", "p", "q"}, "r"},
    {"top entry stays", {"p", "q", "r"}, "p", {"p", "q", "r"}, "p"},
    {"a match in other case keeps its case", {"p", "q", "r"}, "Q", {"q", "p", "r"}, "q"},
    {"upper-case entry found by lower case", {"x", "y", "ABC"}, "abc", {"ABC", "x", "y"}, "ABC"},
    {"into an empty history", {}, "s", {"s"}, "s"},
    {"double-byte text", {"p"}, "検索", {"検索", "p"}, "検索"},
};

TYPED_TEST(BothDialogs, EnterAddsToTheHistoryWhenEOptionIsSet) {
    for (const auto& c : HistoryCases) {
        SCOPED_TRACE(c.what);
        auto* d = this->Dialog;
        this->LoadHistory(Controls(*d).FindCombo, c.before);
        // FOption stays off here, so the change to the history comes from Enter and EOption alone.
        d->SetEOption(true);
        this->Open();
        TypeInto(Controls(*d).FindCombo, c.typed);
        // Drops the OnChangeFindText lines from typing.
        this->Log.Take();
        PressKey(Qt::Key_Return);
        EXPECT_EQ(d->FindItems()->Items(), BytesList(c.after));
        EXPECT_EQ(d->FindItemIndex(), 0);
        EXPECT_EQ(d->FindText(), Bytes(c.shown));
        // OnFind has to come after the history step, since it reads the entry's spelling: typed
        // "abc" is reported as "ABC". The step may rewrite the edit text but must not fire
        // OnChangeFindText for it, or a second line would show here.
        EXPECT_EQ(this->Log.Take(), "OnFind Sender=" + this->Name() + " FindText=" + c.shown + "\n");
        d->Hide();
    }
}

TYPED_TEST(BothDialogs, FindNextAddsToTheHistoryWhenFOptionIsSet) {
    for (const auto& c : HistoryCases) {
        SCOPED_TRACE(c.what);
        auto* d = this->Dialog;
        this->LoadHistory(Controls(*d).FindCombo, c.before);
        // The counterpart of the Enter test: EOption stays off and the button is clicked, so each
        // option is shown to govern its own way of finding.
        d->SetFOption(true);
        this->Open();
        TypeInto(Controls(*d).FindCombo, c.typed);
        this->Log.Take();
        ClickButton(Controls(*d).FindNextButton);
        EXPECT_EQ(d->FindItems()->Items(), BytesList(c.after));
        EXPECT_EQ(d->FindText(), Bytes(c.shown));
        EXPECT_EQ(this->Log.Take(), "OnFind Sender=" + this->Name() + " FindText=" + c.shown + "\n");
        d->Hide();
    }
}

TYPED_TEST(BothDialogs, EnterFiresOnFindWithAnyModifiersAndOnlyWithText) {
    const struct {
        const char* what;
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool fires;
    } cases[] = {
        {"Enter", "abc", Qt::Key_Return, Qt::NoModifier, true},
        {"Shift+Enter", "abc", Qt::Key_Return, Qt::ShiftModifier, true},
        {"Ctrl+Enter", "abc", Qt::Key_Return, Qt::ControlModifier, true},
        {"keypad Enter", "abc", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Enter on an empty text", "", Qt::Key_Return, Qt::NoModifier, false},
        {"another key", "abc", Qt::Key_Tab, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* d = this->Dialog;
        this->LoadHistory(Controls(*d).FindCombo, {"p"});
        this->Open();
        TypeInto(Controls(*d).FindCombo, c.typed);
        // An empty string gives TypeInto no character to send, so Backspace removes what may still
        // stand in the field, such as "abc" from an earlier row.
        if (*c.typed == '\0')
            PressKey(Qt::Key_Backspace);
        this->Log.Take();
        PressKey(c.key, c.modifiers);
        // EOption is off: the history stays as it was.
        EXPECT_EQ(d->FindItems()->Items(), BytesList({"p"}));
        // For the rows that do not fire, the log must be empty, which also rules out a stray
        // OnChangeFindText.
        EXPECT_EQ(this->Log.Take(),
                  c.fires ? "OnFind Sender=" + this->Name() + " FindText=" + c.typed + "\n" : "");
        d->Hide();
    }
}

TYPED_TEST(BothDialogs, EnterOnAnEmptyTextAddsNothingEvenWithEOption) {
    auto* d = this->Dialog;
    this->LoadHistory(Controls(*d).FindCombo, {"p"});
    d->SetEOption(true);
    this->Open();
    // The text is empty from the start, so Enter neither adds nor finds, although EOption would
    // allow the adding.
    PressKey(Qt::Key_Return);
    EXPECT_EQ(d->FindItems()->Items(), BytesList({"p"}));
    EXPECT_EQ(this->Log.Take(), "");
}

TYPED_TEST(BothDialogs, FindNextWithAnEmptyTextAddsAnEmptyEntryUnderFOption) {
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    this->LoadHistory(c.FindCombo, {"p"});
    this->Open();
    ClickButton(c.FindNextButton); // FOption off: the list stays
    EXPECT_EQ(d->FindItems()->Items(), BytesList({"p"}));
    d->SetFOption(true);
    // Unlike Enter, the button does not stop at an empty text: each of the three clicks fires
    // OnFind. The first click under FOption puts "" above p; the next one finds it on top and adds
    // no second one.
    ClickButton(c.FindNextButton);
    ClickButton(c.FindNextButton); // the empty entry is on top already
    EXPECT_EQ(d->FindItems()->Items(), BytesList({"", "p"}));
    const std::string line = "OnFind Sender=" + this->Name() + " FindText=\n";
    EXPECT_EQ(this->Log.Take(), line + line + line);
}

// Delete in the find box. selected = -1: nothing selected, the edit field
// holds text.
struct DeleteCase {
    const char* what;
    std::vector<const char*> before;
    int selected;
    const char* text;
    std::vector<const char*> after;
    // The selected index expected after the deletion, -1 for none.
    int index;
    const char* shown;
};

// The selection stays at the deleted entry's index, or falls back to the new last entry. Deleting
// index 1 of p, q, r leaves p, r with r selected; deleting index 2 leaves p, q, where index 2 is
// gone, so q at index 1 is taken. With nothing selected the text picks the entry, ignoring case:
// "Q" deletes q. A text without a match leaves the list alone, yet the edit field is emptied.
const DeleteCase DeleteCases[] = {
    {"first of three", {"p", "q", "r"}, 0, "", {"q", "r"}, 0, "q"},
    {"middle of three", {"p", "q", "r"}, 1, "", {"p", "r"}, 1, "r"},
    {"last of three", {"p", "q", "r"}, 2, "", {"p", "q"}, 1, "q"},
    {"the only entry", {"p"}, 0, "", {}, -1, ""},
    {"no selection, text in the list", {"p", "q", "r"}, -1, "Q", {"p", "r"}, 1, "r"},
    {"no selection, text not in the list", {"p", "q", "r"}, -1, "s", {"p", "q", "r"}, -1, ""},
    {"empty history", {}, -1, "s", {}, -1, ""},
};

TYPED_TEST(BothDialogs, DeleteRemovesTheSelectedOrMatchingEntry) {
    for (const auto& c : DeleteCases) {
        SCOPED_TRACE(c.what);
        auto* d = this->Dialog;
        this->LoadHistory(Controls(*d).FindCombo, c.before);
        this->Open();
        // A row uses either its index or its text; the text column is ignored when an entry is
        // selected.
        if (c.selected >= 0)
            d->SetFindItemIndex(c.selected);
        else
            d->SetFindText(Bytes(c.text));
        ClickButton(Controls(*d).DeleteButton);
        EXPECT_EQ(d->FindItems()->Items(), BytesList(c.after));
        EXPECT_EQ(d->FindItemIndex(), c.index);
        EXPECT_EQ(d->FindText(), Bytes(c.shown));
        // The log was not emptied since Open(), so this covers the assignment above as well as the
        // deletion: neither may report a changed find text.
        EXPECT_EQ(this->Log.Take(), "");
        // Drops the selection, so that a following row with selected = -1 starts from its text
        // alone.
        d->SetFindItemIndex(-1);
        d->Hide();
    }
}

TYPED_TEST(BothDialogs, ClearEmptiesTheHistoryAndTheText) {
    auto* d = this->Dialog;
    this->LoadHistory(Controls(*d).FindCombo, {"p", "q"});
    this->Open();
    // Gives Clear a selection and an edit text to reset, besides the list.
    d->SetFindItemIndex(1);
    ClickButton(Controls(*d).ClearButton);
    EXPECT_EQ(d->FindItems()->Count(), 0);
    EXPECT_EQ(d->FindItemIndex(), -1);
    EXPECT_EQ(d->FindText(), "");
    EXPECT_EQ(this->Log.Take(), "");
}

TYPED_TEST(BothDialogs, ShowFiresOnShowOnceAndFocusesTheFindBox) {
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    d->Execute();
    d->Execute(); // already visible: only brought to the front
    d->Show();
    // A control holds the keyboard focus only while its window is active, so this must come before
    // the check of Focused().
    ActivateShownWindow(c.DialogForm);
    EXPECT_TRUE(c.DialogForm->Visible());
    EXPECT_TRUE(c.FindCombo->Focused());
    // One line for three calls: only the change from hidden to visible fires. After Hide() the
    // next Execute() is such a change again.
    EXPECT_EQ(this->Log.Take(), "OnShow Sender=" + this->Name() + "\n");
    d->Hide(); // fires nothing
    EXPECT_FALSE(c.DialogForm->Visible());
    d->Execute();
    EXPECT_EQ(this->Log.Take(), "OnShow Sender=" + this->Name() + "\n");
}

TYPED_TEST(BothDialogs, OnShowCanPlaceTheWindowAndSeedTheText) {
    auto* d = this->Dialog;
    // Takes the place of the log's own OnShow handler, so this test checks the dialog's state and
    // not the log.
    d->OnShow = [d](TObject*) {
        d->SetFindText("seed");
        d->SetPosition(TPoint{40, 30});
    };
    // The handler runs inside Execute(), and what it sets has to last: showing must not put the
    // window or the text back afterwards.
    d->Execute();
    EXPECT_EQ(d->FindText(), "seed");
    EXPECT_EQ(Controls(*d).DialogForm->Left(), 40);
    EXPECT_EQ(Controls(*d).DialogForm->Top(), 30);
}

TYPED_TEST(BothDialogs, EveryWayOfClosingAsksOnClose) {
    const std::string line = "OnClose Sender=" + this->Name() + "\n";
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);

    d->Close(); // on a hidden window too
    EXPECT_EQ(this->Log.Take(), line);
    EXPECT_FALSE(c.DialogForm->Visible());

    this->Open();
    ClickButton(c.CancelButton);
    EXPECT_EQ(this->Log.Take(), line);
    EXPECT_FALSE(c.DialogForm->Visible());

    this->Open();
    // Closes the Qt widget directly, past the component's Close(), and must still ask OnClose
    // exactly once.
    c.DialogForm->Widget()->close(); // the title-bar close button
    EXPECT_EQ(this->Log.Take(), line);
    EXPECT_FALSE(c.DialogForm->Visible());
}

TYPED_TEST(BothDialogs, CloseActionDecidesWhatHappens) {
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    this->Open();
    // The answer the log's OnClose handler gives from here on. With caNone both the button and
    // Close() ask and leave the window open.
    this->Log.CloseAction = TCloseAction::caNone;
    ClickButton(c.CancelButton);
    d->Close();
    EXPECT_TRUE(c.DialogForm->Visible());

    // Free would destroy the window the component goes on using: it hides.
    this->Log.CloseAction = TCloseAction::caFree;
    d->Close();
    EXPECT_FALSE(c.DialogForm->Visible());
    const std::string line = "OnClose Sender=" + this->Name() + "\n";
    // Two refused attempts and the one answered with caFree: each asks once, whatever the answer.
    EXPECT_EQ(this->Log.Take(), line + line + line);
    // Opening again shows that the window outlived caFree and was only hidden.
    this->Open();
    EXPECT_TRUE(c.DialogForm->Visible());
}

TYPED_TEST(BothDialogs, PositionIsTheScreenCentreUntilSetPosition) {
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    // The top left corner sits at the centre of the screen; the window itself is not centred.
    EXPECT_EQ(c.DialogForm->Left(), Screen->Width() / 2);
    EXPECT_EQ(c.DialogForm->Top(), Screen->Height() / 2);
    d->SetPosition(TPoint{15, 25});
    d->SetSize(20); // the layout does not move the window
    EXPECT_EQ(c.DialogForm->Left(), 15);
    EXPECT_EQ(c.DialogForm->Top(), 25);
}

TYPED_TEST(BothDialogs, AtSizeTwentyTheCentredWindowMovesOnlyAsFarAsNeededToFitTheScreen) {
    // Opened as the test program opens it: the corner at the screen's centre.
    auto* d = this->Dialog;
    d->OnShow = [d](TObject*) { d->SetPosition(TPoint{Screen->Width() / 2, Screen->Height() / 2}); };
    d->SetSize(20);
    this->Open();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = Controls(*d).DialogForm->Widget()->frameGeometry();
    // If the frame fitted to the right of the centre, no move would be needed and the checks below
    // would show nothing. On an area 800 wide, a frame of 500 starting at 400 would end at 900, so
    // it has to move 100 to the left.
    ASSERT_GT(frame.width(), area.width() / 2) << "the window must be too wide to fit at the centre";
    EXPECT_TRUE(area.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // Equal right edges mean the window moved no further left than it had to. The top stays at the
    // centre, because only the width is too large.
    EXPECT_EQ(frame.right(), area.right());
    EXPECT_EQ(Controls(*d).DialogForm->Top(), Screen->Height() / 2);
}

TYPED_TEST(BothDialogs, SizeOutsideTenToTwentyIsIgnored) {
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    // The steps run in order on one dialog, so a refused value reads as the last accepted one. The
    // 0 after 20 tells ignoring from clamping: a clamped value would read 10, but 20 stays.
    const struct {
        int assigned;
        int reads;
    } steps[] = {{10, 10}, {9, 10}, {20, 20}, {21, 20}, {0, 20}, {-12, 20}, {12, 12}};
    for (const auto& step : steps) {
        d->SetSize(step.assigned);
        EXPECT_EQ(d->Size(), step.reads) << "after Size := " << step.assigned;
    }
    d->SetSize(20);
    // Measured at 20, then compared after two refused sizes: a refused size must not lay out the
    // window again either.
    const int width = c.DialogForm->ClientWidth();
    const int comboWidth = c.FindCombo->Width();
    d->SetSize(21);
    d->SetSize(9);
    EXPECT_EQ(c.DialogForm->ClientWidth(), width);
    EXPECT_EQ(c.FindCombo->Width(), comboWidth);
}

// The events pass through the overridable dispatchers: a derived class that
// swallows DoFind keeps OnFind from the owner.
template <typename TDialog> class TSwallowFind : public TDialog {
public:
    using TDialog::TDialog;
    int Swallowed = 0;

protected:
    // Leaves out the inherited DoFind, so the owner's OnFind is not reached; the counter shows
    // that the call came here.
    void DoFind() override { ++Swallowed; }
};

TYPED_TEST(BothDialogs, EventsGoThroughTheDispatchers) {
    TComponent owner(nullptr);
    auto* d = new TSwallowFind<TypeParam>(&owner);
    TEventLog log;
    log.Attach(*d);
    d->Execute();
    ActivateShownWindow(Controls(*d).DialogForm);
    log.Take();
    ClickButton(Controls(*d).FindNextButton);
    TypeInto(Controls(*d).FindCombo, "a");
    PressKey(Qt::Key_Return);
    // One call from the button, made with an empty text, and one from Enter after typing "a".
    EXPECT_EQ(d->Swallowed, 2);
    // Only DoFind is overridden, so the typed text is still reported through the inherited
    // dispatcher. "Sender=" is empty because this dialog was given no name.
    EXPECT_EQ(log.Take(), "OnChangeFindText Sender= FindText=a\n");
}

TYPED_TEST(BothDialogs, DestroyingTheComponentDestroysItsWindow) {
    const int windows = Application->ComponentCount();
    {
        TComponent owner(nullptr);
        // The pointer is not kept: the owner deletes the component at the end of the block, and
        // the window has to go with it.
        new TypeParam(&owner);
        EXPECT_EQ(Application->ComponentCount(), windows + 1);
    }
    EXPECT_EQ(Application->ComponentCount(), windows);
}

// At shutdown the application object destroys the windows before the main
// window destroys the components; the component must not free its window
// again.
TYPED_TEST(BothDialogs, WindowDestroyedFirstIsNotFreedAgain) {
    TComponent owner(nullptr);
    auto* d = new TypeParam(&owner);
    // Counted after the dialog was built, so its window is included and the deletion takes off
    // one.
    const int windows = Application->ComponentCount();
    delete Controls(*d).DialogForm;
    EXPECT_EQ(Application->ComponentCount(), windows - 1);
    // The component's pointer must read null once the window is gone. The owner leaves scope after
    // this line and destroys the component, which would free the window a second time if the
    // pointer were kept.
    EXPECT_EQ(Controls(*d).DialogForm, nullptr);
}

// What an owner may still call at shutdown, after the window went: the
// operations do nothing, fire nothing, and the properties read their
// defaults.
TYPED_TEST(BothDialogs, WithItsWindowGoneTheDialogDoesNothing) {
    TComponent owner(nullptr);
    auto* d = new TypeParam(&owner);
    d->SetName(this->Name());
    // Text and Division are moved off their defaults while the window exists, so that the reads at
    // the end tell a default from a leftover value. The log is attached afterwards and sees only
    // what happens without the window.
    d->SetFindText("typed");
    d->SetDivision(false);
    TEventLog log;
    log.Attach(*d);
    delete Controls(*d).DialogForm;

    d->Execute();
    d->Show();
    d->Hide();
    d->Close();
    d->SetPosition(TPoint{1, 2});
    d->SetTitle("x");
    d->SetFindText("y");
    d->SetFindItemIndex(0);
    d->SetDirection(false);
    // With a window, assigning even the current value fires OnChangeDivision; here the log has to
    // stay empty.
    d->SetDivision(false);
    d->SetSize(MaxDialogSize);
    // The condition depends on TypeParam, so for the find dialog the branch is discarded at
    // compile time and need not find the replace members there.
    if constexpr (std::is_same_v<TypeParam, TReplaceDialogBox>) {
        d->SetReplaceText("z");
        EXPECT_EQ(d->ReplaceText(), "");
        EXPECT_EQ(d->ReplaceItems(), nullptr);
    }
    EXPECT_EQ(log.Take(), "");
    EXPECT_EQ(d->Title(), "");
    EXPECT_EQ(d->FindText(), "");
    EXPECT_EQ(d->FindItemIndex(), -1);
    // Without the window there is no list to hand out: a caller at shutdown gets null and must
    // check before using it.
    EXPECT_EQ(d->FindItems(), nullptr);
    EXPECT_TRUE(d->Direction());
    EXPECT_TRUE(d->Division());
    // The assignment of MaxDialogSize above was dropped too, and Size reads the default.
    EXPECT_EQ(d->Size(), DefaultDialogSize);
}
