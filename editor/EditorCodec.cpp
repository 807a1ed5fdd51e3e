#include "editor/EditorCodec_p.h"

#include "codepage/CharacterStart_p.h"
#include "codepage/CodePage.h"
#include "codepage/Cp932Codec.h"
#include "codepage/Utf16_p.h"
#include "codepage/Utf8_p.h"

#include <array>
#include <cstdint>

namespace sd {

namespace {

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

// The code point of the surrogate pair at units[i].
char32_t PairAt(std::u16string_view units, size_t i) {
    return 0x10000 + ((char32_t{units[i]} - 0xD800) << 10) + (units[i + 1] - 0xDC00);
}

// Writes the units of a code point to out; returns how many.
size_t PutUnits(char16_t* out, char32_t c) {
    if (c <= 0xFFFF) {
        out[0] = static_cast<char16_t>(c);
        return 1;
    }
    out[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    return 2;
}

// The codec's table, looked up once: its entries are read for every unit.
const std::array<TCp932Unit, Utf16UnitCount>& Units() {
    static const std::array<TCp932Unit, Utf16UnitCount>& units = Cp932Units();
    return units;
}

// Bytes of a unit's exact code page 932 form (1 or 2), or 0 when it has
// none: when it has no form, or a form that decodes to another character,
// or stands for something else here (a CR, a stand-in of the codec's).
size_t ExactBytesOf(char16_t unit) {
    if (unit == CarriageReturn || (unit >= NoCharacterFirst && unit <= NoCharacterLast))
        return 0;
    const TCp932Unit& form = Units()[unit];
    return form.RoundTrips ? form.Bytes : 0;
}

void AppendCode(std::string& out, char16_t unit) {
    const uint16_t code = Units()[unit].Code;
    if (code > 0xFF)
        out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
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
    return c > 0xFFFF || (c != LineFeed && ExactBytesOf(static_cast<char16_t>(c)) == 0);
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

// Decodes bytes without stand-ins to out; CR LF and lone LF become '\n'.
// Returns the units written and clears exact unless they encode back to
// the bytes.
size_t AppendDecoded(char16_t* out, std::string_view bytes, bool& exact) {
    bool pieceExact = true;
    const size_t decoded = Cp932ToUtf16(bytes, out, &pieceExact);
    exact = exact && pieceExact;
    size_t n = 0;
    for (size_t i = 0; i < decoded; ++i) {
        const char16_t c = out[i];
        const bool crLf = c == CarriageReturn && i + 1 < decoded && out[i + 1] == LineFeed;
        if (crLf) {
            out[n++] = LineFeed;
            ++i;
            continue;
        }
        // A lone break byte, or a byte that forms no character, comes back
        // as something else.
        exact = exact && c != LineFeed && ExactBytesOf(c) != 0;
        out[n++] = c;
    }
    return n;
}

// ---- Code page 932.

struct TCp932Form {
    static TCharSize CharAt(std::u16string_view line, size_t i) {
        if (IsSurrogatePairAt(line, i))
            return {2, static_cast<int32_t>(EditorStandInBytes)};
        const size_t bytes = ExactBytesOf(line[i]);
        return {1, static_cast<int32_t>(bytes != 0 ? bytes : EditorStandInBytes)};
    }

    static void Append(std::string& out, std::u16string_view units) {
        for (size_t i = 0; i < units.size(); ++i) {
            const char16_t unit = units[i];
            if (unit == LineFeed) {
                out += "\r\n";
            } else if (ExactBytesOf(unit) != 0) {
                AppendCode(out, unit);
            } else if (IsSurrogatePairAt(units, i)) {
                AppendStandIn(out, PairAt(units, i));
                ++i;
            } else {
                AppendStandIn(out, unit);
            }
        }
    }

    static TCharSize CharOfBytes(std::string_view bytes) {
        if (const int32_t c = StandInAt(bytes, 0); c >= 0)
            return {c > 0xFFFF ? 2 : 1, static_cast<int32_t>(EditorStandInBytes)};
        return {1, static_cast<int32_t>(Cp932CharLength(bytes))};
    }

    static size_t Decode(std::string_view bytes, char16_t* out, bool& exact) {
        size_t n = 0;
        // Walk character by character as the codec pairs bytes, so that a
        // stand-in is only seen where a character begins; the bytes between
        // stand-ins go to the codec in one piece.
        size_t pieceStart = 0;
        for (size_t i = 0; i < bytes.size();) {
            if (static_cast<unsigned char>(bytes[i]) == StandInLeads[0]) {
                if (const int32_t c = StandInAt(bytes, i); c >= 0) {
                    n += AppendDecoded(out + n, bytes.substr(pieceStart, i - pieceStart), exact);
                    n += PutUnits(out + n, static_cast<char32_t>(c));
                    i += EditorStandInBytes;
                    pieceStart = i;
                    continue;
                }
            }
            i += Cp932CharLength(bytes.substr(i));
        }
        return n + AppendDecoded(out + n, bytes.substr(pieceStart), exact);
    }

    // The surrogate whose stand-in begins at bytes[at], or 0.
    // As the codec encodes the units on its own: a surrogate pair is one '?'.
    static int32_t ColumnBytes(std::u16string_view units) {
        int32_t bytes = 0;
        for (size_t i = 0; i < units.size(); ++i) {
            bytes += Units()[units[i]].Bytes;
            if (IsSurrogatePairAt(units, i))
                ++i;
        }
        return bytes;
    }
};

// ---- UTF-8.

// The first byte of a stand-in: a byte that no UTF-8 text holds.
constexpr unsigned char Utf8StandInFirst = 0xF8;
constexpr unsigned char ContinuationBits = 0x80;
constexpr unsigned char PayloadMask = 0x3F;
constexpr int PayloadBits = 6;
constexpr char16_t ReplacementCharacter = 0xFFFD;

// What UTF-8 cannot say exactly: a CR, which would read as half of a break,
// and a surrogate not in a pair.
constexpr bool NeedsUtf8StandIn(char16_t unit) {
    return unit == CarriageReturn || IsHighSurrogate(unit) || IsLowSurrogate(unit);
}

void AppendUtf8StandIn(std::string& out, char16_t unit) {
    out += static_cast<char>(Utf8StandInFirst);
    for (int shift = 2 * PayloadBits; shift >= 0; shift -= PayloadBits)
        out += static_cast<char>(ContinuationBits | ((unit >> shift) & PayloadMask));
}

// The unit of the stand-in at bytes[at], or -1 when none begins there: only
// the form that EditorEncode writes counts.
int32_t Utf8StandInAt(std::string_view bytes, size_t at) {
    if (bytes.size() - at < EditorUtf8StandInBytes ||
        static_cast<unsigned char>(bytes[at]) != Utf8StandInFirst)
        return -1;
    char32_t unit = 0;
    for (size_t k = 1; k < EditorUtf8StandInBytes; ++k) {
        const auto b = static_cast<unsigned char>(bytes[at + k]);
        if (!TUtf8Rule::IsContinuation(b))
            return -1;
        unit = unit << PayloadBits | (b & PayloadMask);
    }
    if (unit > 0xFFFF || !NeedsUtf8StandIn(static_cast<char16_t>(unit)))
        return -1;
    return static_cast<int32_t>(unit);
}

struct TUtf8Form {
    static TCharSize CharAt(std::u16string_view line, size_t i) {
        const char16_t unit = line[i];
        if (unit < 0x80)
            return {1, unit == CarriageReturn ? static_cast<int32_t>(EditorUtf8StandInBytes) : 1};
        if (unit < 0x800)
            return {1, 2};
        if (!IsHighSurrogate(unit) && !IsLowSurrogate(unit))
            return {1, 3};
        return {IsSurrogatePairAt(line, i) ? 2 : 1, static_cast<int32_t>(EditorUtf8StandInBytes)};
    }

    static void Append(std::string& out, std::u16string_view units) {
        for (size_t i = 0; i < units.size(); ++i) {
            const char16_t unit = units[i];
            if (unit == LineFeed) {
                out += "\r\n";
            } else if (unit < 0x80 && unit != CarriageReturn) {
                out += static_cast<char>(unit);
            } else if (IsSurrogatePairAt(units, i)) {
                utf8::AppendCodePoint(out, PairAt(units, i));
                ++i;
            } else if (NeedsUtf8StandIn(unit)) {
                AppendUtf8StandIn(out, unit);
            } else {
                utf8::AppendCodePoint(out, unit);
            }
        }
    }

    static TCharSize CharOfBytes(std::string_view bytes) {
        if (Utf8StandInAt(bytes, 0) >= 0)
            return {1, static_cast<int32_t>(EditorUtf8StandInBytes)};
        const size_t length = TUtf8Rule::SequenceLength(bytes, 0);
        return {length == 4 ? 2 : 1, static_cast<int32_t>(length)};
    }

    static size_t Decode(std::string_view bytes, char16_t* out, bool& exact) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const size_t size = bytes.size();
        size_t n = 0;
        for (size_t i = 0; i < size;) {
            const unsigned char first = p[i];
            if (first < 0x80) {
                if (first == CarriageReturn && i + 1 < size && p[i + 1] == LineFeed) {
                    out[n++] = LineFeed;
                    i += 2;
                    continue;
                }
                // A lone break byte comes back as something else.
                exact = exact && first != CarriageReturn && first != LineFeed;
                out[n++] = first;
                ++i;
                continue;
            }
            if (const int32_t unit = Utf8StandInAt(bytes, i); unit >= 0) {
                out[n++] = static_cast<char16_t>(unit);
                i += EditorUtf8StandInBytes;
                continue;
            }
            const size_t length = TUtf8Rule::SequenceLength(bytes, i);
            if (length == 1) {
                out[n++] = ReplacementCharacter;
                exact = false;
                ++i;
                continue;
            }
            n += PutUnits(out + n, utf8::CodePointAt(bytes, i, length));
            i += length;
        }
        return n;
    }

    // As UTF-8 itself holds the units: a surrogate not in a pair is one '?'.
    static int32_t ColumnBytes(std::u16string_view units) {
        int32_t bytes = 0;
        for (size_t i = 0; i < units.size();) {
            const TCharSize size = CharAt(units, i);
            bytes += size.Units == 1 && size.Bytes == static_cast<int32_t>(EditorUtf8StandInBytes)
                         ? 1
                         : size.Bytes;
            i += static_cast<size_t>(size.Units);
        }
        return bytes;
    }
};

bool IsUtf8() {
    return SystemCodePage() == TCodePage::Utf8;
}

// Walks the characters as Decode divides them, without writing them.
template <class Form> size_t UnitsOfBytes(std::string_view bytes) {
    size_t units = 0;
    for (size_t i = 0; i < bytes.size();) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        if (first < 0x80) {
            i += first == CarriageReturn && i + 1 < bytes.size() && bytes[i + 1] == LineFeed ? 2 : 1;
            ++units;
            continue;
        }
        const TCharSize size = Form::CharOfBytes(bytes.substr(i));
        units += static_cast<size_t>(size.Units);
        i += static_cast<size_t>(size.Bytes);
    }
    return units;
}

} // namespace

TCharSize TEditorCodec::CharAt(std::u16string_view line, size_t i) {
    return IsUtf8() ? TUtf8Form::CharAt(line, i) : TCp932Form::CharAt(line, i);
}

bool TEditorCodec::Append(std::string& out, std::u16string_view units) {
    if (IsUtf8())
        TUtf8Form::Append(out, units);
    else
        TCp932Form::Append(out, units);
    return true;
}

TCharSize TEditorCodec::CharOfBytes(std::string_view bytes) {
    return IsUtf8() ? TUtf8Form::CharOfBytes(bytes) : TCp932Form::CharOfBytes(bytes);
}

size_t TEditorCodec::Decode(std::string_view bytes, char16_t* out, bool* exact) {
    bool allExact = true;
    const size_t n =
        IsUtf8() ? TUtf8Form::Decode(bytes, out, allExact) : TCp932Form::Decode(bytes, out, allExact);
    if (exact)
        *exact = allExact;
    return n;
}

bool TEditorCodec::JoinsAsIs(std::string_view left, std::string_view right) {
    const bool utf8 = IsUtf8();
    const size_t standIn = utf8 ? EditorUtf8StandInBytes : EditorStandInBytes;
    if (left.size() < standIn)
        return true;
    // The unit or character of the stand-in there, or -1.
    const auto standInAt = [utf8](std::string_view bytes, size_t at) {
        return utf8 ? Utf8StandInAt(bytes, at) : StandInAt(bytes, at);
    };
    const int32_t last = standInAt(left, left.size() - standIn);
    const int32_t first = standInAt(right, 0);
    return !(last >= 0 && first >= 0 && IsHighSurrogate(static_cast<char32_t>(last)) &&
             IsLowSurrogate(static_cast<char32_t>(first)));
}

size_t TEditorCodec::UnitsOf(std::string_view bytes) {
    return IsUtf8() ? UnitsOfBytes<TUtf8Form>(bytes) : UnitsOfBytes<TCp932Form>(bytes);
}

int32_t TEditorCodec::ColumnBytes(std::u16string_view units) {
    return IsUtf8() ? TUtf8Form::ColumnBytes(units) : TCp932Form::ColumnBytes(units);
}

std::string EditorEncode(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    TEditorCodec::Append(out, text);
    return out;
}

std::u16string EditorDecode(std::string_view bytes) {
    return TEditorText::Decode(bytes);
}

} // namespace sd
