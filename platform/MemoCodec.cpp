#include "platform/MemoCodec_p.h"

#include "codepage/CodePage.h"
#include "codepage/Cp932Codec.h"
#include "codepage/Utf16_p.h"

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

} // namespace

TCharSize TMemoCodec::CharAt(std::u16string_view line, size_t i) {
    if (IsSurrogatePairAt(line, i))
        return {2, 1};
    return {1, Units()[line[i]].Bytes};
}

bool TMemoCodec::Append(std::string& out, std::u16string_view units) {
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

TCharSize TMemoCodec::CharOfBytes(std::string_view bytes) {
    return {1, static_cast<int32_t>(Cp932CharLength(bytes))};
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
        const size_t decoded = Cp932ToUtf16(bytes.substr(start, end - start), out + n, &pieceExact);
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
