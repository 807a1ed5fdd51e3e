// How the memo holds its widget's text as code page 932 bytes: a UTF-16
// unit stands for the one or two bytes that the codec encodes it to, a
// surrogate pair (outside code page 932) for one '?', a line break for CR
// LF. The codec of the memo's text mirror (codepage/TextMirror_p.h).
// Internal to the platform.
#pragma once

#include "codepage/TextMirror_p.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sd {

struct TMemoCodec {
    static constexpr int64_t MaxUnitBytes = 2;
    static TCharSize CharAt(std::u16string_view line, size_t i);
    static bool Append(std::string& out, std::u16string_view units);
    static TCharSize CharOfBytes(std::string_view bytes);
    // CR LF, a lone CR and a lone LF all become LF.
    static size_t Decode(std::string_view bytes, char16_t* out, bool* exact);
};

using TMemoText = TTextMirror<TMemoCodec>;

bool OnlyCrLfBreaks(std::string_view bytes);
// Lone CR and lone LF become CR LF. CR and LF never occur inside a
// double-byte character.
std::string BreaksToCrLf(std::string_view bytes);

} // namespace sd
