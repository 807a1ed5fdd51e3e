// The memo's mapping between code page 932 bytes and UTF-16 lines, without
// Qt and without a window.
#include "platform/MemoText.h"

#include <gtest/gtest.h>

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
    units.resize(DecodeLines(bytes, units.data(), exact));
    return units;
}

TEST(MemoTextTest, BytesOfUnitsCountsWholeCharacters) {
    // {units, bytes}: a split surrogate pair stops short.
    const std::pair<size_t, int32_t> table[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 4}, {5, 5}, {6, 6}};
    for (const auto& [units, bytes] : table)
        EXPECT_EQ(BytesOfUnits(Line, units), bytes) << "units " << units;
    EXPECT_EQ(BytesOfUnits(Line, 6, TMark{3, 4}), 6);
}

TEST(MemoTextTest, AnOffsetMovesToTheStartOfItsCharacter) {
    // {offset, units, bytes of the boundary}
    struct Row {
        int32_t offset;
        size_t units;
        int32_t bytes;
    };
    const Row table[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 2, 3}, {4, 3, 4},
                         {5, 5, 5}, {6, 6, 6}, {99, 6, 6}};
    for (const Row& row : table) {
        const TMark mark = CharStartOfBytes(Line, row.offset);
        EXPECT_EQ(mark.Units, row.units) << "offset " << row.offset;
        EXPECT_EQ(mark.Bytes, row.bytes) << "offset " << row.offset;
        if (row.offset >= 1) {
            EXPECT_EQ(CharStartOfBytes(Line, row.offset, TMark{1, 1}).Units, row.units)
                << "offset " << row.offset << " from a mark";
        }
    }
}

TEST(MemoTextTest, TheBytesOfALineThatDecodesExactlyMapAsItsUnits) {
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
            const TMark fromUnits = CharStartOfBytes(units, offset);
            const TMark fromBytes = CharStartOfLineBytes(line, offset);
            EXPECT_EQ(fromBytes.Units, fromUnits.Units) << line << " offset " << offset;
            EXPECT_EQ(fromBytes.Bytes, fromUnits.Bytes) << line << " offset " << offset;
        }
    }
}

TEST(MemoTextTest, TheSameStartEndsWhereACharacterEndsInBoth) {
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
        const TMark same = SameStart(row.a, row.b);
        EXPECT_EQ(same.Units, row.units) << row.a << " / " << row.b;
        EXPECT_EQ(same.Bytes, row.bytes) << row.a << " / " << row.b;
        const TMark swapped = SameStart(row.b, row.a);
        EXPECT_EQ(swapped.Units, row.units) << row.b << " / " << row.a;
    }
}

TEST(MemoTextTest, LongLineIndexMapsLikeAWalkFromTheStart) {
    std::u16string line;
    for (int i = 0; i < 3000; ++i)
        line += u"a検ｶ\U0001F600";
    TLongLine index;
    index.Build(7, line);
    EXPECT_EQ(index.Line(), 7);
    EXPECT_EQ(index.Text(), line);
    for (const size_t units : {size_t{0}, size_t{1}, size_t{1023}, size_t{1024}, size_t{4097}, size_t{11999},
                               line.size()}) {
        const TMark mark = index.BeforeUnits(units);
        EXPECT_LE(mark.Units, units);
        EXPECT_GT(mark.Units + MarkUnits + 2, units);
        EXPECT_EQ(BytesOfUnits(line, units, mark), BytesOfUnits(line, units)) << "units " << units;
    }
    for (const int32_t bytes : {0, 2, 1025, 5000, 14998, 15000, 20000}) {
        const TMark mark = index.BeforeBytes(bytes);
        EXPECT_LE(mark.Bytes, bytes);
        const TMark walked = CharStartOfBytes(line, bytes);
        const TMark indexed = CharStartOfBytes(line, bytes, mark);
        EXPECT_EQ(indexed.Units, walked.Units) << "bytes " << bytes;
        EXPECT_EQ(indexed.Bytes, walked.Bytes) << "bytes " << bytes;
    }
    index.Clear();
    EXPECT_EQ(index.Line(), -1);
}

TEST(MemoTextTest, BreaksBecomeCrLfInBytesAndLfInUnits) {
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

TEST(MemoTextTest, EncodingGivesBytesBreaksAndFaithfulness) {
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
        const TEncoded encoded = EncodeLines(row.units);
        EXPECT_EQ(encoded.Bytes, row.bytes);
        EXPECT_EQ(encoded.BreakEnds, row.breakEnds) << row.bytes;
        EXPECT_EQ(encoded.Faithful, row.faithful) << row.bytes;
        TEncoded appended;
        AppendLine(appended, row.units);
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
    const TEncoded encoded = EncodeLines(large);
    EXPECT_EQ(encoded.Bytes, expected);
    EXPECT_EQ(Decoded(expected), large);
}

TEST(MemoTextTest, DecodedBytesEncodeAsTheyWouldAfresh) {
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
        const TEncoded fresh = EncodeLines(units);
        const TEncoded taken = EncodeDecoded(units, row.bytes, exact);
        EXPECT_EQ(fresh.Bytes == row.bytes, row.same) << row.name;
        EXPECT_EQ(taken.Bytes, fresh.Bytes) << row.name;
        EXPECT_EQ(taken.BreakEnds, fresh.BreakEnds) << row.name;
        EXPECT_EQ(taken.Faithful, fresh.Faithful) << row.name;
    }
}

// Lines "ab検" "ｶ" "z": starts 0, 6, 9.
TMemoText ThreeLines() {
    TMemoText text;
    text.Assign(EncodeLines(u"ab検\nｶ\nz"));
    return text;
}

TEST(MemoTextTest, LinesOfOffsetsAndStartsOfLines) {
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

TEST(MemoTextTest, PatchReplacesLinesAndMovesTheLaterOnes) {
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
        text.Patch(row.from, row.to, EncodeLines(row.inserted));
        EXPECT_EQ(text.Bytes(), row.bytes) << row.name;
        std::vector<int32_t> starts;
        for (int32_t line = 0; line < text.LineCount(); ++line)
            starts.push_back(text.LineStart(line));
        EXPECT_EQ(starts, row.starts) << row.name;
        EXPECT_EQ(text.Faithful(), row.faithful) << row.name;
    }
}

TEST(MemoTextTest, ChangedLinesAreTheWholeLinesThatDiffer) {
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
    unfaithful.Assign(EncodeLines(u"é\nb"));
    const TMemoText::TLineChange change = unfaithful.ChangedLines("?\r\nc");
    EXPECT_EQ(change.FirstLine, 0);
    EXPECT_EQ(change.EndLine, 2);
    EXPECT_EQ(change.OldTo, 4u);
}

// Five lines "a" "b" "c" "d" "e": starts 0, 3, 6, 9, 12.
TEST(MemoTextTest, ChangedRunsAreTheRunsOfLinesThatDiffer) {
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
    text.Assign(EncodeLines(u"a\nb\nc\nd\ne"));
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
                               EncodeLines(Decoded(std::string_view(row.text).substr(run[4], run[5] - run[4])))});
        TMemoText patched = text;
        patched.Patch(patches);
        TMemoText fresh;
        fresh.Assign(EncodeLines(Decoded(row.text)));
        EXPECT_EQ(patched.Bytes(), row.text) << row.name;
        ASSERT_EQ(patched.LineCount(), fresh.LineCount()) << row.name;
        for (int32_t line = 0; line < fresh.LineCount(); ++line)
            EXPECT_EQ(patched.LineStart(line), fresh.LineStart(line)) << row.name << " line " << line;
    }
    // Without a faithful text there are no runs to find: all of it changes.
    TMemoText unfaithful;
    unfaithful.Assign(EncodeLines(u"é\nb\nc"));
    const auto runs = unfaithful.ChangedRuns("?\r\nb\r\nC", unfaithful.ChangedLines("?\r\nb\r\nC"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].FirstLine, 0);
    EXPECT_EQ(runs[0].EndLine, 3);
}

} // namespace
