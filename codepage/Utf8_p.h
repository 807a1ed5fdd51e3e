// Code points to UTF-8 bytes and back, for well-formed sequences (see
// TUtf8Rule in codepage/CharacterStart_p.h). Internal and header only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sd::utf8 {

// The code point of the well-formed sequence of length bytes at bytes[i].
inline char32_t CodePointAt(std::string_view bytes, size_t i, size_t length) {
    const auto at = [&bytes](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    if (length == 1)
        return at(i);
    // The first byte's payload bits, then six from each continuation byte.
    char32_t c = at(i) & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        c = c << 6 | (at(i + k) & 0x3F);
    return c;
}

inline void AppendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace sd::utf8
