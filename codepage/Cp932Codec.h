// Lossless conversion between code page 932 bytes and Unicode. No Qt here.
//
// Every byte string decodes and encodes back to the same bytes, except the
// codes that code page 932 defines twice (NEC-selected IBM extensions and a
// few others), which encode to the preferred code. A byte that forms no
// character decodes to the private-use code point U+F780 + byte and encodes
// back to that byte. A character without a code page 932 form encodes as '?'.
// Every code page 932 character maps to one UTF-16 code unit.
#pragma once

#include "codepage/codepage_export.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sd {

// The stand-in of a byte that forms no character is this code point plus the byte.
inline constexpr char16_t Cp932NoCharacterBase = 0xF780;

// Whether the character has a code page 932 form (a stand-in for a byte
// that forms no character has one: that byte).
SD_CODEPAGE_EXPORT bool HasCp932Form(char32_t c);

// What the encoder makes of one UTF-16 unit on its own.
struct TCp932Unit {
    // The code: one byte, or lead << 8 | second byte; '?' for a unit
    // without a code page 932 form.
    uint16_t Code;
    // Bytes of the code: 1 or 2.
    uint8_t Bytes;
    // Whether the unit has a code page 932 form (HasCp932Form).
    bool HasForm;
    // Whether the code decodes back to the unit: not so for a look-alike
    // that code page 932 writes with another character's code (U+301C WAVE
    // DASH as U+FF5E's), for a unit without a form, or for a surrogate.
    bool RoundTrips;
};
inline constexpr size_t Utf16UnitCount = 0x10000;
// Every unit's entry, from the codec's own table (built once).
SD_CODEPAGE_EXPORT const std::array<TCp932Unit, Utf16UnitCount>& Cp932Units();

SD_CODEPAGE_EXPORT std::u16string Cp932ToUtf16(std::string_view bytes);
// The same into out, which has room for bytes.size() units (a byte decodes
// to at most one unit); returns the units written. exact, when given, tells
// whether each unit on its own encodes back to the bytes it came from: not
// so where the bytes hold a code defined twice (which encodes to the
// preferred code) or a lead byte standing alone (whose stand-in pairs with
// a byte that comes to follow it).
SD_CODEPAGE_EXPORT size_t Cp932ToUtf16(std::string_view bytes, char16_t* out, bool* exact = nullptr);
SD_CODEPAGE_EXPORT std::string Utf16ToCp932(std::u16string_view text);

// How many of the bytes the decoder takes for the character they begin
// with: two for a lead byte whose pair forms a character, otherwise one
// (none for no bytes). Each such character decodes to one unit.
SD_CODEPAGE_EXPORT size_t Cp932CharLength(std::string_view bytes);

SD_CODEPAGE_EXPORT std::string Cp932ToUtf8(std::string_view bytes);
SD_CODEPAGE_EXPORT std::string Utf8ToCp932(std::string_view text);

#if defined(__cpp_lib_char8_t)
// The one place where the program's own texts, written as UTF-8 literals in
// the source, become code page 932 bytes: Cp932(u8"検索"). C++20 only (char8_t):
// a C++17 program uses Utf8ToCp932.
SD_CODEPAGE_EXPORT std::string Cp932(std::u8string_view text);
#endif

} // namespace sd
