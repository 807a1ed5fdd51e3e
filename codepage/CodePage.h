// The system's code page and its byte services. No Qt here: the search
// routines use these, and they must build without a windowing toolkit.
#pragma once

#include "codepage/codepage_export.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace sd {

// The code page of every text the components, the routines and the
// program handle as bytes.
enum class TCodePage : uint8_t {
    Cp932, // Shift-JIS, the default
    Utf8,
};

// Chooses the process's code page. Call it once, before the first
// component, routine or conversion: the first of them to read the code page
// fixes it, and choosing another one after that throws std::logic_error
// (choosing the same one again does nothing).
SD_CODEPAGE_EXPORT void SetSystemCodePage(TCodePage page);
// The process's code page; reading it fixes it.
SD_CODEPAGE_EXPORT TCodePage SystemCodePage();

// The bytes that begin a multi-byte character in the system's code page:
// for code page 932, 0x81-0x9F and 0xE0-0xFC; for UTF-8, 0xC2-0xF4. Set
// with the code page and read only; empty on a system without double-byte
// characters.
using TLeadByteSet = std::bitset<256>;
extern SD_CODEPAGE_EXPORT const TLeadByteSet& LeadBytes;

// The lead-byte set of code page 932, as the system reports it.
SD_CODEPAGE_EXPORT TLeadByteSet Cp932LeadBytes();
// The bytes that begin a UTF-8 sequence of two to four bytes.
SD_CODEPAGE_EXPORT TLeadByteSet Utf8LeadBytes();

inline bool IsLeadByte(unsigned char b) {
    return LeadBytes.test(b);
}

enum class TMbcsByteType : uint8_t { mbSingleByte, mbLeadByte, mbTrailByte };

// The platform's classification of s[index] (0-based). In code page 932 it
// counts the lead bytes right before it to decide whether it is the second
// half of a pair, and does not look at the byte after a lead byte. In UTF-8
// the first byte of a well-formed sequence of two to four bytes is a lead
// byte, each of its continuation bytes a trail byte, every other byte
// (ASCII, a byte that forms no character) a single byte. A NUL byte is a
// single byte.
SD_CODEPAGE_EXPORT TMbcsByteType ByteType(const std::string& s, int32_t index);

// ASCII-only case folding, code page 932's: 'a'..'z' become 'A'..'Z'; every
// other byte stays.
constexpr char UpCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
SD_CODEPAGE_EXPORT std::string UpperCase(const std::string& s);

// The bytes with case folded as the system's code page folds it when case
// is ignored: in code page 932 UpperCase; in UTF-8 each character becomes
// its simple case folding (Unicode's CaseFolding.txt, status C and S) where
// that has as many bytes, so that the result has the same length and the
// same character boundaries. Two texts are equal ignoring case when their
// folded forms are equal.
SD_CODEPAGE_EXPORT std::string CaseFolded(std::string_view s);

} // namespace sd
