// TSearchEditor: the multi-line editor as the search driver sees it. Its text
// is one string of bytes of the system's code page with CR LF line breaks;
// offsets and lengths count those bytes from 0. Any editor that offers these
// operations can be searched by TSearchDriver.
#pragma once

#include "driver/driver_export.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sd {

class SD_DRIVER_EXPORT TSearchEditor {
public:
    virtual ~TSearchEditor() = default;

    // The whole text; the reference stays valid until the text changes.
    virtual const std::string& Text() const = 0;
    // Replaces the whole text in one step (one undo brings the old one back).
    virtual void SetText(const std::string& text) = 0;
    virtual int32_t TextLength() const = 0;

    // Offset of the selection's first byte, or of the caret.
    virtual int32_t SelStart() const = 0;
    // Collapses the selection to a caret at the offset.
    virtual void SetSelStart(int32_t offset) = 0;
    virtual int32_t SelLength() const = 0;
    // Selects that many bytes from SelStart, caret at the end, scrolled into
    // view; 0 collapses the selection to its start.
    virtual void SetSelLength(int32_t length) = 0;
    virtual std::string SelText() const = 0;
    // Replaces the selection, caret right after the new bytes.
    virtual void SetSelText(const std::string& text) = 0;

    virtual void ScrollCaret() = 0;
    // 0-based line that holds an offset; -1 asks for the selection start's.
    virtual int32_t LineFromChar(int32_t offset) const = 0;
    // Offset of the first byte of a 0-based line.
    virtual int32_t LineIndex(int32_t line) const = 0;

    // Bracket work on the whole text, which takes long on a large one: an
    // editor may show that it is busy meanwhile. The calls come in pairs.
    virtual void BeginBusy(size_t /*bytes*/) {}
    virtual void EndBusy() {}
};

} // namespace sd
