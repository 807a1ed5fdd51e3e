// MulDiv: a * b / c with a 64-bit product, rounded to the nearest integer
// with halves away from zero; c == 0 and results that do not fit give -1.
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace sd;

namespace {

struct MulDivCase {
    int32_t a, b, c, expected;
};

class MulDivTest : public ::testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsHalvesAwayFromZero) {
    const MulDivCase& row = GetParam();
    EXPECT_EQ(MulDiv(row.a, row.b, row.c), row.expected) << row.a << " * " << row.b << " / " << row.c;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MulDivTest,
    ::testing::Values(
        // The dialog layout: base value for 12 pixels, scaled to s.
        MulDivCase{12, 12, 12, 12}, MulDivCase{100, 10, 12, 83}, MulDivCase{100, 20, 12, 167},
        MulDivCase{25, 13, 12, 27}, MulDivCase{6, 10, 12, 5},
        // Exact halves go away from zero, on both sides.
        MulDivCase{3, 1, 2, 2}, MulDivCase{5, 1, 2, 3}, MulDivCase{-3, 1, 2, -2}, MulDivCase{3, -1, 2, -2},
        MulDivCase{3, 1, -2, -2}, MulDivCase{-3, -1, 2, 2}, MulDivCase{-3, 1, -2, 2},
        // Just under and over a half.
        MulDivCase{4, 1, 3, 1}, MulDivCase{5, 1, 3, 2}, MulDivCase{-4, 1, 3, -1}, MulDivCase{-5, 1, 3, -2},
        // The product needs 64 bits.
        MulDivCase{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        MulDivCase{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}, MulDivCase{100000, 100000, 1000000, 10000},
        MulDivCase{INT32_MIN, 1, -1, -1},
        // A result that does not fit, and division by zero.
        MulDivCase{INT32_MAX, 2, 1, -1}, MulDivCase{1, 1, 0, -1}, MulDivCase{0, 5, 0, -1},
        MulDivCase{0, 5, 7, 0}));

} // namespace
