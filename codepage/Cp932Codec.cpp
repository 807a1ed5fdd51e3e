#include "codepage/Cp932Codec.h"

#include "codepage/CharacterStart_p.h"
#include "codepage/CodePage.h"
#include "codepage/Utf16_p.h"

#include <iconv.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace sd {

namespace {

// glibc's name for Microsoft's code page 932. "SHIFT_JIS" would turn 0x5C
// into the yen sign.
constexpr const char* Cp932Name = "CP932";
constexpr const char* Utf32Name = "UTF-32LE";

// A byte that forms no character decodes to this code point plus the byte,
// a private-use range that no code page 932 code decodes to.
constexpr char16_t NoCharacterBase = Cp932NoCharacterBase;
constexpr char Unmappable = '?';
constexpr char16_t ReplacementCharacter = 0xFFFD;

constexpr size_t ByteValues = 256;
constexpr size_t Utf16Units = Utf16UnitCount;
constexpr uint16_t LargestSingleByteCode = 0xFF;

class TIconv {
public:
    TIconv(const char* to, const char* from) : FDescriptor(iconv_open(to, from)) {
        if (FDescriptor == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~TIconv() { iconv_close(FDescriptor); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    // Converts all of in; returns the number of output bytes, or -1 when
    // iconv rejects any part of it.
    int Convert(const void* in, size_t inSize, void* out, size_t outSize) {
        iconv(FDescriptor, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(static_cast<const char*>(in));
        char* outPtr = static_cast<char*>(out);
        size_t outLeft = outSize;
        if (iconv(FDescriptor, &inPtr, &inSize, &outPtr, &outLeft) == static_cast<size_t>(-1) || inSize != 0)
            return -1;
        return static_cast<int>(outSize - outLeft);
    }

private:
    iconv_t FDescriptor;
};

// The whole code page as tables, built once from glibc: decoding is a
// table look-up per character, encoding one per UTF-16 unit.
struct TCp932Tables {
    TLeadByteSet leadBytes;
    // A byte on its own: its character, or NoCharacterBase + byte.
    std::array<char16_t, ByteValues> single{};
    // lead << 8 | trail: the character of the pair, 0 when it forms none.
    std::unique_ptr<char16_t[]> pair = std::make_unique<char16_t[]>(ByteValues * ByteValues);
    // What each UTF-16 unit encodes to.
    std::unique_ptr<std::array<TCp932Unit, Utf16Units>> units =
        std::make_unique<std::array<TCp932Unit, Utf16Units>>();
    // Whether the character of a byte on its own, or of a pair, encodes
    // back to it.
    std::bitset<ByteValues> exactSingle;
    std::unique_ptr<std::bitset<ByteValues * ByteValues>> exactPair =
        std::make_unique<std::bitset<ByteValues * ByteValues>>();

    TCp932Tables() : leadBytes(Cp932LeadBytes()) {
        TIconv decoder(Utf32Name, Cp932Name);
        TIconv encoder(Cp932Name, Utf32Name);

        // Decodes one code; 0 when glibc sees no single character in it.
        auto decode = [&decoder](const unsigned char* bytes, size_t size) -> char16_t {
            unsigned char utf32[8];
            if (decoder.Convert(bytes, size, utf32, sizeof utf32) != 4)
                return 0;
            const uint32_t c = utf32[0] | utf32[1] << 8 | utf32[2] << 16 | uint32_t{utf32[3]} << 24;
            // Every code page 932 character lies in the Basic Multilingual Plane.
            return c < Utf16Units && !IsHighSurrogate(c) && !IsLowSurrogate(c) ? static_cast<char16_t>(c)
                                                                                : 0;
        };

        for (size_t b = 0; b < ByteValues; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            const char16_t c = leadBytes.test(b) ? 0 : decode(&byte, 1);
            // U+0000 is the character of byte 0x00, not a failure.
            single[b] = (c != 0 || b == 0) ? c : static_cast<char16_t>(NoCharacterBase + b);
        }
        for (size_t lead = 0; lead < ByteValues; ++lead) {
            if (!leadBytes.test(lead))
                continue;
            for (size_t trail = 0; trail < ByteValues; ++trail) {
                const unsigned char bytes[] = {static_cast<unsigned char>(lead),
                                               static_cast<unsigned char>(trail)};
                pair[lead << 8 | trail] = decode(bytes, sizeof bytes);
            }
        }

        // glibc encodes a character that code page 932 defines twice to the
        // preferred code, and a few look-alikes (U+301C WAVE DASH) to the
        // code page's form.
        std::array<TCp932Unit, Utf16Units>& code = *units;
        for (size_t u = 0; u < Utf16Units; ++u) {
            code[u] = {static_cast<uint16_t>(Unmappable), 1, false, false};
            if (IsHighSurrogate(static_cast<char32_t>(u)) || IsLowSurrogate(static_cast<char32_t>(u)))
                continue;
            const unsigned char utf32[] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                           0, 0};
            unsigned char bytes[4];
            const int size = encoder.Convert(utf32, sizeof utf32, bytes, sizeof bytes);
            if (size == 1)
                code[u] = {bytes[0], 1, true, false};
            else if (size == 2)
                code[u] = {static_cast<uint16_t>(bytes[0] << 8 | bytes[1]), 2, true, false};
        }
        for (size_t b = 0; b < ByteValues; ++b)
            if (single[b] == NoCharacterBase + b)
                code[single[b]] = {static_cast<uint16_t>(b), 1, true, false};

        for (size_t b = 0; b < ByteValues; ++b)
            exactSingle[b] = !leadBytes.test(b) && code[single[b]].HasForm && code[single[b]].Code == b;
        for (size_t p = 0; p < ByteValues * ByteValues; ++p)
            (*exactPair)[p] = pair[p] != 0 && code[pair[p]].HasForm && code[pair[p]].Code == p;
        for (size_t u = 0; u < Utf16Units; ++u) {
            TCp932Unit& unit = code[u];
            if (!unit.HasForm)
                continue;
            // A byte on its own decodes to its character or its stand-in.
            unit.RoundTrips = unit.Bytes == 1 ? single[unit.Code] == u : pair[unit.Code] == u;
        }
    }
};

const TCp932Tables& Tables() {
    static const TCp932Tables tables;
    return tables;
}

// The decoder's pairing: a lead byte begins a pair when the two bytes form
// a character.
struct TCp932Pairs {
    bool operator()(std::string_view bytes, size_t i) const {
        const TCp932Tables& tables = Tables();
        const auto lead = static_cast<unsigned char>(bytes[i]);
        return i + 1 < bytes.size() && tables.leadBytes.test(lead) &&
               tables.pair[size_t{lead} << 8 | static_cast<unsigned char>(bytes[i + 1])] != 0;
    }
};

// Calls emit with each UTF-16 unit of bytes. A lead byte begins a pair only
// when the pair forms a character; otherwise it stands alone. Returns
// whether every unit encodes back to its own bytes.
template <class Emit> bool Decode(std::string_view bytes, Emit emit) {
    const TCp932Tables& tables = Tables();
    const std::bitset<ByteValues * ByteValues>& exactPair = *tables.exactPair;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    bool exact = true;
    for (size_t i = 0; i < size;) {
        const unsigned char b = p[i];
        if (i + 1 < size && tables.leadBytes.test(b)) {
            const size_t code = size_t{b} << 8 | p[i + 1];
            const char16_t c = tables.pair[code];
            if (c != 0) {
                emit(c);
                exact &= exactPair[code];
                i += 2;
                continue;
            }
        }
        emit(tables.single[b]);
        exact &= tables.exactSingle[b];
        ++i;
    }
    return exact;
}

void AppendCode(std::string& out, const TCp932Tables& tables, char32_t c) {
    const uint16_t code = c < Utf16Units ? (*tables.units)[c].Code : static_cast<uint16_t>(Unmappable);
    if (code <= LargestSingleByteCode) {
        out += static_cast<char>(code);
    } else {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
}

void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads one UTF-8 sequence at text[i] and advances i past it; an ill-formed
// sequence gives U+FFFD and advances by one byte.
char32_t NextUtf8(std::string_view text, size_t& i) {
    const auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    if (first < 0x80) {
        ++i;
        return first;
    }
    size_t length;
    char32_t c;
    char32_t smallest;
    if ((first & 0xE0) == 0xC0) {
        length = 2, c = first & 0x1F, smallest = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, c = first & 0x0F, smallest = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, c = first & 0x07, smallest = 0x10000;
    } else {
        ++i;
        return ReplacementCharacter;
    }
    if (text.size() - i < length) {
        ++i;
        return ReplacementCharacter;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return ReplacementCharacter;
        }
        c = c << 6 | (byte(i + k) & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
        ++i;
        return ReplacementCharacter;
    }
    i += length;
    return c;
}

} // namespace

bool HasCp932Form(char32_t c) {
    return c < Utf16Units && (*Tables().units)[c].HasForm;
}

const std::array<TCp932Unit, Utf16UnitCount>& Cp932Units() {
    return *Tables().units;
}

std::u16string Cp932ToUtf16(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    text.resize(Cp932ToUtf16(bytes, text.data()));
    return text;
}

size_t Cp932ToUtf16(std::string_view bytes, char16_t* out, bool* exact) {
    size_t length = 0;
    const bool all = Decode(bytes, [&](char16_t c) { out[length++] = c; });
    if (exact)
        *exact = all;
    return length;
}

size_t Cp932CharLength(std::string_view bytes) {
    return bytes.empty() ? 0 : TPairRule<TCp932Pairs>().LengthAt(bytes, 0);
}

std::string Utf16ToCp932(std::u16string_view text) {
    const TCp932Tables& tables = Tables();
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate pair is one character outside code page 932.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            ++i;
        AppendCode(bytes, tables, c);
    }
    return bytes;
}

std::string Cp932ToUtf8(std::string_view bytes) {
    std::string text;
    // Japanese text grows by half: two bytes become three.
    text.reserve(bytes.size() + bytes.size() / 2);
    Decode(bytes, [&](char16_t c) { AppendUtf8(text, c); });
    return text;
}

std::string Utf8ToCp932(std::string_view text) {
    const TCp932Tables& tables = Tables();
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        AppendCode(bytes, tables, NextUtf8(text, i));
    return bytes;
}

std::string Cp932(std::u8string_view text) {
    return Utf8ToCp932(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

} // namespace sd
