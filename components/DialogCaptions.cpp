/*
 * Puts the translated captions, accessible names and result messages on the search and replace
 * dialog's controls, and widens the layout where a caption needs more room. Each text starts as a
 * Japanese source string and passes through Translated on its way to a widget. FitCaptions
 * measures the text the widgets hold at that moment, so ShowCaptions has to run before it.
 * WatchLanguage only reports a change of language or layout direction; it refreshes nothing
 * itself.
 */
#include "components/DialogCaptions_p.h"

#include "codepage/SystemText.h"
#include "components/DialogControls_p.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "platform/Label.h"
#include "platform/RadioGroup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <numeric>

namespace sd {

namespace {

// The sources, as the dialogs show them with no translator installed.
const char* const FindTitle = QT_TRANSLATE_NOOP("sd::SearchDialog", "検索");
const char* const ReplaceTitle = QT_TRANSLATE_NOOP("sd::SearchDialog", "置換");
const char* const FindLabel = QT_TRANSLATE_NOOP("sd::SearchDialog", "検索文字列 : ");
const char* const ReplaceLabel = QT_TRANSLATE_NOOP("sd::SearchDialog", "置換文字列 : ");
const char* const FindName = QT_TRANSLATE_NOOP("sd::SearchDialog", "検索文字列");
const char* const ReplaceName = QT_TRANSLATE_NOOP("sd::SearchDialog", "置換文字列");
const char* const CaseCheck = QT_TRANSLATE_NOOP("sd::SearchDialog", "大文字と小文字を区別");
const char* const EnterAddCheck = QT_TRANSLATE_NOOP("sd::SearchDialog", "エンターキーで文字列をリストに追加");
const char* const FindAddCheck = QT_TRANSLATE_NOOP("sd::SearchDialog", "次を検索時に文字列をリストに追加");
const char* const DirectionGroup = QT_TRANSLATE_NOOP("sd::SearchDialog", "検索方向");
const char* const UpItem = QT_TRANSLATE_NOOP("sd::SearchDialog", "上へ");
const char* const DownItem = QT_TRANSLATE_NOOP("sd::SearchDialog", "下へ");
const char* const FindNextButton = QT_TRANSLATE_NOOP("sd::SearchDialog", "次を検索");
const char* const ReplaceNextButton = QT_TRANSLATE_NOOP("sd::SearchDialog", "置換して次に");
const char* const ReplaceAllButton = QT_TRANSLATE_NOOP("sd::SearchDialog", "すべて置換");
const char* const CancelButton = QT_TRANSLATE_NOOP("sd::SearchDialog", "キャンセル");
const char* const DeleteButton = QT_TRANSLATE_NOOP("sd::SearchDialog", "削除");
const char* const ClearButton = QT_TRANSLATE_NOOP("sd::SearchDialog", "クリアー");

// The result line's texts.
const char* const Found = QT_TRANSLATE_NOOP("sd::SearchDialog", "見つかりました");
// The numbers go in by marker, not by position: index 3 of total 10 gives "10 件中 3 件目". A
// translation may put %1 and %2 in either order.
const char* const FoundCounted = QT_TRANSLATE_NOOP("sd::SearchDialog", "%2 件中 %1 件目");
const char* const Wrapped = QT_TRANSLATE_NOOP("sd::SearchDialog", "折り返して見つかりました");
const char* const WrappedCounted = QT_TRANSLATE_NOOP("sd::SearchDialog", "折り返しました : %2 件中 %1 件目");
const char* const NotFound = QT_TRANSLATE_NOOP("sd::SearchDialog", "見つかりません");
const char* const Replaced = QT_TRANSLATE_NOOP("sd::SearchDialog", "%1 件置換しました");
const char* const Cancelled = QT_TRANSLATE_NOOP("sd::SearchDialog", "すべて置換を中止しました");
const char* const Refused = QT_TRANSLATE_NOOP("sd::SearchDialog", "ほかのすべて置換が実行中です");
const char* const TooLarge = QT_TRANSLATE_NOOP("sd::SearchDialog", "テキストが大きすぎて検索できません");
const char* const EntryDeleted = QT_TRANSLATE_NOOP("sd::SearchDialog", "履歴から削除しました");
const char* const HistoryCleared = QT_TRANSLATE_NOOP("sd::SearchDialog", "履歴をクリアしました");

// The window's property holding the title the dialog gave it last.
constexpr char GivenTitle[] = "sdGivenTitle";

QString Translated(const char* source) {
    return QCoreApplication::translate(CaptionContext, source);
}

// What a screen reader says: the caption without its mnemonic, "(&N)" as
// well as "&N".
QString Spoken(QString caption) {
    // The bracketed form goes first: "検索(&F)" becomes "検索", where the second pattern alone would
    // leave "検索(F)". "&Find" becomes "Find", and the doubled "&&" of a literal ampersand becomes
    // "&".
    static const QRegularExpression bracketed(QStringLiteral("\\(&[^&]\\)"));
    caption.remove(bracketed);
    static const QRegularExpression ampersand(QStringLiteral("&(.)"));
    return caption.replace(ampersand, QStringLiteral("\\1"));
}

// The platform control keeps the caption in the system's code page; the
// widget shows it as it is, whether or not the code page has its letters.
template <typename TCaptioned> void Show(TCaptioned& control, const char* source) {
    const QString caption = Translated(source);
    control.SetCaption(Utf16ToSystem(caption.toStdU16String()));
    QWidget* widget = control.Widget();
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(caption);
    widget->setAccessibleName(Spoken(caption));
}

// Sets the title unless something else has changed it since the last call: if the window shows
// another title than the one remembered in the property, that title is kept. On the first call the
// property is invalid, so the title is set in any case.
void ShowTitle(TForm& form, const char* source) {
    QWidget* window = form.Widget();
    const QVariant given = window->property(GivenTitle);
    if (given.isValid() && given.toString() != window->windowTitle())
        return;
    const QString title = Translated(source);
    form.SetCaption(Utf16ToSystem(title.toStdU16String()));
    window->setWindowTitle(title);
    window->setProperty(GivenTitle, title);
}

// Calls FOnChange when the window it watches gets a language or layout direction change. The
// window is its parent, so Qt deletes it with the window.
class TLanguageWatch : public QObject {
public:
    TLanguageWatch(QWidget* window, std::function<void()> onChange)
        : QObject(window), FOnChange(std::move(onChange)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() &&
            (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange))
            FOnChange();
        return false;
    }

private:
    std::function<void()> FOnChange;
};

// A space after the caption ("検索文字列 : ") shows nothing and may be cut.
int TextWidth(const QWidget& widget, QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return widget.fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// The width a check box, radio button or push button gives to things
// other than its caption, as its style lays it out.
int ButtonOverhead(const QAbstractButton& button, QStyle::SubElement contents) {
    // Lays the button out 1000 pixels wide and takes away what the style leaves for the contents:
    // if that is 980, the overhead is 20. The button's present width, perhaps too small for its
    // caption, plays no part.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.rect = QRect(0, 0, 1000, std::max(1, button.height()));
    // initFrom does not set these flags, and a style may keep extra room around a default button.
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    return option.rect.width() - button.style()->subElementRect(contents, &option, &button).width();
}

int RequiredWidth(const QAbstractButton& button, QStyle::SubElement contents) {
    return TextWidth(button, button.text()) + ButtonOverhead(button, contents);
}

// The radio buttons with the room the group leaves around them; the title
// has the same margins and a little padding on the frame line.
int RequiredWidth(QGroupBox& group) {
    constexpr int TitlePadding = 2;
    // A hidden group places its buttons only when shown: place them for its
    // present size now.
    QResizeEvent resize(group.size(), group.size());
    QCoreApplication::sendEvent(&group, &resize);
    int margins = 0;
    int width = 0;
    for (const QRadioButton* radio : group.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        // What the group has beyond the button's width counts as margin. In a group 100 wide with
        // buttons of 84 it is 16, so a button needing 90 asks for a group of 106.
        margins = group.width() - radio->width();
        width = std::max(width, RequiredWidth(*radio, QStyle::SE_RadioButtonContents) + margins);
    }
    return std::max(width, TextWidth(group, group.title()) + TitlePadding + margins);
}

// The width the control's caption needs; 0 for a control without one.
int RequiredWidth(QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return TextWidth(widget, label->text()) + widget.width() - label->contentsRect().width();
    if (const auto* check = qobject_cast<const QCheckBox*>(&widget))
        return RequiredWidth(*check, QStyle::SE_CheckBoxContents);
    if (const auto* push = qobject_cast<const QPushButton*>(&widget))
        return RequiredWidth(*push, QStyle::SE_PushButtonContents);
    if (auto* group = qobject_cast<QGroupBox*>(&widget))
        return RequiredWidth(*group);
    return 0;
}

int32_t Right(const TBounds& b) {
    return b.Left + b.Width;
}

// Whether the two overlap vertically. Touching is not enough: a control at Top 10 with Height 20
// and one at Top 30 share no row.
bool SameRows(const TBounds& a, const TBounds& b) {
    return a.Top < b.Top + b.Height && b.Top < a.Top + a.Height;
}

bool Stretches(const TControl& control) {
    return qobject_cast<const QComboBox*>(control.Widget()) != nullptr;
}

} // namespace

// Judges by the title alone, which translate hands back unchanged when it finds no translation;
// one that leaves "検索" as it is counts as none.
bool CaptionsTranslated() {
    return Translated(FindTitle) != QString::fromUtf8(FindTitle);
}

// Can be called again after a language change, as each text is looked up anew. A ReplaceLabel
// marks the replace dialog, and then ReplaceCombo, ReplaceNextButton and ReplaceAllButton are used
// without a check, so they have to be there too.
void ShowCaptions(const TDialogControls& c) {
    const bool forReplace = c.ReplaceLabel != nullptr;
    ShowTitle(*c.DialogForm, forReplace ? ReplaceTitle : FindTitle);
    Show(*c.FindLabel, FindLabel);
    c.FindCombo->Widget()->setAccessibleName(Translated(FindName));
    if (forReplace) {
        Show(*c.ReplaceLabel, ReplaceLabel);
        c.ReplaceCombo->Widget()->setAccessibleName(Translated(ReplaceName));
    }
    Show(*c.CaseCheck, CaseCheck);
    Show(*c.EnterAddCheck, EnterAddCheck);
    Show(*c.FindAddCheck, FindAddCheck);
    Show(*c.DirectionGroup, DirectionGroup);
    // Item 0 is up and item 1 down. The casts are unchecked: both item widgets have to be
    // QAbstractButtons.
    static_cast<QAbstractButton*>(c.DirectionGroup->ItemWidget(0))->setText(Translated(UpItem));
    static_cast<QAbstractButton*>(c.DirectionGroup->ItemWidget(1))->setText(Translated(DownItem));
    Show(*c.FindNextButton, FindNextButton);
    if (forReplace) {
        Show(*c.ReplaceNextButton, ReplaceNextButton);
        Show(*c.ReplaceAllButton, ReplaceAllButton);
    }
    Show(*c.CancelButton, CancelButton);
    Show(*c.DeleteButton, DeleteButton);
    Show(*c.ClearButton, ClearButton);
}

namespace {

// The line's new text, also its accessible name, whose change a screen
// reader hears; the same text again is told again, as it would otherwise
// hear nothing of a second "not found".
void SetResultLine(const TDialogControls& c, const QString& text) {
    if (!c.ResultLine)
        return;
    auto* line = static_cast<QLabel*>(c.ResultLine->Widget());
    const bool again = line->accessibleName() == text;
    line->setText(text);
    line->setAccessibleName(text);
    if (again) {
        QAccessibleEvent event(line, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

// Without a positive total, Found and Wrapped fall back to their texts without numbers. For
// Replaced, index carries the number of replacements and total goes unused. Cleared leaves the
// text empty, which blanks the line.
void ShowResultText(const TDialogControls& c, TSearchResult result, int32_t index, int32_t total) {
    const bool counted = total > 0;
    QString text;
    switch (result) {
    case TSearchResult::Cleared:
        break;
    case TSearchResult::Found:
        text = counted ? Translated(FoundCounted).arg(index).arg(total) : Translated(Found);
        break;
    case TSearchResult::Wrapped:
        text = counted ? Translated(WrappedCounted).arg(index).arg(total) : Translated(Wrapped);
        break;
    case TSearchResult::NotFound:
        text = Translated(NotFound);
        break;
    case TSearchResult::Replaced:
        text = Translated(Replaced).arg(index);
        break;
    case TSearchResult::Cancelled:
        text = Translated(Cancelled);
        break;
    case TSearchResult::Refused:
        text = Translated(Refused);
        break;
    case TSearchResult::TooLarge:
        text = Translated(TooLarge);
        break;
    }
    SetResultLine(c, text);
}

void ShowEntryDeleted(const TDialogControls& c) {
    SetResultLine(c, Translated(EntryDeleted));
}

void ShowHistoryCleared(const TDialogControls& c) {
    SetResultLine(c, Translated(HistoryCleared));
}

// The window owns the watch, so nothing has to be kept or deleted here; whatever onChange refers
// to has to live as long as the window.
void WatchLanguage(TForm& form, std::function<void()> onChange) {
    new TLanguageWatch(form.Widget(), std::move(onChange));
}

// Rewrites placed and client in place; no width shrinks, and tops and heights stay. Controls grow
// to the right and push their right-hand neighbours along, then the client area widens until each
// control has at least its old distance from the right edge, and combo boxes fill what is left.
void FitCaptions(std::vector<TPlacedControl>& placed, TClientSize& client) {
    const size_t n = placed.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorted by Left, the controls to the left of one are fitted before it, which the inner loop
    // needs when it reads fitted[j].
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return placed[a].Bounds.Left < placed[b].Bounds.Left; });
    // From left to right: each control as wide as its caption needs, and
    // as far right of its neighbours on the same rows as before.
    std::vector<TBounds> fitted(n);
    for (size_t i : order) {
        const TBounds& was = placed[i].Bounds;
        TBounds& now = fitted[i];
        now = was;
        now.Width = std::max(was.Width, static_cast<int32_t>(RequiredWidth(*placed[i].Control->Widget())));
        for (size_t j : order) {
            const TBounds& left = placed[j].Bounds;
            if (left.Left >= was.Left)
                break;
            // Gaps are measured in the old layout. A label at 10 that grows from 80 to 120 ends at
            // 130 instead of 90, so a field at 100 moves to 130 + 100 - 90 = 140. A control that
            // reached past was.Left before does not push.
            if (Right(left) <= was.Left && SameRows(left, was))
                now.Left = std::max(now.Left, Right(fitted[j]) + was.Left - Right(left));
        }
    }
    int32_t width = client.Width;
    // Each control asks for its new right edge plus its old margin: in a client area 400 wide, one
    // that ended at 390 and now ends at 430 needs 440.
    for (size_t i = 0; i < n; ++i)
        width = std::max(width, Right(fitted[i]) + client.Width - Right(placed[i].Bounds));
    for (size_t i = 0; i < n; ++i) {
        // Ends the combo box at its old margin from the new right edge: from Left 140, with a
        // margin of 10 and a width of 460, it gets 310. As width already allows for its fitted
        // right edge, this cannot make it narrower.
        if (Stretches(*placed[i].Control))
            fitted[i].Width = width - (client.Width - Right(placed[i].Bounds)) - fitted[i].Left;
        placed[i].Bounds = fitted[i];
    }
    // Set last, as the margins above are computed from the old width.
    client.Width = width;
}

} // namespace sd
