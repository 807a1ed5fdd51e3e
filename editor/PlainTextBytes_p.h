// TPlainTextBytes: any QPlainTextEdit seen as the search driver sees an
// editor: its whole text as bytes of the system's code page with CR LF line
// breaks, 0-based byte offsets for the selection, lines by number.
// Characters that the code page cannot hold appear as the stand-ins of
// EditorCodec, so the bytes decode back to exactly what the widget holds.
#pragma once

#include "driver/SearchEditor.h"
#include "editor/EditorCodec_p.h"
#include "platform/DocumentBytes_p.h"

#include <QPointer>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace sd {

class TBusyCursor;

class TPlainTextBytes : public TSearchEditor {
public:
    explicit TPlainTextBytes(QPlainTextEdit* edit);
    ~TPlainTextBytes() override;
    TPlainTextBytes(const TPlainTextBytes&) = delete;
    TPlainTextBytes& operator=(const TPlainTextBytes&) = delete;

    // The encoded text, cached until the widget's text changes.
    const std::string& Text() const override;
    int32_t TextLength() const override;
    // Replaces the whole text as one undo step; only the lines that differ
    // reach the widget, so the rest keep their characters (and formats).
    void SetText(const std::string& bytes) override;

    // An offset inside a character or a CR LF pair counts as that
    // character's start.
    int32_t SelStart() const override;
    // The caret waits (as the selection that SelStart reads) for the length
    // that the driver gives it next, so that the widget's cursor moves and
    // scrolls once for each match: it reaches the widget with SetSelLength,
    // ScrollCaret or Flush, which the binding calls at the end of each
    // search, or when control returns to the event loop.
    void SetSelStart(int32_t offset) override;
    int32_t SelLength() const override;
    // Selects that many bytes from SelStart, caret at the end, in view; 0
    // collapses the selection to its start.
    void SetSelLength(int32_t length) override;
    void Flush();
    std::string SelText() const override;
    // Replaces the selection as one undo step, caret after the new text.
    void SetSelText(const std::string& bytes) override;
    void ScrollCaret() override;
    // 0-based line of an offset (-1: of the selection start).
    int32_t LineFromChar(int32_t offset) const override;
    // Offset of a line's first byte; -1 past the last line.
    int32_t LineIndex(int32_t line) const override;

    // A text whose bytes pass ByteLimit is not searched: it reads as empty
    // here, and the binding refuses to work on it.
    bool TooLarge() const;
    // Whether SetText or SetSelText refused a change since the last clear
    // because the text would pass ByteLimit.
    bool ChangeRefused() const { return FChangeRefused; }
    void ClearChangeRefused() { FChangeRefused = false; }

    // The most bytes a text may have: each offset, and the routines'
    // 1-based position just past the last byte, fit in 32 bits. Tests lower
    // it to reach it with a small text.
    static constexpr int64_t MaxByteLimit = std::numeric_limits<int32_t>::max() - 1;
    static inline int64_t ByteLimit = MaxByteLimit;

    // The wait cursor while the driver works on a large text.
    void BeginBusy(size_t bytes) override;
    void EndBusy() override;

    // Edits made a piece at a time that the text does not follow, each
    // through change; Adopt gives it the bytes that the widget then holds,
    // as it would read them. Until then a read reads the widget afresh.
    template <class Change> void EditUnfollowed(Change&& change) { FBytes.EditUnfollowed(change); }
    void Adopt(std::string bytes);

    // Whether a character (or a CR LF pair) begins at the offset.
    bool IsCharacterStart(int32_t offset) const;

    // 1-based column of the selection start in bytes as the system's code
    // page would hold its line, a character it cannot hold counting as its '?'.
    int32_t Column() const;

private:
    QPointer<QPlainTextEdit> FEdit;
    TDocumentBytes<TEditorCodec> FBytes;
    std::unique_ptr<TBusyCursor> FBusy;
    bool FChangeRefused = false;
};

} // namespace sd
