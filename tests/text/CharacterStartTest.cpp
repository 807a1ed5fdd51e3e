// The character-start rule with both pairings in use, ByteType's (a lead
// byte begins a pair whatever follows) and StrByteKind's (only before a byte
// of TrailByteSet), and with UTF-8's well-formed sequences: reading back
// from an index, and walking a text once while skipping indexes, find the
// characters of a walk from its start.
#include "codepage/CharacterStart_p.h"
#include "tests/text/NaiveReference.h"
#include "text/DataList_p.h"

#include <gtest/gtest.h>
#include <iconv.h>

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
template <class TRule>
void CheckAgainstWalkFromStart(const std::string& text, std::mt19937& random, const std::vector<bool>& expected) {
    const TRule rule;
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
        CheckAgainstWalkFromStart<TByteTypeRule>(text, random, naive::CharacterStarts(text, TByteTypeRule()));
        CheckAgainstWalkFromStart<TStrByteKindRule>(text, random, naive::CharacterStarts(text, TStrByteKindRule()));
    }
}

// --- UTF-8.

// Whether glibc's decoder takes the bytes, all of them, as one character
// (not a surrogate, which some decoders let through).
bool OneUtf8Character(std::string_view bytes) {
    const iconv_t decoder = iconv_open("UTF-32LE", "UTF-8");
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    unsigned char utf32[8];
    char* out = reinterpret_cast<char*>(utf32);
    size_t outLeft = sizeof utf32;
    const bool converted = iconv(decoder, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    iconv_close(decoder);
    const uint32_t c = utf32[0] | utf32[1] << 8 | utf32[2] << 16 | uint32_t{utf32[3]} << 24;
    return converted && inLeft == 0 && outLeft == sizeof utf32 - 4 && !(c >= 0xD800 && c <= 0xDFFF);
}

// The character starts of a walk from the start, each character the
// longest run of two to four bytes that decodes as one, or one byte.
std::vector<bool> Utf8StartsByDecoding(const std::string& text) {
    std::vector<bool> starts(text.size() + 1, false);
    for (size_t i = 0; i < text.size();) {
        starts[i] = true;
        size_t length = 1;
        for (size_t n = 4; n >= 2; --n) {
            if (i + n <= text.size() && OneUtf8Character(std::string_view(text).substr(i, n))) {
                length = n;
                break;
            }
        }
        i += length;
    }
    starts[text.size()] = true;
    return starts;
}

struct TUtf8Case {
    const char* name;
    std::string text;
    std::vector<size_t> starts;
};

void PrintTo(const TUtf8Case& c, std::ostream* out) {
    *out << c.name;
}

class Utf8CharacterStartTest : public testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf8CharacterStartTest, FindsTheWellFormedSequences) {
    const TUtf8Case& c = GetParam();
    EXPECT_EQ(StartsOneByOne(c.text, TUtf8Rule()), c.starts);
    EXPECT_EQ(StartsInOneWalk(c.text, TUtf8Rule()), c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8CharacterStartTest,
    testing::Values(TUtf8Case{"ASCII", "ab", {0, 1, 2}},
                    TUtf8Case{"日 (three bytes)", "\xE6\x97\xA5", {0, 3}},
                    TUtf8Case{"é then an emoji (four bytes)", "\xC3\xA9\xF0\x9F\x98\x80", {0, 2, 6}},
                    TUtf8Case{"stray continuation and 0xFF bytes", "\x80\xFF\xBF", {0, 1, 2, 3}},
                    TUtf8Case{"a sequence cut short", "\xE6\x97" "a", {0, 1, 2, 3}},
                    TUtf8Case{"an overlong form", "\xC0\x80\xE0\x80\x80", {0, 1, 2, 3, 4, 5}},
                    TUtf8Case{"a surrogate", "\xED\xA0\x80", {0, 1, 2, 3}},
                    TUtf8Case{"past U+10FFFF", "\xF4\x90\x80\x80", {0, 1, 2, 3, 4}},
                    TUtf8Case{"continuation bytes after a character", "\xC3\xA9\xA9\xA9\xA9", {0, 2, 3, 4, 5}}));

TEST(Utf8CharacterStartTest, AgreesWithDecodingFromTheStart) {
    // Bytes of one- to four-byte characters, mostly continuation bytes so
    // that long runs of them turn up, and bytes that begin nothing.
    const std::string alphabet("\x41\xC3\xE6\xF0\x9F\x97\xA5\x80\xBF\xBF\xED\xF4\x90\xC0\xFF", 15);
    constexpr int Rounds = 500;
    constexpr size_t MaxLength = 40;
    std::mt19937 random(11);
    for (int round = 0; round < Rounds; ++round) {
        std::string text(std::uniform_int_distribution<size_t>(0, MaxLength)(random), ' ');
        for (char& c : text)
            c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        CheckAgainstWalkFromStart<TUtf8Rule>(text, random, Utf8StartsByDecoding(text));
    }
}

} // namespace
