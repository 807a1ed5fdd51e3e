#pragma once

#include "Controls.h"

// A plain container with a 1-pixel border; children lie inside it.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner);
};
