#pragma once

#include "Controls.h"
#include "platform/platform_export.h"

#include <string>

namespace sd {

// A framed group of radio buttons in one column, one per item, the caption
// on the frame and the buttons sharing the height below it. Like the
// original platform's, the group is one tab stop: Tab reaches the selected
// button (the first when none is), the arrow keys move among them.
class SD_PLATFORM_EXPORT TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;
    std::string Caption() const;
    // Also the name a screen reader announces.
    void SetCaption(const std::string& caption);

    void AddItem(const std::string& caption);
    int32_t ItemCount() const;
    // The selected item, -1 for none.
    int32_t ItemIndex() const;
    // Runs OnClick when the selection changes; the current index does
    // nothing. An index past either end is taken as the nearest end (-1
    // being the lower one).
    void SetItemIndex(int32_t index);

    // For tests: the radio button of an item.
    QWidget* ItemWidget(int32_t index) const;

    // Runs whenever the selected item changes, by the user or the program.
    TNotifyEvent OnClick;

protected:
    std::vector<QWidget*> FocusWidgets() const override;

private:
    // Places the buttons in one column below the caption; runs again when
    // the group is resized or its font changes.
    void ArrangeButtons();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sd
