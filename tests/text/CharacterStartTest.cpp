// The character-start rule with both pairings in use, ByteType's (a lead
// byte begins a pair whatever follows) and StrByteKind's (only before a byte
// of TrailByteSet): reading back from an index, and walking a text once
// while skipping indexes, find the characters of a walk from its start.
#include "codepage/CharacterStart_p.h"
#include "tests/text/NaiveReference.h"
#include "text/DataList_p.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace sd;

namespace {

template <class TRule> std::vector<size_t> StartsOneByOne(const std::string& text, const TRule& rule) {
    std::vector<size_t> starts;
    for (size_t i = 0; i <= text.size(); ++i)
        if (IsCharacterStart(text, i, rule))
            starts.push_back(i);
    return starts;
}

template <class TRule> std::vector<size_t> StartsInOneWalk(const std::string& text, const TRule& rule) {
    TCharacterStarts<TRule> walk(text, rule);
    std::vector<size_t> starts;
    for (size_t i = 0; i <= text.size(); ++i)
        if (walk.IsStart(i))
            starts.push_back(i);
    return starts;
}

struct TStartsCase {
    std::string text;
    // The indexes where characters begin, the end of the text included.
    std::vector<size_t> byByteType;
    std::vector<size_t> byStrByteKind;
};

// Shows a row by its bytes, in test names and failures.
void PrintTo(const TStartsCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.text);
}

class CharacterStartTest : public testing::TestWithParam<TStartsCase> {};

TEST_P(CharacterStartTest, FindsTheCharactersOfEachPairing) {
    const TStartsCase& c = GetParam();
    EXPECT_EQ(StartsOneByOne(c.text, TByteTypeRule()), c.byByteType);
    EXPECT_EQ(StartsInOneWalk(c.text, TByteTypeRule()), c.byByteType);
    EXPECT_EQ(StartsOneByOne(c.text, TStrByteKindRule()), c.byStrByteKind);
    EXPECT_EQ(StartsInOneWalk(c.text, TStrByteKindRule()), c.byStrByteKind);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterStartTest,
                         testing::Values(TStartsCase{"", {0}, {0}},
                                         TStartsCase{"\x82\xA0\x41", {0, 2, 3}, {0, 2, 3}},
                                         // A run of pair-beginning bytes is paired from its start.
                                         TStartsCase{"\x82\x82\x82\x41", {0, 2, 4}, {0, 2, 4}},
                                         TStartsCase{"\x41\x82\x82\x82", {0, 1, 3, 4}, {0, 1, 3, 4}},
                                         // A lead byte at the end is a character of its own.
                                         TStartsCase{"\x41\x82", {0, 1, 2}, {0, 1, 2}},
                                         // A control byte, a NUL or a byte above 0xFC after a lead
                                         // byte ends a pair only for ByteType.
                                         TStartsCase{"\x82\x0D", {0, 2}, {0, 1, 2}},
                                         TStartsCase{std::string("\x82\x00\x41", 3), {0, 2, 3}, {0, 1, 2, 3}},
                                         TStartsCase{"\x82\xFD\x82\xFC", {0, 2, 4}, {0, 1, 2, 4}},
                                         TStartsCase{"\x82\x0D\x82\x82\x82", {0, 2, 4, 5}, {0, 1, 2, 4, 5}}));

// Asks one walk about random increasing indexes, so that it reads back over
// gaps of every length, and checks each answer and each single question
// against the walk from the start.
template <class TRule> void CheckAgainstWalkFromStart(const std::string& text, std::mt19937& random) {
    const TRule rule;
    const std::vector<bool> expected = naive::CharacterStarts(text, rule);
    TCharacterStarts<TRule> walk(text, rule);
    for (size_t i = std::uniform_int_distribution<size_t>(0, 3)(random); i <= text.size();
         i += std::uniform_int_distribution<size_t>(1, 6)(random))
        ASSERT_EQ(walk.IsStart(i), expected[i]) << testing::PrintToString(text) << " index " << i;
    for (size_t i = 0; i <= text.size(); ++i)
        ASSERT_EQ(IsCharacterStart(text, i, rule), expected[i])
            << testing::PrintToString(text) << " index " << i;
}

TEST(CharacterStartTest, AgreesWithAWalkFromTheStart) {
    // Mostly lead bytes, so that long runs turn up, and bytes that end a
    // pair for one pairing only.
    const std::string alphabet("\x82\x82\x82\xE0\xA0\x41\x0D\x00\xFD", 9);
    constexpr int Rounds = 500;
    constexpr size_t MaxLength = 40;
    std::mt19937 random(7);
    for (int round = 0; round < Rounds; ++round) {
        std::string text(std::uniform_int_distribution<size_t>(0, MaxLength)(random), ' ');
        for (char& c : text)
            c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        CheckAgainstWalkFromStart<TByteTypeRule>(text, random);
        CheckAgainstWalkFromStart<TStrByteKindRule>(text, random);
    }
}

} // namespace
