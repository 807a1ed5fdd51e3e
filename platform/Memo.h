// TMemo: a multi-line editor whose text, offsets and lengths are bytes of
// the system's code page with CR LF line breaks, on top of a Qt text widget that counts
// characters. Offsets are 0-based; an offset inside a character or inside a
// CR LF pair is moved to the start of that character.
#pragma once

#include "Controls.h"
#include "platform/platform_export.h"

namespace sd {

class TMemo;

// The memo's Lines as far as the program uses them.
class SD_PLATFORM_EXPORT TMemoLines {
public:
    explicit TMemoLines(TMemo& memo) : FMemo(memo) {}
    // Replaces the whole text with the file's bytes, every line break made
    // CR LF; the caret goes to the start and the undo history is cleared.
    // Raises EFOpenError, or EOutOfResources past the memo's limit.
    void LoadFromFile(const std::string& path);
    int32_t Count() const;

private:
    TMemo& FMemo;
};

class SD_PLATFORM_EXPORT TMemo : public TWinControl {
public:
    // The largest text the memo takes, in bytes: 128 MiB. Measured here, the
    // Qt widget needs about 11 MiB of memory and 0.11 s per MiB of text to
    // start: 128 MiB is about 1.5 GB and 15 s, still usable on a desktop;
    // twice that would be 3 GB and half a minute (see README, Performance).
    static const int32_t MaxTextBytes;

    // Starts as the original platform's memo does: word wrap on, selection
    // hidden without focus, no scroll bars; the font is "IPAGothic" at 16
    // pixels, fixed pitch, the memo's own.
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    // The whole text. Reading is cheap: the encoded text is cached between edits.
    const std::string& Text() const;
    // Replaces the whole text as one undoable step (Ctrl+Z brings the old
    // text back). Lone CR or LF become CR LF. Raises EOutOfResources past
    // the limit.
    void SetText(const std::string& bytes);
    int32_t TextLength() const;

    int32_t SelStart() const;
    // Collapses the selection to a caret at the offset.
    void SetSelStart(int32_t offset);
    int32_t SelLength() const;
    // Selects that many bytes from SelStart, caret at the end, scrolled into
    // view; 0 collapses the selection to its start.
    void SetSelLength(int32_t length);
    std::string SelText() const;
    // Replaces the selection (one undoable step), caret after the new text.
    void SetSelText(const std::string& bytes);

    void ScrollCaret();
    // 0-based line of an offset (-1: of the selection start).
    int32_t LineFromChar(int32_t offset) const;
    // Offset of the first byte of a 0-based line.
    int32_t LineIndex(int32_t line) const;

    TMemoLines& Lines() { return FLines; }

    void SetWordWrap(bool wrap);
    void SetHideSelection(bool hide);
    enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
    void SetScrollBars(TScrollStyle style);

    // Runs on every change of the text by the user.
    TNotifyEvent OnChange;

private:
    friend class TMemoLines;
    struct Private;
    std::unique_ptr<Private> d;
    TMemoLines FLines{*this};
};

} // namespace sd
