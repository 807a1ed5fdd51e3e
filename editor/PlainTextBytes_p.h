// TPlainTextBytes: any QPlainTextEdit seen as the search driver sees an
// editor: its whole text as code page 932 bytes with CR LF line breaks,
// 0-based byte offsets for the selection, lines by number. Characters that
// code page 932 cannot hold appear as the stand-ins of EditorCodec, so the
// bytes decode back to exactly what the widget holds.
#pragma once

#include "editor/SearchEditor.h"

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class QPlainTextEdit;
class QTextDocument;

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
    void SetSelStart(int32_t offset) override;
    int32_t SelLength() const override;
    // Selects that many bytes from SelStart, caret at the end, in view; 0
    // collapses the selection to its start.
    void SetSelLength(int32_t length) override;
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

    // Whether a character (or a CR LF pair) begins at the offset.
    bool IsCharacterStart(int32_t offset) const;

    // 1-based column of the selection start in bytes as code page 932 would
    // hold its line, a character it cannot hold counting as its '?'.
    int32_t Cp932Column() const;

private:
    void Refresh() const;
    // Follows a change of the document: the characters from position on,
    // added of them new. Never throws: it runs in Qt's signal.
    void Follow(int position, int added) const noexcept;
    void FollowOrDrop(int position, int added) const;
    void Drop() const;
    // Replaces the bytes [from, to) of the cache with encoded lines;
    // breakEnds are the offsets in them just after each CR LF.
    void Patch(int32_t from, int32_t to, const std::string& bytes,
               const std::vector<int32_t>& breakEnds) const;
    int32_t LineOf(int32_t offset) const;
    int32_t Clamp(int64_t offset) const;
    int PositionOf(int32_t offset) const;
    int32_t OffsetOf(int position) const;
    int LinePosition(int32_t line) const;

    QPointer<QPlainTextEdit> FEdit;
    mutable QMetaObject::Connection FContentsChange;
    std::unique_ptr<TBusyCursor> FBusy;
    // The encoded text, kept in step with the document by Follow.
    mutable std::string FText;
    // Byte offset of each line's first byte; FLineStarts[0] is 0.
    mutable std::vector<int32_t> FLineStarts{0};
    mutable bool FValid = false;
    mutable bool FTooLarge = false;
    bool FChangeRefused = false;
    // The document that FText holds: a QPointer, so that a new document
    // that takes the address of a deleted one is never taken for it.
    mutable QPointer<const QTextDocument> FDocument;
};

} // namespace sd
