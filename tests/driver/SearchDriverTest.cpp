// The search driver against an editor over a plain string, with no window:
// every call on the editor and every report goes into one transcript.
#include "driver/SearchDriver.h"

#include "codepage/CodePage_p.h"
#include "codepage/Cp932Codec.h"
#include "codepage/SystemText.h"
#include "tests/editor/PickCases.h"
#include "tests/text/NaiveReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

using namespace sd;

namespace {

// A multi-line editor over a string, with the memo's rules for the
// selection: writing SelStart collapses it, SelLength counts from SelStart.
class TStringEditor final : public TSearchEditor {
public:
    // Reads are logged like writes, so a test can pin down the exact order of calls the driver
    // makes.
    const std::string& Text() const override {
        Log("Text");
        return FText;
    }
    // New text puts the caret at 0, so a caller that wants to keep its place must read SelStart
    // first and set it again afterwards.
    void SetText(const std::string& text) override {
        Log("SetText " + text);
        FText = text;
        FSelStart = FSelLength = 0;
    }
    int32_t TextLength() const override {
        Log("TextLength");
        return Size();
    }
    int32_t SelStart() const override {
        Log("SelStart");
        return FSelStart;
    }
    // Out-of-range offsets are pulled into the text. As the selection collapses, the start has to
    // be set before the length.
    void SetSelStart(int32_t offset) override {
        Log("SetSelStart " + std::to_string(offset));
        FSelStart = std::clamp(offset, 0, Size());
        FSelLength = 0;
    }
    int32_t SelLength() const override {
        Log("SelLength");
        return FSelLength;
    }
    void SetSelLength(int32_t length) override {
        Log("SetSelLength " + std::to_string(length));
        // The selection can't run past the end: in "aaa" with the start at 1, a length of 5
        // becomes 2.
        FSelLength = std::clamp(length, 0, Size() - FSelStart);
    }
    std::string SelText() const override {
        Log("SelText");
        return FText.substr(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength));
    }
    // The caret ends behind the inserted text with nothing selected. With "ABC" selected in
    // "xABCx", writing "d" gives "xdx" and the caret at 2.
    void SetSelText(const std::string& text) override {
        Log("SetSelText " + text);
        FText.replace(static_cast<size_t>(FSelStart), static_cast<size_t>(FSelLength), text);
        FSelStart += static_cast<int32_t>(text.size());
        FSelLength = 0;
    }
    void ScrollCaret() override { Log("ScrollCaret"); }
    // Lines count from 0, by the '\n' bytes before the offset, and -1 stands for the start of the
    // selection. The offset must lie within the text, since it is added to an iterator unchecked.
    int32_t LineFromChar(int32_t offset) const override {
        Log("LineFromChar " + std::to_string(offset));
        const auto end = FText.begin() + (offset == -1 ? FSelStart : offset);
        return static_cast<int32_t>(std::count(FText.begin(), end, '\n'));
    }
    int32_t LineIndex(int32_t line) const override {
        Log("LineIndex " + std::to_string(line));
        size_t start = 0;
        for (int32_t i = 0; i < line; ++i)
            start = FText.find('\n', start) + 1;
        return static_cast<int32_t>(start);
    }
    void BeginBusy(size_t bytes) override { Log("BeginBusy " + std::to_string(bytes)); }
    void EndBusy() override { Log("EndBusy"); }

    // Sets the scene without a trace.
    void Reset(const std::string& text, int32_t selStart, int32_t selLength) {
        // Sets the fields directly, so nothing is clamped and the caller must pass a selection
        // that lies within the text. Clearing the transcript last also drops the traces of an
        // earlier case.
        FText = text;
        FSelStart = selStart;
        FSelLength = selLength;
        Transcript.clear();
    }
    // These three readers leave no trace, so a test can check the state without adding to the
    // transcript it compares.
    int32_t Start() const { return FSelStart; }
    int32_t Length() const { return FSelLength; }
    const std::string& Content() const { return FText; }

    // Mutable because the const reads of the interface write to it too.
    mutable std::vector<std::string> Transcript;

private:
    void Log(const std::string& line) const { Transcript.push_back(line); }
    int32_t Size() const { return static_cast<int32_t>(FText.size()); }

    // Offsets and lengths count bytes, not characters: a double-byte character takes two.
    std::string FText;
    int32_t FSelStart = 0;
    int32_t FSelLength = 0;
};

class SearchDriverTest : public ::testing::Test {
protected:
    // The driver's reports go into the same transcript as the editor calls, which keeps their
    // order relative to each other. The "> " in front tells them apart, as the editor's own lines
    // begin with a method name.
    SearchDriverTest() {
        Driver.OnSearchStart = [this] { Editor.Transcript.push_back("> plain"); };
        Driver.OnFound = [this](int32_t line, int32_t column) {
            Editor.Transcript.push_back("> found " + std::to_string(line) + " " + std::to_string(column));
        };
        Driver.OnNotFound = [this] { Editor.Transcript.push_back("> not found"); };
        Driver.OnPickFindText = [this](const std::string& s) { Editor.Transcript.push_back("> pick " + s); };
    }

    // The reports alone, in order.
    std::vector<std::string> Reports() const {
        // rfind with position 0 looks at the start of the line alone, so a "> " inside a logged
        // text does not count. The prefix is cut off again.
        std::vector<std::string> reports;
        for (const std::string& line : Editor.Transcript)
            if (line.rfind("> ", 0) == 0)
                reports.push_back(line.substr(2));
        return reports;
    }

    // Must stay declared before Driver, which is built with a reference to it; members are
    // constructed in this order and destroyed in reverse.
    TStringEditor Editor;
    TSearchDriver Driver{Editor};
};

// ---- Searching -------------------------------------------------------------

TEST_F(SearchDriverTest, SearchesFromTheCaretOrTheSelectionAndReports) {
    // One search with the state before and after it. The rows show when a search is skipped:
    // FoundPos is -1 and the direction equals LastDirection. With -1 and LastDirection false, up
    // is skipped and down runs; with LastDirection true it is the other way round.
    struct Row {
        const char* Name;
        std::string Text;
        int32_t SelStart, SelLength;
        std::string SearchString;
        bool MatchCase;
        // The driver's state before the search: where the last one hit, or -1, and whether it went
        // down.
        int32_t FoundPos;
        bool LastDirection, Down;
        // After the search:
        int32_t Start, Length;
        // "plain" comes first in every row, even for a skipped search or an empty search string;
        // an outcome follows when the search ran. Lines and columns count from 1 and columns count
        // bytes: a hit at offset 7 on a line that starts at offset 3 is column 5.
        std::vector<std::string> Reports;
        int32_t ExpectedFoundPos;
    };
    const std::string biko = Cp932(u8"ビコ"); // 0x83 0x72 ("r"), 0x83 0x52 ("R")
    // A caret lets the search match right where it stands, while a selection moves the starting
    // point one byte on. In "aaa" with the first two letters selected, searching down for "aa"
    // thus finds offset 1, an overlapping hit, instead of the same one again.
    const std::vector<Row> rows{
        {"down from a caret at an occurrence",
         "abc abc",
         0,
         0,
         "abc",
         true,
         0,
         false,
         true,
         0,
         3,
         {"plain", "found 1 1"},
         0},
        {"up from a caret at an occurrence",
         "abc abc",
         4,
         0,
         "abc",
         true,
         0,
         false,
         false,
         4,
         3,
         {"plain", "found 1 5"},
         4},
        {"down from a selection: one byte after its start",
         "aaa",
         0,
         2,
         "aa",
         true,
         0,
         true,
         true,
         1,
         2,
         {"plain", "found 1 2"},
         1},
        {"up from a selection: one byte before its start",
         "aaa",
         1,
         2,
         "aa",
         true,
         1,
         false,
         false,
         0,
         2,
         {"plain", "found 1 1"},
         0},
        {"right after start-up, up is skipped",
         "abc",
         1,
         1,
         "abc",
         true,
         -1,
         false,
         false,
         1,
         1,
         {"plain"},
         -1},
        {"right after start-up, down runs",
         "abc",
         0,
         0,
         "abc",
         true,
         -1,
         false,
         true,
         0,
         3,
         {"plain", "found 1 1"},
         0},
        {"after a failed search down, down is skipped",
         "abc",
         0,
         0,
         "abc",
         true,
         -1,
         true,
         true,
         0,
         0,
         {"plain"},
         -1},
        {"after a failed search down, up runs",
         "abc",
         3,
         0,
         "abc",
         true,
         -1,
         true,
         false,
         0,
         3,
         {"plain", "found 1 1"},
         0},
        {"an empty search string", "abc", 1, 1, "", true, 0, false, true, 1, 1, {"plain"}, 0},
        {"nothing found collapses the selection",
         "abc aa",
         4,
         2,
         "zz",
         true,
         0,
         false,
         true,
         4,
         0,
         {"plain", "not found"},
         -1},
        {"after two double-byte characters: column 5",
         "x\r\n" + Cp932(u8"日本") + "r",
         0,
         0,
         "r",
         true,
         0,
         false,
         true,
         7,
         1,
         {"plain", "found 2 5"},
         7},
        {"second bytes passed over, down",
         biko,
         0,
         0,
         "R",
         false,
         0,
         false,
         true,
         0,
         0,
         {"plain", "not found"},
         -1},
        {"second bytes passed over, up",
         biko,
         4,
         0,
         "R",
         false,
         0,
         true,
         false,
         4,
         0,
         {"plain", "not found"},
         -1},
        {"past a second byte to a whole character",
         biko + "r",
         0,
         0,
         "r",
         true,
         0,
         false,
         true,
         4,
         1,
         {"plain", "found 1 5"},
         4},
        {"up with a search string longer than the text",
         "abc",
         3,
         0,
         "abcd",
         true,
         0,
         true,
         false,
         3,
         0,
         {"plain", "not found"},
         -1},
        {"up from the very end to an occurrence ending there",
         "xx\r\nabc",
         7,
         0,
         "abc",
         true,
         0,
         true,
         false,
         4,
         3,
         {"plain", "found 2 1"},
         4},
        {"case matched", "ABC", 0, 0, "abc", true, 0, false, true, 0, 0, {"plain", "not found"}, -1},
        {"case ignored", "ABC", 0, 0, "abc", false, 0, false, true, 0, 3, {"plain", "found 1 1"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Editor.Reset(row.Text, row.SelStart, row.SelLength);
        Driver.SetSearchString(row.SearchString);
        // Set for every row, as the driver is shared and the row before has left its own result in
        // it.
        Driver.SetFoundPos(row.FoundPos);
        Driver.SetLastDirection(row.LastDirection);
        Driver.SearchText(row.Down, row.MatchCase);
        EXPECT_EQ(Editor.Start(), row.Start);
        EXPECT_EQ(Editor.Length(), row.Length);
        EXPECT_EQ(Reports(), row.Reports);
        EXPECT_EQ(Driver.FoundPos(), row.ExpectedFoundPos);
        // A search that ran takes its direction; a skipped one leaves it.
        EXPECT_EQ(Driver.LastDirection(), row.Reports.size() == 2 ? row.Down : row.LastDirection);
        // Searching moves the selection but must not touch the text.
        EXPECT_EQ(Editor.Content(), row.Text);
    }
}

// The state carries over from step to step here, unlike in the table above: each search starts
// from the selection the last one left. The failed search sets FoundPos to -1, so the step after
// it is skipped and reports just "plain".
TEST_F(SearchDriverTest, RepeatedSearchesFindOverlappingOccurrencesThenStop) {
    struct Step {
        int32_t Start, Length;
        std::string Report;
    };
    Editor.Reset("abc aa\r\nxaaaa", 0, 0);
    Driver.SetSearchString("aa");
    Driver.SetFoundPos(-1);
    // The second line starts at offset 8, so offsets 9, 10 and 11 are its columns 2, 3 and 4. The
    // failed search keeps the start at 11 and drops the selection.
    const std::vector<Step> down{{4, 2, "found 1 5"},  {9, 2, "found 2 2"},  {10, 2, "found 2 3"},
                                 {11, 2, "found 2 4"}, {11, 0, "not found"}, {11, 0, "plain"}};
    const std::vector<Step> up{{11, 2, "found 2 4"}, {10, 2, "found 2 3"}, {9, 2, "found 2 2"},
                               {4, 2, "found 1 5"},  {4, 0, "not found"},  {4, 0, "plain"}};
    for (const bool direction : {true, false}) {
        // The upward run begins at the end of the 13 bytes. It is not skipped although FoundPos is
        // still -1, because the last search went down.
        if (!direction)
            Editor.Reset(Editor.Content(), 13, 0);
        const std::vector<Step>& steps = direction ? down : up;
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE((direction ? "down " : "up ") + std::to_string(i));
            // Clears the trace alone; Reset would also overwrite the selection that the next
            // search starts from.
            Editor.Transcript.clear();
            Driver.SearchText(direction, true);
            EXPECT_EQ(Editor.Start(), steps[i].Start);
            EXPECT_EQ(Editor.Length(), steps[i].Length);
            // The last report is the outcome, or "plain" if the search was skipped.
            EXPECT_EQ(Reports().back(), steps[i].Report);
        }
        EXPECT_EQ(Driver.FoundPos(), -1);
        EXPECT_EQ(Driver.LastDirection(), direction);
    }
}

TEST_F(SearchDriverTest, AHitOnASecondBytePassesOverToTheNextMatch) {
    // ビr: the hit on ビ's second byte is passed over, the "r" after it found.
    Editor.Reset(Cp932(u8"ビr"), 0, 0);
    Driver.SetSearchString("r");
    Driver.SearchText(true, true);
    // Offset 1 holds 0x72, an "r" by value but the second half of a character. The real one is at
    // offset 2, which is reported as column 3.
    EXPECT_EQ(Editor.Start(), 2);
    EXPECT_EQ(Editor.Length(), 1);
    EXPECT_EQ(Reports().back(), "found 1 3");
}

TEST_F(SearchDriverTest, ARestartPointOpensBothDirectionsAtTheSelectionStart) {
    Editor.Reset("abc abc", 4, 3);
    // With -1 and a last direction of down, a search down would be skipped; the restart point has
    // to lift that.
    Driver.SetFoundPos(-1);
    Driver.SetLastDirection(true);
    Driver.SetRestartPoint();
    EXPECT_EQ(Driver.FoundPos(), 4);
    // The selection must go as well: with it, the search would start at offset 5 and miss the
    // "abc" at 4 that it finds below.
    EXPECT_EQ(Editor.Length(), 0);
    Driver.SetSearchString("abc");
    Driver.SearchText(true, true);
    EXPECT_EQ(Reports().back(), "found 1 5");
}

// ---- Picking the search string ---------------------------------------------

TEST_F(SearchDriverTest, PicksTheWordAtTheSelectionOrCaret) {
    // The same checks run for both code pages, since where a character begins, and so where a word
    // ends, depends on the page.
    const std::pair<TCodePage, std::vector<TPickCase>> pages[] = {{TCodePage::Cp932, PickCases()},
                                                                  {TCodePage::Utf8, Utf8PickCases()}};
    for (const auto& [page, rows] : pages) {
        // Lives for one page's rows, so its scope must enclose both the picking and the conversion
        // for the trace.
        const TCodePageGuard guard(page);
        for (const TPickCase& row : rows) {
            SCOPED_TRACE(SystemToUtf8(row.Text));
            Editor.Reset(row.Text, row.SelStart, row.SelLength);
            // A string left from before shows that the pick replaces it, whatever the row expects.
            Driver.SetSearchString("prev");
            // Any value other than -1 will do; it has to come back unchanged.
            Driver.SetFoundPos(3);
            Driver.PickFindText();
            EXPECT_EQ(Driver.SearchString(), row.Expected);
            EXPECT_EQ(Reports(), std::vector<std::string>{"pick " + row.Expected});
            // Picking leaves the search state and the selection alone.
            EXPECT_EQ(Driver.FoundPos(), 3);
            EXPECT_EQ(Editor.Start(), row.SelStart);
            EXPECT_EQ(Editor.Length(), row.SelLength);
        }
    }
}

// ---- Replacing -------------------------------------------------------------

TEST_F(SearchDriverTest, ReplacesTheOccurrenceAtTheSelectionStart) {
    // The pattern is compared at SelStart and the selection's length plays no part. With "he"
    // selected in "xhello", the pattern "hello" matches, all five bytes are replaced, and the
    // caret ends at 1 + 2 = 3. Without a match, text and selection stay as they were.
    struct Row {
        const char* Name;
        std::string Text;
        int32_t SelStart, SelLength;
        std::string Pattern, Replacement;
        bool MatchCase;
        bool Replaced;
        std::string ExpectedText;
        int32_t Start, Length;
    };
    const std::vector<Row> rows{
        {"selected at offset 0", "abc def", 0, 3, "abc", "X", true, true, "X def", 1, 0},
        {"ignoring case", "xABCx", 1, 3, "abc", "d", false, true, "xdx", 2, 0},
        {"matching case", "xABCx", 1, 3, "abc", "d", true, false, "xABCx", 1, 3},
        {"caret at the occurrence", "xabcx", 1, 0, "abc", "Z", true, true, "xZx", 2, 0},
        {"caret before it", "xabcx", 0, 0, "abc", "Z", true, false, "xabcx", 0, 0},
        {"caret inside it", "xabcx", 2, 0, "abc", "Z", true, false, "xabcx", 2, 0},
        {"a short selection, a long pattern", "xhello", 1, 2, "hello", "HI", true, true, "xHI", 3, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Editor.Reset(row.Text, row.SelStart, row.SelLength);
        // An arbitrary position, to show that replacing does not disturb the state kept for
        // searching.
        Driver.SetFoundPos(5);
        EXPECT_EQ(Driver.ReplaceSelected(row.Pattern, row.Replacement, row.MatchCase), row.Replaced);
        EXPECT_EQ(Editor.Content(), row.ExpectedText);
        EXPECT_EQ(Editor.Start(), row.Start);
        EXPECT_EQ(Editor.Length(), row.Length);
        EXPECT_EQ(Driver.FoundPos(), 5);
        EXPECT_TRUE(Reports().empty());
    }
}

TEST_F(SearchDriverTest, ReplacesAllOccurrencesThatASearchWouldSelect) {
    // Start is the old selection start, cut back to the new length if the text became too short:
    // from 5 in "aXbXc" to 3 in "abc". It is not shifted for replacements in front of it.
    struct Row {
        const char* Name;
        std::string Text;
        int32_t SelStart, SelLength;
        std::string Pattern, Replacement;
        bool MatchCase;
        int32_t Count;
        std::string ExpectedText;
        int32_t Start;
    };
    const std::string bi = Cp932(u8"ビ"); // 0x83 0x72: its second byte is an "r"
    // Character starts follow from the original text, not from what is left after a replacement.
    // In the last row, offsets 1 and 2 form a pair: the byte at 1 matches and is replaced, the one
    // at 2 is still a second byte and stays, and the lone one at 3 matches again. "aaaaa" gives
    // two hits, at 0 and 2, and its last letter remains.
    const std::vector<Row> rows{
        {"shorter than the caret", "aXbXc", 5, 0, "X", "", true, 2, "abc", 3},
        {"no occurrence", "abc", 1, 1, "z", "y", true, 0, "abc", 1},
        {"never overlapping", "aaaaa", 1, 0, "aa", "b", true, 2, "bba", 1},
        {"ignoring case", "aAa", 0, 0, "a", "b", false, 3, "bbb", 0},
        {"not on a second byte, matching case", Cp932(u8"ビール beer"), 0, 0, "r", "R", true, 1,
         Cp932(u8"ビール beeR"), 0},
        {"not on a second byte, ignoring case", Cp932(u8"ビール beer"), 0, 0, "R", "R", false, 1,
         Cp932(u8"ビール beeR"), 0},
        {"not on the backslash of ソ", Cp932(u8"ソ\\"), 0, 0, "\\", "/", true, 1, Cp932(u8"ソ/"), 0},
        {"right after a passed-over hit", bi + "r", 0, 0, "r", "R", true, 1, bi + "R", 0},
        {"pairs of lead bytes", "\x83\x83\x83\x83", 0, 0, "\x83\x83", "x", true, 2, "xx", 0},
        {"a lead byte alone at the end", "a\x83\x83\x83", 0, 0, "\x83", "x", true, 2, "ax\x83x", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Editor.Reset(row.Text, row.SelStart, row.SelLength);
        Driver.SetFoundPos(5);
        EXPECT_EQ(Driver.ReplaceAllText(row.Pattern, row.Replacement, row.MatchCase), row.Count);
        EXPECT_EQ(Editor.Content(), row.ExpectedText);
        EXPECT_EQ(Editor.Start(), row.Start);
        // The selection is dropped even when nothing was replaced, as in the "no occurrence" row.
        EXPECT_EQ(Editor.Length(), 0);
        EXPECT_EQ(Driver.FoundPos(), 5);
        EXPECT_TRUE(Reports().empty());
    }
}

TEST_F(SearchDriverTest, ReplaceAllWritesTheTextOnceWhileBusy) {
    Editor.Reset("one two one", 8, 3);
    EXPECT_EQ(Driver.ReplaceAllText("one", "1", true), 2);
    // The whole transcript is compared, so an added or reordered call fails here. SelStart is read
    // before SetText, which resets it. The old start 8 lies beyond the new length 7, hence
    // SetSelStart 7. The busy state takes the old length, 11 bytes, and ends after the scrolling.
    const std::vector<std::string> expected{"TextLength",    "BeginBusy 11",    "SelStart",
                                            "Text",          "SetText 1 two 1", "TextLength",
                                            "SetSelStart 7", "ScrollCaret",     "EndBusy"};
    EXPECT_EQ(Editor.Transcript, expected);

    // Without an occurrence the text is not written.
    Editor.Reset("abc", 1, 1);
    EXPECT_EQ(Driver.ReplaceAllText("z", "y", true), 0);
    // Compared by prefix because the logged line also carries the text.
    EXPECT_EQ(std::count_if(Editor.Transcript.begin(), Editor.Transcript.end(),
                            [](const std::string& line) { return line.rfind("SetText", 0) == 0; }),
              0);
}

TEST(ReplaceAllAtCharacterStartsTest, AgreesWithTheNaiveReference) {
    // Lead bytes that are also second bytes, ASCII letters that are second
    // bytes, bad second bytes and NUL: pairings shift often.
    const std::string alphabet("rR\x83\x72\x52\x81\x5C\\\xFC\x40\x1F\x00 ", 13);
    // The fixed seed gives the same cases on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(20261217);
    const auto below = [&random](size_t bound) {
        // The distribution includes both ends, hence bound - 1. The bound must be at least 1, as 0
        // - 1 would wrap to a huge number; the pattern's choice below tests for an empty text
        // first for this reason.
        return std::uniform_int_distribution<size_t>(0, bound - 1)(random);
    };
    const auto randomString = [&](size_t maxLength) {
        // Lengths run from 0 to maxLength, so empty texts, patterns and replacements come up too.
        // An empty replacement deletes the occurrences.
        std::string s(below(maxLength + 1), '\0');
        for (char& c : s)
            c = alphabet[below(alphabet.size())];
        return s;
    };
    for (int round = 0; round < 4000; ++round) {
        const std::string text = randomString(40);
        // Often a piece of the text, so that there is something to replace.
        const std::string pattern =
            text.empty() || below(2) == 0 ? randomString(3) : text.substr(below(text.size()), 1 + below(3));
        const std::string replacement = randomString(3);
        for (const bool matchCase : {true, false}) {
            // Both functions change their string in place, so each gets a fresh copy in both case
            // modes.
            std::string actual = text;
            std::string expected = text;
            const int32_t count = ReplaceAllAtCharacterStarts(actual, pattern, replacement, matchCase);
            // ASSERT stops at the first difference, so thousands of rounds don't repeat the same
            // failure. PrintToString makes the NUL and control bytes in the text and pattern
            // readable.
            ASSERT_EQ(count, naive::ReplaceAllAtCharacterStarts(expected, pattern, replacement, matchCase))
                << testing::PrintToString(text) << " " << testing::PrintToString(pattern);
            ASSERT_EQ(actual, expected);
        }
    }
}

} // namespace
