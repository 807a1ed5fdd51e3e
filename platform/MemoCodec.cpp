#include "platform/MemoCodec_p.h"

#include "codepage/CodePage.h"
#include "codepage/Cp932Codec.h"
#include "codepage/SystemText.h"
#include "codepage/Utf16_p.h"
#include "codepage/Utf8Codec.h"
#include "codepage/Utf8_p.h"

namespace sd {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char16_t CarriageReturn = u'\r';
constexpr char16_t LineFeed = u'\n';
constexpr const char* CrLf = "\r\n";
constexpr char Unmappable = '?';

// Large texts are converted a piece at a time, each piece ending after a
// line break (a character boundary in either form): the pieces stay in the
// processor's cache, and only the result takes the text's size in memory.
constexpr size_t PieceSize = 64 * 1024;

// End of the piece that begins at start: just after the first CR or LF at
// or after start + PieceSize - 1, or the end.
size_t PieceEnd(std::string_view bytes, size_t start) {
    if (bytes.size() - start <= PieceSize)
        return bytes.size();
    for (size_t i = start + PieceSize - 1; i < bytes.size(); ++i)
        if (bytes[i] == CR || bytes[i] == LF)
            return i + 1;
    return bytes.size();
}

bool IsUtf8() {
    return SystemCodePage() == TCodePage::Utf8;
}

// The codec's table, looked up once: its entries are read for every unit.
const std::array<TCp932Unit, Utf16UnitCount>& Units() {
    static const std::array<TCp932Unit, Utf16UnitCount>& units = Cp932Units();
    return units;
}

// Whether the unit's bytes decode back to it whatever stands next to them:
// a stand-in for a lone lead byte may pair with the next character's first
// byte.
bool StandsForItself(const TCp932Unit& unit) {
    return unit.RoundTrips && !(unit.Bytes == 1 && IsLeadByte(static_cast<unsigned char>(unit.Code)));
}

// --- UTF-8: a unit stands for its UTF-8 bytes, a stand-in U+DC80..U+DCFF
// for its stray byte, any other lone surrogate for '?'.

bool IsUtf8StandIn(char16_t unit) {
    return unit >= Utf8NoCharacterBase + 0x80 && unit <= Utf8NoCharacterBase + 0xFF;
}

// A stray byte that begins a sequence takes the bytes that come to follow
// it when they continue that sequence.
bool BeginsUtf8Sequence(unsigned char byte) {
    return byte >= 0xC2 && byte <= 0xF4;
}

int32_t Utf8UnitBytes(char16_t unit) {
    if (unit < 0x80 || IsHighSurrogate(unit) || IsLowSurrogate(unit))
        return 1;
    return unit < 0x800 ? 2 : 3;
}

bool AppendUtf8(std::string& out, std::u16string_view units) {
    bool faithful = true;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (IsSurrogatePairAt(units, i)) {
            utf8::AppendCodePoint(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (IsUtf8StandIn(unit)) {
            const auto byte = static_cast<unsigned char>(unit - Utf8NoCharacterBase);
            out += static_cast<char>(byte);
            faithful = faithful && !BeginsUtf8Sequence(byte);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            out += Unmappable;
            faithful = false;
        } else {
            utf8::AppendCodePoint(out, unit);
        }
    }
    return faithful;
}

bool AppendCp932(std::string& out, std::u16string_view units) {
    const std::array<TCp932Unit, Utf16UnitCount>& table = Units();
    bool faithful = true;
    for (size_t i = 0; i < units.size(); ++i) {
        if (IsSurrogatePairAt(units, i)) {
            out += Unmappable;
            faithful = false;
            ++i;
            continue;
        }
        const TCp932Unit& unit = table[units[i]];
        if (unit.Bytes == 2)
            out += static_cast<char>(unit.Code >> 8);
        out += static_cast<char>(unit.Code & 0xFF);
        faithful = faithful && StandsForItself(unit);
    }
    return faithful;
}

} // namespace

TCharSize TMemoCodec::CharAt(std::u16string_view line, size_t i) {
    if (IsSurrogatePairAt(line, i))
        return {2, IsUtf8() ? 4 : 1};
    return {1, IsUtf8() ? Utf8UnitBytes(line[i]) : Units()[line[i]].Bytes};
}

bool TMemoCodec::Append(std::string& out, std::u16string_view units) {
    return IsUtf8() ? AppendUtf8(out, units) : AppendCp932(out, units);
}

TCharSize TMemoCodec::CharOfBytes(std::string_view bytes) {
    const auto length = static_cast<int32_t>(SystemCharLength(bytes));
    // Only a character outside the BMP takes four bytes, and two units.
    constexpr int32_t PairBytes = 4;
    return {length == PairBytes ? 2 : 1, length};
}

size_t TMemoCodec::Decode(std::string_view bytes, char16_t* out, bool* exact) {
    size_t n = 0;
    bool afterCr = false;
    bool allExact = true;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = PieceEnd(bytes, start);
        // Decoded in place, then the breaks made LF while the piece is in
        // the cache: each unit moves back, never ahead of one not yet read.
        const char16_t* piece = out + n;
        bool pieceExact = true;
        const size_t decoded = SystemToUtf16(bytes.substr(start, end - start), out + n, &pieceExact);
        allExact = allExact && pieceExact;
        for (size_t i = 0; i < decoded; ++i) {
            // Without branches: the LF of a CR LF is written over next.
            const char16_t c = piece[i];
            const bool cr = c == CarriageReturn;
            out[n] = cr ? LineFeed : c;
            n += !(c == LineFeed && afterCr);
            afterCr = cr;
        }
        start = end;
    }
    if (exact)
        *exact = allExact;
    return n;
}

bool OnlyCrLfBreaks(std::string_view bytes) {
    // Every CR is followed by LF and every LF follows a CR: no byte but the
    // last is a CR without an LF after it or a byte before an LF that is not
    // CR. Checked in blocks of a fixed size without branches, which the
    // compiler turns into vector code.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size == 0)
        return true;
    if (b[0] == LF || b[size - 1] == CR)
        return false;
    constexpr size_t Block = 64;
    unsigned char unpaired = 0;
    size_t i = 0;
    for (; i + Block < size; i += Block) {
        unsigned char inBlock = 0;
        for (size_t k = i; k < i + Block; ++k)
            inBlock |= static_cast<unsigned char>((b[k] == CR) ^ (b[k + 1] == LF));
        unpaired |= inBlock;
    }
    for (; i + 1 < size; ++i)
        unpaired |= static_cast<unsigned char>((b[i] == CR) ^ (b[i + 1] == LF));
    return unpaired == 0;
}

std::string BreaksToCrLf(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == CR || bytes[i] == LF) {
            text += CrLf;
            if (bytes[i] == CR && i + 1 < bytes.size() && bytes[i + 1] == LF)
                ++i;
        } else {
            text += bytes[i];
        }
    }
    return text;
}

} // namespace sd
