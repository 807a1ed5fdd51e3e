#include "text/ToolBox.h"

#include "codepage/CodePage_p.h"
#include "codepage/Cp932Codec.h"
#include "text/ToolBox_p.h"

#include <gtest/gtest.h>

#include <climits>

using namespace sd;

namespace {

struct TSearchCase {
    std::string pattern;
    std::string text;
    bool matchCase;
    int32_t first; // StrSearch
    int32_t last;  // StrSearchBack
};

void PrintTo(const TSearchCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.pattern) << " in " << testing::PrintToString(c.text)
         << (c.matchCase ? ", case matched" : ", case ignored");
}

class SearchTest : public testing::TestWithParam<TSearchCase> {};

TEST_P(SearchTest, FindsFirstAndLastOccurrence) {
    const TSearchCase& c = GetParam();
    EXPECT_EQ(StrSearch(c.pattern, c.text, c.matchCase), c.first);
    EXPECT_EQ(StrSearchBack(c.pattern, c.text, c.matchCase), c.last);
}

const std::string ManyA(1000, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTest,
    testing::Values(TSearchCase{"", "", true, 0, 0}, TSearchCase{"", "abc", false, 0, 0},
                    TSearchCase{"a", "", true, 0, 0}, TSearchCase{"abcd", "abc", true, 0, 0},
                    TSearchCase{"abc", "abc", true, 1, 1}, TSearchCase{"aa", "aaa", true, 1, 2},
                    TSearchCase{"abc", "xabcabc", true, 2, 5}, TSearchCase{"ABC", "xxabc", true, 0, 0},
                    TSearchCase{"ABC", "xxabc", false, 3, 3}, TSearchCase{"abc", "xAbC", false, 2, 2},
                    // Only a-z fold: the full-width letters stay apart.
                    TSearchCase{Cp932(u8"Ａ"), Cp932(u8"ａ"), false, 0, 0},
                    // Folding acts on any byte, also on the second byte of a
                    // double-byte character: 0x83 0x72 and 0x83 0x52 match, so
                    // do 0x82 0x4F and 0x82 0x6F.
                    TSearchCase{"\x83\x72", "x\x83\x52", false, 2, 2},
                    TSearchCase{"\x83\x72", "x\x83\x52", true, 0, 0},
                    TSearchCase{"\x82\x4F", "\x82\x6F", false, 1, 1},
                    TSearchCase{"R", "\x83\x72", false, 2, 2}, TSearchCase{"R", "\x83\x72", true, 0, 0},
                    // A one-byte pattern at the second byte of a character.
                    TSearchCase{"A", "\x83\x41xA", true, 2, 4},
                    // Skips after a partial match from either end.
                    TSearchCase{"abcab", "abcabdabcab", true, 1, 7},
                    TSearchCase{"aab", "aaabaab", true, 2, 5}, TSearchCase{"baa", "baabaaa", true, 1, 4},
                    // Last byte everywhere, the rest nowhere; no byte shared.
                    TSearchCase{"xa", ManyA, true, 0, 0}, TSearchCase{"ax", ManyA, true, 0, 0},
                    TSearchCase{"xyz", ManyA, false, 0, 0},
                    TSearchCase{std::string("\0b", 2), std::string("a\0b", 3), true, 2, 2}));

// The bytes of a UTF-8 literal.
std::string Utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

std::string ManyOf(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

class Utf8SearchTest : public testing::TestWithParam<TSearchCase> {};

TEST_P(Utf8SearchTest, FindsFirstAndLastOccurrence) {
    const TCodePageGuard utf8(TCodePage::Utf8);
    const TSearchCase& c = GetParam();
    EXPECT_EQ(StrSearch(c.pattern, c.text, c.matchCase), c.first);
    EXPECT_EQ(StrSearchBack(c.pattern, c.text, c.matchCase), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8SearchTest,
    testing::Values(
        TSearchCase{"abc", "xAbC", false, 2, 2}, TSearchCase{"abc", "xAbC", true, 0, 0},
        // Letters beyond ASCII fold by Unicode's simple case folding,
        // also where it changes the first byte (Р D0 A0, р D1 80).
        TSearchCase{Utf8(u8"été"), Utf8(u8"ÉTÉ été"), false, 1, 7},
        TSearchCase{Utf8(u8"été"), Utf8(u8"ÉTÉ été"), true, 7, 7},
        TSearchCase{Utf8(u8"р"), Utf8(u8"дР"), false, 3, 3},
        // A small letter whose first byte begins no capital: ր D6 80, Ր D5 90.
        TSearchCase{Utf8(u8"ր"), Utf8(u8"xՐ"), false, 2, 2},
        TSearchCase{Utf8(u8"σς"), Utf8(u8"ΣΣσ"), false, 1, 3},
        TSearchCase{Utf8(u8"Ａ"), Utf8(u8"ａＡ"), false, 1, 4},
        TSearchCase{Utf8(u8"𐐨"), Utf8(u8"x𐐀"), false, 2, 2},
        // A folding of another length does not count: ſ to s, the
        // Kelvin sign to k, ẞ to ß.
        TSearchCase{"s", Utf8(u8"ſ"), false, 0, 0}, TSearchCase{"k", Utf8(u8"\u212A"), false, 0, 0},
        TSearchCase{Utf8(u8"ß"), Utf8(u8"ẞ"), false, 0, 0},
        TSearchCase{Utf8(u8"検索"), Utf8(u8"検索と検索"), false, 1, 10},
        // The text's bytes fold as parts of their characters: the
        // second byte of À (C3 80) reads as that of à (C3 A0), and
        // a one-byte pattern is found there.
        TSearchCase{"\xA0", Utf8(u8"xÀ"), false, 3, 3}, TSearchCase{"\xA0", Utf8(u8"xÀ"), true, 0, 0},
        TSearchCase{"\x80", Utf8(u8"xÀ"), false, 0, 0}, TSearchCase{"\x80", Utf8(u8"xÀ"), true, 3, 3},
        // A byte that forms no character stays as it is; ASCII next
        // to it still folds.
        TSearchCase{"\xC3z", "Z\xC3Z", false, 2, 2}, TSearchCase{"\x80z\xE6", "\x80Z\xE6", false, 1, 1},
        // Ѐ (D0 80) shares its bytes with Р (D0 A0) and р (D1 80) but
        // folds to ѐ (D1 90): never taken for р, once or many times over
        // before and after the place that is.
        TSearchCase{Utf8(u8"р"), Utf8(u8"ЀxЀ"), false, 0, 0},
        TSearchCase{Utf8(u8"рр"), Utf8(u8"ЀЀРрЀЀ"), false, 5, 5},
        TSearchCase{Utf8(u8"рр"), ManyOf(Utf8(u8"ЀЀ"), 40) + Utf8(u8"Рр") + ManyOf(Utf8(u8"ЀЀ"), 40), false, 161,
                    161}));

struct TPositionedCase {
    std::string pattern;
    std::string text;
    int32_t position;
    int32_t expected;
};

class SearchFromTest : public testing::TestWithParam<TPositionedCase> {};

TEST_P(SearchFromTest, FindsFirstOccurrenceAtOrAfterStart) {
    const TPositionedCase& c = GetParam();
    EXPECT_EQ(StrSearchFrom(c.pattern, c.text, c.position, true), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchFromTest,
    testing::Values(TPositionedCase{"b", "abcb", 2, 2}, TPositionedCase{"b", "abcb", 3, 4},
                    TPositionedCase{"b", "abcb", 5, 0}, TPositionedCase{"b", "abcb", 0, 0},
                    TPositionedCase{"b", "abcb", -1, 0}, TPositionedCase{"ab", "abab", 3, 3},
                    TPositionedCase{"ab", "abab", 4, 0}, TPositionedCase{"", "abab", 1, 0},
                    TPositionedCase{"a", "", 1, 0}, TPositionedCase{"ab", "abab", INT32_MAX, 0},
                    TPositionedCase{"ab", "abab", INT32_MIN, 0}));

class SearchBackFromTest : public testing::TestWithParam<TPositionedCase> {};

TEST_P(SearchBackFromTest, FindsLastOccurrenceAtOrBeforeLimit) {
    const TPositionedCase& c = GetParam();
    EXPECT_EQ(StrSearchBackFrom(c.pattern, c.text, c.position, true), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchBackFromTest,
    testing::Values(TPositionedCase{"b", "abcb", 1, 0}, TPositionedCase{"b", "abcb", 3, 2},
                    TPositionedCase{"b", "abcb", 4, 4}, TPositionedCase{"b", "abcb", 5, 0},
                    TPositionedCase{"b", "abcb", 0, 0}, TPositionedCase{"ab", "abab", 2, 1},
                    TPositionedCase{"ab", "abab", 3, 3}, TPositionedCase{"ab", "abab", 4, 0},
                    TPositionedCase{"", "abab", 1, 0}, TPositionedCase{"a", "", 1, 0},
                    TPositionedCase{"ab", "abab", INT32_MAX, 0},
                    TPositionedCase{"ab", "abab", INT32_MIN, 0}));

TEST(SearchFromTest, PassesMatchCaseOn) {
    EXPECT_EQ(StrSearchFrom("B", "abcb", 3, false), 4);
    EXPECT_EQ(StrSearchFrom("B", "abcb", 3, true), 0);
    EXPECT_EQ(StrSearchBackFrom("B", "abcb", 3, false), 2);
    EXPECT_EQ(StrSearchBackFrom("B", "abcb", 3, true), 0);
}

// A positioned search looks at part of the text, but a byte at the part's
// edge folds as the character it belongs to in the whole text: Р (D0 A0)
// reads as р (D1 80).
TEST(SearchFromTest, FoldsUtf8AsTheWholeTextDoes) {
    const TCodePageGuard utf8(TCodePage::Utf8);
    const std::string text = Utf8(u8"Р");
    EXPECT_EQ(StrSearchFrom("\x80", text, 2, false), 2);
    EXPECT_EQ(StrSearchFrom("\xA0", text, 2, false), 0);
    EXPECT_EQ(StrSearchBackFrom("\xD1", text, 1, false), 1);
    EXPECT_EQ(StrSearchBackFrom("\xD0", text, 1, false), 0);
}

struct TReplaceCase {
    std::string target;
    std::string pattern;
    std::string replacement;
    bool matchCase;
    std::string result;
    int32_t count;
};

class ReplaceAllTest : public testing::TestWithParam<TReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesEveryOccurrenceLeftToRight) {
    const TReplaceCase& c = GetParam();
    std::string target = c.target;
    EXPECT_EQ(StrReplaceAll(target, c.pattern, c.replacement, c.matchCase), c.count);
    EXPECT_EQ(target, c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllTest,
                         testing::Values(TReplaceCase{"aaaa", "aa", "b", true, "bb", 2},
                                         TReplaceCase{"aaa", "aa", "b", true, "ba", 1},
                                         // The inserted text is never searched again.
                                         TReplaceCase{"ab", "a", "aa", true, "aab", 1},
                                         TReplaceCase{"a-b-c", "-", "", true, "abc", 2},
                                         TReplaceCase{"abc", "abc", "", true, "", 1},
                                         TReplaceCase{"Abc aBC", "abc", "X", false, "X X", 2},
                                         // The replacement goes in as it is, without folding.
                                         TReplaceCase{"ABC", "abc", "xYz", false, "xYz", 1},
                                         TReplaceCase{"Abc aBC", "abc", "X", true, "Abc aBC", 0},
                                         TReplaceCase{"", "a", "b", true, "", 0},
                                         TReplaceCase{"abc", "", "b", true, "abc", 0},
                                         TReplaceCase{"abc", "x", "y", true, "abc", 0},
                                         TReplaceCase{"abc", "abcd", "y", true, "abc", 0}));

TEST(ReplaceAllTest, FoldsUtf8AndInsertsTheReplacementAsItIs) {
    const TCodePageGuard utf8(TCodePage::Utf8);
    std::string target = Utf8(u8"Straße STRASSE straße Ärger ärger");
    EXPECT_EQ(StrReplaceAll(target, Utf8(u8"strasse"), Utf8(u8"Gasse"), false), 1);
    EXPECT_EQ(StrReplaceAll(target, Utf8(u8"STRAßE"), Utf8(u8"Weg"), false), 2);
    EXPECT_EQ(StrReplaceAll(target, Utf8(u8"äRGER"), Utf8(u8"Ü"), false), 2);
    EXPECT_EQ(target, Utf8(u8"Weg Gasse Weg Ü Ü"));
}

TEST(ReplaceAllTest, LeavesTargetUntouchedWhenNothingIsReplaced) {
    std::string target = "long enough to live on the heap, not in the string itself";
    const char* before = target.data();
    EXPECT_EQ(StrReplaceAll(target, "absent", "x", false), 0);
    EXPECT_EQ(target.data(), before);
}

// The worst case of comparing from one end and skipping: a long pattern of
// one byte but for its far end, in a long text of that byte, where each
// window compares the whole pattern to move on by one. Compared only so,
// each of these would take minutes; they must finish with the same answers.
struct TPeriodicCase {
    const char* name;
    std::string pattern;
    std::string text;
    bool forward;
    int32_t expected;
};

void PrintTo(const TPeriodicCase& c, std::ostream* out) {
    *out << c.name;
}

class PeriodicWorstCase : public testing::TestWithParam<TPeriodicCase> {};

TEST_P(PeriodicWorstCase, FinishesInLinearTime) {
    const TPeriodicCase& c = GetParam();
    const uint64_t linearBefore = searchinternals::LinearFinishCount();
    EXPECT_EQ(c.forward ? StrSearch(c.pattern, c.text, true) : StrSearchBack(c.pattern, c.text, true),
              c.expected);
    EXPECT_EQ(searchinternals::LinearFinishCount(), linearBefore + 1);
}

constexpr size_t PatternBytes = size_t{1} << 20;
constexpr size_t TextBytes = size_t{4} << 20;

// b a…a at the given 0-based index of a text of a, or a…a b ending there.
std::string ATextWithB(size_t index) {
    std::string text(TextBytes, 'a');
    text[index] = 'b';
    return text;
}

const std::string BThenA = 'b' + std::string(PatternBytes - 1, 'a');
const std::string AThenB = std::string(PatternBytes - 1, 'a') + 'b';

INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodicWorstCase,
    testing::Values(TPeriodicCase{"ForwardAbsent", BThenA, std::string(TextBytes, 'a'), true, 0},
                    TPeriodicCase{"BackwardAbsent", AThenB, std::string(TextBytes, 'a'), false, 0},
                    // The only occurrence as far as it can be from where the search begins.
                    TPeriodicCase{"ForwardAtEnd", BThenA, ATextWithB(TextBytes - PatternBytes), true,
                                  static_cast<int32_t>(TextBytes - PatternBytes + 1)},
                    TPeriodicCase{"BackwardAtStart", AThenB, ATextWithB(PatternBytes - 1), false, 1}),
    [](const testing::TestParamInfo<TPeriodicCase>& info) { return std::string(info.param.name); });

// One allowance covers all the searches of a call. Here each occurrence
// stands behind a run of a twice its length, so that finding it costs about
// m·m comparisons: within an allowance of its own each search but the last
// few dozen would stay, and all together would cost n·m / 3.
TEST(PeriodicWorstCase, ReplaceAllSwitchesOnceForAllItsSearches) {
    constexpr size_t Length = size_t{1} << 10;
    constexpr int Occurrences = 1024;
    const std::string pattern = 'b' + std::string(Length - 1, 'a');
    const std::string run(2 * Length, 'a');
    std::string target;
    std::string expected;
    for (int i = 0; i < Occurrences; ++i) {
        target += run + pattern;
        expected += run + "x";
    }
    const uint64_t linearBefore = searchinternals::LinearFinishCount();
    EXPECT_EQ(StrReplaceAll(target, pattern, "x", true), Occurrences);
    EXPECT_EQ(target, expected);
    EXPECT_EQ(searchinternals::LinearFinishCount(), linearBefore + 1);
}

} // namespace
