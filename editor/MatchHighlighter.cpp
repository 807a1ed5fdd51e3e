#include "editor/MatchHighlighter_p.h"

#include "editor/EditorCodec_p.h"
#include "editor/Occurrences_p.h"
#include "platform/DocumentBytes_p.h"

#include <QEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace sd {

namespace {

// Marks ours among the editor's extra selections.
constexpr int OurMark = QTextFormat::UserProperty + 0x4841;
// The highlight color, faint enough that text and selection read through.
constexpr int MarkAlpha = 60;

bool IsOurs(const QTextEdit::ExtraSelection& selection) {
    return selection.format.boolProperty(OurMark);
}

} // namespace

TMatchHighlighter::TMatchHighlighter(QPlainTextEdit* editor, std::function<std::string()> pattern,
                                     std::function<bool()> matchCase)
    : FEditor(editor), FPattern(std::move(pattern)), FMatchCase(std::move(matchCase)) {
    // One update for whatever asked for one in this turn of the loop.
    FTimer.setSingleShot(true);
    FTimer.setInterval(0);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Update(); });
    if (!editor)
        return;
    for (QScrollBar* bar : {editor->verticalScrollBar(), editor->horizontalScrollBar()})
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { Schedule(); });
    editor->viewport()->installEventFilter(this);
    // A new document comes with textChanged alone: the old one's marks go
    // at once, and the new one's come with them.
    QObject::connect(editor, &QPlainTextEdit::textChanged, this, [this] {
        if (FEditor && FEditor->document() != FDocument) {
            Watch(FEditor->document());
            if (FEnabled)
                Update();
        }
    });
    Watch(editor->document());
}

void TMatchHighlighter::SetEnabled(bool on) {
    if (on == FEnabled)
        return;
    FEnabled = on;
    if (on) {
        Schedule();
    } else {
        FTimer.stop();
        Apply({});
    }
}

void TMatchHighlighter::Schedule() {
    if (FEnabled && FEditor && !FTimer.isActive())
        FTimer.start();
}

bool TMatchHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        Schedule();
    return QObject::eventFilter(watched, event);
}

// The editor may be given another document: its edits are heard instead.
void TMatchHighlighter::Watch(QTextDocument* document) {
    if (document == FDocument)
        return;
    if (FDocument)
        QObject::disconnect(FDocument, nullptr, this, nullptr);
    FDocument = document;
    if (document)
        QObject::connect(document, &QTextDocument::contentsChange, this, [this] { Schedule(); });
}

// A position between the halves of a surrogate pair goes back to the pair.
int TMatchHighlighter::StartOfCharacter(int position) const {
    return position > 0 && FEditor->document()->characterAt(position).isLowSurrogate() ? position - 1
                                                                                       : position;
}

void TMatchHighlighter::Update() {
    if (!FEditor || !FEnabled)
        return;
    Watch(FEditor->document());
    Apply(VisibleMatches());
}

std::vector<std::pair<int, int>> TMatchHighlighter::VisibleMatches() const {
    std::vector<std::pair<int, int>> ranges;
    const std::string pattern = FPattern();
    if (pattern.empty())
        return ranges;
    // From the block at the viewport's top-left corner to the one at its
    // bottom-right, and a few past them, for an occurrence with a line break
    // that the edge cuts; in a line longer than the view (a text of one
    // line) only some way each side of what shows.
    const QRect area = FEditor->viewport()->rect();
    // Above the first line and below the last Qt gives the text's start or
    // end: the corners are taken on those lines then.
    QTextCursor textEnd(FEditor->document());
    const int top = std::max(area.top(), FEditor->cursorRect(textEnd).center().y());
    textEnd.movePosition(QTextCursor::End);
    const int bottom = std::min(area.bottom(), FEditor->cursorRect(textEnd).center().y());
    const int shownStart = FEditor->cursorForPosition(QPoint(area.left(), top)).position();
    const int shownEnd = FEditor->cursorForPosition(QPoint(area.right(), bottom)).position();
    const int slack = LineSlack + static_cast<int>(pattern.size());
    QTextBlock first = FEditor->document()->findBlock(shownStart);
    QTextBlock last = FEditor->document()->findBlock(shownEnd);
    for (int i = 0; i < MarginBlocks && first.previous().isValid(); ++i)
        first = first.previous();
    for (int i = 0; i < MarginBlocks && last.next().isValid(); ++i)
        last = last.next();
    const int start = StartOfCharacter(std::max(first.position(), shownStart - slack));
    const int end = StartOfCharacter(std::min(last.position() + last.length() - 1, shownEnd + slack));
    // That stretch as the search sees the text: it begins a character, so
    // the character rule reads it as it reads the whole text.
    QTextCursor stretch(FEditor->document());
    stretch.setPosition(start);
    stretch.setPosition(end, QTextCursor::KeepAnchor);
    const QString units = stretch.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    const std::string bytes = EditorEncode(View(units));
    const bool matchCase = FMatchCase();
    int position = start; // the editor's position at bytes[decoded]
    size_t decoded = 0;
    ForEachOccurrence(bytes, pattern, matchCase, [&](size_t offset) {
        // Not between the two bytes of a line break.
        if (offset > 0 && bytes[offset] == '\n' && bytes[offset - 1] == '\r')
            return true;
        position +=
            static_cast<int>(EditorDecode(std::string_view(bytes).substr(decoded, offset - decoded)).size());
        decoded = offset;
        const auto length =
            static_cast<int>(EditorDecode(std::string_view(bytes).substr(offset, pattern.size())).size());
        ranges.emplace_back(position, position + length);
        return true;
    });
    return ranges;
}

void TMatchHighlighter::Apply(const std::vector<std::pair<int, int>>& ranges) {
    if (!FEditor)
        return;
    QList<QTextEdit::ExtraSelection> selections = FEditor->extraSelections();
    // Qt 6 reads the cursor of every selection that setExtraSelections
    // takes away, and one whose document was deleted (setDocument deletes
    // the editor's own) reads freed memory, unless an equal selection
    // comes back: a null cursor with the same format is equal to it. So
    // such marks are first swapped for those, which go safely after.
    if (std::any_of(selections.begin(), selections.end(),
                    [](const QTextEdit::ExtraSelection& s) { return IsOurs(s) && s.cursor.isNull(); })) {
        for (QTextEdit::ExtraSelection& selection : selections)
            if (IsOurs(selection) && selection.cursor.isNull())
                selection.cursor = QTextCursor();
        FEditor->setExtraSelections(selections);
    }
    // Nothing to do when the editor holds our marks where they belong; the
    // program may have set its own selections alone since, and an edit
    // moves or stretches the marks it touches.
    std::vector<std::pair<int, int>> marked;
    for (const QTextEdit::ExtraSelection& selection : selections)
        if (IsOurs(selection))
            marked.emplace_back(
                !selection.cursor.isNull() && selection.cursor.document() == FEditor->document()
                    ? std::pair(selection.cursor.selectionStart(), selection.cursor.selectionEnd())
                    : std::pair(-1, -1)); // of a document before
    if (marked == ranges)
        return;
    selections.removeIf(IsOurs);
    QColor color = FEditor->palette().color(QPalette::Highlight);
    color.setAlpha(MarkAlpha);
    QTextCursor cursor(FEditor->document());
    for (const auto& [start, end] : ranges) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(color);
        mark.format.setProperty(OurMark, true);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        mark.cursor = cursor;
        selections.append(mark);
    }
    FEditor->setExtraSelections(selections);
}

} // namespace sd
