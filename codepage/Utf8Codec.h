// Lossless conversion between UTF-8 bytes and UTF-16. No Qt here.
//
// Well-formed UTF-8 decodes to its characters and encodes back to the same
// bytes. A byte that forms no character (a stray continuation byte, a byte
// that begins no well-formed sequence, a sequence cut short: always 0x80 or
// above) decodes to the lone low surrogate U+DC00 + byte, its stand-in, and
// encodes back to that byte. Any other unpaired surrogate, which nothing
// decodes to, encodes as '?'.
#pragma once

#include "codepage/codepage_export.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sd {

// The stand-in of a byte that forms no character is this code unit plus the byte.
inline constexpr char16_t Utf8NoCharacterBase = 0xDC00;

// Whether the character has a UTF-8 form: every code point but the
// surrogates, and the stand-ins of bytes that form no character.
SD_CODEPAGE_EXPORT bool HasUtf8Form(char32_t c);

SD_CODEPAGE_EXPORT std::u16string Utf8ToUtf16(std::string_view bytes);
// The same into out, which has room for bytes.size() units (no character
// decodes to more units than it has bytes); returns the units written.
// exact, when given, tells whether each unit on its own encodes back to the
// bytes it came from whatever comes to stand next to it: not so where a
// stand-in stands for a byte that begins a multi-byte sequence, which may
// take the bytes that come to follow it.
SD_CODEPAGE_EXPORT size_t Utf8ToUtf16(std::string_view bytes, char16_t* out, bool* exact = nullptr);
SD_CODEPAGE_EXPORT std::string Utf16ToUtf8(std::u16string_view text);

// Bytes of the character that bytes begin with: those of a well-formed
// sequence, otherwise one (none for no bytes).
SD_CODEPAGE_EXPORT size_t Utf8CharLength(std::string_view bytes);

} // namespace sd
