// TTextMirror: a text that a widget holds as UTF-16 lines, mirrored as the
// bytes of a codec with CR LF line breaks, and the mapping between the two.
// The widget's text is the master copy; each of its changes patches the
// mirror, so that reading the bytes again costs nothing and a change costs
// what its lines cost. No Qt here. Internal: the memo and the Qt binding
// each adapt it to their widget (header only, so that both libraries build
// it without exporting it).
//
// A codec, the template's parameter, says what one character becomes:
//
//   struct TSomeCodec {
//       // The most bytes that one UTF-16 unit encodes to.
//       static constexpr int64_t MaxUnitBytes;
//       // The character at line[i] (never a break): its units, 1 or 2 for a
//       // surrogate pair, and the bytes it encodes to.
//       static TCharSize CharAt(std::u16string_view line, size_t i);
//       // Appends the encoded units (no breaks among them); returns whether
//       // the bytes decode back to exactly these units ("faithful").
//       static bool Append(std::string& out, std::u16string_view units);
//       // The character that begins bytes (not empty) as the decoder reads
//       // it: its bytes, and the units it decodes to. A byte below 0x80 is
//       // always a character of one unit.
//       static TCharSize CharOfBytes(std::string_view bytes);
//       // Decodes bytes whose breaks are CR LF into out, which has room for
//       // bytes.size() units; each break becomes LF. Returns the units
//       // written; exact tells whether the units encode back to the bytes.
//       static size_t Decode(std::string_view bytes, char16_t* out, bool* exact);
//   };
//
// Every codec writes a break as CR LF and no other character with the byte
// LF, so each LF of the bytes ends a line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

// One character of a line: how many units and bytes it takes.
struct TCharSize {
    int Units;
    int32_t Bytes;
};

// A character boundary in a line: units and bytes before it.
struct TMark {
    size_t Units = 0;
    int32_t Bytes = 0;
};

// Encoded text with CR LF breaks: the bytes, the offsets just after each
// break, and whether the bytes decode back to the units.
struct TEncoded {
    std::string Bytes;
    std::vector<int32_t> BreakEnds;
    bool Faithful = true;
};

// Lines longer than this many units get an index of boundaries, one about
// every MarkUnits units, so that mapping an offset in them walks no more
// than that: a search in a text of one long line costs what its scan costs.
inline constexpr int LongLineUnits = 16 * 1024;
inline constexpr size_t MarkUnits = 1024;

namespace mirror {

inline constexpr char CR = '\r';
inline constexpr char LF = '\n';
inline constexpr char16_t LineFeed = u'\n';
inline constexpr size_t CrLfBytes = 2;

// Runs of changed lines with no more than this many equal lines between
// them go to the widget as one: it replaces a line about as fast as it
// starts another edit.
inline constexpr int32_t RunGapLines = 2;

// Equal texts are compared a block at a time with memcmp (vector code),
// the block that differs a byte at a time.
inline constexpr size_t CompareBlock = 256;

inline size_t CommonPrefix(std::string_view a, std::string_view b) {
    const size_t size = std::min(a.size(), b.size());
    size_t i = 0;
    while (i + CompareBlock <= size && std::memcmp(a.data() + i, b.data() + i, CompareBlock) == 0)
        i += CompareBlock;
    while (i < size && a[i] == b[i])
        ++i;
    return i;
}

// At most limit bytes, which neither text may be shorter than.
inline size_t CommonSuffix(std::string_view a, std::string_view b, size_t limit) {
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

inline void AppendBreak(TEncoded& encoded) {
    encoded.Bytes += "\r\n";
    encoded.BreakEnds.push_back(static_cast<int32_t>(encoded.Bytes.size()));
}

// The offsets just after each LF of bytes, which end the breaks.
inline std::vector<int32_t> BreakEndsOf(std::string_view bytes) {
    std::vector<int32_t> ends;
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    for (auto* at = static_cast<const char*>(std::memchr(begin, LF, bytes.size())); at;
         at = static_cast<const char*>(std::memchr(at + 1, LF, static_cast<size_t>(end - at - 1))))
        ends.push_back(static_cast<int32_t>(at + 1 - begin));
    return ends;
}

} // namespace mirror

template <class Codec> class TTextMirror {
public:
    // --- One line's characters (a line without its break).

    // Bytes of the line's first units (a split surrogate pair stops short),
    // walking from a boundary at or before them.
    static int32_t BytesOfUnits(std::u16string_view line, size_t units, TMark from = {}) {
        int32_t bytes = from.Bytes;
        for (size_t i = from.Units; i < units;) {
            const TCharSize size = Codec::CharAt(line, i);
            if (i + static_cast<size_t>(size.Units) > units)
                break;
            bytes += size.Bytes;
            i += static_cast<size_t>(size.Units);
        }
        return bytes;
    }

    // The boundary before the character that holds the byte at offset
    // within the line; past the line's end, the line's end. The walk starts
    // at a boundary at or before the offset.
    static TMark CharStartOfBytes(std::u16string_view line, int32_t offset, TMark from = {}) {
        TMark at = from;
        while (at.Units < line.size()) {
            const TCharSize size = Codec::CharAt(line, at.Units);
            if (at.Bytes + size.Bytes > offset)
                break;
            at.Bytes += size.Bytes;
            at.Units += static_cast<size_t>(size.Units);
        }
        return at;
    }

    // The same read from the line's bytes as the decoder divides them, which
    // is where the units' characters lie in a faithful text: no copy of the
    // line's units.
    static TMark CharStartOfLineBytes(std::string_view line, int32_t offset) {
        TMark at;
        const size_t end = std::min(line.size(), static_cast<size_t>(std::max(offset, 0)));
        while (static_cast<size_t>(at.Bytes) < end) {
            const TCharSize size = static_cast<unsigned char>(line[static_cast<size_t>(at.Bytes)]) < 0x80
                                       ? TCharSize{1, 1}
                                       : Codec::CharOfBytes(line.substr(static_cast<size_t>(at.Bytes)));
            if (static_cast<size_t>(at.Bytes + size.Bytes) > end)
                break;
            at.Bytes += size.Bytes;
            at.Units += static_cast<size_t>(size.Units);
        }
        return at;
    }

    // The longest start that two texts with CR LF breaks share, ending where
    // a character ends in both: its bytes, and its units (a break is one) in
    // a faithful text.
    static TMark SameStart(std::string_view a, std::string_view b) {
        const size_t same = mirror::CommonPrefix(a, b);
        const auto step = [](std::string_view rest) {
            return rest.size() >= mirror::CrLfBytes && rest[0] == mirror::CR && rest[1] == mirror::LF
                       ? TCharSize{1, static_cast<int32_t>(mirror::CrLfBytes)}
                       : Codec::CharOfBytes(rest);
        };
        TMark at;
        while (static_cast<size_t>(at.Bytes) < same) {
            const size_t from = static_cast<size_t>(at.Bytes);
            const TCharSize size = step(a.substr(from));
            if (from + static_cast<size_t>(size.Bytes) > same || step(b.substr(from)).Bytes != size.Bytes)
                break;
            at.Bytes += size.Bytes;
            at.Units += static_cast<size_t>(size.Units);
        }
        return at;
    }

    // --- Encoding and decoding.

    static void AppendLine(TEncoded& encoded, std::u16string_view line) {
        encoded.Faithful = Codec::Append(encoded.Bytes, line) && encoded.Faithful;
    }

    // Encodes a text whose breaks are LF.
    static TEncoded EncodeLines(std::u16string_view text) {
        TEncoded encoded;
        encoded.Bytes.reserve(text.size() + text.size() / 2);
        for (size_t start = 0;;) {
            const size_t lf = text.find(mirror::LineFeed, start);
            AppendLine(encoded, text.substr(start, lf == std::u16string_view::npos ? lf : lf - start));
            if (lf == std::u16string_view::npos)
                return encoded;
            mirror::AppendBreak(encoded);
            start = lf + 1;
        }
    }

    // The same for units that Decode made of bytes with CR LF breaks, with
    // the exact it told: exact units encode back to those bytes, which are
    // taken as they are.
    static TEncoded EncodeDecoded(std::u16string_view units, std::string bytes, bool exact) {
        if (!exact)
            return EncodeLines(units);
        TEncoded encoded;
        encoded.BreakEnds = mirror::BreakEndsOf(bytes);
        encoded.Bytes = std::move(bytes);
        return encoded;
    }

    // The units of bytes with CR LF breaks, breaks as LF.
    static std::u16string Decode(std::string_view bytes, bool* exact = nullptr) {
        std::u16string units(bytes.size(), u'\0');
        units.resize(Codec::Decode(bytes, units.data(), exact));
        return units;
    }

    // --- The text.

    const std::string& Bytes() const { return FBytes; }
    // Whether the bytes decode back to the widget's units.
    bool Faithful() const { return FFaithful; }
    int32_t LineCount() const { return static_cast<int32_t>(FLineStarts.size()); }
    // Offset of a line's first byte; the line count gives the text's end.
    int32_t LineStart(int32_t line) const {
        if (line < 0 || static_cast<size_t>(line) >= FLineStarts.size())
            return static_cast<int32_t>(FBytes.size());
        return FLineStarts[static_cast<size_t>(line)];
    }
    // A line's bytes without its break.
    std::string_view Line(int32_t line) const {
        const int32_t start = LineStart(line);
        const int32_t end = line + 1 < LineCount() ? LineStart(line + 1) - static_cast<int32_t>(mirror::CrLfBytes)
                                                    : static_cast<int32_t>(FBytes.size());
        return std::string_view(FBytes).substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    }
    // 0-based line of an offset within the text.
    int32_t LineOf(int32_t offset) const {
        return static_cast<int32_t>(std::upper_bound(FLineStarts.begin(), FLineStarts.end(), offset) -
                                    FLineStarts.begin() - 1);
    }
    // The offset moved into the text.
    int32_t Clamp(int64_t offset) const {
        return static_cast<int32_t>(std::clamp<int64_t>(offset, 0, static_cast<int64_t>(FBytes.size())));
    }

    void Assign(TEncoded encoded) {
        FBytes = std::move(encoded.Bytes);
        FLineStarts.assign(1, 0);
        FLineStarts.insert(FLineStarts.end(), encoded.BreakEnds.begin(), encoded.BreakEnds.end());
        FFaithful = encoded.Faithful;
    }

    // Replaces the bytes [from, to), already replaced in the widget, with
    // the encoded new text; from is a line start and to a line start or the end.
    void Patch(int32_t from, int32_t to, const TEncoded& inserted) {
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
        for (const int32_t end : inserted.BreakEnds)
            added.push_back(from + end);
        FLineStarts.insert(at, added.begin(), added.end());
        FFaithful = FFaithful && inserted.Faithful;
    }

    // Follows a change of the widget that the mirror did not make: its lines
    // first to last (numbered as they are now, of newCount) are new or
    // changed, the lines before and after them as they were. Each call of
    // nextLine() gives the units of the next of them, first to last. False
    // when the change does not fit the mirror or would pass byteLimit: the
    // mirror then needs reading afresh.
    template <class LineText>
    bool FollowLines(int32_t first, int32_t last, int32_t newCount, LineText&& nextLine, int64_t byteLimit) {
        const int32_t oldCount = LineCount();
        const int32_t oldLast = last - (newCount - oldCount);
        if (first < 0 || last < first || oldLast < first || oldLast >= oldCount)
            return false;
        TEncoded encoded;
        for (int32_t line = first;; ++line) {
            AppendLine(encoded, nextLine());
            if (line == last)
                break;
            mirror::AppendBreak(encoded);
        }
        if (last + 1 < newCount)
            mirror::AppendBreak(encoded);
        const int32_t from = LineStart(first);
        const int32_t to = LineStart(oldLast + 1);
        if (static_cast<int64_t>(FBytes.size()) - (to - from) + static_cast<int64_t>(encoded.Bytes.size()) >
            byteLimit)
            return false;
        Patch(from, to, encoded);
        return true;
    }

    // The whole lines in which the text differs from the given one (CR LF
    // breaks only): old lines [FirstLine, EndLine) and their bytes [OldFrom,
    // OldTo) become the new bytes [NewFrom, NewTo). Needs a faithful text;
    // otherwise every line counts as changed. A line start is a character
    // boundary in both texts.
    struct TLineChange {
        int32_t FirstLine;
        int32_t EndLine;
        size_t OldFrom;
        size_t OldTo;
        size_t NewFrom;
        size_t NewTo;
    };
    TLineChange ChangedLines(std::string_view text) const {
        const std::string_view old = FBytes;
        TLineChange change{0, LineCount(), 0, 0, 0, 0};
        if (FFaithful) {
            const size_t prefix = mirror::CommonPrefix(old, text);
            const size_t suffix = mirror::CommonSuffix(old, text, std::min(old.size(), text.size()) - prefix);
            change.FirstLine = LineOf(static_cast<int32_t>(prefix));
            // The kept lines begin after a break that lies inside the common end.
            change.EndLine = static_cast<int32_t>(std::upper_bound(FLineStarts.begin(), FLineStarts.end(),
                                                                   static_cast<int32_t>(old.size() - suffix)) -
                                                  FLineStarts.begin());
        }
        change.OldFrom = static_cast<size_t>(LineStart(change.FirstLine));
        change.OldTo = static_cast<size_t>(LineStart(change.EndLine));
        change.NewFrom = change.OldFrom;
        change.NewTo = change.OldTo + text.size() - old.size();
        return change;
    }

    // The runs of lines inside such a change that differ, first to last,
    // where the old and the new part hold equally many lines (as when
    // neither a pattern nor its replacement holds a break): a replacement of
    // many occurrences spread over a large text touches only their lines.
    // Otherwise the change is one run.
    std::vector<TLineChange> ChangedRuns(std::string_view text, const TLineChange& change) const {
        const int32_t oldLines = change.EndLine - change.FirstLine;
        if (!FFaithful || oldLines <= 1)
            return {change};
        // Where the new part's lines begin, and where its last one ends.
        std::vector<size_t> bounds{change.NewFrom};
        bounds.reserve(static_cast<size_t>(oldLines) + 1);
        for (const int32_t end : mirror::BreakEndsOf(text.substr(change.NewFrom, change.NewTo - change.NewFrom))) {
            bounds.push_back(change.NewFrom + static_cast<size_t>(end));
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
            if (!runs.empty() && runs.back().EndLine + mirror::RunGapLines >= change.FirstLine + k) {
                runs.back().EndLine = change.FirstLine + k + 1;
                runs.back().OldTo = oldTo;
                runs.back().NewTo = newTo;
            } else {
                runs.push_back({change.FirstLine + k, change.FirstLine + k + 1, oldFrom, oldTo, newFrom, newTo});
            }
        }
        return runs;
    }

    // Replaces several disjoint byte ranges at once, each from a line start
    // to a line start or the end, in ascending order.
    struct TPatch {
        int32_t From;
        int32_t To;
        TEncoded Inserted;
    };
    void Patch(const std::vector<TPatch>& patches) {
        if (patches.size() == 1) {
            Patch(patches[0].From, patches[0].To, patches[0].Inserted);
            return;
        }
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
            while (line < FLineStarts.size() && FLineStarts[line] <= patch.To)
                ++line;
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

private:
    std::string FBytes;
    std::vector<int32_t> FLineStarts{0};
    bool FFaithful = true;
};

// The units of one long line with its boundaries; valid until the text changes.
template <class Codec> class TLongLine {
public:
    void Build(int line, std::u16string text) {
        FLine = line;
        FText = std::move(text);
        FMarks.assign(1, TMark{});
        TMark at;
        while (at.Units < FText.size()) {
            const TCharSize size = Codec::CharAt(FText, at.Units);
            at.Units += static_cast<size_t>(size.Units);
            at.Bytes += size.Bytes;
            if (at.Units >= FMarks.back().Units + MarkUnits)
                FMarks.push_back(at);
        }
    }
    void Clear() {
        FLine = -1;
        FText.clear();
        FMarks.clear();
    }
    int Line() const { return FLine; }
    std::u16string_view Text() const { return FText; }
    TMark BeforeUnits(size_t units) const {
        return *(std::upper_bound(FMarks.begin(), FMarks.end(), units,
                                  [](size_t u, const TMark& m) { return u < m.Units; }) -
                 1);
    }
    TMark BeforeBytes(int32_t bytes) const {
        return *(std::upper_bound(FMarks.begin(), FMarks.end(), bytes,
                                  [](int32_t b, const TMark& m) { return b < m.Bytes; }) -
                 1);
    }

private:
    int FLine = -1;
    std::u16string FText;
    std::vector<TMark> FMarks;
};

} // namespace sd
