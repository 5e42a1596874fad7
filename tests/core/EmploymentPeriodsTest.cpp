// An employee's employments from the copies of his row: a re-hire keeps the earlier employment, a
// corrected entry does not make one, and each month finds the employment it belongs to.
#include <gtest/gtest.h>

#include "core/EmploymentPeriods.h"

namespace dv {
namespace {

DateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

// She worked from 2014-05-12, left on 31 March 2016 and came back on 1 September: the copy saved at the
// re-hire carries the first employment, the row the second.
const std::vector<EmploymentPeriod> kRehired = {{D(2014, 5, 12), D(2016, 3, 31)}, {D(2016, 9, 1), 0}};

TEST(EmploymentPeriods, ARehireKeepsTheEarlierEmployment) {
    const EmploymentPeriods p(kRehired);
    ASSERT_EQ(p.all().size(), 2u);
    EXPECT_EQ(p.all()[0], (EmploymentPeriod{D(2014, 5, 12), D(2016, 3, 31)}));
    EXPECT_EQ(p.all()[1], (EmploymentPeriod{D(2016, 9, 1), 0}));
    EXPECT_EQ(p.inYear(2016).size(), 2u);
    EXPECT_EQ(p.inYear(2017).size(), 1u);
    EXPECT_EQ(p.inYear(2013).size(), 0u);
}

TEST(EmploymentPeriods, EachMonthFindsItsEmployment) {
    const EmploymentPeriods p(kRehired);
    const EmploymentPeriod first{D(2014, 5, 12), D(2016, 3, 31)}, second{D(2016, 9, 1), 0};
    struct Case {
        int month;
        EmploymentPeriod employment;
        DateTime exitInMonth;
    } cases[] = {
        {1, first, 0},
        {3, first, D(2016, 3, 31)},  // the exit only on March's sheet
        {6, first, 0},               // between the two: a payment after leaving belongs to the first
        {9, second, 0},
        {12, second, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.ofMonth(2016, c.month), c.employment) << c.month;
        EXPECT_EQ(p.exitInMonth(2016, c.month), c.exitInMonth) << c.month;
    }
}

// Whether a month holds a day of an employment, and the days a payment of a month outside it is declared
// on: after the exit, the employment's days of its last month; before the entry, those of its first.
TEST(EmploymentPeriods, AMonthOutsideTheEmploymentBelongsToItsNearestDays) {
    struct Case {
        EmploymentPeriod employment;
        int month;
        bool holds;
        DateTime from, to;
    } cases[] = {
        // Left on 20 May: June and December are outside, paid on 1–20 May.
        {{D(2012, 3, 1), D(2016, 5, 20)}, 5, true, D(2016, 5, 1), D(2016, 5, 20)},
        {{D(2012, 3, 1), D(2016, 5, 20)}, 6, false, D(2016, 5, 1), D(2016, 5, 20)},
        {{D(2012, 3, 1), D(2016, 5, 20)}, 12, false, D(2016, 5, 1), D(2016, 5, 20)},
        // In and out within May: its days are 10–20 May.
        {{D(2016, 5, 10), D(2016, 5, 20)}, 7, false, D(2016, 5, 10), D(2016, 5, 20)},
        // Left on the last day of the month: the next month is outside, the month held to its end.
        {{D(2016, 1, 4), D(2016, 3, 31)}, 4, false, D(2016, 3, 1), D(2016, 3, 31)},
        {{D(2016, 1, 4), D(2016, 3, 31)}, 3, true, D(2016, 3, 1), D(2016, 3, 31)},
        // Enters on 1 September: June is before it, paid on 1–30 September; an exit in September ends it.
        {{D(2016, 9, 1), 0}, 6, false, D(2016, 9, 1), D(2016, 9, 30)},
        {{D(2016, 9, 12), D(2016, 9, 20)}, 6, false, D(2016, 9, 12), D(2016, 9, 20)},
        // No dates: every month held whole.
        {{0, 0}, 2, true, D(2016, 2, 1), D(2016, 2, 29)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.employment.holdsMonth(2016, c.month), c.holds) << c.month;
        EXPECT_EQ(c.employment.daysNearestMonth(2016, c.month), std::make_pair(c.from, c.to)) << c.month;
    }
}

// The exit of 20 June entered at the notice in April: April's and May's employment has no exit in them.
TEST(EmploymentPeriods, AnExitEnteredAheadIsInItsOwnMonthOnly) {
    const EmploymentPeriods p({{D(2010, 1, 4), 0}, {D(2010, 1, 4), D(2016, 6, 20)}});
    ASSERT_EQ(p.all().size(), 1u);
    EXPECT_EQ(p.exitInMonth(2016, 4), 0);
    EXPECT_EQ(p.exitInMonth(2016, 5), 0);
    EXPECT_EQ(p.exitInMonth(2016, 6), D(2016, 6, 20));
    EXPECT_EQ(p.exitInMonth(2016, 7), 0);
}

// A copy whose entry was corrected (no exit, or an exit not before the new entry) is no employment.
TEST(EmploymentPeriods, ACorrectedEntryMakesNoPeriod) {
    const std::vector<std::vector<EmploymentPeriod>> corrections = {
        {{D(2016, 1, 10), 0}, {D(2016, 1, 4), 0}},
        {{D(2016, 1, 4), 0}, {D(2016, 1, 10), 0}},
        {{D(2016, 1, 4), D(2016, 2, 15)}, {D(2016, 2, 1), 0}},
    };
    for (const auto& copies : corrections) {
        const EmploymentPeriods p(copies);
        ASSERT_EQ(p.all().size(), 1u);
        EXPECT_EQ(p.all()[0], copies.back());
    }
    // An exit cleared again at the same entry stands cleared.
    EXPECT_EQ(EmploymentPeriods({{D(2016, 1, 4), D(2016, 6, 20)}, {D(2016, 1, 4), 0}}).current().exit, 0);
    EXPECT_TRUE(EmploymentPeriods(std::vector<EmploymentPeriod>{}).empty());
}

// Three employments, the middle one saved twice (its exit entered at the notice, then moved).
TEST(EmploymentPeriods, EveryEarlierEmploymentIsKept) {
    const EmploymentPeriods p({{D(2015, 1, 1), D(2015, 12, 31)},
                               {D(2016, 3, 1), D(2016, 8, 31)},
                               {D(2016, 3, 1), D(2016, 7, 15)},
                               {D(2016, 10, 1), 0}});
    ASSERT_EQ(p.all().size(), 3u);
    EXPECT_EQ(p.all()[1], (EmploymentPeriod{D(2016, 3, 1), D(2016, 7, 15)}));
    EXPECT_EQ(p.inYear(2016).size(), 2u);
    EXPECT_EQ(p.ofMonth(2016, 2).entry, D(2015, 1, 1));  // before the second: the latest that began
}

}  // namespace
}  // namespace dv
