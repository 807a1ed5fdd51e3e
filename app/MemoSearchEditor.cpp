/*
 * Passes the search driver's reads, selection changes and edits straight to the memo in FMemo, so
 * the only state kept here is the busy cursor, which lives in FBusy from BeginBusy to EndBusy.
 */
#include "app/MemoSearchEditor.h"

#include "platform/Memo.h"

namespace sd {

const std::string& TMemoSearchEditor::Text() const {
    // Hands on the memo's reference without a copy, so the memo decides how long it stays valid.
    return FMemo->Text();
}

void TMemoSearchEditor::SetText(const std::string& text) {
    FMemo->SetText(text);
}

int32_t TMemoSearchEditor::TextLength() const {
    return FMemo->TextLength();
}

int32_t TMemoSearchEditor::SelStart() const {
    return FMemo->SelStart();
}

void TMemoSearchEditor::SetSelStart(int32_t offset) {
    FMemo->SetSelStart(offset);
}

int32_t TMemoSearchEditor::SelLength() const {
    return FMemo->SelLength();
}

void TMemoSearchEditor::SetSelLength(int32_t length) {
    FMemo->SetSelLength(length);
}

std::string TMemoSearchEditor::SelText() const {
    return FMemo->SelText();
}

void TMemoSearchEditor::SetSelText(const std::string& text) {
    FMemo->SetSelText(text);
}

void TMemoSearchEditor::ScrollCaret() {
    FMemo->ScrollCaret();
}

int32_t TMemoSearchEditor::LineFromChar(int32_t offset) const {
    return FMemo->LineFromChar(offset);
}

int32_t TMemoSearchEditor::LineIndex(int32_t line) const {
    return FMemo->LineIndex(line);
}

void TMemoSearchEditor::BeginBusy(size_t bytes) {
    // Calls don't nest: emplace destroys a cursor already held before making the new one, so a
    // single EndBusy ends them both.
    FBusy.emplace(bytes);
}

void TMemoSearchEditor::EndBusy() {
    // Destroys the held cursor; without a BeginBusy before it, this does nothing.
    FBusy.reset();
}

} // namespace sd
