// The font heights, in pixels, that a find or replace dialog accepts for its
// Size. Owners offer this range to their users; the dialogs ignore a Size
// outside it.
#pragma once

#include <cstdint>

namespace sd {

constexpr int32_t MinDialogSize = 10;
constexpr int32_t MaxDialogSize = 20;
// What Size reads until the owner sets it: the height the layout is drawn for.
constexpr int32_t DefaultDialogSize = 12;

} // namespace sd
