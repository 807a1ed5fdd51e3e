// TBusyCursor: the wait cursor over the program's windows while a long piece
// of work runs on the one thread, taken away when the work is done.
#pragma once

#include "platform/platform_export.h"

#include <cstddef>

namespace sd {

class SD_PLATFORM_EXPORT TBusyCursor {
public:
    // Shows the cursor when the work handles at least BusyBytes() bytes of
    // text; smaller work ends before anyone could see it.
    explicit TBusyCursor(size_t bytes);
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

    // About a tenth of a second of loading or replacing on a desktop.
    static constexpr size_t DefaultBusyBytes = 4 * 1024 * 1024;
    static size_t BusyBytes();
    // A test lowers it rather than build texts of megabytes.
    static void SetBusyBytes(size_t bytes);

private:
    bool FShown = false;
};

} // namespace sd
