#include "codepage/CodePage.h"

#include <gtest/gtest.h>

using namespace sd;

namespace {

TEST(CodePageTest, LeadBytesAreThoseOfCodePage932) {
    struct TRow {
        unsigned byte;
        bool lead;
    };
    const TRow rows[] = {{0x00, false}, {0x40, false}, {0x80, false}, {0x81, true}, {0x9F, true},
                         {0xA0, false}, {0xDF, false}, {0xE0, true},  {0xFC, true}, {0xFD, false}};
    for (const TRow& row : rows)
        EXPECT_EQ(LeadBytes.test(row.byte), row.lead) << std::hex << row.byte;
    EXPECT_EQ(LeadBytes.count(), 60u);
    EXPECT_EQ(Cp932LeadBytes(), LeadBytes);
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
