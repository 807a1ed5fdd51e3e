// The adopted dialogs (desktop manners on) as their layout reads: Tab goes
// row by row, and a right-to-left application sees the whole layout
// mirrored. Without the manners both stay as the test program has them.
#include "DialogTestSupport.h"

#include "platform/Label.h"

#include <QGuiApplication>
#include <QWindow>

using namespace sd;

// Rectangles read as x,y wxh in a failure.
void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

using TNamedControls = std::vector<std::pair<const char*, TControl*>>;

TNamedControls FocusStops(const TDialogControls& c) {
    TNamedControls controls = {
        {"FindCombo", c.FindCombo},           {"CaseCheck", c.CaseCheck},
        {"EnterAddCheck", c.EnterAddCheck},   {"FindAddCheck", c.FindAddCheck},
        {"DirectionGroup", c.DirectionGroup}, {"FindNextButton", c.FindNextButton},
        {"CancelButton", c.CancelButton},     {"DeleteButton", c.DeleteButton},
        {"ClearButton", c.ClearButton},
    };
    if (c.ReplaceCombo) {
        controls.push_back({"ReplaceCombo", c.ReplaceCombo});
        controls.push_back({"ReplaceNextButton", c.ReplaceNextButton});
        controls.push_back({"ReplaceAllButton", c.ReplaceAllButton});
    }
    return controls;
}

// The controls that the focus visits, from the find box, pressing Tab until
// it is back there (or far too often).
std::vector<std::string> TabWalk(const TDialogControls& c) {
    const TNamedControls controls = FocusStops(c);
    c.FindCombo->SetFocus();
    std::vector<std::string> visited{FocusedControl(controls)};
    for (size_t i = 0; i < 2 * controls.size(); ++i) {
        PressKey(Qt::Key_Tab);
        if (c.FindCombo->Focused())
            break;
        visited.push_back(FocusedControl(controls));
    }
    return visited;
}

// The application's direction for the length of a test.
class TDirectionGuard {
public:
    ~TDirectionGuard() { SetDirection(Qt::LeftToRight); }
    static void SetDirection(Qt::LayoutDirection direction) {
        QGuiApplication::setLayoutDirection(direction);
        QApplication::processEvents();
    }
};

// Every control's place in the window; the radio buttons (inside the
// group) too, in window coordinates, unless left out.
std::vector<QRect> Places(const TDialogControls& c, bool withItems = true) {
    std::vector<QRect> places;
    QWidget* window = c.DialogForm->Widget();
    for (const auto& [name, control] : FocusStops(c))
        places.push_back(BoundsOf(control));
    places.push_back(BoundsOf(c.FindLabel));
    if (c.ReplaceLabel)
        places.push_back(BoundsOf(c.ReplaceLabel));
    for (int i = 0; withItems && i < c.DirectionGroup->ItemCount(); ++i) {
        QWidget* item = c.DirectionGroup->ItemWidget(i);
        places.push_back(QRect(item->mapTo(window, QPoint(0, 0)), item->size()));
    }
    return places;
}

std::vector<QRect> Mirrored(const std::vector<QRect>& places, int width) {
    std::vector<QRect> mirrored;
    for (const QRect& r : places)
        mirrored.push_back(QRect(width - r.x() - r.width(), r.y(), r.width(), r.height()));
    return mirrored;
}

} // namespace

template <typename TDialog> class AdoptedLayout : public DialogFixture<TDialog> {};

using DialogTypes = ::testing::Types<TFindDialogBox, TReplaceDialogBox>;
TYPED_TEST_SUITE(AdoptedLayout, DialogTypes);

// Row by row as laid out: the text fields; the options, the direction and
// the buttons beside them, column by column; then the bottom row from the
// left. Without the manners the order the controls were made in.
TYPED_TEST(AdoptedLayout, TabGoesRowByRowWithTheManners) {
    const bool forReplace = std::is_same_v<TypeParam, TReplaceDialogBox>;
    const std::vector<std::string> made =
        forReplace ? std::vector<std::string>{"FindCombo",      "ReplaceCombo",      "CaseCheck",
                                              "EnterAddCheck",  "FindAddCheck",      "DirectionGroup",
                                              "FindNextButton", "ReplaceNextButton", "ReplaceAllButton",
                                              "CancelButton",   "DeleteButton",      "ClearButton"}
                   : std::vector<std::string>{"FindCombo",    "CaseCheck",      "EnterAddCheck",
                                              "FindAddCheck", "DirectionGroup", "FindNextButton",
                                              "CancelButton", "DeleteButton",   "ClearButton"};
    // In the replace dialog Delete and Clear share the bottom row with
    // Cancel, left of it; in the find dialog they have a row of their own
    // below it.
    const std::vector<std::string> rowByRow =
        forReplace ? std::vector<std::string>{"FindCombo",      "ReplaceCombo",      "CaseCheck",
                                              "EnterAddCheck",  "FindAddCheck",      "DirectionGroup",
                                              "FindNextButton", "ReplaceNextButton", "ReplaceAllButton",
                                              "DeleteButton",   "ClearButton",       "CancelButton"}
                   : made;
    const struct {
        const char* what;
        std::vector<bool> manners; // set in turn
        const std::vector<std::string>& expected;
    } cases[] = {
        {"never set", {}, made},
        {"on", {true}, rowByRow},
        {"on, then off", {true, false}, made},
        {"on twice", {true, true}, rowByRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* d = this->Dialog;
        for (bool on : c.manners)
            d->SetDesktopManners(on);
        this->Open();
        EXPECT_EQ(TabWalk(Controls(*d)), c.expected);
        d->Hide();
        d->SetDesktopManners(false);
    }
}

// Right to left, every control of an adopted dialog sits where the left to
// right one sits, mirrored in the window's width, whether the direction
// comes before the manners or changes while the dialog is open; the test
// program's dialogs stay as drawn.
TYPED_TEST(AdoptedLayout, RightToLeftMirrorsTheWholeLayout) {
    const TDirectionGuard guard;
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    d->SetDesktopManners(true);
    this->Open();
    const std::vector<QRect> leftToRight = Places(c);
    const std::vector<QRect> leftToRightControls = Places(c, false);
    const int width = c.DialogForm->ClientWidth();

    TDirectionGuard::SetDirection(Qt::RightToLeft);
    EXPECT_EQ(c.DialogForm->ClientWidth(), width);
    EXPECT_EQ(Places(c), Mirrored(leftToRight, width));

    // Made and given its manners while the application is right to left.
    auto* other = new TypeParam(&this->Owner);
    other->SetDesktopManners(true);
    EXPECT_EQ(Places(Controls(*other)), Mirrored(leftToRight, width));

    // Without the manners only the group's buttons stay mirrored inside it.
    d->SetDesktopManners(false);
    EXPECT_EQ(Places(c, false), leftToRightControls);
    d->SetDesktopManners(true);
    TDirectionGuard::SetDirection(Qt::LeftToRight);
    EXPECT_EQ(Places(c), leftToRight);
}

// A click where the mirrored button shows presses it: Find Next, on the
// right left to right, sits at the left.
TYPED_TEST(AdoptedLayout, AClickOnAMirroredButtonPressesIt) {
    const TDirectionGuard guard;
    auto* d = this->Dialog;
    const TDialogControls& c = Controls(*d);
    d->SetDesktopManners(true);
    this->Open();
    const QRect findNext = BoundsOf(c.FindNextButton);
    const QRect cancel = BoundsOf(c.CancelButton);
    const int width = c.DialogForm->ClientWidth();
    TDirectionGuard::SetDirection(Qt::RightToLeft);
    d->SetFindText(Bytes("abc"));
    this->Log.Take();

    QWindow* window = c.DialogForm->Widget()->windowHandle();
    const auto mirroredCentre = [width](const QRect& r) {
        return QPoint(width - 1 - r.center().x(), r.center().y());
    };
    ASSERT_LT(mirroredCentre(findNext).x(), width / 2);
    QTest::mouseClick(window, Qt::LeftButton, {}, mirroredCentre(findNext));
    EXPECT_EQ(this->Log.Take(), "OnFind Sender=" + this->Name() + " FindText=abc\n");
    QTest::mouseClick(window, Qt::LeftButton, {}, mirroredCentre(cancel));
    EXPECT_EQ(this->Log.Take(), "OnClose Sender=" + this->Name() + "\n");
    EXPECT_FALSE(c.DialogForm->Visible());
}

// The test program's dialogs keep their places right to left too.
// (Inside the group its buttons mirror, as every control mirrors inside
// itself.)
TYPED_TEST(AdoptedLayout, WithoutTheMannersRightToLeftMovesNothing) {
    const TDirectionGuard guard;
    const TDialogControls& c = Controls(*this->Dialog);
    this->Open();
    const std::vector<QRect> leftToRight = Places(c, false);
    TDirectionGuard::SetDirection(Qt::RightToLeft);
    EXPECT_EQ(Places(c, false), leftToRight);
}
