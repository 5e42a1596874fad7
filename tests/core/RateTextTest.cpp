// A rate as the pages print it: the Hungarian percent with a decimal comma.
#include <gtest/gtest.h>

#include "core/LegalRates.h"
#include "core/RateText.h"

namespace dv {
namespace {

TEST(RateText, PercentWithADecimalCommaAndNoTrailingZeros) {
    struct Case {
        Rate rate;
        const char* text;
    };
    const Case cases[] = {
        {Rate(27, 100), "27%"},
        {Rate(111, 1000), "11,1%"},
        {Rate(95, 1000), "9,5%"},
        {Rate(15, 1000), "1,5%"},
        {Rate(1, 1000), "0,1%"},
        {Rate(1, 100000), "0,001%"},
        {Rate(185, 1000), "18,5%"},
        {Rate(3, 10), "30%"},
        {Rate(0), "0%"},
        {Rate(1), "100%"},
        {Rate(119, 100), "119%"},
        {Rate(-5, 100), "-5%"},
        {Rate(-1, 1000), "-0,1%"},
        {Rate(1, 3), "33,333333%"},
        {Rate(2, 3), "66,666667%"},
        {Rate(1, 80000000), "0,000001%"},  // 0.00000125 rounds to six decimals
        {PercentRate(11.1), "11,1%"},
        {PercentRate(1.5), "1,5%"},
        {PercentRate(27), "27%"},
        {law::kEkhoPensioner, "11,1%"},
        {law::kEkhoTaxPart, "9,5%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentText(c.rate), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(PercentFigure(c.rate) + QStringLiteral("%"), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(RateText, AMissingRatePrintsNoFigure) {
    EXPECT_EQ(PercentText(std::optional<Rate>()), QStringLiteral("%"));
    EXPECT_EQ(PercentFigure(std::optional<Rate>()), QString());
    EXPECT_EQ(PercentText(std::optional<Rate>(Rate(14, 100))), QStringLiteral("14%"));
}

}  // namespace
}  // namespace dv
