#include "codepage/CodePage.h"

#include "codepage/CodePage_p.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>

using namespace sd;

namespace {

// What makes a byte a lead byte: glibc's decoder takes it alone for the
// start of a character that is not complete yet (EINVAL), where it decodes a
// single byte or rejects one that forms no character (EILSEQ).
TLeadByteSet BytesIconvTakesForIncomplete() {
    TLeadByteSet incomplete;
    const iconv_t decoder = iconv_open("UTF-32LE", "CP932");
    if (decoder == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "glibc has no CP932 decoder";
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
    const TLeadByteSet expected = BytesIconvTakesForIncomplete();
    EXPECT_EQ(LeadBytes, expected);
    EXPECT_EQ(Cp932LeadBytes(), expected);
}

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
