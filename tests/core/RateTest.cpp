#include <gtest/gtest.h>

#include <cfenv>

#include "platform/base/Rounding.h"

using namespace dv;

TEST(Rate, ExactHalfRoundsAwayFromZero) {
    struct Case { const char* name; double base; Rate rate; long long out; };
    const Case cases[] = {
        {"1500 at 3.9 %", 1500, Rate{39, 1000}, 59},       {"1500 at 3.9 % negative", -1500, Rate{39, 1000}, -59},
        {"below half", 1499, Rate{39, 1000}, 58},          {"whole result", 1000, Rate{39, 1000}, 39},
        {"a third", 10, Rate{1, 3}, 3},                     {"two thirds", 10, Rate{2, 3}, 7},
        {"large base", 9e15, Rate{1, 2}, 4500000000000000}, {"base with decimals", 0.5, Rate{1, 1}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplyRate(c.base, c.rate), c.out) << c.name;
}

TEST(Rate, DoublesAreTakenByTheirShortestDecimalForm) {
    EXPECT_EQ(Fraction::FromDouble(0.039), Rate(39, 1000));
    EXPECT_EQ(Fraction::FromDouble(-1.5), Rate(-3, 2));
    EXPECT_EQ(Fraction::FromDouble(1e20), Fraction::FromDecimalText("100000000000000000000"));
    EXPECT_EQ(PercentRate(3.9), Rate(39, 1000));
    EXPECT_EQ(ApplyRate(1500, PercentRate(3.9)), 59);  // 1500 * 3.9 / 100 in doubles gives 58.49999...
    EXPECT_THROW(Fraction::FromDouble(std::numeric_limits<double>::infinity()), IntOverflowError);
}

TEST(Rate, DecimalTextIsReadExactly) {
    EXPECT_EQ(Fraction::FromDecimalText("3.9"), Rate(39, 10));
    EXPECT_EQ(Fraction::FromDecimalText("-0,5"), Rate(-1, 2));
    EXPECT_EQ(Fraction::FromDecimalText("1.25e-2"), Rate(1, 80));
    EXPECT_EQ(Fraction::FromDecimalText(" 27 "), Rate(27));
    for (const char* bad : {"", "-", "abc", "1.2.3", "1e", "12x"})
        EXPECT_THROW(Fraction::FromDecimalText(bad), std::invalid_argument) << bad;
}

TEST(Rate, ArithmeticStaysExact) {
    EXPECT_EQ(Rate(1, 10) + Rate(2, 10), Rate(3, 10));
    EXPECT_EQ(Rate(1, 3) * Rate(3), Rate(1));
    EXPECT_EQ(Rate(1) / Rate(3) * Rate(3), Rate(1));
    EXPECT_EQ(Rate(1, 2) - Rate(3, 4), Rate(-1, 4));
    EXPECT_LT(Rate(1, 3), Rate(34, 100));
    EXPECT_EQ(Max(Rate(1, 3), Rate(1, 4)), Rate(1, 3));
    EXPECT_EQ(Min(Rate(1, 3), Rate(1, 4)), Rate(1, 4));
    EXPECT_THROW(Rate(1) / Rate(0), std::domain_error);
    const Fraction huge = Fraction::FromDecimalText("1e37");
    EXPECT_THROW(huge * huge, IntOverflowError);
    EXPECT_THROW(Fraction::FromDecimalText("1e30").roundHalfAway(), IntOverflowError);
}

// The text of a value names it alone: in lowest terms, the sign on the numerator, every digit of a
// numerator beyond 64 bits (10^30 / 7 stays 10^30 over 7: 7 does not divide a power of ten).
TEST(Rate, TextNamesTheValueInLowestTerms) {
    struct Case { const char* name; Fraction in; const char* text; };
    const Case cases[] = {
        {"a half given as 2/4", Rate(2, 4), "1/2"},
        {"negative denominator", Rate(3, -6), "-1/2"},
        {"zero", Rate(0, 5), "0/1"},
        {"whole", Rate(27), "27/1"},
        {"a correction per hour", Rate(26786, 3 * 178), "13393/267"},
        {"beyond 64 bits", Fraction::FromDecimalText("1e30") / Rate(7), "1000000000000000000000000000000/7"},
        {"negative beyond 64 bits", Fraction::FromDecimalText("-1e30") / Rate(7), "-1000000000000000000000000000000/7"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in.text(), c.text) << c.name;
}

TEST(Rate, RoundingRulesByName) {
    struct Case { Fraction in; long long away; long long even; };
    const Case cases[] = {
        {Rate(5, 2), 3, 2}, {Rate(7, 2), 4, 4}, {Rate(-5, 2), -3, -2}, {Rate(-7, 2), -4, -4},
        {Rate(49, 20), 2, 2}, {Rate(51, 20), 3, 3}, {Rate(0), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.in.roundHalfAway(), c.away) << c.in.toDouble();
        EXPECT_EQ(c.in.roundHalfEven(), c.even) << c.in.toDouble();
        EXPECT_EQ(RoundHalfEven(static_cast<long double>(c.in.toDouble())), c.even) << c.in.toDouble();
    }
}

TEST(Rate, RoundingDoesNotFollowTheFloatingPointMode) {
    for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        EXPECT_EQ(RoundHalfAway(2.5L), 3) << mode;
        EXPECT_EQ(RoundHalfAway(-2.5L), -3) << mode;
        EXPECT_EQ(RoundHalfEven(2.5L), 2) << mode;
        EXPECT_EQ(RoundHalfEven(3.5L), 4) << mode;
        EXPECT_EQ(ApplyRate(1500, PercentRate(3.9)), 59) << mode;
    }
    std::fesetround(FE_TONEAREST);
}

TEST(Rate, RoundToDecimalsTakesTheTypedValue) {
    // 1.005 is stored a hair below itself; the user typed 1.005, which rounds to 1.01.
    EXPECT_DOUBLE_EQ(static_cast<double>(RoundToDecimals(1.005L, 2)), 1.01);
    EXPECT_DOUBLE_EQ(static_cast<double>(RoundToDecimals(-1.005L, 2)), -1.01);
}
