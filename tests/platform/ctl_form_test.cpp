// Windows: showing, closing, fonts, alignment and the tab order.
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/RadioGroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace sd;

namespace {

// The form owns the control even when the parent is a panel inside it, so the tests never delete
// what they get. Making the control and giving it a parent are separate steps, and the tab order
// test relies on that.
template <typename TControlClass> TControlClass* NewControl(TForm& owner, TWinControl* parent) {
    auto* control = new TControlClass(&owner);
    control->SetParent(parent);
    return control;
}

// Keyboard tests need an active window, since QApplication::focusWidget() is null while no window
// of the program is active. A failed ASSERT returns only from this helper, which has to return
// void for it to compile.
void ShowActive(TForm& form) {
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
}

// What happened to a form, one line per event.
struct CloseLog {
    std::string Lines;
    // The handler keeps a pointer to this log and its own copy of the action, so the log must be
    // alive whenever the form closes. Attaching again replaces the handler but keeps the lines
    // gathered so far.
    void Attach(TForm& form, TCloseAction action) {
        form.OnClose = [this, action](TObject*, TCloseAction& Action) {
            // The preset has to be written down before the next statement overwrites it.
            Lines +=
                std::string("OnClose preset=") + (Action == TCloseAction::caHide ? "hide" : "other") + "\n";
            Action = action;
        };
    }
};

struct CloseCase {
    const char* Name;
    // What the handler answers. The two fields below are the state expected right after Close; a
    // minimized form still counts as visible, so that row has both set.
    TCloseAction Action;
    bool VisibleAfter;
    bool MinimizedAfter;
};

const CloseCase CloseCases[] = {
    {"hide", TCloseAction::caHide, false, false},
    {"none", TCloseAction::caNone, true, false},
    {"minimize", TCloseAction::caMinimize, true, true},
    // The owner still uses the window: free is taken as hide.
    {"free", TCloseAction::caFree, false, false},
};

TEST(FormClose, ActsOnTheActionOfOnClose) {
    for (const CloseCase& row : CloseCases) {
        SCOPED_TRACE(row.Name);
        // Each row gets a new form, so the state left by one action cannot reach the next row.
        TForm form(nullptr);
        CloseLog log;
        log.Attach(form, row.Action);
        form.Show();
        form.Close();
        // One line means that OnClose ran once, and the preset is hide whatever the handler then
        // answers.
        EXPECT_EQ(log.Lines, "OnClose preset=hide\n");
        EXPECT_EQ(form.Visible(), row.VisibleAfter);
        EXPECT_EQ(form.Minimized(), row.MinimizedAfter);
        // The window stays usable.
        form.Show();
        // For the minimize row the form was already visible, so here Show has to undo the
        // minimizing as well as keep it visible.
        EXPECT_TRUE(form.Visible());
        EXPECT_FALSE(form.Minimized());
    }
}

TEST(FormClose, OnAHiddenWindowStillRunsOnClose) {
    TForm form(nullptr);
    CloseLog log;
    log.Attach(form, TCloseAction::caHide);
    // The form was never shown: Close must not return early just because there is nothing to hide.
    form.Close();
    EXPECT_EQ(log.Lines, "OnClose preset=hide\n");
    EXPECT_FALSE(form.Visible());
}

TEST(FormClose, TitleBarCloseButtonRunsClose) {
    TForm form(nullptr);
    CloseLog log;
    log.Attach(form, TCloseAction::caNone);
    form.Show();
    QCloseEvent keep;
    // sendEvent delivers the event before it returns, so the outcome can be checked without
    // running an event loop.
    QApplication::sendEvent(form.Widget(), &keep);
    EXPECT_TRUE(form.Visible());

    // Only the answer changes here. The log still holds the line of the first event, which is why
    // two lines are expected below.
    log.Attach(form, TCloseAction::caHide);
    QCloseEvent close;
    QApplication::sendEvent(form.Widget(), &close);
    EXPECT_EQ(log.Lines, "OnClose preset=hide\nOnClose preset=hide\n");
    EXPECT_FALSE(form.Visible());
}

TEST(FormClose, CloseQueryCanRefuse) {
    TForm form(nullptr);
    CloseLog log;
    log.Attach(form, TCloseAction::caHide);
    bool allow = false;
    // The handler reads allow by reference, so the same handler refuses the first Close and lets
    // the second one through.
    form.OnCloseQuery = [&](TObject*, bool& CanClose) {
        // The form offers true, so a handler that leaves the value alone lets the window close.
        EXPECT_TRUE(CanClose);
        CanClose = allow;
    };
    form.Show();
    form.Close();
    // A refusal stops the close before OnClose is reached, so the log stays empty.
    EXPECT_EQ(log.Lines, "");
    EXPECT_TRUE(form.Visible());
    allow = true;
    form.Close();
    EXPECT_EQ(log.Lines, "OnClose preset=hide\n");
    EXPECT_FALSE(form.Visible());
}

TEST(FormClose, ClosingTheMainFormEndsTheEventLoop) {
    auto* form = Application->CreateForm<TForm>();
    // The rest of the test depends on this: it is the closing of the main form that is expected to
    // end the loop.
    ASSERT_EQ(Application->MainForm(), form);
    std::string log;
    bool allow = false;
    form->OnCloseQuery = [&](TObject*, bool& CanClose) {
        log += "OnCloseQuery\n";
        CanClose = allow;
    };
    form->OnClose = [&](TObject*, TCloseAction&) { log += "OnClose\n"; };
    form->Show();
    // A timer of zero fires only once exec() below is running, so the close events arrive inside
    // the loop they should end. Capturing locals by reference works because exec() does not return
    // before that.
    QTimer::singleShot(0, [&] {
        // The close button, refused and then allowed.
        QCloseEvent refused;
        QApplication::sendEvent(form->Widget(), &refused);
        allow = true;
        QCloseEvent accepted;
        QApplication::sendEvent(form->Widget(), &accepted);
    });
    // Only a safety net should the loop never end.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    // The exit code tells the two ways out apart: 0 when closing the form ended the loop, 1 when
    // the ten-second timer did.
    EXPECT_EQ(QApplication::exec(), 0);
    // Each close event asks once, but only the allowed one gets as far as OnClose.
    EXPECT_EQ(log, "OnCloseQuery\nOnCloseQuery\nOnClose\n");
    EXPECT_FALSE(form->Visible());
}

TEST(FormShow, OnShowRunsBeforeTheWindowIsShownAndCanPlaceIt) {
    TForm form(nullptr);
    int shows = 0;
    form.OnShow = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &form);
        // Both the form's own state and Qt's must still say hidden, so that a place set in the
        // handler counts before anything is on the screen.
        EXPECT_FALSE(form.Visible());
        EXPECT_FALSE(form.Widget()->isVisible());
        ++shows;
        form.SetLeft(123);
        form.SetTop(77);
    };
    form.Show();
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.Left(), 123);
    EXPECT_EQ(form.Top(), 77);

    form.Show(); // already visible: only brought to the front
    EXPECT_EQ(shows, 1);
    form.Hide();
    EXPECT_FALSE(form.Visible());
    form.Show();
    // Hiding makes the next Show a real one again, so the handler runs a second time.
    EXPECT_EQ(shows, 2);
}

TEST(FormLook, DialogFrameIsFixedAndStaysOnTop) {
    TForm form(nullptr);
    form.SetBorderStyle(TBorderStyle::bsDialog);
    form.SetFormStyle(TFormStyle::fsStayOnTop);
    form.SetClientWidth(392);
    form.SetClientHeight(140);
    form.SetCaption("Find");
    const QWidget* window = form.Widget();
    // Equal minimum and maximum sizes are what keeps the user from resizing the window; both must
    // equal the client size of 392 by 140.
    EXPECT_EQ(window->minimumSize(), QSize(392, 140));
    EXPECT_EQ(window->maximumSize(), QSize(392, 140));
    EXPECT_EQ(form.ClientWidth(), 392);
    EXPECT_EQ(form.ClientHeight(), 140);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->windowTitle(), "Find");
    EXPECT_EQ(form.Caption(), "Find");
}

// The flags reach the window when it is made, at its first show: flags set
// on a made window would make it anew.
TEST(FormLook, DialogGetsItsFlagsAndFixedSizeBeforeTheWindowIsMade) {
    TForm form(nullptr);
    form.SetBorderStyle(TBorderStyle::bsDialog);
    form.SetFormStyle(TFormStyle::fsStayOnTop);
    form.SetClientWidth(392);
    form.SetClientHeight(140);
    // Qt sets this attribute once the native window exists. It must still be off here, which shows
    // that none of the setters above made the window early.
    EXPECT_FALSE(form.Widget()->testAttribute(Qt::WA_WState_Created));
    form.Show();
    // The handle is null until the native window is made, so it can be read only after Show.
    const QWindow* native = form.Widget()->windowHandle();
    ASSERT_NE(native, nullptr);
    const Qt::WindowFlags wanted = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;
    // Qt adds the system menu that holds the close command.
    EXPECT_EQ(native->flags() & ~Qt::WindowSystemMenuHint, wanted);
    EXPECT_EQ(native->minimumSize(), QSize(392, 140));
    EXPECT_EQ(native->maximumSize(), QSize(392, 140));
}

// SetSize is the outer size. Before the first show Qt knows no frame, so
// the client takes the whole size; once shown (the offscreen platform frames
// a window as it shows it) the client is fitted so that the frame has the
// size, unless a client size was given in between.
TEST(FormSize, SetSizeIsTheOuterSizeOnceTheWindowHasItsFrame) {
    struct Case {
        const char* Name;
        std::function<void(TForm&)> BeforeShow;
        QSize Client; // empty: the outer size minus the frame
    } cases[] = {
        {"outer size only", [](TForm&) {}, QSize()},
        {"client width given later", [](TForm& form) { form.SetClientWidth(500); }, QSize(500, 494)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(nullptr);
        form.SetLeft(201);
        form.SetTop(115);
        form.SetSize(630, 494);
        EXPECT_EQ(form.ClientWidth(), 630);
        EXPECT_EQ(form.ClientHeight(), 494);
        c.BeforeShow(form);
        form.Show();
        const QWidget* window = form.Widget();
        const QSize frame = window->frameGeometry().size() - window->size();
        // Without a frame the outer and client sizes would be equal, and the checks below could
        // not tell them apart.
        ASSERT_FALSE(frame.isNull()) << "the platform shows no frame";
        // A default QSize counts as empty and selects the computed size: a frame adding 4 by 24
        // pixels, say, would leave a client of 626 by 470.
        const QSize client = c.Client.isEmpty() ? QSize(630, 494) - frame : c.Client;
        EXPECT_EQ(QSize(form.ClientWidth(), form.ClientHeight()), client);
        EXPECT_EQ(QSize(form.Width(), form.Height()), client + frame);
        EXPECT_EQ(form.Left(), 201);
        EXPECT_EQ(form.Top(), 115);
        // On a framed window the outer size takes at once.
        form.SetSize(700, 500);
        EXPECT_EQ(QSize(form.Width(), form.Height()), QSize(700, 500));
    }
}

TEST(FormPlace, AWindowThatDoesNotFitTheScreenIsMovedOnlyAsFarAsNeeded) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* Name;
        TBorderStyle Border;
        QPoint Place;
        QSize Outer;
        // QRect::right() and bottom() give the last pixel inside, hence the + 1 in the rows below.
        // On an area 800 wide starting at 0, right() is 799, and a window 700 wide has to start at
        // 799 + 1 - 700 = 100.
        QPoint Expected; // the frame's top-left; the frame fits the area
    } cases[] = {
        {"a dialog that fits stays", TBorderStyle::bsDialog, {100, 50}, {300, 200}, {100, 50}},
        {"a dialog past the right and bottom edges",
         TBorderStyle::bsDialog,
         area.center(),
         {700, 500},
         {area.right() + 1 - 700, area.bottom() + 1 - 500}},
        {"a dialog before the left and top edges",
         TBorderStyle::bsDialog,
         {-40, -30},
         {300, 200},
         area.topLeft()},
        {"a main window larger than the screen is made smaller",
         TBorderStyle::bsSizeable,
         {201, 115},
         area.size() + QSize(200, 100),
         area.topLeft()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(nullptr);
        form.SetBorderStyle(c.Border);
        form.SetLeft(c.Place.x());
        form.SetTop(c.Place.y());
        form.SetSize(c.Outer.width(), c.Outer.height());
        form.Show();
        // The frame is read only after the window is exposed, when the platform has placed it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
        const QRect frame = form.Widget()->frameGeometry();
        EXPECT_EQ(frame.topLeft(), c.Expected);
        EXPECT_TRUE(area.contains(frame)) << frame.width() << "x" << frame.height();
        // Dialogs may only be moved, so their outer size must survive. The oversized main window
        // has to shrink, and for it the containment check above is enough.
        if (c.Border == TBorderStyle::bsDialog) {
            EXPECT_EQ(frame.size(), c.Outer);
        }
    }
}

TEST(FormFont, WindowFontReachesControlsWithoutAFontOfTheirOwn) {
    TForm form(nullptr);
    // Heights are negative here and give the character height in pixels: -20 further down becomes
    // a Qt pixel size of 20.
    EXPECT_EQ(form.Font().Height(), -12);
    EXPECT_EQ(form.Font().Name(), "IPAPGothic");
    auto* panel = NewControl<TPanel>(form, &form);
    auto* label = NewControl<TLabel>(form, panel);
    auto* combo = NewControl<TComboBox>(form, &form);
    auto* own = NewControl<TButton>(form, &form);
    // Setting a height on the button gives it a font of its own, which must then outlast the
    // change to the form's font.
    own->Font().SetHeight(-16);
    EXPECT_EQ(label->Font().Height(), -12);

    form.Font().SetHeight(-20);
    EXPECT_EQ(form.Font().Height(), -20);
    // The label sits in a panel, so the new font has to pass through a parent that has no font of
    // its own either.
    EXPECT_EQ(label->Font().Height(), -20);
    EXPECT_EQ(label->Widget()->font().pixelSize(), 20);
    // The edit field within the combo box is a widget of its own and is checked separately.
    EXPECT_EQ(combo->EditWidget()->font().pixelSize(), 20);
    EXPECT_EQ(label->Font().Name(), "IPAPGothic");
    EXPECT_EQ(own->Font().Height(), -16);
}

TEST(FormLayout, AlignedPanelsFollowTheWindowAndKeepInsideBorders) {
    TForm form(nullptr);
    form.SetClientWidth(622);
    form.SetClientHeight(460);
    auto* top = NewControl<TPanel>(form, &form);
    top->SetBounds(0, 0, 622, 75);
    top->SetAlign(TAlign::alTop);
    auto* client = NewControl<TPanel>(form, &form);
    client->SetBounds(0, 75, 622, 385);
    client->SetAlign(TAlign::alClient);
    // The edit fills a panel whose border takes one pixel on each side: 622 by 385 leaves 620 by
    // 383, starting at 1, 1.
    auto* inner = NewControl<TEdit>(form, client);
    inner->SetAlign(TAlign::alClient);
    auto* free = NewControl<TButton>(form, top);
    free->SetBounds(8, 8, 73, 25);

    // Places are relative to the parent, which is why the edit starts at 1, 1 although its panel
    // starts at 75. The first checks run before Show, so the alignment must already hold on a
    // hidden form.
    auto geometry = [](const TControl* c) { return QRect(c->Left(), c->Top(), c->Width(), c->Height()); };
    EXPECT_EQ(geometry(top), QRect(0, 0, 622, 75));
    EXPECT_EQ(geometry(client), QRect(0, 75, 622, 385));
    EXPECT_EQ(geometry(inner), QRect(1, 1, 620, 383));

    form.Show();
    // The top panel keeps its height of 75 and takes the new width. The client panel gets the
    // remaining 500 - 75 = 425, and the edit inside it 698 by 423. The unaligned button must not
    // move.
    form.Widget()->resize(700, 500);
    EXPECT_EQ(geometry(top), QRect(0, 0, 700, 75));
    EXPECT_EQ(geometry(client), QRect(0, 75, 700, 425));
    EXPECT_EQ(geometry(inner), QRect(1, 1, 698, 423));
    EXPECT_EQ(geometry(free), QRect(8, 8, 73, 25));
}

TEST(FormKeyboard, TabFollowsTheOrderControlsGotTheirParent) {
    TForm form(nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(300);
    // Created in one order, parented in another; panels nest.
    auto* last = new TButton(&form);
    auto* panel = NewControl<TPanel>(form, &form);
    auto* notStop = NewControl<TButton>(form, panel);
    notStop->SetTabStop(false);
    auto* edit = NewControl<TEdit>(form, panel);
    auto* combo = NewControl<TComboBox>(form, &form);
    auto* check = NewControl<TCheckBox>(form, &form);
    auto* group = NewControl<TRadioGroup>(form, &form);
    group->AddItem("up");
    group->AddItem("down");
    // A radio group is a single tab stop, and the focus goes to its selected item. Selecting index
    // 1 shows that it is not simply the first item.
    group->SetItemIndex(1);
    last->SetParent(&form);
    panel->SetBounds(0, 0, 200, 60);
    notStop->SetBounds(4, 4, 60, 20);
    edit->SetBounds(70, 4, 60, 20);
    combo->SetBounds(0, 70, 200, 20);
    check->SetBounds(0, 100, 200, 20);
    group->SetBounds(0, 130, 100, 60);
    last->SetBounds(0, 200, 80, 25);

    ShowActive(form);
    // The first widget is repeated at the end to check that Tab wraps round. The button that is no
    // tab stop is left out.
    const QWidget* expected[] = {edit->Widget(),       combo->Widget(), check->Widget(),
                                 group->ItemWidget(1), last->Widget(),  edit->Widget()};
    // The first stop has the focus when the window opens.
    EXPECT_EQ(QApplication::focusWidget(), expected[0]);
    for (size_t i = 1; i < std::size(expected); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "after Tab " << i;
    }
    // A control that is no tab stop still takes the focus by a click.
    QTest::mouseClick(notStop->Widget(), Qt::LeftButton);
    EXPECT_TRUE(notStop->Focused());
}

// A new place in the tab order moves the control there and the ones between
// by one; the order of parents (and so the layout) stays.
TEST(FormKeyboard, TabOrderMovesAControlAmongItsSiblings) {
    // Buttons are lettered A to D by creation. Moving index 2 (C) to place 0 turns ABCD into CABD;
    // moving index 0 (A) to place 2 gives BCAD. A place past either end is taken as that end, so
    // 99 means last and -1 means first.
    const struct {
        const char* what;
        int moved;
        int32_t place;
        const char* expected;
    } cases[] = {
        {"to the front", 2, 0, "CABD"},      {"further back", 0, 2, "BCAD"}, {"past the end", 1, 99, "ACDB"},
        {"before the front", 3, -1, "DABC"}, {"where it is", 1, 1, "ABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        form.SetClientWidth(400);
        form.SetClientHeight(100);
        std::vector<TButton*> buttons;
        for (int i = 0; i < 4; ++i) {
            buttons.push_back(NewControl<TButton>(form, &form));
            buttons.back()->SetBounds(i * 90, 10, 80, 25);
        }
        buttons[c.moved]->SetTabOrder(c.place);
        ShowActive(form);
        // Turns the focused widget into its letter. The question mark stands for no focus or a
        // foreign widget, so a wrong walk shows up as a readable string.
        const auto name = [&](QWidget* widget) {
            for (size_t i = 0; i < buttons.size(); ++i)
                if (buttons[i]->Widget() == widget)
                    return static_cast<char>('A' + i);
            return '?';
        };
        buttons[0]->SetFocus();
        std::string order;
        for (size_t i = 0; i < buttons.size(); ++i) {
            order += name(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        order += name(QApplication::focusWidget()); // round again
        // The walk starts at A: read it round from the expected order's A.
        const std::string expected = c.expected;
        const size_t a = expected.find('A');
        // For CABD, A is at 1, so the walk reads ABD, then C, then A again: ABDCA.
        EXPECT_EQ(order, expected.substr(a) + expected.substr(0, a) + "A");
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(buttons[static_cast<size_t>(expected[i] - 'A')]->TabOrder(), static_cast<int32_t>(i));
        // The form's list of controls must still have the moved button at its old index, since
        // only the tab order changes.
        EXPECT_EQ(form.Controls(c.moved), buttons[static_cast<size_t>(c.moved)]);
    }
}

TEST(FormAccessibility, ControlsHaveNames) {
    TForm form(nullptr);
    auto* button = NewControl<TButton>(form, &form);
    button->SetCaption("Find next");
    auto* check = NewControl<TCheckBox>(form, &form);
    check->SetCaption("Match case");
    auto* group = NewControl<TRadioGroup>(form, &form);
    group->SetCaption("Direction");
    auto* combo = NewControl<TComboBox>(form, &form);
    // The other controls take their name from the caption; the combo box is given one explicitly.
    combo->SetAccessibleName("Find what");
    EXPECT_EQ(button->AccessibleName(), "Find next");
    EXPECT_EQ(check->AccessibleName(), "Match case");
    EXPECT_EQ(group->AccessibleName(), "Direction");
    EXPECT_EQ(combo->AccessibleName(), "Find what");
}

} // namespace
