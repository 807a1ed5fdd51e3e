#include "codepage/Utf8Codec.h"

#include "codepage/CodePage.h"
#include "codepage/CodePage_p.h"
#include "codepage/Cp932Codec.h"
#include "codepage/SystemText.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <random>

using namespace sd;

namespace {

// glibc's strict UTF-8 decoder as the reference for well-formed text.
std::u16string IconvUtf16(const std::string& bytes) {
    const iconv_t decoder = iconv_open("UTF-16LE", "UTF-8");
    // One unit per input byte is enough: one to three bytes give one unit, four bytes give two.
    // The extra unit keeps the buffer from being empty.
    std::u16string out(bytes.size() + 1, u'\0');
    char* in = const_cast<char*>(bytes.data());
    char* to = reinterpret_cast<char*>(out.data());
    size_t inLeft = bytes.size();
    size_t outLeft = out.size() * sizeof(char16_t);
    const size_t converted = iconv(decoder, &in, &inLeft, &to, &outLeft);
    iconv_close(decoder);
    EXPECT_NE(converted, static_cast<size_t>(-1)) << testing::PrintToString(bytes);
    // iconv leaves the count of unused bytes in outLeft. For "a\xC3\xA9" the buffer has 4 units, 8
    // bytes, of which 4 stay unused, so 2 units remain.
    out.resize((out.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t));
    return out;
}

// Random bytes, mostly well-formed characters of one to four bytes, with
// bytes that form none among them.
std::string RandomText(std::mt19937& random, size_t characters) {
    // Neighbouring pieces can join: "\xC3" followed by "\x80" is a well-formed U+00C0, so a stray
    // piece does not stay stray in every text.
    const std::string pieces[] = {"a",  "Z",           "\r\n",         "\xC3\xA9",         "\xD0\x94",
                                  "\xE6\x97\xA5",     "\xEF\xBC\xA1", "\xF0\x9F\x98\x80", "\x80",
                                  "\xFF",             "\xC3",         "\xE6\x97",         "\xED\xA0\x80",
                                  "\xC0\xAF",         "\xF4\x90\x80\x80"};
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::string text;
    for (size_t i = 0; i < characters; ++i)
        text += pieces[pick(random)];
    return text;
}

TEST(Utf8CodecTest, EveryByteStringComesBackAsItWas) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        // Zero to 39 pieces, so the empty string is covered too.
        const std::string bytes = RandomText(random, round % 40);
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(bytes)), bytes) << testing::PrintToString(bytes);
    }
    for (unsigned b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(one)), one) << b;
    }
}

TEST(Utf8CodecTest, WellFormedTextDecodesAsTheStrictDecoderDoes) {
    // Ends with U+10FFFF, the last code point, and U+FFFF, the last one of three bytes.
    const std::string text = "caf\xC3\xA9 \xD0\x94 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xEF\xBF\xBF";
    EXPECT_EQ(Utf8ToUtf16(text), IconvUtf16(text));
}

struct TDecodeCase {
    std::string bytes;
    std::u16string units;
    bool exact;
};

void PrintTo(const TDecodeCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.bytes);
}

class Utf8DecodeTest : public testing::TestWithParam<TDecodeCase> {};

TEST_P(Utf8DecodeTest, StrayBytesBecomeTheirStandIns) {
    const TDecodeCase& c = GetParam();
    std::u16string out(c.bytes.size(), u'\0');
    // Starts as the wrong answer, so a decoder that never sets the flag fails the test.
    bool exact = !c.exact;
    out.resize(Utf8ToUtf16(c.bytes, out.data(), &exact));
    EXPECT_EQ(out, c.units);
    EXPECT_EQ(exact, c.exact);
    EXPECT_EQ(Utf16ToUtf8(out), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    testing::Values(TDecodeCase{"a\xC3\xA9", u"a\u00E9", true}, TDecodeCase{"\xF0\x9F\x98\x80", u"\U0001F600", true},
                    TDecodeCase{"\x80", u"\xDC80", true}, TDecodeCase{"\xFF\xC0", u"\xDCFF\xDCC0", true},
                    // A byte that begins a sequence may pair with what comes to follow it.
                    TDecodeCase{"\xC3", u"\xDCC3", false}, TDecodeCase{"\xE6\x97" "a", u"\xDCE6\xDC97" "a", false},
                    TDecodeCase{"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80", false}));

TEST(Utf8CodecTest, UnpairedSurrogatesOtherThanStandInsHaveNoForm) {
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800" "b\xDC00\xDF00"), "a?b??");
    EXPECT_FALSE(HasUtf8Form(0xD800));
    EXPECT_FALSE(HasUtf8Form(0xDC7F));
    EXPECT_TRUE(HasUtf8Form(0xDC80));
    EXPECT_TRUE(HasUtf8Form(0xDCFF));
    EXPECT_FALSE(HasUtf8Form(0xDD00));
    EXPECT_TRUE(HasUtf8Form(0x1F600));
    EXPECT_FALSE(HasUtf8Form(0x110000));
}

TEST(Utf8CodecTest, CharLengthIsTheWellFormedSequence) {
    // Only empty text gives 0. A stray byte or a cut sequence counts as 1.
    EXPECT_EQ(Utf8CharLength(""), 0u);
    EXPECT_EQ(Utf8CharLength("ab"), 1u);
    EXPECT_EQ(Utf8CharLength("\xE6\x97\xA5z"), 3u);
    EXPECT_EQ(Utf8CharLength("\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(Utf8CharLength("\xE6\x97"), 1u);
    EXPECT_EQ(Utf8CharLength("\xA5"), 1u);
}

TEST(SystemTextTest, ConvertsInTheChosenCodePage) {
    const std::string utf8 = "\xE6\x97\xA5\xC3\xA9";
    EXPECT_EQ(Utf8ToSystem(utf8), Utf8ToCp932(utf8));
    EXPECT_EQ(SystemToUtf16("\x93\xFA"), u"\u65E5");
    EXPECT_FALSE(HasSystemForm(0xE9));
    EXPECT_EQ(SystemCharLength("\x93\xFA"), 2u);

    // The expectations above need code page 932 in use; from here to the end of the test it is
    // UTF-8.
    const TCodePageGuard page(TCodePage::Utf8);
    EXPECT_EQ(Utf8ToSystem(utf8), utf8);
    EXPECT_EQ(SystemToUtf16(utf8), u"\u65E5\u00E9");
    EXPECT_EQ(Utf16ToSystem(u"\u65E5\xDC80"), "\xE6\x97\xA5\x80");
    EXPECT_TRUE(HasSystemForm(0xE9));
    EXPECT_EQ(SystemCharLength(utf8), 3u);
    // What goes out as UTF-8 is UTF-8: a stray byte shows as U+FFFD.
    EXPECT_EQ(SystemToUtf8("a\x80" "b"), "a\xEF\xBF\xBD" "b");
}

} // namespace
