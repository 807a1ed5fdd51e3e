// How the editor binding turns an editor's Unicode text into the bytes of
// the system's code page that the search driver works on, and back. No Qt
// here. The code page is read at each call: set it before the first binding.
//
// In both code pages a line break becomes CR LF, and a character without an
// exact form becomes a stand-in that no typed pattern can match, that "?" or
// a letter never matches inside, and that decodes back to the character.
//
// Code page 932: a character with an exact form becomes that form. Every
// other character (an emoji, "€", a character that code page 932 would turn
// into a look-alike, a CR, which in the editor is only ever half of a line
// break, and the codec's own private-use stand-ins U+F780..U+F87F) becomes a
// stand-in: three double-byte codes from rows that code page 932 leaves
// empty, lead bytes 0x85, 0x86 and 0xEB in that order, whose second bytes
// (0x80..0xEC but 0x87) carry the code point in base 108. No typed character
// encodes to those rows, so a stand-in matches only the same character; its
// bytes are all 0x80 or above, so "?" or an ASCII letter never matches inside
// one, and a hit that begins on one of its second bytes is passed over by the
// driver's double-byte rule.
//
// UTF-8: every character is its UTF-8 bytes. Only what UTF-8 cannot say
// exactly, a CR and an unpaired surrogate, becomes a stand-in: the byte 0xF8,
// which no UTF-8 text holds, then three continuation bytes carrying the
// 16-bit unit. Each of its bytes is a character of its own to the UTF-8
// character rule, and a valid pattern never holds 0xF8: only the same
// stand-in matches it. Bytes that form no character cannot come from the
// editor; they decode to U+FFFD, inexactly.
//
// Decoding gives back exactly what was encoded.
#pragma once

#include "codepage/TextMirror_p.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sd {

// Bytes of the stand-in of one character, in code page 932 and in UTF-8.
inline constexpr size_t EditorStandInBytes = 6;
inline constexpr size_t EditorUtf8StandInBytes = 4;

// '\n' becomes CR LF.
std::string EditorEncode(std::u16string_view text);
// CR LF and a lone LF become '\n'; a lone CR byte stays a CR.
std::u16string EditorDecode(std::string_view bytes);

// The codec of the binding's text mirror (codepage/TextMirror_p.h). Every
// text encodes faithfully: its bytes decode back to it.
struct TEditorCodec {
    // The most in either code page: a unit that code page 932 cannot hold.
    static constexpr int64_t MaxUnitBytes = EditorStandInBytes;
    static TCharSize CharAt(std::u16string_view line, size_t i);
    static bool Append(std::string& out, std::u16string_view units);
    // A stand-in is one character of its bytes.
    static TCharSize CharOfBytes(std::string_view bytes);
    // As EditorDecode; exact when the units encode back to the bytes.
    static size_t Decode(std::string_view bytes, char16_t* out, bool* exact);
    // How many units Decode would give, counted without decoding.
    static size_t UnitsOf(std::string_view bytes);
    // Whether the bytes of two texts put together are the bytes of their
    // units put together: not so where a lone high surrogate meets a lone
    // low one, which then make one character. Bytes that merely look like
    // such stand-ins count as them.
    static bool JoinsAsIs(std::string_view left, std::string_view right);
    // Bytes of a line's units as the system's code page itself holds them,
    // a character it cannot hold counting as the one byte of its '?': what
    // a column counts.
    static int32_t ColumnBytes(std::u16string_view units);
};

using TEditorText = TTextMirror<TEditorCodec>;

} // namespace sd
