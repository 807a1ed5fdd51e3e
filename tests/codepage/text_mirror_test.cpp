// The text mirror: an editor's UTF-16 lines as the bytes of a codec, kept
// in step with edits, without Qt and without a window. First with the memo's
// codec, case by case, in code page 932 and in UTF-8; then the same random
// edits through both codecs (the memo's in either code page) against
// encoding the whole text afresh.
#include "codepage/CodePage_p.h"
#include "codepage/TextMirror_p.h"
#include "editor/EditorCodec_p.h"
#include "platform/MemoCodec_p.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace sd;

namespace {

const std::string Ken = "\x8C\x9F"; // 検
const std::string Ka = "\xB6";      // ｶ (half-width, one byte)

// a 検 ｶ 😀 b: units a,検,ｶ,hi,lo,b; bytes a,8C,9F,B6,?,b
const std::u16string Line = u"a検ｶ\U0001F600b";

std::u16string Decoded(std::string_view bytes, bool* exact = nullptr) {
    std::u16string units(bytes.size(), u'\0');
    units.resize(TMemoCodec::Decode(bytes, units.data(), exact));
    return units;
}

TEST(MemoTextMirrorTest, BytesOfUnitsCountsWholeCharacters) {
    // {units, bytes}: a split surrogate pair stops short.
    const std::pair<size_t, int32_t> table[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 4}, {5, 5}, {6, 6}};
    for (const auto& [units, bytes] : table)
        EXPECT_EQ(TMemoText::BytesOfUnits(Line, units), bytes) << "units " << units;
    EXPECT_EQ(TMemoText::BytesOfUnits(Line, 6, TMark{3, 4}), 6);
}

TEST(MemoTextMirrorTest, AnOffsetMovesToTheStartOfItsCharacter) {
    // {offset, units, bytes of the boundary}
    struct Row {
        int32_t offset;
        size_t units;
        int32_t bytes;
    };
    const Row table[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 2, 3}, {4, 3, 4},
                         {5, 5, 5}, {6, 6, 6}, {99, 6, 6}};
    for (const Row& row : table) {
        const TMark mark = TMemoText::CharStartOfBytes(Line, row.offset);
        EXPECT_EQ(mark.Units, row.units) << "offset " << row.offset;
        EXPECT_EQ(mark.Bytes, row.bytes) << "offset " << row.offset;
        if (row.offset >= 1) {
            EXPECT_EQ(TMemoText::CharStartOfBytes(Line, row.offset, TMark{1, 1}).Units, row.units)
                << "offset " << row.offset << " from a mark";
        }
    }
}

TEST(MemoTextMirrorTest, TheBytesOfALineThatDecodesExactlyMapAsItsUnits) {
    // Pairs, single bytes above 0x7F, bytes that form no character but a
    // lead byte (0x80, 0xA0, 0xFD), a lead byte before a trail-range ASCII
    // byte that forms a pair with it ("\x81\x40" is the ideographic space).
    const std::string lines[] = {"",
                                 "abc",
                                 Ken,
                                 "a" + Ken + Ka + "\xA0" + Ken + "\x80z\xFD",
                                 Ka + Ka + Ken + "@" + Ken,
                                 "\x81\x40" + Ka + "\x81\x40" "a"};
    for (const std::string& line : lines) {
        bool exact = false;
        const std::u16string units = Decoded(line, &exact);
        ASSERT_TRUE(exact) << line;
        for (int32_t offset = -1; offset <= static_cast<int32_t>(line.size()) + 2; ++offset) {
            const TMark fromUnits = TMemoText::CharStartOfBytes(units, offset);
            const TMark fromBytes = TMemoText::CharStartOfLineBytes(line, offset);
            EXPECT_EQ(fromBytes.Units, fromUnits.Units) << line << " offset " << offset;
            EXPECT_EQ(fromBytes.Bytes, fromUnits.Bytes) << line << " offset " << offset;
        }
    }
}

TEST(MemoTextMirrorTest, TheSameStartEndsWhereACharacterEndsInBoth) {
    struct Row {
        std::string a;
        std::string b;
        size_t units;
        int32_t bytes;
    };
    const Row table[] = {
        {"abc", "abc", 3, 3},
        {"abc", "abcdef", 3, 3},
        {"ab\r\ncd", "ab\r\nce", 4, 5},              // CR LF is one unit
        {"ab" + Ken, "ab\x8C\xA0", 2, 2},             // the same lead byte, another trail
        {"a\x81\x40" "b", "a\x81\x40" "c", 2, 3},     // a pair whose trail is ASCII
        {"\x81\r\n", "\x81\x40", 0, 0},              // a lone lead byte in one, a pair in the other
        {"", "abc", 0, 0},
        {Ka + Ka, Ka + Ken, 1, 1},
    };
    for (const Row& row : table) {
        const TMark same = TMemoText::SameStart(row.a, row.b);
        EXPECT_EQ(same.Units, row.units) << row.a << " / " << row.b;
        EXPECT_EQ(same.Bytes, row.bytes) << row.a << " / " << row.b;
        const TMark swapped = TMemoText::SameStart(row.b, row.a);
        EXPECT_EQ(swapped.Units, row.units) << row.b << " / " << row.a;
    }
}

TEST(MemoTextMirrorTest, LongLineIndexMapsLikeAWalkFromTheStart) {
    std::u16string line;
    for (int i = 0; i < 3000; ++i)
        line += u"a検ｶ\U0001F600";
    TLongLine<TMemoCodec> index;
    index.Build(7, line);
    EXPECT_EQ(index.Line(), 7);
    EXPECT_EQ(index.Text(), line);
    for (const size_t units : {size_t{0}, size_t{1}, size_t{1023}, size_t{1024}, size_t{4097}, size_t{11999},
                               line.size()}) {
        const TMark mark = index.BeforeUnits(units);
        EXPECT_LE(mark.Units, units);
        EXPECT_GT(mark.Units + MarkUnits + 2, units);
        EXPECT_EQ(TMemoText::BytesOfUnits(line, units, mark), TMemoText::BytesOfUnits(line, units)) << "units " << units;
    }
    for (const int32_t bytes : {0, 2, 1025, 5000, 14998, 15000, 20000}) {
        const TMark mark = index.BeforeBytes(bytes);
        EXPECT_LE(mark.Bytes, bytes);
        const TMark walked = TMemoText::CharStartOfBytes(line, bytes);
        const TMark indexed = TMemoText::CharStartOfBytes(line, bytes, mark);
        EXPECT_EQ(indexed.Units, walked.Units) << "bytes " << bytes;
        EXPECT_EQ(indexed.Bytes, walked.Bytes) << "bytes " << bytes;
    }
    index.Clear();
    EXPECT_EQ(index.Line(), -1);
}

TEST(MemoTextMirrorTest, BreaksBecomeCrLfInBytesAndLfInUnits) {
    struct Row {
        std::string bytes;
        bool onlyCrLf;
        std::string crLf;
        std::u16string units;
    };
    const Row table[] = {
        {"", true, "", u""},
        {"a\r\n" + Ken, true, "a\r\n" + Ken, u"a\n検"},
        {"a\rb\nc\n\rd", false, "a\r\nb\r\nc\r\n\r\nd", u"a\nb\nc\n\nd"},
        {"\r\n\r", false, "\r\n\r\n", u"\n\n"},
        {"\n\r\n", false, "\r\n\r\n", u"\n\n"},
        {"\r\r\n", false, "\r\n\r\n", u"\n\n"},
        {"\r\n\n", false, "\r\n\r\n", u"\n\n"},
        {"a\r", false, "a\r\n", u"a\n"},
        {"\n", false, "\r\n", u"\n"},
        // A lead byte with no trail stays a byte of its own.
        {"a\x81\r\n", true, "a\x81\r\n", u"a\uF801\n"},
    };
    for (const Row& row : table) {
        EXPECT_EQ(OnlyCrLfBreaks(row.bytes), row.onlyCrLf) << row.crLf;
        EXPECT_EQ(BreaksToCrLf(row.bytes), row.crLf);
        EXPECT_EQ(Decoded(row.bytes), row.units) << row.crLf;
    }
}

TEST(MemoTextMirrorTest, EncodingGivesBytesBreaksAndFaithfulness) {
    struct Row {
        std::u16string units;
        std::string bytes;
        std::vector<int32_t> breakEnds;
        bool faithful;
    };
    const Row table[] = {
        {u"", "", {}, true},
        {u"a\n検\n", "a\r\n" + Ken + "\r\n", {3, 7}, true},
        {u"ｶ\U0001F600", Ka + "?", {}, false},
        {u"é\nb", "?\r\nb", {3}, false},
        // The stand-in of a lone lead byte could pair with what follows it.
        {u"\uF801A", "\x81" "A", {}, false},
    };
    for (const Row& row : table) {
        const TEncoded encoded = TMemoText::EncodeLines(row.units);
        EXPECT_EQ(encoded.Bytes, row.bytes);
        EXPECT_EQ(encoded.BreakEnds, row.breakEnds) << row.bytes;
        EXPECT_EQ(encoded.Faithful, row.faithful) << row.bytes;
        TEncoded appended;
        TMemoText::AppendLine(appended, row.units);
        EXPECT_EQ(appended.Faithful, row.faithful) << row.bytes;
    }
    // Pieces of conversion end after a break; a text larger than one piece
    // keeps every break and character.
    std::u16string large;
    std::string expected;
    for (int i = 0; i < 40000; ++i) {
        large += i % 7 == 0 ? u"検\n" : u"ab";
        expected += i % 7 == 0 ? Ken + "\r\n" : "ab";
    }
    const TEncoded encoded = TMemoText::EncodeLines(large);
    EXPECT_EQ(encoded.Bytes, expected);
    EXPECT_EQ(Decoded(expected), large);
}

TEST(MemoTextMirrorTest, DecodedBytesEncodeAsTheyWouldAfresh) {
    // Bytes taken as they are where they encode back to themselves; a
    // duplicate code (NEC-selected IBM extension 纊), a lone lead byte and a
    // stand-in that would pair with what follows are encoded afresh.
    struct Row {
        const char* name;
        std::string bytes;
        bool same;
        bool exact;
    };
    // Pieces of 64 KiB are decoded one by one: a duplicate code in a later
    // piece still counts.
    std::string large;
    while (large.size() < 200 * 1024)
        large += "ab" + Ken + "\r\n";
    const Row table[] = {{"empty", "", true, true},
                         {"lines", "a\r\n" + Ken + Ka + "\r\n\r\nz", true, true},
                         {"large", large, true, true},
                         {"duplicate code", "x\xED\x40\r\n", false, false},
                         {"duplicate code in a later piece", large + "\xED\x40", false, false},
                         {"lone lead byte", "a\x81", true, false},
                         {"stand-in before a trail", "\x81\r\n\x40", true, false}};
    for (const Row& row : table) {
        bool exact = !row.exact;
        const std::u16string units = Decoded(row.bytes, &exact);
        EXPECT_EQ(exact, row.exact) << row.name;
        const TEncoded fresh = TMemoText::EncodeLines(units);
        const TEncoded taken = TMemoText::EncodeDecoded(units, row.bytes, exact);
        EXPECT_EQ(fresh.Bytes == row.bytes, row.same) << row.name;
        EXPECT_EQ(taken.Bytes, fresh.Bytes) << row.name;
        EXPECT_EQ(taken.BreakEnds, fresh.BreakEnds) << row.name;
        EXPECT_EQ(taken.Faithful, fresh.Faithful) << row.name;
    }
}

// Lines "ab検" "ｶ" "z": starts 0, 6, 9.
TMemoText ThreeLines() {
    TMemoText text;
    text.Assign(TMemoText::EncodeLines(u"ab検\nｶ\nz"));
    return text;
}

TEST(MemoTextMirrorTest, LinesOfOffsetsAndStartsOfLines) {
    const TMemoText text = ThreeLines();
    EXPECT_EQ(text.Bytes(), "ab" + Ken + "\r\n" + Ka + "\r\nz");
    ASSERT_EQ(text.LineCount(), 3);
    const std::pair<int32_t, int32_t> lines[] = {{0, 0}, {5, 0}, {6, 1}, {8, 1}, {9, 2}, {10, 2}};
    for (const auto& [offset, line] : lines)
        EXPECT_EQ(text.LineOf(offset), line) << "offset " << offset;
    const int32_t starts[] = {0, 6, 9, 10, 10};
    for (int32_t line = 0; line < 5; ++line)
        EXPECT_EQ(text.LineStart(line), starts[line]) << "line " << line;
    EXPECT_EQ(text.Clamp(-3), 0);
    EXPECT_EQ(text.Clamp(int64_t{1} << 40), 10);
}

TEST(MemoTextMirrorTest, PatchReplacesLinesAndMovesTheLaterOnes) {
    struct Row {
        const char* name;
        int32_t from, to;
        std::u16string inserted; // LF breaks; ends with one where a line follows
        std::string bytes;
        std::vector<int32_t> starts;
        bool faithful;
    };
    const Row table[] = {
        {"middle line longer", 6, 9, u"xyz\n", "ab" + Ken + "\r\nxyz\r\nz", {0, 6, 11}, true},
        {"middle line split", 6, 9, u"x\ny\n", "ab" + Ken + "\r\nx\r\ny\r\nz", {0, 6, 9, 12}, true},
        {"two lines joined", 0, 9, u"q\n", "q\r\nz", {0, 3}, true},
        {"last line", 9, 10, u"end", "ab" + Ken + "\r\n" + Ka + "\r\nend", {0, 6, 9}, true},
        {"unfaithful", 9, 10, u"é", "ab" + Ken + "\r\n" + Ka + "\r\n?", {0, 6, 9}, false},
    };
    for (const Row& row : table) {
        TMemoText text = ThreeLines();
        text.Patch(row.from, row.to, TMemoText::EncodeLines(row.inserted));
        EXPECT_EQ(text.Bytes(), row.bytes) << row.name;
        std::vector<int32_t> starts;
        for (int32_t line = 0; line < text.LineCount(); ++line)
            starts.push_back(text.LineStart(line));
        EXPECT_EQ(starts, row.starts) << row.name;
        EXPECT_EQ(text.Faithful(), row.faithful) << row.name;
    }
}

TEST(MemoTextMirrorTest, ChangedLinesAreTheWholeLinesThatDiffer) {
    struct Row {
        const char* name;
        std::string text;
        int32_t firstLine, endLine;
        size_t from, oldTo, newTo;
    };
    const std::string old = "ab" + Ken + "\r\n" + Ka + "\r\nz";
    const Row table[] = {
        {"same", old, 2, 3, 9, 10, 10},
        {"in the middle line", "ab" + Ken + "\r\nx" + Ka + "\r\nz", 1, 2, 6, 9, 10},
        {"a break added", "ab" + Ken + "\r\n\r\n" + Ka + "\r\nz", 1, 2, 6, 9, 11},
        {"at the end", old + "!", 2, 3, 9, 10, 11},
        {"at the start", "X" + old, 0, 1, 0, 6, 7},
        {"all", "", 0, 3, 0, 10, 0},
    };
    const TMemoText text = ThreeLines();
    for (const Row& row : table) {
        const TMemoText::TLineChange change = text.ChangedLines(row.text);
        EXPECT_EQ(change.FirstLine, row.firstLine) << row.name;
        EXPECT_EQ(change.EndLine, row.endLine) << row.name;
        EXPECT_EQ(change.OldFrom, row.from) << row.name;
        EXPECT_EQ(change.NewFrom, row.from) << row.name;
        EXPECT_EQ(change.OldTo, row.oldTo) << row.name;
        EXPECT_EQ(change.NewTo, row.newTo) << row.name;
    }
    // Bytes that do not decode back to the widget's lines give no common part.
    TMemoText unfaithful;
    unfaithful.Assign(TMemoText::EncodeLines(u"é\nb"));
    const TMemoText::TLineChange change = unfaithful.ChangedLines("?\r\nc");
    EXPECT_EQ(change.FirstLine, 0);
    EXPECT_EQ(change.EndLine, 2);
    EXPECT_EQ(change.OldTo, 4u);
}

// Five lines "a" "b" "c" "d" "e": starts 0, 3, 6, 9, 12.
TEST(MemoTextMirrorTest, ChangedRunsAreTheRunsOfLinesThatDiffer) {
    struct Row {
        const char* name;
        std::string text;
        // {first line, end line, old from, old to, new from, new to} of each run
        std::vector<std::vector<size_t>> runs;
    };
    const Row table[] = {
        {"one line", "a\r\nb\r\nXc\r\nd\r\ne", {{2, 3, 6, 9, 6, 10}}},
        {"two apart", "A\r\nb\r\nc\r\nd\r\nEE", {{0, 1, 0, 3, 0, 3}, {4, 5, 12, 13, 12, 14}}},
        // Two equal lines or fewer between changes join the runs.
        {"two together, one close", "a\r\nBB\r\nC\r\nd\r\n", {{1, 5, 3, 13, 3, 13}}},
        {"two lines between", "A\r\nb\r\nc\r\nD\r\ne", {{0, 4, 0, 12, 0, 12}}},
        {"a line more: one run", "A\r\nb\r\nc\r\nd\r\ne\r\nE", {{0, 5, 0, 13, 0, 16}}},
        {"a line less: one run", "A\r\nb\r\nc\r\nd", {{0, 5, 0, 13, 0, 10}}},
        // An equal text: the one line that ChangedLines gives, unchanged.
        {"same", "a\r\nb\r\nc\r\nd\r\ne", {{4, 5, 12, 13, 12, 13}}},
    };
    TMemoText text;
    text.Assign(TMemoText::EncodeLines(u"a\nb\nc\nd\ne"));
    for (const Row& row : table) {
        std::vector<std::vector<size_t>> runs;
        for (const auto& run : text.ChangedRuns(row.text, text.ChangedLines(row.text)))
            runs.push_back({static_cast<size_t>(run.FirstLine), static_cast<size_t>(run.EndLine), run.OldFrom,
                            run.OldTo, run.NewFrom, run.NewTo});
        EXPECT_EQ(runs, row.runs) << row.name;
        // The runs patched in give the new text and its lines.
        std::vector<TMemoText::TPatch> patches;
        for (const auto& run : runs)
            patches.push_back({static_cast<int32_t>(run[2]), static_cast<int32_t>(run[3]),
                               TMemoText::EncodeLines(Decoded(std::string_view(row.text).substr(run[4], run[5] - run[4])))});
        TMemoText patched = text;
        patched.Patch(patches);
        TMemoText fresh;
        fresh.Assign(TMemoText::EncodeLines(Decoded(row.text)));
        EXPECT_EQ(patched.Bytes(), row.text) << row.name;
        ASSERT_EQ(patched.LineCount(), fresh.LineCount()) << row.name;
        for (int32_t line = 0; line < fresh.LineCount(); ++line)
            EXPECT_EQ(patched.LineStart(line), fresh.LineStart(line)) << row.name << " line " << line;
    }
    // Without a faithful text there are no runs to find: all of it changes.
    TMemoText unfaithful;
    unfaithful.Assign(TMemoText::EncodeLines(u"é\nb\nc"));
    const auto runs = unfaithful.ChangedRuns("?\r\nb\r\nC", unfaithful.ChangedLines("?\r\nb\r\nC"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].FirstLine, 0);
    EXPECT_EQ(runs[0].EndLine, 3);
}

// --- The memo's codec in UTF-8.

std::u16string Unit(char16_t unit) {
    return std::u16string(1, unit);
}

TEST(MemoTextMirrorUtf8Test, UnitsBecomeTheirUtf8BytesAndStrayBytesComeBack) {
    const TCodePageGuard guard(TCodePage::Utf8);
    struct Row {
        const char* name;
        std::u16string units;
        std::string bytes;
        bool faithful;
    };
    const Row table[] = {
        {"one to four bytes", u"aé検\U0001F600\n", "a\xC3\xA9\xE6\xA4\x9C\xF0\x9F\x98\x80\r\n", true},
        {"stray continuation byte and 0xFF", Unit(0xDC80) + u"x" + Unit(0xDCFF), "\x80x\xFF", true},
        // A stray byte that begins a sequence may take what comes to follow it.
        {"stray lead byte", Unit(0xDCC3) + u"x", "\xC3x", false},
        {"lone surrogate", std::u16string(u"a") + Unit(0xD83D) + u"b" + Unit(0xDE00), "a?b?", false},
    };
    for (const Row& row : table) {
        const TEncoded encoded = TMemoText::EncodeLines(row.units);
        EXPECT_EQ(encoded.Bytes, row.bytes) << row.name;
        EXPECT_EQ(encoded.Faithful, row.faithful) << row.name;
        // What the bytes say is what the units say, and the units' sizes
        // are the bytes' as the decoder divides them.
        if (row.faithful) {
            bool exact = false;
            EXPECT_EQ(Decoded(row.bytes, &exact), row.units) << row.name;
            EXPECT_TRUE(exact) << row.name;
        }
        const std::u16string_view line = std::u16string_view(row.units).substr(0, row.units.find(u'\n'));
        EXPECT_EQ(TMemoText::BytesOfUnits(line, line.size()),
                  static_cast<int32_t>(std::string_view(row.bytes).substr(0, row.bytes.find('\r')).size()))
            << row.name;
    }
    // UTF-8 bytes with stray bytes (0x80, 0xFF, a cut 検) come back byte for
    // byte; a cut sequence is not exact, so the units are encoded afresh to
    // the same bytes.
    const std::string stray = "caf\xC3\xA9\x80\r\n\xFF\xE6\xA4\r\nz\xF0\x9F\x98\x80";
    bool exact = true;
    const std::u16string units = Decoded(stray, &exact);
    EXPECT_EQ(units, std::u16string(u"café") + Unit(0xDC80) + u"\n" + Unit(0xDCFF) + Unit(0xDCE6) +
                         Unit(0xDCA4) + u"\nz\U0001F600");
    EXPECT_FALSE(exact);
    EXPECT_EQ(TMemoText::EncodeDecoded(units, stray, exact).Bytes, stray);
    const TCharSize pair = TMemoCodec::CharOfBytes("\xF0\x9F\x98\x80");
    EXPECT_EQ(pair.Units, 2);
    EXPECT_EQ(pair.Bytes, 4);
}

// --- The same random edits through both codecs.

// The widget's text as lines of units, edited as a widget would be.
struct TLines {
    std::vector<std::u16string> Lines{u""};

    std::u16string Joined() const {
        std::u16string text;
        for (size_t i = 0; i < Lines.size(); ++i)
            text += (i == 0 ? u"" : u"\n") + Lines[i];
        return text;
    }
    // Replaces the units from (line, unit) to (endLine, endUnit) with text
    // (LF breaks); returns the line where the new text ends.
    size_t Replace(size_t line, size_t unit, size_t endLine, size_t endUnit, const std::u16string& text) {
        const std::u16string tail = Lines[endLine].substr(endUnit);
        std::vector<std::u16string> added{Lines[line].substr(0, unit)};
        for (const char16_t c : text) {
            if (c == u'\n')
                added.emplace_back();
            else
                added.back() += c;
        }
        const size_t last = line + added.size() - 1;
        added.back() += tail;
        Lines.erase(Lines.begin() + static_cast<ptrdiff_t>(line), Lines.begin() + static_cast<ptrdiff_t>(endLine) + 1);
        Lines.insert(Lines.begin() + static_cast<ptrdiff_t>(line), added.begin(), added.end());
        return last;
    }
};

// The memo's codec with the process in UTF-8.
struct TMemoCodecInUtf8 : TMemoCodec {};

template <class Codec> constexpr TCodePage PageOf = TCodePage::Cp932;
template <> constexpr TCodePage PageOf<TMemoCodecInUtf8> = TCodePage::Utf8;

template <class Codec> class TextMirrorWalkTest : public ::testing::Test {
protected:
    const TCodePageGuard Guard{PageOf<Codec>};
};
using Codecs = ::testing::Types<TMemoCodec, TEditorCodec, TMemoCodecInUtf8>;
TYPED_TEST_SUITE(TextMirrorWalkTest, Codecs);

// What each codec must keep apart: ASCII, a pair, a half-width byte, a
// character without a code page 932 form, an emoji (a surrogate pair), a
// look-alike (U+301C encodes as U+FF5E's code), the codec's own stand-in of
// a lone lead byte and of a byte that forms no character, a no-break space,
// and line breaks. (A widget's line never holds a CR: Qt makes it a break.)
const std::vector<std::u16string> Cp932Pieces = {u"a",          u"?",  u"検",     u"ｶ",      u"é",
                                                 u"\U0001F600", u"〜", u"\uF781", u"\uF780", u"\u00A0",
                                                 u"\n",         u"\n", u"ab"};
// And in UTF-8: characters of one to four bytes, the stand-ins of stray
// bytes (a continuation byte, bytes that begin a sequence of two, three and
// four bytes, 0xFF), and the halves of a pair on their own.
const std::vector<std::u16string> Utf8Pieces = {
    u"a",         u"?",         u"é",         u"検",        u"\U0001F600", u"\U00010348",
    Unit(0xDC80), Unit(0xDCA4), Unit(0xDCC3), Unit(0xDCE6), Unit(0xDCF0),  Unit(0xDCFF),
    Unit(0xD83D), Unit(0xDE00), u"\n",        u"\n",        u"ab"};

template <class Codec> const std::vector<std::u16string>& Pieces() {
    return PageOf<Codec> == TCodePage::Utf8 ? Utf8Pieces : Cp932Pieces;
}

TYPED_TEST(TextMirrorWalkTest, EditsKeepTheMirrorAsAFreshEncoding) {
    using TText = TTextMirror<TypeParam>;
    std::mt19937 random(23);
    const auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    TLines lines;
    TText mirror;
    mirror.Assign(TText::EncodeLines(lines.Joined()));
    for (int step = 0; step < 3000; ++step) {
        // A place, and an end at or after it.
        size_t line = pick(lines.Lines.size());
        size_t endLine = std::min(lines.Lines.size() - 1, line + pick(3));
        size_t unit = pick(lines.Lines[line].size() + 1);
        size_t endUnit = pick(lines.Lines[endLine].size() + 1);
        if (endLine == line && endUnit < unit)
            std::swap(unit, endUnit);
        std::u16string inserted;
        const std::vector<std::u16string>& pieces = Pieces<TypeParam>();
        for (size_t n = pick(4); n > 0; --n)
            inserted += pieces[pick(pieces.size())];
        const size_t last = lines.Replace(line, unit, endLine, endUnit, inserted);
        const std::u16string text = lines.Joined();
        const TEncoded fresh = TText::EncodeLines(text);

        if (step % 3 != 2) {
            // A change of the widget: its lines from line to last are new.
            size_t next = line;
            ASSERT_TRUE(mirror.FollowLines(
                static_cast<int32_t>(line), static_cast<int32_t>(last), static_cast<int32_t>(lines.Lines.size()),
                [&] { return std::u16string_view(lines.Lines[next++]); }, std::numeric_limits<int32_t>::max()))
                << "step " << step;
        } else {
            // A new text of bytes: only the runs of lines that differ are
            // patched, decoded from those bytes.
            std::vector<typename TText::TPatch> patches;
            for (const auto& run : mirror.ChangedRuns(fresh.Bytes, mirror.ChangedLines(fresh.Bytes)))
                patches.push_back(
                    {static_cast<int32_t>(run.OldFrom), static_cast<int32_t>(run.OldTo),
                     TText::EncodeLines(TText::Decode(std::string_view(fresh.Bytes).substr(run.NewFrom, run.NewTo - run.NewFrom)))});
            if (mirror.Faithful() && fresh.Faithful) {
                mirror.Patch(patches);
            } else {
                // Bytes that do not say what the widget holds are not
                // patched from: the widget's units are encoded again.
                mirror.Assign(fresh);
            }
        }
        ASSERT_EQ(mirror.Bytes(), fresh.Bytes) << "step " << step;
        ASSERT_EQ(mirror.LineCount(), static_cast<int32_t>(fresh.BreakEnds.size()) + 1) << "step " << step;
        for (size_t k = 0; k < fresh.BreakEnds.size(); ++k)
            ASSERT_EQ(mirror.LineStart(static_cast<int32_t>(k) + 1), fresh.BreakEnds[k]) << "step " << step;
        // Faithfulness is only ever lost by following edits, never gained.
        if (fresh.Faithful != mirror.Faithful()) {
            ASSERT_FALSE(mirror.Faithful()) << "step " << step;
            mirror.Assign(fresh);
        }

        // Where the mirror is faithful, a line's bytes map to its units as
        // its units do.
        const size_t probe = pick(lines.Lines.size());
        const std::u16string& units = lines.Lines[probe];
        const std::string_view bytes = mirror.Line(static_cast<int32_t>(probe));
        for (int32_t offset = 0; offset <= static_cast<int32_t>(bytes.size()); ++offset) {
            const TMark fromUnits = TText::CharStartOfBytes(units, offset);
            ASSERT_EQ(TText::BytesOfUnits(units, fromUnits.Units), fromUnits.Bytes);
            if (mirror.Faithful()) {
                const TMark fromBytes = TText::CharStartOfLineBytes(bytes, offset);
                ASSERT_EQ(fromBytes.Bytes, fromUnits.Bytes) << "step " << step << " offset " << offset;
                ASSERT_EQ(fromBytes.Units, fromUnits.Units) << "step " << step << " offset " << offset;
            }
        }
    }
}

} // namespace
