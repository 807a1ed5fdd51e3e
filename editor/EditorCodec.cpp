#include "editor/EditorCodec_p.h"

#include "codepage/CodePage.h"
#include "codepage/Cp932Codec.h"

#include <array>
#include <bitset>
#include <cstdint>

namespace sd {

namespace {

constexpr size_t Utf16Units = 0x10000;
constexpr char32_t LastCodePoint = 0x10FFFF;

// The three lead bytes of a stand-in, in order: rows that code page 932
// leaves empty.
constexpr std::array<unsigned char, 3> StandInLeads{0x85, 0x86, 0xEB};
// Second bytes carry one base-108 digit each, 0x80..0xEC without 0x87:
// above the ASCII letters that case folding touches, and chosen so that no
// second byte forms, with the byte after it, one of the codes that code page
// 932 defines twice (rows 0x87, 0xED, 0xEE, 0xFA..0xFC). A stand-in shown in
// a dialog and read back from it thus keeps its bytes.
constexpr unsigned char FirstDigitByte = 0x80;
constexpr unsigned char LastDigitByte = 0xEC;
constexpr unsigned char SkippedDigitByte = 0x87;
constexpr unsigned DigitBase = LastDigitByte - FirstDigitByte;

constexpr char DigitByte(unsigned digit) {
    const unsigned byte = FirstDigitByte + digit;
    return static_cast<char>(byte >= SkippedDigitByte ? byte + 1 : byte);
}

// The digit of a second byte, or -1 when the byte carries none.
constexpr int DigitOf(unsigned char byte) {
    if (byte < FirstDigitByte || byte > LastDigitByte || byte == SkippedDigitByte)
        return -1;
    return byte - FirstDigitByte - (byte > SkippedDigitByte ? 1 : 0);
}

// The codec's stand-ins for bytes that form no character: encoded as they
// are, they would read as those bytes.
constexpr char16_t NoCharacterFirst = Cp932NoCharacterBase;
constexpr char16_t NoCharacterLast = Cp932NoCharacterBase + 0xFF;

constexpr char16_t LineFeed = u'\n';
constexpr char16_t CarriageReturn = u'\r';

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

struct TTables {
    // Exact code page 932 form of each UTF-16 unit: its bytes (Size 1 or 2),
    // or Size 0 when it has none.
    std::array<uint16_t, Utf16Units> Code{};
    std::array<uint8_t, Utf16Units> Size{};
    TLeadByteSet Leads = Cp932LeadBytes();
    // lead << 8 | second: whether the two bytes form a character, as the
    // codec pairs them.
    std::bitset<Utf16Units> FormsPair;

    TTables() {
        for (size_t u = 0; u < Utf16Units; ++u) {
            const auto unit = static_cast<char16_t>(u);
            // A CR is only ever half of an editor's line break: alone it is
            // a character of its own, so that it never matches half a break.
            if (IsHighSurrogate(unit) || IsLowSurrogate(unit) || unit == CarriageReturn ||
                (unit >= NoCharacterFirst && unit <= NoCharacterLast))
                continue;
            const std::u16string one(1, unit);
            const std::string bytes = Utf16ToCp932(one);
            if (Cp932ToUtf16(bytes) != one)
                continue;
            Size[u] = static_cast<uint8_t>(bytes.size());
            Code[u] = bytes.size() == 1 ? static_cast<unsigned char>(bytes[0])
                                        : static_cast<uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                                static_cast<unsigned char>(bytes[1]));
        }
        for (size_t lead = 0; lead < 0x100; ++lead) {
            if (!Leads.test(lead))
                continue;
            for (size_t second = 0; second < 0x100; ++second) {
                const char bytes[] = {static_cast<char>(lead), static_cast<char>(second)};
                FormsPair[lead << 8 | second] = Cp932ToUtf16(std::string_view(bytes, 2)).size() == 1;
            }
        }
    }
};

const TTables& Tables() {
    static const TTables tables;
    return tables;
}

void AppendStandIn(std::string& out, char32_t c) {
    const unsigned digits[] = {static_cast<unsigned>(c) / (DigitBase * DigitBase),
                               static_cast<unsigned>(c) / DigitBase % DigitBase,
                               static_cast<unsigned>(c) % DigitBase};
    for (size_t i = 0; i < StandInLeads.size(); ++i) {
        out += static_cast<char>(StandInLeads[i]);
        out += DigitByte(digits[i]);
    }
}

bool EncodesAsStandIn(char32_t c) {
    return c > 0xFFFF || (c != LineFeed && Tables().Size[c] == 0);
}

// The character of the stand-in at bytes[at], or -1 when none begins there:
// only the form that EditorEncode writes counts.
int32_t StandInAt(std::string_view bytes, size_t at) {
    if (bytes.size() - at < EditorStandInBytes)
        return -1;
    char32_t c = 0;
    for (size_t i = 0; i < StandInLeads.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[at + 2 * i]);
        const int digit = DigitOf(static_cast<unsigned char>(bytes[at + 2 * i + 1]));
        if (lead != StandInLeads[i] || digit < 0)
            return -1;
        c = c * DigitBase + static_cast<unsigned>(digit);
    }
    if (c > LastCodePoint || !EncodesAsStandIn(c))
        return -1;
    return static_cast<int32_t>(c);
}

// Decodes bytes without stand-ins; CR LF and lone LF become '\n'.
void AppendDecoded(std::u16string& out, std::string_view bytes) {
    const std::u16string text = Cp932ToUtf16(bytes);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == CarriageReturn && i + 1 < text.size() && text[i + 1] == LineFeed)
            continue;
        out += text[i];
    }
}

} // namespace

bool HasExactCp932Form(char16_t unit) {
    return Tables().Size[unit] != 0;
}

size_t EditorBytesOf(char16_t unit) {
    return unit == LineFeed ? 2 : Tables().Size[unit];
}

std::string EditorEncode(std::u16string_view text) {
    const TTables& tables = Tables();
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == LineFeed) {
            out += "\r\n";
        } else if (tables.Size[unit] == 1) {
            out += static_cast<char>(tables.Code[unit]);
        } else if (tables.Size[unit] == 2) {
            out += static_cast<char>(tables.Code[unit] >> 8);
            out += static_cast<char>(tables.Code[unit] & 0xFF);
        } else if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendStandIn(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendStandIn(out, unit);
        }
    }
    return out;
}

std::u16string EditorDecode(std::string_view bytes) {
    const TTables& tables = Tables();
    std::u16string out;
    out.reserve(bytes.size());
    // Walk character by character as the codec pairs bytes, so that a
    // stand-in is only seen where a character begins; the bytes between
    // stand-ins go to the codec in one piece.
    size_t pieceStart = 0;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == StandInLeads[0]) {
            if (const int32_t c = StandInAt(bytes, i); c >= 0) {
                AppendDecoded(out, bytes.substr(pieceStart, i - pieceStart));
                if (c > 0xFFFF) {
                    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
                } else {
                    out += static_cast<char16_t>(c);
                }
                i += EditorStandInBytes;
                pieceStart = i;
                continue;
            }
        }
        const bool pair = tables.Leads.test(b) && i + 1 < bytes.size() &&
                          tables.FormsPair[size_t{b} << 8 | static_cast<unsigned char>(bytes[i + 1])];
        i += pair ? 2 : 1;
    }
    AppendDecoded(out, bytes.substr(pieceStart));
    return out;
}

} // namespace sd
