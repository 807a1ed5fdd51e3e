// Code page 932 (Shift-JIS) byte services. No Qt here: the search routines
// use these, and they must build without a windowing toolkit.
#pragma once

#include "codepage/codepage_export.h"

#include <bitset>
#include <cstdint>
#include <string>

namespace sd {

// The bytes that begin a double-byte character in the system's code page:
// for code page 932, 0x81-0x9F and 0xE0-0xFC. Filled at start-up and read
// only; empty on a system without double-byte characters.
using TLeadByteSet = std::bitset<256>;
extern SD_CODEPAGE_EXPORT const TLeadByteSet& LeadBytes;

// The lead-byte set of code page 932, as the system reports it.
SD_CODEPAGE_EXPORT TLeadByteSet Cp932LeadBytes();

inline bool IsLeadByte(unsigned char b) {
    return LeadBytes.test(b);
}

enum class TMbcsByteType : uint8_t { mbSingleByte, mbLeadByte, mbTrailByte };

// The platform's classification of s[index] (0-based): counts the lead bytes
// right before it to decide whether it is the second half of a pair. It does
// not look at the byte after a lead byte. A NUL byte is a single byte.
SD_CODEPAGE_EXPORT TMbcsByteType ByteType(const std::string& s, int32_t index);

// ASCII-only case folding: 'a'..'z' become 'A'..'Z'; every other byte stays.
inline char UpCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
SD_CODEPAGE_EXPORT std::string UpperCase(const std::string& s);

} // namespace sd
