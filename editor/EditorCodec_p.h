// How the editor binding turns an editor's Unicode text into the code page
// 932 bytes that the search driver works on, and back. No Qt here.
//
// A character with an exact code page 932 form becomes that form; a line
// break becomes CR LF. Every other character (an emoji, "€", a character
// that code page 932 would turn into a look-alike, a CR, which in the
// editor is only ever half of a line break, and the codec's own private-use
// stand-ins U+F780..U+F87F) becomes a stand-in: three
// double-byte codes from rows that code page 932 leaves empty, lead bytes
// 0x85, 0x86 and 0xEB in that order, whose second bytes (0x80..0xEC but
// 0x87) carry the code point in base 108. No typed character encodes to
// those rows, so a stand-in matches only the same character; its bytes are
// all 0x80 or above, so "?" or an ASCII letter never matches inside one, and
// a hit that begins on one of its second bytes is passed over by the
// driver's double-byte rule. Decoding gives back exactly what was encoded.
#pragma once

#include "codepage/TextMirror_p.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sd {

// Bytes of the stand-in of one character.
inline constexpr size_t EditorStandInBytes = 6;

// '\n' becomes CR LF.
std::string EditorEncode(std::u16string_view text);
// CR LF and a lone LF become '\n'; a lone CR byte stays a CR.
std::u16string EditorDecode(std::string_view bytes);

// The codec of the binding's text mirror (codepage/TextMirror_p.h). Every
// text encodes faithfully: its bytes decode back to it.
struct TEditorCodec {
    static constexpr int64_t MaxUnitBytes = EditorStandInBytes;
    static TCharSize CharAt(std::u16string_view line, size_t i);
    static bool Append(std::string& out, std::u16string_view units);
    // A stand-in is one character of EditorStandInBytes.
    static TCharSize CharOfBytes(std::string_view bytes);
    // As EditorDecode; exact when the units encode back to the bytes.
    static size_t Decode(std::string_view bytes, char16_t* out, bool* exact);
};

using TEditorText = TTextMirror<TEditorCodec>;

} // namespace sd
