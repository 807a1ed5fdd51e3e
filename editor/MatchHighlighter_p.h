// TMatchHighlighter: marks every occurrence of the find text in the visible
// part of a QPlainTextEdit as an extra selection, with the same rules as the
// search (case folding of the code page, no hit that begins inside a
// character). Only the visible blocks, and a few around them, are searched,
// once per turn of the event loop however many scrolls, resizes and edits
// asked for it, so a large text types as fast with the marks as without.
// The program's own extra selections stay: ours carry a property of their
// own and are put back beside whatever else the editor holds.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

    // Blocks searched past each edge of the visible ones.
    static constexpr int MarginBlocks = 2;
    // Characters searched past each end of what shows of a long line.
    static constexpr int LineSlack = 512;

protected:
    // The viewport's resizes show other blocks.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();
    void Watch(QTextDocument* document);
    int StartOfCharacter(int position) const;
    // The character ranges [start, end) of the visible occurrences.
    std::vector<std::pair<int, int>> VisibleMatches() const;
    void Apply(const std::vector<std::pair<int, int>>& ranges);

    QPointer<QPlainTextEdit> FEditor;
    std::function<std::string()> FPattern;
    std::function<bool()> FMatchCase;
    QPointer<QTextDocument> FDocument;
    QTimer FTimer;
    bool FEnabled = false;
};

} // namespace sd
