#pragma once

#include "Controls.h"

// A caption on a window; it takes no focus.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& cp932);

private:
    std::string FCaption;
};
