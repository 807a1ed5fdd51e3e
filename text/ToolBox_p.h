// Internals of the search routines that the tests reach: how much the
// comparing and skipping may cost before a search finishes in linear time,
// and how often that happened. Not installed.
#pragma once

#include <cstdint>

namespace sd::searchinternals {

// Byte comparisons one call may spend per byte of text and pattern before it
// finishes with the linear-time search. On ordinary text the skipping
// compares well under one byte per text byte, so 8 leaves it a wide margin
// and never switches; on a periodic pattern, where every window compares
// nearly the whole pattern, it switches after a few passes' worth of work,
// which bounds the whole call by about 8 (n + m) comparisons plus the linear
// search's own 2n + m.
constexpr int64_t DefaultComparisonsPerByte = 8;

// Sets the allowance of all later calls; 0 makes every call that compares
// anything switch at its first window. For tests.
void SetComparisonsPerByte(int64_t comparisons);

// How many calls have switched to the linear-time search since the program
// started (all threads).
uint64_t LinearFinishCount();

} // namespace sd::searchinternals
