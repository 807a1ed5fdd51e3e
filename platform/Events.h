// The small value and event types shared by the platform, the components
// and the main window.
#pragma once

#include "platform/platform_export.h"

#include <cstdint>
#include <functional>

namespace sd {

class TObject;

struct SD_PLATFORM_EXPORT TPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Modifier keys held with a key press.
enum TShiftFlag : unsigned { ssShift = 1u << 0, ssAlt = 1u << 1, ssCtrl = 1u << 2 };
using TShiftState = unsigned;

// Virtual key codes; Enter and keypad Enter both arrive as VK_RETURN.
enum : uint16_t {
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_UP = 38,
    VK_DOWN = 40,
};
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;

} // namespace sd
