#pragma once

#include "Controls.h"
#include "platform/platform_export.h"

namespace sd {

class TEdit;

// Arrows beside an edit that step its number between Min and Max.
class SD_PLATFORM_EXPORT TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* AOwner);
    ~TUpDown() override;

    // The edit shows the position (assigning writes it there, which runs
    // the edit's OnChange); its up and down keys step it too.
    void SetAssociate(TEdit* edit);
    TEdit* Associate() const;

    int32_t Min() const;
    int32_t Max() const;
    void SetMin(int32_t min);
    void SetMax(int32_t max);
    bool Wrap() const;
    void SetWrap(bool wrap);

    // The edit's number when it is a whole number from Min to Max, else the
    // last valid position.
    int32_t Position() const;
    void SetPosition(int32_t position);

    // For tests: the up and down arrows.
    QWidget* UpArrow() const;
    QWidget* DownArrow() const;

protected:
    // The arrows never take the focus.
    std::vector<QWidget*> FocusWidgets() const override;

private:
    // One step of the arrows or the up and down keys: stops at the ends, or
    // wraps round with Wrap; writes the new number into the edit.
    void Step(int32_t delta);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sd
