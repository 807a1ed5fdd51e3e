// How the memo holds its widget's text as bytes of the system's code page,
// a line break as CR LF. In code page 932 a UTF-16 unit stands for the one
// or two bytes that the codec encodes it to, a surrogate pair (outside code
// page 932) for one '?'. In UTF-8 a unit or a surrogate pair stands for its
// UTF-8 bytes, the stand-in of a byte that forms no character for that
// byte, any other lone surrogate for '?'. The codec of the memo's text
// mirror (codepage/TextMirror_p.h). Internal to the platform.
#pragma once

#include "codepage/TextMirror_p.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sd {

struct TMemoCodec {
    // Two in code page 932, three in UTF-8 (a unit of the BMP).
    static constexpr int64_t MaxUnitBytes = 3;
    static TCharSize CharAt(std::u16string_view line, size_t i);
    static bool Append(std::string& out, std::u16string_view units);
    static TCharSize CharOfBytes(std::string_view bytes);
    // CR LF, a lone CR and a lone LF all become LF.
    static size_t Decode(std::string_view bytes, char16_t* out, bool* exact);
};

using TMemoText = TTextMirror<TMemoCodec>;

bool OnlyCrLfBreaks(std::string_view bytes);
// Lone CR and lone LF become CR LF. CR and LF never occur inside a
// multi-byte character of either code page.
std::string BreaksToCrLf(std::string_view bytes);

} // namespace sd
