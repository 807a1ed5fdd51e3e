#include "MemoText.h"

#include "codepage/CodePage.h"
#include "codepage/Cp932Codec.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>

namespace sd {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char16_t CarriageReturn = u'\r';
constexpr char16_t LineFeed = u'\n';
constexpr const char* CrLf = "\r\n";
constexpr size_t CrLfBytes = 2;

constexpr size_t Utf16Units = 0x10000;

// Runs of changed lines with no more than this many equal lines between
// them go to the widget as one: it replaces a line about as fast as it
// starts another edit.
constexpr int32_t RunGapLines = 2;
// The codec's stand-ins for bytes that form no character.
constexpr char16_t NoCharacterBase = Cp932NoCharacterBase;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// What the codec makes of each UTF-16 unit on its own.
struct TUnitTables {
    // Bytes of its encoded form, and the code: one byte, or lead << 8 | trail.
    std::array<uint8_t, Utf16Units> Bytes{};
    std::array<uint16_t, Utf16Units> Code{};
    // Whether its bytes decode back to it whatever stands next to them. A
    // stand-in for a lone lead byte may pair with the next character's
    // first byte, so it does not count.
    std::bitset<Utf16Units> Faithful;

    TUnitTables() {
        for (size_t u = 0; u < Utf16Units; ++u) {
            const char16_t unit = static_cast<char16_t>(u);
            const std::string bytes = Utf16ToCp932(std::u16string_view(&unit, 1));
            Bytes[u] = static_cast<uint8_t>(bytes.size());
            for (const char b : bytes)
                Code[u] = static_cast<uint16_t>(Code[u] << 8 | static_cast<uint8_t>(b));
            const bool loneLead = unit >= NoCharacterBase && unit - NoCharacterBase < 0x100 &&
                                  LeadBytes.test(unit - NoCharacterBase);
            Faithful[u] = !loneLead && Cp932ToUtf16(bytes) == std::u16string(1, unit);
        }
    }
};

const TUnitTables& Units() {
    static const TUnitTables tables;
    return tables;
}

// Large texts are converted a piece at a time, each piece ending after a
// line break (a character boundary in either form): the pieces stay in the
// processor's cache, and only the result takes the text's size in memory.
constexpr size_t PieceSize = 64 * 1024;

// End of the piece that begins at start: just after the first CR or LF at
// or after start + PieceSize - 1, or the end.
template <class Char> size_t PieceEnd(std::basic_string_view<Char> text, size_t start) {
    if (text.size() - start <= PieceSize)
        return text.size();
    for (size_t i = start + PieceSize - 1; i < text.size(); ++i)
        if (text[i] == Char(CR) || text[i] == Char(LF))
            return i + 1;
    return text.size();
}

bool AllFaithful(std::u16string_view units) {
    const std::bitset<Utf16Units>& faithful = Units().Faithful;
    bool all = true;
    for (const char16_t c : units)
        all &= faithful[c];
    return all;
}

// Equal texts are compared a block at a time with memcmp (vector code),
// the block that differs a byte at a time.
constexpr size_t CompareBlock = 256;

size_t CommonPrefix(std::string_view a, std::string_view b) {
    const size_t size = std::min(a.size(), b.size());
    size_t i = 0;
    while (i + CompareBlock <= size && std::memcmp(a.data() + i, b.data() + i, CompareBlock) == 0)
        i += CompareBlock;
    while (i < size && a[i] == b[i])
        ++i;
    return i;
}

// At most limit bytes, which neither text may be shorter than.
size_t CommonSuffix(std::string_view a, std::string_view b, size_t limit) {
    const char* endA = a.data() + a.size();
    const char* endB = b.data() + b.size();
    size_t i = 0;
    while (i + CompareBlock <= limit &&
           std::memcmp(endA - i - CompareBlock, endB - i - CompareBlock, CompareBlock) == 0)
        i += CompareBlock;
    while (i < limit && endA[-1 - static_cast<ptrdiff_t>(i)] == endB[-1 - static_cast<ptrdiff_t>(i)])
        ++i;
    return i;
}

} // namespace

TCharSize CharAt(std::u16string_view line, size_t i) {
    if (IsHighSurrogate(line[i]) && i + 1 < line.size() && IsLowSurrogate(line[i + 1]))
        return {2, 1};
    return {1, Units().Bytes[line[i]]};
}

int32_t BytesOfUnits(std::u16string_view line, size_t units, TMark from) {
    int32_t bytes = from.Bytes;
    for (size_t i = from.Units; i < units;) {
        const TCharSize size = CharAt(line, i);
        if (i + static_cast<size_t>(size.Units) > units)
            break;
        bytes += size.Bytes;
        i += static_cast<size_t>(size.Units);
    }
    return bytes;
}

TMark CharStartOfBytes(std::u16string_view line, int32_t offset, TMark from) {
    TMark at = from;
    while (at.Units < line.size()) {
        const TCharSize size = CharAt(line, at.Units);
        if (at.Bytes + size.Bytes > offset)
            break;
        at.Bytes += size.Bytes;
        at.Units += static_cast<size_t>(size.Units);
    }
    return at;
}

TMark CharStartOfLineBytes(std::string_view line, int32_t offset) {
    TMark at;
    const size_t end = std::min(line.size(), static_cast<size_t>(std::max(offset, 0)));
    while (static_cast<size_t>(at.Bytes) < end) {
        // A byte below 0x80 is never the first of two.
        const size_t size = static_cast<unsigned char>(line[static_cast<size_t>(at.Bytes)]) < 0x80
                                ? 1
                                : Cp932CharLength(line.substr(static_cast<size_t>(at.Bytes)));
        if (static_cast<size_t>(at.Bytes) + size > end)
            break;
        at.Bytes += static_cast<int32_t>(size);
        ++at.Units;
    }
    return at;
}

TMark SameStart(std::string_view a, std::string_view b) {
    const size_t same = CommonPrefix(a, b);
    // A character as the decoder reads it, with CR LF as one.
    const auto step = [](std::string_view rest) {
        return rest.size() >= CrLfBytes && rest[0] == CR && rest[1] == LF ? CrLfBytes : Cp932CharLength(rest);
    };
    TMark at;
    while (static_cast<size_t>(at.Bytes) < same) {
        const size_t from = static_cast<size_t>(at.Bytes);
        const size_t size = step(a.substr(from));
        if (from + size > same || step(b.substr(from)) != size)
            break;
        at.Bytes += static_cast<int32_t>(size);
        ++at.Units;
    }
    return at;
}

void TLongLine::Build(int line, std::u16string text) {
    FLine = line;
    FText = std::move(text);
    FMarks.assign(1, TMark{});
    TMark at;
    while (at.Units < FText.size()) {
        const TCharSize size = CharAt(FText, at.Units);
        at.Units += static_cast<size_t>(size.Units);
        at.Bytes += size.Bytes;
        if (at.Units >= FMarks.back().Units + MarkUnits)
            FMarks.push_back(at);
    }
}

void TLongLine::Clear() {
    FLine = -1;
    FText.clear();
    FMarks.clear();
}

TMark TLongLine::BeforeUnits(size_t units) const {
    return *(std::upper_bound(FMarks.begin(), FMarks.end(), units,
                              [](size_t u, const TMark& m) { return u < m.Units; }) -
             1);
}

TMark TLongLine::BeforeBytes(int32_t bytes) const {
    return *(std::upper_bound(FMarks.begin(), FMarks.end(), bytes,
                              [](int32_t b, const TMark& m) { return b < m.Bytes; }) -
             1);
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

size_t DecodeLines(std::string_view bytes, char16_t* out, bool* exact) {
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

void AppendLine(TEncoded& encoded, std::u16string_view line) {
    encoded.Bytes += Utf16ToCp932(line);
    encoded.Faithful = encoded.Faithful && AllFaithful(line);
}

void AppendBreak(TEncoded& encoded) {
    encoded.Bytes += CrLf;
    encoded.BreakEnds.push_back(static_cast<int32_t>(encoded.Bytes.size()));
}

TEncoded EncodeLines(std::u16string_view text) {
    TEncoded encoded;
    const std::array<uint8_t, Utf16Units>& bytesOf = Units().Bytes;
    size_t size = 0;
    for (const char16_t c : text)
        size += c == LineFeed ? CrLfBytes : bytesOf[c];
    encoded.Bytes.reserve(size);
    for (size_t start = 0; start < text.size();) {
        const size_t end = PieceEnd(text, start);
        const std::u16string_view piece = text.substr(start, end - start);
        encoded.Faithful = encoded.Faithful && AllFaithful(piece);
        // LF encodes to itself and is no part of any other code: each LF
        // of the encoded piece is a break.
        const std::string bytes = Utf16ToCp932(piece);
        size_t from = 0;
        for (size_t lf = bytes.find(LF); lf != std::string::npos; lf = bytes.find(LF, from)) {
            encoded.Bytes.append(bytes, from, lf - from);
            AppendBreak(encoded);
            from = lf + 1;
        }
        encoded.Bytes.append(bytes, from);
        start = end;
    }
    return encoded;
}

TEncoded EncodeDecoded(std::u16string_view units, std::string bytes, bool exact) {
    if (!exact)
        return EncodeLines(units);
    TEncoded encoded;
    encoded.Bytes = std::move(bytes);
    // LF is no part of any other code: each one ends a break.
    const char* begin = encoded.Bytes.data();
    const char* end = begin + encoded.Bytes.size();
    for (auto* at = static_cast<const char*>(std::memchr(begin, LF, encoded.Bytes.size())); at;
         at = static_cast<const char*>(std::memchr(at + 1, LF, static_cast<size_t>(end - at - 1))))
        encoded.BreakEnds.push_back(static_cast<int32_t>(at + 1 - begin));
    return encoded;
}

int32_t TMemoText::LineStart(int32_t line) const {
    if (static_cast<size_t>(line) >= FLineStarts.size())
        return static_cast<int32_t>(FBytes.size());
    return FLineStarts[static_cast<size_t>(line)];
}

std::string_view TMemoText::Line(int32_t line) const {
    const int32_t start = LineStart(line);
    const int32_t end = line + 1 < LineCount() ? LineStart(line + 1) - static_cast<int32_t>(CrLfBytes)
                                                : static_cast<int32_t>(FBytes.size());
    return std::string_view(FBytes).substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

int32_t TMemoText::LineOf(int32_t offset) const {
    return static_cast<int32_t>(std::upper_bound(FLineStarts.begin(), FLineStarts.end(), offset) -
                                FLineStarts.begin() - 1);
}

int32_t TMemoText::Clamp(int64_t offset) const {
    return static_cast<int32_t>(std::clamp<int64_t>(offset, 0, static_cast<int64_t>(FBytes.size())));
}

void TMemoText::Assign(TEncoded encoded) {
    FBytes = std::move(encoded.Bytes);
    FLineStarts.assign(1, 0);
    FLineStarts.insert(FLineStarts.end(), encoded.BreakEnds.begin(), encoded.BreakEnds.end());
    FFaithful = encoded.Faithful;
}

void TMemoText::Patch(int32_t from, int32_t to, const TEncoded& inserted) {
    const int32_t delta = static_cast<int32_t>(inserted.Bytes.size()) - (to - from);
    FBytes.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), inserted.Bytes);
    // Lines that began inside the replaced bytes are gone; later ones move.
    const auto first = std::upper_bound(FLineStarts.begin(), FLineStarts.end(), from);
    const auto last = std::upper_bound(first, FLineStarts.end(), to);
    for (auto it = last; it != FLineStarts.end(); ++it)
        *it += delta;
    const auto at = FLineStarts.erase(first, last);
    std::vector<int32_t> added;
    added.reserve(inserted.BreakEnds.size());
    for (int32_t end : inserted.BreakEnds)
        added.push_back(from + end);
    FLineStarts.insert(at, added.begin(), added.end());
    FFaithful = FFaithful && inserted.Faithful;
}

TMemoText::TLineChange TMemoText::ChangedLines(std::string_view text) const {
    const std::string_view old = FBytes;
    TLineChange change{0, LineCount(), 0, 0, 0, 0};
    if (FFaithful) {
        const size_t prefix = CommonPrefix(old, text);
        const size_t suffix = CommonSuffix(old, text, std::min(old.size(), text.size()) - prefix);
        change.FirstLine = LineOf(static_cast<int32_t>(prefix));
        // The kept lines begin after a break that lies inside the common end.
        change.EndLine = static_cast<int32_t>(
            std::upper_bound(FLineStarts.begin(), FLineStarts.end(), static_cast<int32_t>(old.size() - suffix)) -
            FLineStarts.begin());
    }
    change.OldFrom = static_cast<size_t>(LineStart(change.FirstLine));
    change.OldTo = static_cast<size_t>(LineStart(change.EndLine));
    change.NewFrom = change.OldFrom;
    change.NewTo = change.OldTo + text.size() - old.size();
    return change;
}

std::vector<TMemoText::TLineChange> TMemoText::ChangedRuns(std::string_view text,
                                                          const TLineChange& change) const {
    const int32_t oldLines = change.EndLine - change.FirstLine;
    if (!FFaithful || oldLines <= 1)
        return {change};
    // Where the new part's lines begin, and where its last one ends.
    std::vector<size_t> bounds{change.NewFrom};
    bounds.reserve(static_cast<size_t>(oldLines) + 1);
    const char* data = text.data();
    for (auto* at = static_cast<const char*>(std::memchr(data + change.NewFrom, LF, change.NewTo - change.NewFrom));
         at; at = static_cast<const char*>(std::memchr(at + 1, LF, change.NewTo - static_cast<size_t>(at + 1 - data)))) {
        bounds.push_back(static_cast<size_t>(at + 1 - data));
        if (bounds.size() > static_cast<size_t>(oldLines) + 1)
            return {change};
    }
    if (change.EndLine == LineCount())
        bounds.push_back(change.NewTo);
    if (bounds.size() != static_cast<size_t>(oldLines) + 1)
        return {change};

    std::vector<TLineChange> runs;
    for (int32_t k = 0; k < oldLines; ++k) {
        const size_t oldFrom = static_cast<size_t>(LineStart(change.FirstLine + k));
        const size_t oldTo = static_cast<size_t>(LineStart(change.FirstLine + k + 1));
        const size_t newFrom = bounds[static_cast<size_t>(k)];
        const size_t newTo = bounds[static_cast<size_t>(k) + 1];
        if (std::string_view(FBytes).substr(oldFrom, oldTo - oldFrom) == text.substr(newFrom, newTo - newFrom))
            continue;
        if (!runs.empty() && runs.back().EndLine + RunGapLines >= change.FirstLine + k) {
            runs.back().EndLine = change.FirstLine + k + 1;
            runs.back().OldTo = oldTo;
            runs.back().NewTo = newTo;
        } else {
            runs.push_back({change.FirstLine + k, change.FirstLine + k + 1, oldFrom, oldTo, newFrom, newTo});
        }
    }
    return runs;
}

void TMemoText::Patch(const std::vector<TPatch>& patches) {
    std::string bytes;
    std::vector<int32_t> starts;
    starts.reserve(FLineStarts.size());
    size_t line = 0;
    int32_t at = 0;
    int32_t delta = 0;
    for (const TPatch& patch : patches)
        delta += static_cast<int32_t>(patch.Inserted.Bytes.size()) - (patch.To - patch.From);
    bytes.reserve(FBytes.size() + static_cast<size_t>(std::max(delta, 0)));
    delta = 0;
    for (const TPatch& patch : patches) {
        bytes.append(FBytes, static_cast<size_t>(at), static_cast<size_t>(patch.From - at));
        for (; line < FLineStarts.size() && FLineStarts[line] <= patch.From; ++line)
            starts.push_back(FLineStarts[line] + delta);
        // Lines that began inside the replaced bytes give way to the new ones.
        for (; line < FLineStarts.size() && FLineStarts[line] <= patch.To; ++line) {
        }
        const int32_t from = patch.From + delta;
        for (const int32_t end : patch.Inserted.BreakEnds)
            starts.push_back(from + end);
        bytes += patch.Inserted.Bytes;
        delta += static_cast<int32_t>(patch.Inserted.Bytes.size()) - (patch.To - patch.From);
        FFaithful = FFaithful && patch.Inserted.Faithful;
        at = patch.To;
    }
    bytes.append(FBytes, static_cast<size_t>(at));
    for (; line < FLineStarts.size(); ++line)
        starts.push_back(FLineStarts[line] + delta);
    FBytes = std::move(bytes);
    FLineStarts = std::move(starts);
}

} // namespace sd
