// Internal to the platform and its tests: the memo's limit in force, and the
// size of a slice of a file that is loading. A test lowers them rather than
// build texts of 128 MiB.
#pragma once

#include <cstdint>

namespace sd {

int32_t MemoTextLimit();
void SetMemoTextLimit(int32_t bytes);

// About how many bytes of a loaded file go into the widget per turn of the
// event loop (a slice ends with a line). A test lowers it, so that a small
// file comes in over many turns as a large one does.
int32_t MemoLoadSliceBytes();
void SetMemoLoadSliceBytes(int32_t bytes);

} // namespace sd
