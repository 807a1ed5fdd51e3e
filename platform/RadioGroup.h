#pragma once

#include "Controls.h"

#include <string>

// A framed group of radio buttons in one column, one per item.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;
    std::string Caption() const;
    void SetCaption(const std::string& cp932);

    void AddItem(const std::string& cp932);
    int32_t ItemCount() const;
    // The selected item, -1 for none.
    int32_t ItemIndex() const;
    // Runs OnClick when the selection changes; the current index does nothing.
    void SetItemIndex(int32_t index);

    // For tests: the radio button of an item.
    QWidget* ItemWidget(int32_t index) const;

    // Runs whenever the selected item changes, by the user or the program.
    TNotifyEvent OnClick;

private:
    struct Private;
    std::unique_ptr<Private> p;
};
