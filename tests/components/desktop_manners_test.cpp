// The desktop's manners of both dialogs (SetDesktopManners): Esc, Return on
// the focused button and in the text fields, Alt with a caption's mnemonic,
// and the font that follows the application's. Without them every key does
// what it does in the test program.
#include "DialogTestSupport.h"

#include "platform/Label.h"

#include <QAbstractButton>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

using namespace sd;

namespace {

// How a dialog gets its manners: never, on, or on and off again.
enum class TManners { Default, On, OnThenOff };

template <typename TDialog> void SetManners(TDialog& d, TManners manners) {
    if (manners != TManners::Default)
        d.SetDesktopManners(true);
    if (manners == TManners::OnThenOff)
        d.SetDesktopManners(false);
}

// The windows hear of a new application font from the event loop.
void SetApplicationFont(const QFont& font) {
    QApplication::setFont(font);
    QApplication::processEvents();
}

void SetApplicationFontPixels(int pixels) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    SetApplicationFont(font);
}

// The application's font for the length of a test.
class TApplicationFontGuard {
public:
    ~TApplicationFontGuard() { SetApplicationFont(FSaved); }

private:
    QFont FSaved = QApplication::font();
};

// Waits for a state an animated click reaches (a mnemonic presses its
// button for a moment before it clicks).
bool Eventually(const std::function<bool()>& state) {
    return QTest::qWaitFor(state, 2000);
}

} // namespace

template <typename TDialog> class DesktopManners : public DialogFixture<TDialog> {};

using DialogTypes = ::testing::Types<TFindDialogBox, TReplaceDialogBox>;
TYPED_TEST_SUITE(DesktopManners, DialogTypes);

TYPED_TEST(DesktopManners, AreOffByDefault) {
    EXPECT_FALSE(this->Dialog->DesktopManners());
    this->Dialog->SetDesktopManners(true);
    EXPECT_TRUE(this->Dialog->DesktopManners());
    this->Dialog->SetDesktopManners(false);
    EXPECT_FALSE(this->Dialog->DesktopManners());
}

TYPED_TEST(DesktopManners, KeysOnButtonsAndInTheTextFields) {
    using Target = TWinControl* (*)(const TDialogControls&);
    const Target findBox = [](const TDialogControls& c) -> TWinControl* { return c.FindCombo; };
    const Target replaceBox = [](const TDialogControls& c) -> TWinControl* { return c.ReplaceCombo; };
    const Target findNext = [](const TDialogControls& c) -> TWinControl* { return c.FindNextButton; };
    const Target cancel = [](const TDialogControls& c) -> TWinControl* { return c.CancelButton; };
    // The event each key fires with the manners and without them (never
    // set, or set and cleared again).
    const struct {
        const char* what;
        Target target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* withManners;
        const char* without;
    } cases[] = {
        {"Esc in the find box", findBox, Qt::Key_Escape, Qt::NoModifier, "OnClose", nullptr},
        {"Esc on Find Next", findNext, Qt::Key_Escape, Qt::NoModifier, "OnClose", nullptr},
        {"Shift+Esc", findBox, Qt::Key_Escape, Qt::ShiftModifier, nullptr, nullptr},
        {"Return on Cancel", cancel, Qt::Key_Return, Qt::NoModifier, "OnClose", nullptr},
        {"keypad Enter on Cancel", cancel, Qt::Key_Enter, Qt::KeypadModifier, "OnClose", nullptr},
        {"Return on Find Next", findNext, Qt::Key_Return, Qt::NoModifier, "OnFind", nullptr},
        {"Space on Find Next", findNext, Qt::Key_Space, Qt::NoModifier, "OnFind", "OnFind"},
        {"Return in the find box", findBox, Qt::Key_Return, Qt::NoModifier, "OnFind", "OnFind"},
        {"Return in the replace box", replaceBox, Qt::Key_Return, Qt::NoModifier, "OnFind", nullptr},
    };
    for (const TManners manners : {TManners::Default, TManners::On, TManners::OnThenOff}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (manners == TManners::On ? ", on" : ", off"));
            auto* d = this->Dialog;
            const TDialogControls& controls = Controls(*d);
            TWinControl* target = c.target(controls);
            if (!target)
                continue; // the find dialog has no replace box
            SetManners(*d, manners);
            this->Open();
            TypeInto(controls.FindCombo, "abc");
            if (target == controls.ReplaceCombo)
                TypeInto(controls.ReplaceCombo, "xyz");
            else if (target != controls.FindCombo)
                target->SetFocus();
            this->Log.Take();
            PressKey(c.key, c.modifiers);
            const char* event = manners == TManners::On ? c.withManners : c.without;
            std::string expected;
            if (event)
                expected = std::string(event) + " Sender=" + this->Name() +
                           (std::string(event) == "OnFind" ? " FindText=abc" : "") + "\n";
            EXPECT_EQ(this->Log.Take(), expected);
            EXPECT_EQ(controls.DialogForm->Visible(), !event || std::string(event) != "OnClose");
            d->Hide();
            d->SetDesktopManners(false);
        }
    }
}

// Return on a button presses it and nothing else: on Clear it clears the
// history without finding.
TYPED_TEST(DesktopManners, ReturnOnClearClearsTheHistory) {
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    this->LoadHistory(c.FindCombo, {"p", "q"});
    d->SetDesktopManners(true);
    this->Open();
    c.ClearButton->SetFocus();
    PressKey(Qt::Key_Return);
    EXPECT_EQ(d->FindItems()->Count(), 0);
    EXPECT_EQ(this->Log.Take(), "");
}

// Return in the replace box adds its text to the replace history under
// EOption, then finds; with an empty find box there is nothing to find.
TEST(DesktopMannersReplace, ReturnInTheReplaceBoxKeepsItsHistoryRule) {
    const struct {
        const char* what;
        const char* findText;
        bool eOption;
        std::vector<const char*> history;
        bool finds;
    } cases[] = {
        {"EOption on", "abc", true, {"xyz", "p"}, true},
        {"EOption off", "abc", false, {"p"}, true},
        {"empty find box", "", true, {"xyz", "p"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TComponent owner{nullptr};
        auto* d = new TReplaceDialogBox(&owner);
        const TDialogControls& controls = Controls(*d);
        int finds = 0;
        d->OnFind = [&finds](TObject*) { ++finds; };
        controls.ReplaceCombo->Items().Assign(BytesList({"p"}));
        d->SetEOption(c.eOption);
        d->SetDesktopManners(true);
        d->SetFindText(Bytes(c.findText));
        d->Execute();
        ActivateShownWindow(controls.DialogForm);
        TypeInto(controls.ReplaceCombo, "xyz");
        PressKey(Qt::Key_Return);
        EXPECT_EQ(d->ReplaceItems()->Items(), BytesList(c.history));
        EXPECT_EQ(finds, c.finds ? 1 : 0);
    }
}

// A caption's mnemonic (as the translated captions carry them) toggles its
// check box or takes the focus to the combo box its label names. The
// Japanese captions carry none: Alt+C does nothing.
TYPED_TEST(DesktopManners, AltWithAMnemonic) {
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    d->SetDesktopManners(true);
    this->Open();
    c.CancelButton->SetFocus();
    PressKey(Qt::Key_C, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(d->Division());
    EXPECT_EQ(this->Log.Take(), "");

    c.CaseCheck->SetCaption(Bytes("Match &case"));
    c.FindLabel->SetCaption(Bytes("Fi&nd what: "));
    PressKey(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(Eventually([d] { return !d->Division(); }));
    EXPECT_EQ(this->Log.Take(), "OnChangeDivision Sender=" + this->Name() + "\n");
    PressKey(Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(c.FindCombo->Focused());
    if (c.ReplaceLabel) {
        c.ReplaceLabel->SetCaption(Bytes("Re&place with: "));
        PressKey(Qt::Key_P, Qt::AltModifier);
        EXPECT_TRUE(c.ReplaceCombo->Focused());
    }

    // A radio button ("上へ") and a push button take theirs too.
    qobject_cast<QAbstractButton*>(c.DirectionGroup->ItemWidget(0))->setText("&Up");
    c.FindNextButton->SetCaption(Bytes("&Find Next"));
    d->SetFindText(Bytes("abc"));
    this->Log.Take();
    PressKey(Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(Eventually([d] { return !d->Direction(); }));
    EXPECT_EQ(this->Log.Take(), "OnChangeDirection Sender=" + this->Name() + "\n");
    std::string log;
    PressKey(Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(Eventually([&] { return !(log += this->Log.Take()).empty(); }));
    EXPECT_EQ(log, "OnFind Sender=" + this->Name() + " FindText=abc\n");
}

TYPED_TEST(DesktopManners, TheFontFollowsTheApplications) {
    const TApplicationFontGuard guard;
    auto* d = this->Dialog;
    const struct {
        int pixels;
        int32_t size;
    } cases[] = {{16, 16}, {30, 20}, {8, 10}, {12, 12}};
    SetApplicationFontPixels(14);
    d->SetDesktopManners(true);
    EXPECT_EQ(d->Size(), 14);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        SetApplicationFontPixels(c.pixels);
        EXPECT_EQ(d->Size(), c.size);
        // The window is laid out for it.
        EXPECT_EQ(BoundsOf(Controls(*d).CancelButton).height(), (21 * c.size + 6) / 12);
    }
}

TYPED_TEST(DesktopManners, ASizeInPointsIsTakenInPixels) {
    const TApplicationFontGuard guard;
    QFont font = QApplication::font();
    font.setPointSize(11);
    SetApplicationFont(font);
    this->Dialog->SetDesktopManners(true);
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    EXPECT_EQ(this->Dialog->Size(), std::lround(11 * dpi / 72));
}

TYPED_TEST(DesktopManners, TheProgramsSizeHoldsUntilTheFontChanges) {
    const TApplicationFontGuard guard;
    auto* d = this->Dialog;
    SetApplicationFontPixels(16);
    EXPECT_EQ(d->Size(), 12); // off: the font stays
    d->SetDesktopManners(true);
    EXPECT_EQ(d->Size(), 16);
    d->SetSize(13);
    EXPECT_EQ(d->Size(), 13);
    SetApplicationFontPixels(18);
    EXPECT_EQ(d->Size(), 18);
    d->SetDesktopManners(false);
    SetApplicationFontPixels(11);
    EXPECT_EQ(d->Size(), 18);
}
