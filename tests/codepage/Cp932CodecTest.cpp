#include "codepage/Cp932Codec.h"

#include "codepage/CodePage.h"
#include "tests/text/NaiveReference.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using namespace sd;

namespace {

constexpr char16_t NoCharacterBase = 0xF780;

struct TDecodeCase {
    std::string bytes;
    std::u16string text;
};

class DecodeTest : public testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeTest, DecodesAndEncodesBack) {
    const TDecodeCase& c = GetParam();
    EXPECT_EQ(Cp932ToUtf16(c.bytes), c.text);
    EXPECT_EQ(Utf16ToCp932(c.text), c.bytes);
    EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8(c.bytes)), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTest,
    testing::Values(TDecodeCase{"", u""}, TDecodeCase{std::string("\0", 1), std::u16string(1, u'\0')},
                    // Backslash and tilde stay ASCII (not yen sign and overline).
                    TDecodeCase{"\\~", u"\\~"}, TDecodeCase{"\xB1\xDF\xA1", u"ｱﾟ｡"},
                    TDecodeCase{"\x8C\x9F\x8D\xF5", u"検索"}, TDecodeCase{"\x81\x5F", u"＼"},
                    // Bytes that form no character keep their value in the private-use range.
                    TDecodeCase{"\x80\xA0\xFD\xFE\xFF", u"\uF800\uF820\uF87D\uF87E\uF87F"},
                    TDecodeCase{"a\x82", u"a\uF802"}, TDecodeCase{"\x82\x0D\x0A", u"\uF802\r\n"},
                    TDecodeCase{"\x81\x81\xA0", u"\uFF1D\uF820"}, TDecodeCase{"\x85\x40", u"\uF805@"},
                    TDecodeCase{"\xF0\x40", u"\uE000"}));

TEST(Cp932CodecTest, ConvertsTheProgramsTexts) {
    EXPECT_EQ(Cp932(u8"検索"), "\x8C\x9F\x8D\xF5");
    EXPECT_EQ(Cp932ToUtf8(Cp932(u8"次を検索 ABC")), "次を検索 ABC");
}

TEST(Cp932CodecTest, CharacterWithoutCodeBecomesQuestionMark) {
    EXPECT_EQ(Utf16ToCp932(u"a\u00E9b"), "a?b");
    EXPECT_EQ(Utf16ToCp932(u"\U0001F600"), "?"); // one character, two units
    EXPECT_EQ(Utf16ToCp932(std::u16string(1, char16_t{0xD800}) + u"x"), "?x");
    for (const char32_t c : {U'\u00E9', U'\u20AC', U'\uD55C', U'\U0001F600', char32_t{0xD800}})
        EXPECT_FALSE(HasCp932Form(c)) << static_cast<unsigned>(c);
    for (const char32_t c : {U'?', U'a', U'\0', U'\u691C', U'\uFF76', char32_t{Cp932NoCharacterBase + 0x81}})
        EXPECT_TRUE(HasCp932Form(c)) << static_cast<unsigned>(c);
    EXPECT_EQ(Utf8ToCp932("\U0001F600"), "?");
    // Each byte of an ill-formed UTF-8 sequence.
    EXPECT_EQ(Utf8ToCp932("\xE6\xA4"
                          "A"),
              "??A");
    EXPECT_EQ(Utf8ToCp932("\xC0\x80"), "??");
    EXPECT_EQ(Utf8ToCp932("\xED\xA0\x80"), "???");
}

// The code that Windows and glibc pick for a character that code page 932
// defines more than once: the JIS X 0208 code, then NEC row 13, then the
// IBM extensions, then the NEC-selected IBM extensions.
int Preference(unsigned code) {
    const unsigned lead = code >> 8;
    if (lead == 0x87)
        return 1;
    if (lead >= 0xFA)
        return 2;
    if (lead == 0xED || lead == 0xEE)
        return 3;
    return 0;
}

TEST(Cp932CodecTest, EveryTwoByteCodeRoundTripsOrBecomesItsPreferredCode) {
    std::map<char16_t, std::vector<unsigned>> codesOf;
    std::map<unsigned, std::string> encodedOf;
    const TLeadByteSet leadBytes = Cp932LeadBytes();
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (!leadBytes.test(lead))
            continue;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string text = Cp932ToUtf16(bytes);
            const std::string encoded = Utf16ToCp932(text);
            EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8(bytes)), encoded);
            // Exact: one character that encodes back to the pair; a lead
            // byte standing alone before its neighbour is not.
            bool exact = false;
            std::u16string into(2, u'\0');
            into.resize(Cp932ToUtf16(bytes, into.data(), &exact));
            EXPECT_EQ(into, text);
            EXPECT_EQ(exact, text.size() == 1 && encoded == bytes) << std::hex << (lead << 8 | trail);
            if (text.size() == 1) {
                EXPECT_TRUE(text[0] < NoCharacterBase || text[0] > NoCharacterBase + 0xFF);
                codesOf[text[0]].push_back(lead << 8 | trail);
                encodedOf[lead << 8 | trail] = encoded;
            } else {
                ASSERT_EQ(text.size(), 2u);
                EXPECT_EQ(text[0], NoCharacterBase + lead);
                EXPECT_EQ(encoded, bytes);
            }
        }
    }
    int duplicates = 0;
    for (const auto& [character, codes] : codesOf) {
        unsigned preferred = codes.front();
        for (unsigned code : codes)
            if (Preference(code) < Preference(preferred))
                preferred = code;
        const std::string preferredBytes{static_cast<char>(preferred >> 8),
                                         static_cast<char>(preferred & 0xFF)};
        for (unsigned code : codes) {
            EXPECT_EQ(encodedOf[code], preferredBytes) << std::hex << code;
            duplicates += code != preferred;
        }
    }
    EXPECT_EQ(duplicates, 398);
}

TEST(Cp932CodecTest, TellsWhetherEachCharacterEncodesBackToItsBytes) {
    const std::pair<std::string, bool> table[] = {
        {"", true},
        {"abc\r\n", true},
        {"\x8C\x9F\x8D\xF5\xB1", true},          // 検索ｱ
        {"\x80\xA0\xFF", true},                   // no characters, and no lead bytes
        {"a\x82", false},                          // a lead byte at the end
        {"\x82\x0D\x0A", false},                  // a lead byte before a break
        {"\x8C\x9F\xED\x40\x8D\xF5", false}};  // 纊 by its duplicate code
    for (const auto& [bytes, exact] : table) {
        bool told = !exact;
        std::u16string text(bytes.size(), u'\0');
        text.resize(Cp932ToUtf16(bytes, text.data(), &told));
        EXPECT_EQ(text, Cp932ToUtf16(bytes)) << testing::PrintToString(bytes);
        EXPECT_EQ(told, exact) << testing::PrintToString(bytes);
    }
}

TEST(Cp932CodecTest, RandomBytesRoundTrip) {
    // The duplicate codes all begin with one of these; without them the
    // round trip must give the same bytes.
    const std::string duplicateLeads = "\x87\xED\xEE\xFA\xFB\xFC";
    std::mt19937 engine(932);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 64);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(static_cast<size_t>(length(engine)), '\0');
        for (char& c : bytes) {
            do {
                c = static_cast<char>(byte(engine));
            } while (round % 2 == 0 && duplicateLeads.find(c) != std::string::npos);
        }
        const std::string encoded = Utf16ToCp932(Cp932ToUtf16(bytes));
        ASSERT_EQ(Utf8ToCp932(Cp932ToUtf8(bytes)), encoded);
        if (bytes.find_first_of(duplicateLeads) == std::string::npos) {
            ASSERT_EQ(encoded, bytes) << testing::PrintToString(bytes);
        } else {
            ASSERT_EQ(encoded, naive::Cp932RoundTrip(bytes)) << testing::PrintToString(bytes);
        }
    }
}

} // namespace
