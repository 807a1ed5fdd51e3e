// TMatchHighlighter: marks every occurrence of the find text in the visible
// part of a QPlainTextEdit, with the same rules as the search (case folding
// of the code page, no hit that begins inside a character). Only the
// visible blocks, and a few around them, are searched, once per turn of the
// event loop however many scrolls, resizes and edits asked for it, so a
// large text types as fast with the marks as without.
// The marks are painted over the viewport once the editor has painted it,
// not given to the editor as extra selections: Qt lays out and draws a
// block's whole line again for each selection in it, which in a line of
// megabytes costs seconds a mark. Overlapping and adjacent occurrences are
// one mark, and only the part of a mark that shows is measured and painted.
// The program's own extra selections are left alone.
#pragma once

#include "driver/Matcher.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QRect;
class QPlainTextEdit;
class QTextBlock;
class QTextDocument;
class QTextLayout;
class QTextLine;

namespace sd {

class TMatchHighlighter : public QObject {
public:
    // matcher gives what the search looks for in the editor's encoding, or
    // null for nothing; read at each update.
    TMatchHighlighter(QPlainTextEdit* editor, std::function<std::shared_ptr<const TMatcher>()> matcher);
    TMatchHighlighter(const TMatchHighlighter&) = delete;
    TMatchHighlighter& operator=(const TMatchHighlighter&) = delete;

    bool Enabled() const { return FEnabled; }
    // Off removes our marks at once; on marks at the next turn of the loop.
    void SetEnabled(bool on);
    // The find text or the case option changed: mark again.
    void Schedule();
    // The character ranges [start, end) marked now, in order: occurrences
    // that overlap or touch are one range.
    std::vector<std::pair<int, int>> Marks() const;

    // Blocks searched past each edge of the visible ones.
    static constexpr int MarginBlocks = 2;
    // Characters searched past each end of what shows of a long line.
    static constexpr int LineSlack = 512;
    // A line longer than this is measured through a stretch of it laid out
    // on its own, StretchSlack characters each side of what shows.
    static constexpr int LongLine = 4096;
    static constexpr int StretchSlack = 4096;

protected:
    // The viewport's resizes show other blocks; its paints get the marks.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();
    void Watch(QTextDocument* document);
    int StartOfCharacter(int position) const;
    // The character ranges [start, end) of the visible occurrences.
    std::vector<std::pair<int, int>> VisibleMatches() const;
    void Apply(const std::vector<std::pair<int, int>>& ranges);
    void Edited(int position, int removed, int added);
    // Where the marks in the area go, in the viewport.
    std::vector<QRectF> MarkRects(const QRect& area);

    QPointer<QPlainTextEdit> FEditor;
    std::function<std::shared_ptr<const TMatcher>()> FMatcher;
    QPointer<QTextDocument> FDocument;
    QTimer FTimer;
    bool FEnabled = false;
    // What shows of a long line, laid out on its own: in Qt's layout of a
    // line of megabytes every measure walks the whole line, as a paint of
    // it does, so a paint may measure there once or twice, and only when
    // the view has moved past the stretch or the text changed.
    struct TStretch {
        const QTextDocument* Document = nullptr;
        int Block = -1; // the block's position
        int Line = -1;
        int From = 0; // block positions [From, To)
        int To = 0;
        qreal X = 0;  // From's x in the block's layout
        qreal X0 = 0; // From's x in Layout
        // The block's origin in the viewport, and the scroll bars, when made.
        qreal OriginX = 0;
        qreal OriginY = 0;
        int HScroll = 0;
        int VScroll = 0;
        std::shared_ptr<QTextLayout> Layout;
        // In the block's layout: the x of a position in [From, To], and the
        // position at x.
        qreal XOf(int position) const;
        int PositionAt(qreal x) const;
    };
    const TStretch& StretchFor(const QTextBlock& block, int lineNumber, const QTextLine& line, qreal left,
                               qreal right, const QPointF& origin);
    QPointF Origin(const QTextBlock& block) const;

    // The marks, [start, end) in FDocument, in order.
    std::vector<std::pair<int, int>> FMarks;
    TStretch FStretch;
    // The editor's own paint of the event being handled is running.
    bool FEditorPainting = false;
    // Marks made for the paint being handled, which shows them.
    bool FInPaint = false;
};

} // namespace sd
