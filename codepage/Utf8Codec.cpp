#include "codepage/Utf8Codec.h"

#include "codepage/CharacterStart_p.h"
#include "codepage/Utf16_p.h"
#include "codepage/Utf8_p.h"

namespace sd {

namespace {

constexpr char Unmappable = '?';

bool IsStandIn(char32_t c) {
    return c >= Utf8NoCharacterBase + 0x80 && c <= Utf8NoCharacterBase + 0xFF;
}

// A stray byte that begins a sequence may take the bytes that come to follow it.
bool BeginsSequence(unsigned char b) {
    return b >= 0xC2 && b <= 0xF4;
}

} // namespace

bool HasUtf8Form(char32_t c) {
    return c <= 0x10FFFF && ((!IsHighSurrogate(c) && !IsLowSurrogate(c)) || IsStandIn(c));
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
    // One unit per byte is the most the decoder writes, so the buffer has room; the count it
    // returns then cuts the rest.
    std::u16string text(bytes.size(), u'\0');
    text.resize(Utf8ToUtf16(bytes, text.data()));
    return text;
}

size_t Utf8ToUtf16(std::string_view bytes, char16_t* out, bool* exact) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t n = 0;
    bool allExact = true;
    for (size_t i = 0; i < size;) {
        const unsigned char first = p[i];
        if (first < 0x80) {
            out[n++] = first;
            ++i;
            continue;
        }
        const size_t length = TUtf8Rule::SequenceLength(bytes, i);
        if (length == 1) {
            out[n++] = static_cast<char16_t>(Utf8NoCharacterBase + first);
            allExact = allExact && !BeginsSequence(first);
            ++i;
            continue;
        }
        const char32_t c = utf8::CodePointAt(bytes, i, length);
        // U+1F600 less 0x10000 is 0xF600: the top ten bits, 0x3D, give 0xD83D and the low ten,
        // 0x200, give 0xDE00.
        if (c >= 0x10000) {
            out[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(c);
        }
        i += length;
    }
    if (exact)
        *exact = allExact;
    return n;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (IsSurrogatePairAt(text, i)) {
            utf8::AppendCodePoint(bytes, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsStandIn(c)) {
            bytes += static_cast<char>(c - Utf8NoCharacterBase);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            bytes += Unmappable;
        } else {
            utf8::AppendCodePoint(bytes, c);
        }
    }
    return bytes;
}

size_t Utf8CharLength(std::string_view bytes) {
    return bytes.empty() ? 0 : TUtf8Rule::SequenceLength(bytes, 0);
}

} // namespace sd
