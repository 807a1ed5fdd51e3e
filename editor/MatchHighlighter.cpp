#include "editor/MatchHighlighter_p.h"

#include "editor/EditorCodec_p.h"
#include "editor/Occurrences_p.h"
#include "platform/DocumentBytes_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace sd {

namespace {

// The highlight color, faint enough that text and selection read through.
constexpr int MarkAlpha = 60;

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

std::vector<std::pair<int, int>> TMatchHighlighter::Marks() const {
    std::vector<std::pair<int, int>> marks;
    for (const QTextCursor& mark : FMarks)
        if (mark.hasSelection())
            marks.emplace_back(mark.selectionStart(), mark.selectionEnd());
    return marks;
}

bool TMatchHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        Schedule();
    // Filters see an event before the widget does: the editor paints first,
    // through the same event sent again, and the marks go over its text and
    // over the program's own selections, as the last extra selections did.
    if (event->type() == QEvent::Paint && !FEditorPainting && !FMarks.empty() && FEditor) {
        FEditorPainting = true;
        QCoreApplication::sendEvent(watched, event);
        FEditorPainting = false;
        if (FEditor)
            Paint(*static_cast<QPaintEvent*>(event));
        return true;
    }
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
        // One mark for occurrences that overlap or touch: painted once, and
        // no darker where two meet.
        if (!ranges.empty() && position <= ranges.back().second)
            ranges.back().second = std::max(ranges.back().second, position + length);
        else
            ranges.emplace_back(position, position + length);
        return true;
    });
    return ranges;
}

void TMatchHighlighter::Apply(const std::vector<std::pair<int, int>>& ranges) {
    if (!FEditor || Marks() == ranges)
        return;
    FMarks.clear();
    QTextCursor cursor(FEditor->document());
    for (const auto& [start, end] : ranges) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        FMarks.push_back(cursor);
    }
    FEditor->viewport()->update();
}

void TMatchHighlighter::Paint(const QPaintEvent& event) {
    QColor color = FEditor->palette().color(QPalette::Highlight);
    color.setAlpha(MarkAlpha);
    QPainter painter(FEditor->viewport());
    const QRect area = event.rect();
    const QTextDocument* document = FEditor->document();
    // Marks of a document the editor no longer shows wait for the update.
    if (FMarks.front().document() != document)
        return;
    QTextBlock block;
    QPointF origin; // where the block's layout has its (0, 0), in the viewport
    // The characters of one line that show in the area, for the line met
    // last: marks come in order, and in a line of megabytes each measure
    // walks the line.
    int shownLine = -1;
    int shownFrom = 0;
    int shownTo = 0;
    for (const QTextCursor& mark : FMarks) {
        const int end = mark.selectionEnd();
        for (int from = mark.selectionStart(); from < end;) {
            if (!block.isValid() || !block.contains(from)) {
                block = document->findBlock(from);
                if (!block.isValid() || !block.layout() || block.layout()->lineCount() == 0)
                    break;
                const QTextLine first = block.layout()->lineAt(0);
                const QRect at = FEditor->cursorRect(QTextCursor(block));
                origin = QPointF(at.left() - first.cursorToX(0), at.top() - first.y());
                shownLine = -1;
            }
            const QTextLayout* layout = block.layout();
            const int base = block.position();
            const int blockEnd = base + block.length() - 1; // its line break
            const int to = std::min(end, std::max(blockEnd, from + 1));
            for (int i = layout->lineForTextPosition(from - base).lineNumber();
                 i >= 0 && i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const int lineStart = base + line.textStart();
                const int lineEnd = lineStart + line.textLength();
                if (lineStart >= to)
                    break;
                const qreal top = origin.y() + line.y();
                if (top > area.bottom() || top + line.height() < area.top())
                    continue;
                if (shownLine != i) {
                    const int a = line.xToCursor(area.left() - origin.x());
                    const int b = line.xToCursor(area.right() + 1 - origin.x());
                    shownFrom = base + std::min(a, b) - 1;
                    shownTo = base + std::max(a, b) + 1;
                    shownLine = i;
                }
                const int left = std::max({from, lineStart, shownFrom});
                const int right = std::min({to, lineEnd, shownTo});
                if (left >= right)
                    continue;
                const qreal x1 = line.cursorToX(left - base);
                const qreal x2 = line.cursorToX(right - base);
                painter.fillRect(QRectF(origin.x() + std::min(x1, x2), top, std::abs(x2 - x1), line.height()),
                                 color);
            }
            from = to >= blockEnd ? blockEnd + 1 : to;
        }
    }
}

} // namespace sd
