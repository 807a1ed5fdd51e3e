/*
 * Checks how StrByteKind classes the byte at a 1-based position as single, lead or trail. A table
 * of byte strings drives the main test, which asks about each position and one step beyond either
 * end. Separate tests cover extreme positions, an empty set of lead bytes, and the bounds of
 * TrailByteSet, which decides whether a lead byte gets a partner.
 */
#include "text/DataList.h"

#include "codepage/CodePage_p.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sd;

namespace {

struct TByteKindCase {
    std::string text;
    // Kinds for positions 0 to length + 1.
    std::vector<uint8_t> kinds;
};

// Shows a row by its bytes, in test names and failures.
void PrintTo(const TByteKindCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.text);
}

class ByteKindTest : public testing::TestWithParam<TByteKindCase> {};

TEST_P(ByteKindTest, ClassifiesEveryPosition) {
    const TByteKindCase& c = GetParam();
    // Two more kinds than bytes, for positions 0 and length + 1; a miscounted row stops here,
    // before the loop takes its bound from kinds.
    ASSERT_EQ(c.kinds.size(), c.text.size() + 2);
    for (int32_t pos = 0; pos < static_cast<int32_t>(c.kinds.size()); ++pos)
        EXPECT_EQ(StrByteKind(c.text, pos), c.kinds[static_cast<size_t>(pos)]) << "position " << pos;
}

// In the last row 0x0D is below 0x20, so bytes 1 and 2 stand alone, bytes 3 and 4 pair, and byte 5
// has no partner: 0 0 1 2 0 between the two outside zeros. The row with a NUL gives its length,
// since a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(Cases, ByteKindTest,
                         testing::Values(TByteKindCase{"", {0, 0}},
                                         TByteKindCase{"\x82\xA0\x82\xA2", {0, 1, 2, 1, 2, 0}},
                                         TByteKindCase{"\x61\x82\xA0", {0, 0, 1, 2, 0}},
                                         // A lead byte at the end, or before a byte that cannot follow it.
                                         TByteKindCase{"\x61\x82", {0, 0, 0, 0}},
                                         TByteKindCase{"\x82\x0D", {0, 0, 0, 0}},
                                         TByteKindCase{std::string("\x82\x00\x41", 3), {0, 0, 0, 0, 0}},
                                         TByteKindCase{"\x82\xFD\x82\xFC", {0, 0, 0, 1, 2, 0}},
                                         // A run of bytes from the lead range is paired from its start.
                                         TByteKindCase{"\x82\x82\x82\x41", {0, 1, 2, 1, 2, 0}},
                                         TByteKindCase{"\x41\x82\x82\x82", {0, 0, 1, 2, 0, 0}},
                                         TByteKindCase{"\x82\x0D\x82\x82\x82", {0, 0, 0, 1, 2, 0, 0}}));

TEST(ByteKindTest, IgnoresPositionsFarOutside) {
    // At these extremes pos - 1 or pos + 1 would overflow in 32 bits.
    EXPECT_EQ(StrByteKind("\x82\xA0", INT32_MIN), SingleByte);
    EXPECT_EQ(StrByteKind("\x82\xA0", INT32_MAX), SingleByte);
}

TEST(ByteKindTest, SeesOnlySingleBytesWithoutLeadBytes) {
    const TLeadBytesGuard noLeadBytes{TLeadByteSet()};
    // With 0x82 as a lead byte these six bytes would form three pairs.
    const std::string text = "\x82\xA0\x82\x82\x82\x41";
    for (int32_t pos = 0; pos <= static_cast<int32_t>(text.size()) + 1; ++pos)
        EXPECT_EQ(StrByteKind(text, pos), SingleByte) << "position " << pos;
}

TEST(TrailByteSetTest, HoldsSpaceToLastLeadByte) {
    // 0x20 to 0xFC inclusive is 252 - 32 + 1 = 221 values, so with both ends tested below, a gap
    // inside the range would show in the count.
    EXPECT_EQ(TrailByteSet.count(), 221u);
    EXPECT_FALSE(TrailByteSet.test(0x1F));
    EXPECT_TRUE(TrailByteSet.test(0x20));
    EXPECT_TRUE(TrailByteSet.test(0xFC));
    EXPECT_FALSE(TrailByteSet.test(0xFD));
}

} // namespace
