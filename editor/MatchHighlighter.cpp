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

TMatchHighlighter::TMatchHighlighter(QPlainTextEdit* editor,
                                     std::function<std::shared_ptr<const TMatcher>()> matcher)
    : FEditor(editor), FMatcher(std::move(matcher)) {
    // One update for whatever asked for one in this turn of the loop.
    FTimer.setSingleShot(true);
    FTimer.setInterval(0);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Update(); });
    if (!editor)
        return;
    for (QScrollBar* bar : {editor->verticalScrollBar(), editor->horizontalScrollBar()})
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { Schedule(); });
    editor->viewport()->installEventFilter(this);
    // A new document comes with textChanged alone: it is marked at once, so
    // that no mark of the document before is ever painted on it.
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

std::vector<std::pair<int, int>> TMatchHighlighter::Marks() const {
    return FMarks;
}

bool TMatchHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        Schedule();
    // Filters see an event before the widget does: the editor paints first,
    // through the same event sent again, and the marks go over its text and
    // over the program's own selections, as the last extra selections did.
    // Marks asked for in this turn of the loop (a scroll) go into this
    // paint rather than into one more: a paint of a long line costs a walk
    // of the line.
    if (event->type() == QEvent::Paint && !FEditorPainting && FTimer.isActive()) {
        FTimer.stop();
        FInPaint = true;
        Update();
        FInPaint = false;
    }
    if (event->type() == QEvent::Paint && !FEditorPainting && !FMarks.empty() && FEditor) {
        // Measured first: Qt lays a line out for a paint and drops the layout
        // after it, so that measuring before the editor paints shares one
        // layout of a long line with it.
        const std::vector<QRectF> marks = MarkRects(static_cast<QPaintEvent*>(event)->rect());
        FEditorPainting = true;
        QCoreApplication::sendEvent(watched, event);
        FEditorPainting = false;
        if (FEditor && !marks.empty()) {
            QColor color = FEditor->palette().color(QPalette::Highlight);
            color.setAlpha(MarkAlpha);
            QPainter painter(FEditor->viewport());
            for (const QRectF& mark : marks)
                painter.fillRect(mark, color);
        }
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
        QObject::connect(document, &QTextDocument::contentsChange, this,
                         [this](int position, int removed, int added) {
                             FStretch = {};
                             Edited(position, removed, added);
                             Schedule();
                         });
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
    const std::shared_ptr<const TMatcher> matcher = FMatcher();
    if (!matcher || matcher->Empty())
        return ranges;
    // From the block at the viewport's top-left corner to the one at its
    // bottom-right, and a few past them, for an occurrence with a line break
    // that the edge cuts; in a line longer than the view (a text of one
    // line) only some way each side of what shows.
    const QRect area = FEditor->viewport()->rect();
    // Above the first line and below the last Qt gives the text's start or
    // end: the corners are taken on those lines then.
    // The last line's middle from its block's start: measured at the text's
    // end, a line of megabytes would be walked.
    const int top = std::max(area.top(), FEditor->cursorRect(QTextCursor(FEditor->document())).center().y());
    const QTextBlock lastBlock = FEditor->document()->lastBlock();
    const QRect lastStart = FEditor->cursorRect(QTextCursor(lastBlock));
    int lastMiddle = lastStart.center().y();
    if (const QTextLayout* layout = lastBlock.layout(); layout && layout->lineCount() > 0)
        lastMiddle =
            lastStart.top() + static_cast<int>(layout->lineAt(layout->lineCount() - 1).rect().center().y() -
                                               layout->lineAt(0).y());
    const int bottom = std::min(area.bottom(), lastMiddle);
    const int shownStart = FEditor->cursorForPosition(QPoint(area.left(), top)).position();
    const int shownEnd = FEditor->cursorForPosition(QPoint(area.right(), bottom)).position();
    // A match of no known bound may begin a line's slack away.
    const int longest = matcher->LongestMatch();
    const int slack = LineSlack + (longest >= 0 ? longest : LineSlack);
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
    int position = start; // the editor's position at bytes[decoded]
    size_t decoded = 0;
    ForEachOccurrence(bytes, *matcher, [&](TMatch match) {
        const auto offset = static_cast<size_t>(match.Offset);
        // Not between the two bytes of a line break.
        if (offset > 0 && bytes[offset] == '\n' && bytes[offset - 1] == '\r')
            return true;
        position += static_cast<int>(
            TEditorCodec::UnitsOf(std::string_view(bytes).substr(decoded, offset - decoded)));
        decoded = offset;
        const auto length = static_cast<int>(
            TEditorCodec::UnitsOf(std::string_view(bytes).substr(offset, static_cast<size_t>(match.Length))));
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

// Until the next update an edit moves the marks after it with the text and
// drops those it touches, as cursors would; cursors are not kept, since
// each one set measures its place in the line.
void TMatchHighlighter::Edited(int position, int removed, int added) {
    std::vector<std::pair<int, int>> kept;
    for (const auto& [start, end] : FMarks) {
        if (end <= position)
            kept.emplace_back(start, end);
        else if (start >= position + removed)
            kept.emplace_back(start + added - removed, end + added - removed);
    }
    FMarks = std::move(kept);
}

void TMatchHighlighter::Apply(const std::vector<std::pair<int, int>>& ranges) {
    if (!FEditor || FMarks == ranges)
        return;
    FMarks = ranges;
    if (!FInPaint)
        FEditor->viewport()->update();
}

std::vector<QRectF> TMatchHighlighter::MarkRects(const QRect& area) {
    std::vector<QRectF> rects;
    const QTextDocument* document = FEditor->document();
    // Marks of a document the editor no longer shows wait for the update.
    if (document != FDocument)
        return rects;
    QTextBlock block;
    QPointF origin; // where the block's layout has its (0, 0), in the viewport
    // The characters of one line that show in the area, for the line met
    // last: marks come in order, and in a line of megabytes each measure
    // walks the line.
    int shownLine = -1;
    int shownFrom = 0;
    int shownTo = 0;
    for (const auto& [start, end] : FMarks) {
        for (int from = start; from < end;) {
            if (!block.isValid() || !block.contains(from)) {
                block = document->findBlock(from);
                if (!block.isValid() || !block.layout() || block.layout()->lineCount() == 0)
                    break;
                origin = Origin(block);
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
                const qreal areaLeft = area.left() - origin.x();
                const qreal areaRight = area.right() + 1 - origin.x();
                const TStretch* stretch = line.textLength() > LongLine
                                              ? &StretchFor(block, i, line, areaLeft, areaRight, origin)
                                              : nullptr;
                if (shownLine != i) {
                    const int a = stretch ? stretch->PositionAt(areaLeft) : line.xToCursor(areaLeft);
                    const int b = stretch ? stretch->PositionAt(areaRight) : line.xToCursor(areaRight);
                    shownFrom = base + std::min(a, b) - 1;
                    shownTo = base + std::max(a, b) + 1;
                    if (stretch) {
                        shownFrom = std::max(shownFrom, base + stretch->From);
                        shownTo = std::min(shownTo, base + stretch->To);
                    }
                    shownLine = i;
                }
                const int left = std::max({from, lineStart, shownFrom});
                const int right = std::min({to, lineEnd, shownTo});
                if (left >= right)
                    continue;
                const qreal x1 = stretch ? stretch->XOf(left - base) : line.cursorToX(left - base);
                const qreal x2 = stretch ? stretch->XOf(right - base) : line.cursorToX(right - base);
                rects.emplace_back(origin.x() + std::min(x1, x2), top, std::abs(x2 - x1), line.height());
            }
            from = to >= blockEnd ? blockEnd + 1 : to;
        }
    }
    return rects;
}

qreal TMatchHighlighter::TStretch::XOf(int position) const {
    const QTextLine line = Layout->lineAt(0);
    return X + line.cursorToX(std::clamp(position, From, To) - From) - X0;
}

int TMatchHighlighter::TStretch::PositionAt(qreal x) const {
    return From + Layout->lineAt(0).xToCursor(x - X + X0);
}

// Where the block's layout has its (0, 0), in the viewport. A measure in
// the layout makes Qt work out the break rules of the whole block, which it
// drops again after each paint: the block of the stretch takes its place
// from the stretch's, while the text and the vertical scroll stay.
QPointF TMatchHighlighter::Origin(const QTextBlock& block) const {
    const TStretch& s = FStretch;
    if (s.Layout && s.Document == block.document() && s.Block == block.position() &&
        s.VScroll == FEditor->verticalScrollBar()->value() && !FEditor->isRightToLeft())
        return {s.OriginX + s.HScroll - FEditor->horizontalScrollBar()->value(), s.OriginY};
    const QTextLine first = block.layout()->lineAt(0);
    const QRect at = FEditor->cursorRect(QTextCursor(block));
    return {at.left() - first.cursorToX(0), at.top() - first.y()};
}

const TMatchHighlighter::TStretch& TMatchHighlighter::StretchFor(const QTextBlock& block, int lineNumber,
                                                                 const QTextLine& line, qreal left,
                                                                 qreal right, const QPointF& origin) {
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    TStretch& s = FStretch;
    if (s.Layout && s.Document == block.document() && s.Block == block.position() && s.Line == lineNumber &&
        (s.From == lineStart || s.XOf(s.From) <= left) && (s.To == lineEnd || s.XOf(s.To) >= right))
        return s;
    // The two measures in the whole line.
    const int shown = line.xToCursor(left);
    s = {};
    s.Document = block.document();
    s.Block = block.position();
    s.Line = lineNumber;
    s.From = std::max(lineStart, shown - StretchSlack);
    s.To = std::min(lineEnd, shown + StretchSlack);
    s.X = line.cursorToX(s.From);
    s.OriginX = origin.x();
    s.OriginY = origin.y();
    s.HScroll = FEditor->horizontalScrollBar()->value();
    s.VScroll = FEditor->verticalScrollBar()->value();
    // Laid out as the block is: its font, its tab stops, its formats.
    QTextCursor text(block);
    text.setPosition(block.position() + s.From);
    text.setPosition(block.position() + s.To, QTextCursor::KeepAnchor);
    s.Layout = std::make_shared<QTextLayout>(text.selectedText(), block.document()->defaultFont());
    QTextOption option = block.layout()->textOption();
    option.setWrapMode(QTextOption::NoWrap);
    s.Layout->setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    const auto keep = [&](int start, int length, const QTextCharFormat& format) {
        const int from = std::max(start, s.From);
        const int to = std::min(start + length, s.To);
        if (from < to)
            formats.append({from - s.From, to - from, format});
    };
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        keep(it.fragment().position() - block.position(), it.fragment().length(), it.fragment().charFormat());
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        keep(range.start, range.length, range.format);
    s.Layout->setFormats(formats);
    s.Layout->beginLayout();
    QTextLine only = s.Layout->createLine();
    only.setLineWidth(1e7);
    s.Layout->endLayout();
    s.X0 = only.cursorToX(0);
    return s;
}

} // namespace sd
