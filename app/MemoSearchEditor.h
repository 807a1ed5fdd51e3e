// TMemoSearchEditor: a TMemo as the search driver's editor. Every operation
// is the memo's own; a replacement of the whole text shows the busy cursor.
#pragma once

#include "driver/SearchEditor.h"
#include "platform/BusyCursor.h"

#include <optional>

namespace sd {

class TMemo;

class TMemoSearchEditor final : public TSearchEditor {
public:
    // The memo comes with the window's controls, after the driver that
    // holds this editor; until then no operation may be called.
    void SetMemo(TMemo* memo) { FMemo = memo; }

    const std::string& Text() const override;
    void SetText(const std::string& text) override;
    int32_t TextLength() const override;
    int32_t SelStart() const override;
    void SetSelStart(int32_t offset) override;
    int32_t SelLength() const override;
    void SetSelLength(int32_t length) override;
    std::string SelText() const override;
    void SetSelText(const std::string& text) override;
    void ScrollCaret() override;
    int32_t LineFromChar(int32_t offset) const override;
    int32_t LineIndex(int32_t line) const override;
    void BeginBusy(size_t bytes) override;
    void EndBusy() override;

private:
    TMemo* FMemo = nullptr;
    std::optional<TBusyCursor> FBusy;
};

} // namespace sd
