// The double-byte check of the search driver.
#pragma once

#include "text/text_export.h"

#include <bitset>
#include <cstdint>
#include <string>

namespace sd {

// The bytes accepted as the second byte of a double-byte character in code
// page 932: 0x20-0xFC.
extern SD_TEXT_EXPORT const std::bitset<256> TrailByteSet;

enum : uint8_t { SingleByte = 0, LeadByte = 1, TrailByte = 2 };

// Kind of the byte at the 1-based position pos of s: 0 single byte (also for
// every position that cannot be classified), 1 lead byte of a complete
// double-byte character, 2 its second byte. In UTF-8: 1 for the first byte
// of a well-formed sequence of two to four bytes, 2 for each of its
// continuation bytes, 0 for ASCII and every byte that forms no character.
SD_TEXT_EXPORT uint8_t StrByteKind(const std::string& s, int32_t pos);

} // namespace sd
