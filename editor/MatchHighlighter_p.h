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

#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QPaintEvent;
class QPlainTextEdit;
class QTextDocument;

namespace sd {

class TMatchHighlighter : public QObject {
public:
    // pattern gives the find text as bytes of the editor's encoding, matchCase
    // the case option; both are read at each update.
    TMatchHighlighter(QPlainTextEdit* editor, std::function<std::string()> pattern,
                      std::function<bool()> matchCase);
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
    // Over what the editor painted: the marks in the event's rectangle.
    void Paint(const QPaintEvent& event);

    QPointer<QPlainTextEdit> FEditor;
    std::function<std::string()> FPattern;
    std::function<bool()> FMatchCase;
    QPointer<QTextDocument> FDocument;
    QTimer FTimer;
    bool FEnabled = false;
    // One cursor a mark: each edit moves them as it moves the text, until
    // the next update.
    std::vector<QTextCursor> FMarks;
    // The editor's own paint of the event being handled is running.
    bool FEditorPainting = false;
};

} // namespace sd
