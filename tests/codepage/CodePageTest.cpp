#include "codepage/CodePage.h"

#include "codepage/CodePage_p.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <vector>
#include <iconv.h>

using namespace sd;

namespace {

// What makes a byte a lead byte: glibc's decoder takes it alone for the
// start of a character that is not complete yet (EINVAL), where it decodes a
// single byte or rejects one that forms no character (EILSEQ).
TLeadByteSet BytesIconvTakesForIncomplete(const char* charset) {
    TLeadByteSet incomplete;
    const iconv_t decoder = iconv_open("UTF-32LE", charset);
    if (decoder == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "glibc has no " << charset << " decoder";
        return incomplete;
    }
    for (unsigned b = 0; b < incomplete.size(); ++b) {
        char in = static_cast<char>(b);
        char out[sizeof(char32_t)];
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        iconv(decoder, nullptr, nullptr, nullptr, nullptr);
        if (iconv(decoder, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) && errno == EINVAL)
            incomplete.set(b);
    }
    iconv_close(decoder);
    return incomplete;
}

TEST(CodePageTest, LeadBytesAreThoseOfCodePage932) {
    const TLeadByteSet expected = BytesIconvTakesForIncomplete("CP932");
    EXPECT_EQ(LeadBytes, expected);
    EXPECT_EQ(Cp932LeadBytes(), expected);
}

TEST(CodePageTest, LeadBytesFollowTheCodePage) {
    {
        const TCodePageGuard utf8(TCodePage::Utf8);
        EXPECT_EQ(SystemCodePage(), TCodePage::Utf8);
        // The first bytes of well-formed sequences: not the overlong C0 and
        // C1, nothing beyond U+10FFFF.
        for (unsigned b = 0; b < 256; ++b)
            EXPECT_EQ(LeadBytes.test(b), b >= 0xC2 && b <= 0xF4) << b;
        EXPECT_EQ(Utf8LeadBytes(), LeadBytes);
    }
    EXPECT_EQ(SystemCodePage(), TCodePage::Cp932);
    EXPECT_EQ(LeadBytes, Cp932LeadBytes());
}

TEST(CodePageTest, ChoosingAnotherCodePageOnceItIsReadIsRefused) {
    const TCodePage page = SystemCodePage();
    const TCodePage other = page == TCodePage::Cp932 ? TCodePage::Utf8 : TCodePage::Cp932;
    EXPECT_NO_THROW(SetSystemCodePage(page));
    try {
        SetSystemCodePage(other);
        ADD_FAILURE() << "another code page was taken while one is in use";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("before the first component"), std::string::npos) << e.what();
    }
    EXPECT_EQ(SystemCodePage(), page);
    EXPECT_EQ(LeadBytes, page == TCodePage::Cp932 ? Cp932LeadBytes() : Utf8LeadBytes());
}

struct TFoldCase {
    TCodePage page;
    std::string text;
    std::string folded;
};

void PrintTo(const TFoldCase& c, std::ostream* out) {
    *out << (c.page == TCodePage::Utf8 ? "UTF-8 " : "932 ") << testing::PrintToString(c.text);
}

class CaseFoldedTest : public testing::TestWithParam<TFoldCase> {};

TEST_P(CaseFoldedTest, FoldsAsTheCodePageFolds) {
    const TFoldCase& c = GetParam();
    const TCodePageGuard page(c.page);
    EXPECT_EQ(CaseFolded(c.text), c.folded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseFoldedTest,
    testing::Values(
        // Code page 932: the ASCII letters only, also as second bytes.
        TFoldCase{TCodePage::Cp932, "caf\x83\x72", "CAF\x83\x52"},
        // UTF-8: simple folding where the folded form has the same length.
        TFoldCase{TCodePage::Utf8, "CAF\xC3\x89", "caf\xC3\xA9"},               // CAFÉ
        TFoldCase{TCodePage::Utf8, "\xCE\xA9\xD0\x94\xEF\xBC\xA1", "\xCF\x89\xD0\xB4\xEF\xBD\x81"}, // ΩДＡ
        TFoldCase{TCodePage::Utf8, "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},   // Deseret 𐐀
        TFoldCase{TCodePage::Utf8, "\xCF\x91\xCF\xB4", "\xCE\xB8\xCE\xB8"},   // ϑϴ: both θ
        // Not folded: the folded form has another length, or there is none.
        TFoldCase{TCodePage::Utf8, "\xC5\xBF", "\xC5\xBF"},                     // ſ (to s)
        TFoldCase{TCodePage::Utf8, "\xE2\x84\xAA", "\xE2\x84\xAA"},           // Kelvin sign (to k)
        TFoldCase{TCodePage::Utf8, "\xE1\xBA\x9E", "\xE1\xBA\x9E"},           // ẞ (to ß)
        TFoldCase{TCodePage::Utf8, "\xC4\xB0", "\xC4\xB0"},                     // İ
        TFoldCase{TCodePage::Utf8, "\xE6\x97\xA5", "\xE6\x97\xA5"},           // 日
        // Bytes that form no character stay, and do not hide the letters after them.
        TFoldCase{TCodePage::Utf8, "\x80Z\xFF\xC3Z\xE6\x97", "\x80z\xFF\xC3z\xE6\x97"}));

TEST(CodePageTest, LeadBytesGuardRestoresTheSetWhenItGoes) {
    const TLeadByteSet before = LeadBytes;
    {
        const TLeadBytesGuard noLeadBytes{TLeadByteSet()};
        EXPECT_TRUE(LeadBytes.none());
        EXPECT_FALSE(IsLeadByte(0x82));
        EXPECT_EQ(ByteType("\x82\xA0", 1), TMbcsByteType::mbSingleByte);
    }
    EXPECT_EQ(LeadBytes, before);
    EXPECT_TRUE(IsLeadByte(0x82));
}

TEST(CodePageTest, UpCaseFoldsOnlyAsciiLetters) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char expected = b >= 'a' && b <= 'z' ? static_cast<char>(b - 0x20) : c;
        EXPECT_EQ(UpCase(c), expected) << b;
    }
    EXPECT_EQ(UpperCase(std::string("az\x83\x72`{AZ\0q", 11)), std::string("AZ\x83\x52`{AZ\0Q", 11));
}

struct TByteTypeCase {
    std::string text;
    int32_t index;
    TMbcsByteType expected;
};

// Shows a row by its bytes and index, in test names and failures.
void PrintTo(const TByteTypeCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.text) << " at " << c.index;
}

class ByteTypeTest : public testing::TestWithParam<TByteTypeCase> {};

TEST_P(ByteTypeTest, CountsLeadBytesBefore) {
    const TByteTypeCase& c = GetParam();
    EXPECT_EQ(ByteType(c.text, c.index), c.expected);
}

using enum TMbcsByteType;

struct TUtf8ByteTypeCase {
    std::string text;
    std::vector<TMbcsByteType> expected;
};

void PrintTo(const TUtf8ByteTypeCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.text);
}

class Utf8ByteTypeTest : public testing::TestWithParam<TUtf8ByteTypeCase> {};

TEST_P(Utf8ByteTypeTest, WellFormedSequencesAreLeadAndTrailTheRestSingle) {
    const TCodePageGuard utf8(TCodePage::Utf8);
    const TUtf8ByteTypeCase& c = GetParam();
    for (size_t i = 0; i < c.text.size(); ++i)
        EXPECT_EQ(ByteType(c.text, static_cast<int32_t>(i)), c.expected[i]) << "at " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ByteTypeTest,
    testing::Values(
        TUtf8ByteTypeCase{"\xE6\x97\xA5", {mbLeadByte, mbTrailByte, mbTrailByte}},           // 日
        TUtf8ByteTypeCase{"a\xC3\xA9", {mbSingleByte, mbLeadByte, mbTrailByte}},              // aé
        TUtf8ByteTypeCase{"\xF0\x9F\x98\x80", {mbLeadByte, mbTrailByte, mbTrailByte, mbTrailByte}}, // 😀
        TUtf8ByteTypeCase{"\x80\xFF", {mbSingleByte, mbSingleByte}},                          // stray
        TUtf8ByteTypeCase{"\xE6\x97" "a", {mbSingleByte, mbSingleByte, mbSingleByte}},          // cut short
        TUtf8ByteTypeCase{"a\xC3", {mbSingleByte, mbSingleByte}},                              // cut at the end
        TUtf8ByteTypeCase{"\xC0\x80", {mbSingleByte, mbSingleByte}},                          // overlong
        TUtf8ByteTypeCase{"\xED\xA0\x80", {mbSingleByte, mbSingleByte, mbSingleByte}},      // a surrogate
        TUtf8ByteTypeCase{"\xC3\xA9\xA9", {mbLeadByte, mbTrailByte, mbSingleByte}}));       // é and a stray

INSTANTIATE_TEST_SUITE_P(
    Cases, ByteTypeTest,
    testing::Values(TByteTypeCase{"\x82\xA0", 0, mbLeadByte}, TByteTypeCase{"\x82\xA0", 1, mbTrailByte},
                    TByteTypeCase{"a\x82", 1, mbLeadByte}, // no look at the byte after
                    TByteTypeCase{"\x82\x0D", 1, mbTrailByte}, TByteTypeCase{"\x82\x82\x82", 2, mbLeadByte},
                    TByteTypeCase{"\x82\x82\x82\x82", 3, mbTrailByte}, TByteTypeCase{"a", 0, mbSingleByte},
                    TByteTypeCase{std::string("\x82\0", 2), 1, mbSingleByte},
                    TByteTypeCase{"\x82\xA0", 2, mbSingleByte}, TByteTypeCase{"\x82\xA0", -1, mbSingleByte},
                    TByteTypeCase{"", 0, mbSingleByte}));

} // namespace
