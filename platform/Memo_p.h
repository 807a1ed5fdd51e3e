// Internal to the platform and its tests: the memo's limit in force. A test
// lowers it rather than build texts of 128 MiB.
#pragma once

#include <cstdint>

namespace sd {

int32_t MemoTextLimit();
void SetMemoTextLimit(int32_t bytes);

} // namespace sd
