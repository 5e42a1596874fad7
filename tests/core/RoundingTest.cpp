#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/Rounding.h"

using namespace dv;

TEST(Rounding, RoundHalfAwayTable) {
    struct Case { const char* name; long double in; long long out; };
    const Case cases[] = {
        {"half up", 0.5L, 1},          {"half down", -0.5L, -1},        {"below half", 0.49L, 0},
        {"big half", 1234.5L, 1235},   {"big negative half", -1234.5L, -1235},
        {"whole", 7.0L, 7},            {"just below half", 2.4999L, 2}, {"negative below half", -2.4999L, -2},
        {"two and a half", 2.5L, 3},   {"minus two and a half", -2.5L, -3}, {"zero", 0.0L, 0},
        {"large amount", 123456789.5L, 123456790},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.in), c.out) << c.name;
}

TEST(Rounding, DoubleWidenedBeforeRounding) {
    // 0.1 + 0.2 as a double is 0.30000000000000004; times 5 is just above 1.5.
    double d = (0.1 + 0.2) * 5;
    EXPECT_EQ(RoundHalfAway(d), 2);
    EXPECT_EQ(RoundHalfAway(static_cast<long double>(1.5)), 2);
}

TEST(Rounding, HelpersAroundTheRounding) {
    EXPECT_EQ(Sign(-0.1L), -1);
    EXPECT_EQ(Sign(0.0L), 0);
    EXPECT_EQ(Sign(3.0L), 1);
    EXPECT_EQ(TruncToInt64(-7.9L), -7);
    EXPECT_EQ(RoundAwayFromZero(7.1L), 8);
    EXPECT_EQ(RoundAwayFromZero(-7.1L), -8);
    EXPECT_EQ(RoundAwayFromZero(7.0L), 7);
}

TEST(Rounding, OverflowIsAnErrorNotAWrap) {
    EXPECT_THROW(RoundHalfAway(9.3e18L), IntOverflowError);
    EXPECT_THROW(RoundHalfAway(-9.3e18L), IntOverflowError);
    EXPECT_THROW(RoundHalfAway(std::numeric_limits<long double>::infinity()), IntOverflowError);
    EXPECT_THROW(RoundHalfAway(std::nanl("")), IntOverflowError);
    // The largest value plus a half: the integer part fits but the step away does not.
    EXPECT_THROW(RoundAwayFromZero(9223372036854775807.5L), IntOverflowError);
    EXPECT_EQ(RoundHalfAway(-9223372036854775808.0L), std::numeric_limits<std::int64_t>::min());
}

TEST(Rounding, RoundToDecimalsTable) {
    struct Case { long double in; int decimals; long double out; };
    const Case cases[] = {
        {10.125L, 2, 10.13L}, {-10.125L, 2, -10.13L}, {10.124L, 2, 10.12L},
        {1234.5L, -1, 1230.0L}, {1235.0L, -1, 1240.0L}, {2.5L, 0, 3.0L}, {-2.5L, 0, -3.0L},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(RoundToDecimals(c.in, c.decimals)), static_cast<double>(c.out), 1e-9)
            << static_cast<double>(c.in) << " @ " << c.decimals;
}

TEST(Rounding, RoundToDecimalsWithZeroDecimalsAgreesWithRoundHalfAway) {
    for (long double x : {0.5L, -0.5L, 0.49L, 1234.5L, -1234.5L, 7.0L, 99.999L, -0.0001L})
        EXPECT_EQ(RoundToDecimals(x, 0), static_cast<long double>(RoundHalfAway(x)));
}
