/*
 * Checks the day-number date helpers. Dates count days from 1899.12.30, so that day is 0 and
 * 1900.01.01 is 2. Zero stands for no date throughout: it decodes to zero parts, prints as an
 * empty string, and is what a blank or empty text parses to. The text form is year.month.day with
 * two-digit month and day.
 */
#include <gtest/gtest.h>

#include "platform/base/Dates.h"

using namespace dv;

namespace {
// Encoded while the program's globals are being initialised, before any test runs.
const DateTime kGlobalMarch7 = EncodeDate(2016, 3, 7);
}  // namespace

// Guards that the global above, encoded while globals were initialised, equals the later result;
// 42436 is 2016.03.07 counted from the epoch.
TEST(Dates, EncodingWorksDuringStaticInitialisation) {
    EXPECT_EQ(kGlobalMarch7, 42436);
    EXPECT_EQ(DateToTextOrEmpty(kGlobalMarch7), QStringLiteral("2016.03.07"));
}

TEST(Dates, SerialNumbersMatchTheEpoch) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2016, 1, 1), 42370);
    // 2015 is not a leap year, so its 29 February is refused with an exception, while 2016's
    // round-trips through decoding below.
    EXPECT_THROW(EncodeDate(2015, 2, 29), std::invalid_argument);
    Ymd d = DecodeDate(EncodeDate(2016, 2, 29));
    EXPECT_EQ(d.year, 2016);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
}

TEST(Dates, DatePartTable) {
    const DateTime march15 = EncodeDate(2016, 3, 15);
    struct Case { std::uint8_t selector; DateTime date; std::uint16_t out; };
    // Selectors 0, 1 and 2 yield year, month and day of a real date, selector 3 yields 0, and the
    // zero date yields 0 for every selector.
    const Case cases[] = {
        {0, march15, 2016}, {1, march15, 3}, {2, march15, 15}, {3, march15, 0},
        {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DatePart(c.selector, c.date), c.out) << int(c.selector);
}

TEST(Dates, EarlierAndLaterTreatZeroAsEmpty) {
    const DateTime may1 = EncodeDate(2016, 5, 1), feb1 = EncodeDate(2016, 2, 1);
    EXPECT_EQ(EarlierNonZeroDate(0, may1), may1);
    EXPECT_EQ(EarlierNonZeroDate(may1, 0), may1);
    EXPECT_EQ(EarlierNonZeroDate(may1, feb1), feb1);
    EXPECT_EQ(LaterNonZeroDate(may1, feb1), may1);
    EXPECT_EQ(LaterNonZeroDate(0, 0), 0);
    EXPECT_EQ(EarlierNonZeroDate(0, 0), 0);
}

TEST(Dates, TextForm) {
    EXPECT_EQ(DateToTextOrEmpty(0), QString());
    EXPECT_EQ(DateToTextOrEmpty(EncodeDate(2016, 1, 5)), QStringLiteral("2016.01.05"));
    EXPECT_EQ(DateToTextOrEmpty(EncodeDate(2016, 1, 31)), QStringLiteral("2016.01.31"));
}

TEST(Dates, ParseDateText) {
    EXPECT_EQ(ParseDateText(QStringLiteral("2016.03.07")), EncodeDate(2016, 3, 7));
    // Single-digit parts and a trailing dot are accepted. An all-blank mask and an empty string
    // both mean no date (0). An impossible day or month, or text that is no date, gives no value
    // at all.
    EXPECT_EQ(ParseDateText(QStringLiteral("2016.3.7.")), EncodeDate(2016, 3, 7));
    EXPECT_EQ(ParseDateText(QStringLiteral("    .  .  ")), 0.0);
    EXPECT_EQ(ParseDateText(QString()), 0.0);
    EXPECT_FALSE(ParseDateText(QStringLiteral("2016.02.30")).has_value());
    EXPECT_FALSE(ParseDateText(QStringLiteral("2016.13.01")).has_value());
    EXPECT_FALSE(ParseDateText(QStringLiteral("abc")).has_value());
}
