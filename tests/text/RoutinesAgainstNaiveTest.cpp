// The routines against the naive reference, over seeded random byte strings
// from small alphabets, so that matches, partial matches, folding, lead
// bytes, bad second bytes and NUL bytes all turn up often.
#include "codepage/CodePage_p.h"
#include "codepage/SystemText.h"
#include "tests/text/NaiveReference.h"
#include "text/DataList.h"
#include "text/ToolBox.h"
#include "text/ToolBox_p.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace sd;

namespace {

const std::vector<std::string> Alphabets = {
    "aA",
    "abAB",
    std::string("aA\x82\xA0\r\n\0", 7),
    "\x81\x82\x9F\xE0\xFC\x40\x7F\xFD\x1F\x20",
    std::string("aAzZ\x83\x72\x52\xFC\xFD\xFF\x00\x0D\x0A", 13),
};

class RandomStrings {
public:
    explicit RandomStrings(uint32_t seed) : FEngine(seed) {}

    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(FEngine); }

    std::string From(const std::string& alphabet, int maxLength) {
        std::string s(static_cast<size_t>(Below(maxLength + 1)), '\0');
        for (char& c : s)
            c = alphabet[static_cast<size_t>(Below(static_cast<int>(alphabet.size())))];
        return s;
    }

    // Up to maxCount pieces, each drawn from pieces.
    std::string From(const std::vector<std::string>& pieces, int maxCount) {
        std::string s;
        for (int count = Below(maxCount + 1); count > 0; --count)
            s += pieces[static_cast<size_t>(Below(static_cast<int>(pieces.size())))];
        return s;
    }

    // Often a piece of the text shorter than maxCut, with its letter case
    // sometimes flipped, so that the search has something to find.
    template <class TAlphabet>
    std::string PatternFor(const std::string& text, const TAlphabet& alphabet, int maxCut = 8) {
        if (text.empty() || Below(2) == 0)
            return From(alphabet, 6);
        const int start = Below(static_cast<int>(text.size()));
        std::string piece = text.substr(static_cast<size_t>(start), static_cast<size_t>(Below(maxCut)));
        for (char& c : piece)
            if (Below(4) == 0)
                c = static_cast<char>(c ^ 0x20);
        return piece;
    }

    // A short unit repeated, with a byte or two changed: where comparing
    // from one end and skipping does the most work.
    std::string Periodic(const std::string& alphabet, int maxLength) {
        std::string unit;
        while (unit.empty())
            unit = From(alphabet, 3);
        std::string s;
        const size_t length = static_cast<size_t>(Below(maxLength + 1));
        while (s.size() < length)
            s += unit;
        s.resize(length);
        for (int changes = Below(3); changes > 0 && !s.empty(); --changes)
            s[static_cast<size_t>(Below(static_cast<int>(s.size())))] =
                alphabet[static_cast<size_t>(Below(static_cast<int>(alphabet.size())))];
        return s;
    }

private:
    std::mt19937 FEngine;
};

constexpr int Rounds = 4000;
constexpr int MaxTextLength = 40;

// Every search routine gives what the naive reference gives, for pattern in
// text, from each of the starts and limits.
void ExpectSearchesAgree(const std::string& pattern, const std::string& text, bool matchCase,
                         const std::vector<int32_t>& positions) {
    SCOPED_TRACE(testing::Message() << "pattern " << testing::PrintToString(pattern) << " text "
                                    << testing::PrintToString(text) << " matchCase " << matchCase);
    ASSERT_EQ(StrSearch(pattern, text, matchCase), naive::Search(pattern, text, matchCase));
    ASSERT_EQ(StrSearchBack(pattern, text, matchCase), naive::SearchBack(pattern, text, matchCase));
    for (const int32_t pos : positions) {
        ASSERT_EQ(StrSearchFrom(pattern, text, pos, matchCase),
                  naive::SearchFrom(pattern, text, pos, matchCase))
            << "start " << pos;
        ASSERT_EQ(StrSearchBackFrom(pattern, text, pos, matchCase),
                  naive::SearchBackFrom(pattern, text, pos, matchCase))
            << "limit " << pos;
    }
}

TEST(RoutinesAgainstNaive, SearchesAgreeEverywhere) {
    RandomStrings random(20240601);
    for (int round = 0; round < Rounds; ++round) {
        const std::string& alphabet = Alphabets[static_cast<size_t>(round) % Alphabets.size()];
        const std::string text = random.From(alphabet, MaxTextLength);
        const std::string pattern = random.PatternFor(text, alphabet);
        std::vector<int32_t> positions;
        for (int32_t pos = -1; pos <= static_cast<int32_t>(text.size()) + 2; ++pos)
            positions.push_back(pos);
        for (const bool matchCase : {true, false})
            ASSERT_NO_FATAL_FAILURE(ExpectSearchesAgree(pattern, text, matchCase, positions));
    }
}

// Short patterns and long ones are scanned in different ways; every length
// from one byte to well past the points where the way changes (8 and 64
// bytes, and each 16 bytes between), in texts long enough to hold several
// tries.
TEST(RoutinesAgainstNaive, SearchesAgreeForEveryPatternLength) {
    constexpr int LongestPattern = 72;
    constexpr int LongTextLength = 200;
    constexpr int RoundsPerLength = 300;
    RandomStrings random(932);
    for (int length = 1; length <= LongestPattern; ++length) {
        for (int round = 0; round < RoundsPerLength; ++round) {
            const std::string& alphabet = Alphabets[static_cast<size_t>(round) % Alphabets.size()];
            const std::string text = random.From(alphabet, LongTextLength);
            std::string pattern;
            if (random.Below(2) == 0 && static_cast<int>(text.size()) >= length) {
                pattern =
                    text.substr(static_cast<size_t>(random.Below(static_cast<int>(text.size()) - length + 1)),
                                static_cast<size_t>(length));
                pattern[static_cast<size_t>(random.Below(length))] ^= 0x20;
            } else {
                while (static_cast<int>(pattern.size()) < length)
                    pattern += random.From(alphabet, length - static_cast<int>(pattern.size()));
            }
            for (const bool matchCase : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "pattern " << testing::PrintToString(pattern) << " text "
                             << testing::PrintToString(text) << " matchCase " << matchCase);
                ASSERT_EQ(StrSearch(pattern, text, matchCase), naive::Search(pattern, text, matchCase));
                ASSERT_EQ(StrSearchBack(pattern, text, matchCase),
                          naive::SearchBack(pattern, text, matchCase));
            }
        }
    }
}

TEST(RoutinesAgainstNaive, ReplaceAllAgrees) {
    RandomStrings random(7);
    for (int round = 0; round < Rounds; ++round) {
        const std::string& alphabet = Alphabets[static_cast<size_t>(round) % Alphabets.size()];
        const std::string text = random.From(alphabet, MaxTextLength);
        const std::string pattern = random.PatternFor(text, alphabet);
        const std::string replacement = random.From(alphabet, 3);
        for (const bool matchCase : {true, false}) {
            std::string actual = text;
            std::string expected = text;
            const int32_t count = StrReplaceAll(actual, pattern, replacement, matchCase);
            ASSERT_EQ(count, naive::ReplaceAll(expected, pattern, replacement, matchCase))
                << testing::PrintToString(text) << " " << testing::PrintToString(pattern);
            ASSERT_EQ(actual, expected);
        }
    }
}

// Sets how many comparisons per byte a call may spend before it finishes in
// linear time, for one test.
class TComparisonsPerByte {
public:
    explicit TComparisonsPerByte(int64_t comparisons) { searchinternals::SetComparisonsPerByte(comparisons); }
    ~TComparisonsPerByte() {
        searchinternals::SetComparisonsPerByte(searchinternals::DefaultComparisonsPerByte);
    }
    TComparisonsPerByte(const TComparisonsPerByte&) = delete;
    TComparisonsPerByte& operator=(const TComparisonsPerByte&) = delete;
};

struct TPeriodicCase {
    int64_t comparisonsPerByte; // 0: the linear search takes over at the first comparison
    int maxTextLength;
    int maxPatternLength;
    int rounds;
    int minLinearFinishes; // at the least, over all rounds
};

void PrintTo(const TPeriodicCase& c, std::ostream* out) {
    *out << c.comparisonsPerByte << " comparisons per byte, text up to " << c.maxTextLength
         << ", pattern up to " << c.maxPatternLength;
}

class LinearFinish : public testing::TestWithParam<TPeriodicCase> {};

// Every position in a short text and past its ends; in a long one, a few
// at random beside those, lest the naive reference take minutes.
std::vector<int32_t> StartsAndLimits(RandomStrings& random, int textLength) {
    constexpr int EveryPositionUpTo = 64;
    constexpr int Sampled = 24;
    std::vector<int32_t> positions = {0, 1, textLength, textLength + 1};
    if (textLength <= EveryPositionUpTo) {
        for (int32_t pos = 2; pos < textLength; ++pos)
            positions.push_back(pos);
    } else {
        for (int i = 0; i < Sampled; ++i)
            positions.push_back(1 + random.Below(textLength));
    }
    return positions;
}

// Every search routine, from starts and limits that random picks, and
// replace-all give what the naive reference gives, with case matched and
// ignored.
void ExpectRoutinesAgree(const std::string& pattern, const std::string& text, const std::string& replacement,
                         RandomStrings& random) {
    for (const bool matchCase : {true, false}) {
        ASSERT_NO_FATAL_FAILURE(ExpectSearchesAgree(pattern, text, matchCase,
                                                    StartsAndLimits(random, static_cast<int>(text.size()))));
        std::string actual = text;
        std::string expected = text;
        ASSERT_EQ(StrReplaceAll(actual, pattern, replacement, matchCase),
                  naive::ReplaceAll(expected, pattern, replacement, matchCase));
        ASSERT_EQ(actual, expected);
    }
}

// Periodic texts and patterns over tiny alphabets (with case pairs and
// double-byte lead bytes), so that the linear search takes over, from the
// first window or from one deep in the text, and must give what the naive
// reference gives: in both directions, from starts and limits, with and
// without case, and in replace-all.
TEST_P(LinearFinish, AgreesWithNaiveOnPeriodicTexts) {
    const TPeriodicCase& c = GetParam();
    const std::vector<std::string> alphabets = {"ab", "aA", "aAbB", "\x81\x82", "a\xE1"};
    const TComparisonsPerByte allowance(c.comparisonsPerByte);
    const uint64_t linearBefore = searchinternals::LinearFinishCount();
    RandomStrings random(static_cast<uint32_t>(c.maxTextLength + c.comparisonsPerByte));
    for (int round = 0; round < c.rounds; ++round) {
        const std::string& alphabet = alphabets[static_cast<size_t>(round) % alphabets.size()];
        const std::string text = random.Periodic(alphabet, c.maxTextLength);
        std::string pattern = random.Periodic(alphabet, c.maxPatternLength);
        if (random.Below(2) == 0 && !text.empty()) {
            const int length = 1 + random.Below(c.maxPatternLength);
            pattern = text.substr(static_cast<size_t>(random.Below(static_cast<int>(text.size()))),
                                  static_cast<size_t>(length));
            if (random.Below(2) == 0)
                pattern[static_cast<size_t>(random.Below(static_cast<int>(pattern.size())))] ^= 0x20;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectRoutinesAgree(pattern, text, random.From(alphabet, 3), random));
    }
    EXPECT_GE(searchinternals::LinearFinishCount() - linearBefore,
              static_cast<uint64_t>(c.minLinearFinishes));
}

// The least counts of linear finishes are about half those seen: in every
// case the linear search answered many of the calls.
INSTANTIATE_TEST_SUITE_P(
    Allowances, LinearFinish,
    testing::Values(TPeriodicCase{0, 40, 8, 2000, 20000}, TPeriodicCase{1, 60, 12, 1500, 10000},
                    TPeriodicCase{2, 200, 30, 1000, 3500},
                    TPeriodicCase{searchinternals::DefaultComparisonsPerByte, 600, 80, 300, 750}));

// In UTF-8, ignoring case reads each byte of the text as part of its
// character's folding. The texts mix letters whose folding keeps their
// length (Р D0 A0 and р D1 80 differ in their first byte, and no capital
// begins as ր D6 80 does), letters whose
// folding has another length (which does not count), Japanese, ASCII, and
// bytes that form no character or that cut a neighbour's sequence short.
// The patterns are cut anywhere from the text, up to past the longest that
// the vector scan takes, and flipping 0x20 turns À (C3 80) into à (C3 A0).
// Once with the skipping search and once with the linear one from the first
// comparison on.
TEST(RoutinesAgainstNaive, Utf8SearchesAndReplaceAllAgree) {
    constexpr int MaxPieces = 60;
    constexpr int LongestCut = 80;
    const TCodePageGuard utf8(TCodePage::Utf8);
    const std::vector<std::string> pieces = {
        "a",
        "A",
        " ",
        SystemText(u8"À"),
        SystemText(u8"à"),
        SystemText(u8"Р"),
        SystemText(u8"р"),
        SystemText(u8"Ր"),
        SystemText(u8"ր"),
        SystemText(u8"Σ"),
        SystemText(u8"ς"),
        SystemText(u8"Ａ"),
        SystemText(u8"ａ"),
        SystemText(u8"𐐀"),
        SystemText(u8"𐐨"),
        SystemText(u8"ſ"),
        SystemText(u8"日"),
        "\x80",
        "\xD0",
        "\xE6\x97",
        "\xF0\x90",
    };
    RandomStrings random(65001);
    for (const int64_t comparisonsPerByte : {searchinternals::DefaultComparisonsPerByte, int64_t{0}}) {
        const TComparisonsPerByte allowance(comparisonsPerByte);
        const uint64_t linearBefore = searchinternals::LinearFinishCount();
        for (int round = 0; round < Rounds / 4; ++round) {
            const std::string text = random.From(pieces, MaxPieces);
            const std::string pattern = random.PatternFor(text, pieces, LongestCut);
            ASSERT_NO_FATAL_FAILURE(ExpectRoutinesAgree(pattern, text, random.From(pieces, 2), random));
        }
        if (comparisonsPerByte == 0) {
            EXPECT_GT(searchinternals::LinearFinishCount(), linearBefore);
        }
    }
}

TEST(RoutinesAgainstNaive, ByteKindAgreesWithPairingFromTheStart) {
    RandomStrings random(42);
    for (int round = 0; round < Rounds; ++round) {
        // Now and then a system without double-byte support.
        const TLeadBytesGuard leadBytes(round % 10 == 0 ? TLeadByteSet() : LeadBytes);
        const std::string text =
            random.From(Alphabets[static_cast<size_t>(round) % Alphabets.size()], MaxTextLength);
        for (int32_t pos = -1; pos <= static_cast<int32_t>(text.size()) + 1; ++pos)
            ASSERT_EQ(StrByteKind(text, pos), naive::ByteKind(text, pos))
                << testing::PrintToString(text) << " position " << pos;
    }
}

} // namespace
