// The memo's text as code page 932 bytes with CR LF breaks, kept next to
// the UTF-16 lines of a text widget whose line break is one position. No Qt
// here: the memo hands its lines over as UTF-16 views. Internal to the
// platform (not installed).
//
// Every UTF-16 unit of a line stands for the one or two bytes that the codec
// encodes it to (a surrogate pair, outside code page 932, is one '?'); a
// line break is the two bytes CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

// One character of a line: how many units and bytes it takes.
struct TCharSize {
    int Units;
    int32_t Bytes;
};

TCharSize CharAt(std::u16string_view line, size_t i);

// A character boundary in a line: units and bytes before it.
struct TMark {
    size_t Units = 0;
    int32_t Bytes = 0;
};

// Bytes of the line's first units (a split surrogate pair stops short),
// walking from a boundary at or before them.
int32_t BytesOfUnits(std::u16string_view line, size_t units, TMark from = {});
// The boundary before the character that holds the byte at offset within
// the line; an offset past the line's end gives the line's end. The walk
// starts at a boundary at or before the offset.
TMark CharStartOfBytes(std::u16string_view line, int32_t offset, TMark from = {});
// The same read from the line's bytes (without its break) as the decoder
// divides them, which is where the units' characters lie when the bytes
// decode back to the units (a faithful text): no copy of the line's units.
TMark CharStartOfLineBytes(std::string_view line, int32_t offset);
// The longest start that two texts with CR LF breaks share, ending where a
// character ends in both: its bytes, and its units (a break is one) where
// the bytes decode back to the units.
TMark SameStart(std::string_view a, std::string_view b);

// Lines longer than this many units (with their break) get an index of
// boundaries, one about every MarkUnits units, so that mapping an offset in
// them walks no more than that: a search in a text of one long line costs
// what its scan costs.
inline constexpr int LongLineUnits = 16 * 1024;
inline constexpr size_t MarkUnits = 1024;

// The text of one long line with its boundaries; valid until the text changes.
class TLongLine {
public:
    void Build(int line, std::u16string text);
    void Clear();
    int Line() const { return FLine; }
    std::u16string_view Text() const { return FText; }
    TMark BeforeUnits(size_t units) const;
    TMark BeforeBytes(int32_t bytes) const;

private:
    int FLine = -1;
    std::u16string FText;
    std::vector<TMark> FMarks;
};

bool OnlyCrLfBreaks(std::string_view bytes);
// Lone CR and lone LF become CR LF. CR and LF never occur inside a
// double-byte character.
std::string BreaksToCrLf(std::string_view bytes);

// The widget's form of the bytes, written to out (room for bytes.size()
// units: a byte decodes to at most one unit): CR LF, lone CR and lone LF
// all become LF. Returns the units written. exact, when given, tells whether
// each unit encodes back to its own bytes (as Cp932ToUtf16 tells it).
size_t DecodeLines(std::string_view bytes, char16_t* out, bool* exact = nullptr);

// Encoded text with CR LF breaks: the bytes, the offsets just after each
// break, and whether the bytes decode back to the units ("faithful"), which
// holds unless the units hold a character without a code page 932 form.
struct TEncoded {
    std::string Bytes;
    std::vector<int32_t> BreakEnds;
    bool Faithful = true;
};

// Appends one line's units, encoded.
void AppendLine(TEncoded& encoded, std::u16string_view line);
void AppendBreak(TEncoded& encoded);
// Encodes a text whose breaks are LF, as DecodeLines makes them.
TEncoded EncodeLines(std::u16string_view text);
// The same for units that DecodeLines made of the given bytes (CR LF breaks
// only), with the exact it told: exact units, as the units of bytes without a
// duplicate code or a lone lead byte are, encode back to those bytes, which
// are taken as they are; only the breaks are looked for.
TEncoded EncodeDecoded(std::u16string_view units, std::string bytes, bool exact);

// The encoded text and the byte offset of every line's start. The widget's
// document is the master copy: each of its changes patches this.
class TMemoText {
public:
    const std::string& Bytes() const { return FBytes; }
    bool Faithful() const { return FFaithful; }
    int32_t LineCount() const { return static_cast<int32_t>(FLineStarts.size()); }
    // Offset of a line's first byte; the line count gives the text's end.
    int32_t LineStart(int32_t line) const;
    // A line's bytes without its break.
    std::string_view Line(int32_t line) const;
    // 0-based line of an offset within the text.
    int32_t LineOf(int32_t offset) const;
    // The offset moved into the text.
    int32_t Clamp(int64_t offset) const;

    void Assign(TEncoded encoded);
    // Replaces the bytes [from, to), already replaced in the document, with
    // the encoded new text; from is a line start and to a line start or the end.
    void Patch(int32_t from, int32_t to, const TEncoded& inserted);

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
    TLineChange ChangedLines(std::string_view text) const;
    // The runs of lines inside such a change that differ, first to last,
    // where the old and the new part hold equally many lines (as when
    // neither a pattern nor its replacement holds a break): a replacement
    // of many occurrences spread over a large text touches only their
    // lines. Otherwise the change is one run.
    std::vector<TLineChange> ChangedRuns(std::string_view text, const TLineChange& change) const;

    // Replaces several disjoint byte ranges at once, each from a line start
    // to a line start or the end, in ascending order.
    struct TPatch {
        int32_t From;
        int32_t To;
        TEncoded Inserted;
    };
    void Patch(const std::vector<TPatch>& patches);

private:
    std::string FBytes;
    std::vector<int32_t> FLineStarts{0};
    bool FFaithful = true;
};

} // namespace sd
