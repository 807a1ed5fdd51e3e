#pragma once

#include "Controls.h"

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    std::string Caption() const;
    void SetCaption(const std::string& cp932);
};
