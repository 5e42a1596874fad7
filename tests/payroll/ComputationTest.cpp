#include <gtest/gtest.h>

#include <set>

#include "PayrollFixture.h"
#include "payroll/Computation.h"
#include "payroll/ItemRecords.h"
#include "payroll/WorkingCopy.h"
#include "platform/db/Field.h"

namespace dv::test {
namespace {

// The real order with routines that only record which row ran.
class ComputationOrderTest : public PayrollFixture {
protected:
    const DateTime pay = D(2016, 3, 31);
    void SetUp() override {
        PayrollFixture::SetUp();
        addEmployee(kEmp1);
        useEmployee(kEmp1, 3, pay);
        for (const ComputationRow& row : ComputationOrder()) {
            const int number = row.number;
            const QString name = row.name;
            routines[row.name] = [this, number, name](PayrollContext&, ChainMode, const QString& changed) {
                ran.push_back(number);
                names.push_back(name);
                changedSeen.push_back(changed);
            };
        }
    }
    std::set<int> ranRows() const { return {ran.begin(), ran.end()}; }
    StepRoutines routines;
    std::vector<int> ran;
    std::vector<QString> names;
    std::vector<QString> changedSeen;
};

std::set<int> Always() {
    return {1, 3, 4, 5, 23, 24, 25, 26, 27, 28, 29};
}

std::set<int> With(std::set<int> base, std::initializer_list<int> more) {
    base.insert(more);
    return base;
}

TEST_F(ComputationOrderTest, RecomputationRunsEachConditionalRowOnlyBelowItsThreshold) {
    struct Case {
        const char* changed;
        std::set<int> rows;
    };
    const Case cases[] = {
        // "280" is not below "280": union fee and pensioner items stay, everything from row 8 on but 11 runs.
        {"280", With(Always(), {8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})},
        // "334A" sorts after "334" and "330" but before "339", "341", "342", "351", "360".
        {"334A", With(Always(), {9, 17, 18, 19, 22})},
        {"420", Always()},
        {"361", Always()},
        {"360", Always()},
        {"359", With(Always(), {9})},
        {"282A", With(Always(), {7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})},
        {"220A", With(Always(), {6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})},
        {"100", With(Always(), {6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22})},
        // "327" is not below "327", a longer code with that prefix sorts after it.
        {"327", With(Always(), {9, 15, 16, 17, 18, 19, 22})},
        {"3271", With(Always(), {9, 15, 16, 17, 18, 19, 22})},
        {"326", With(Always(), {9, 14, 15, 16, 17, 18, 19, 22})},
        {"320", With(Always(), {9, 14, 15, 16, 17, 18, 19, 20, 21, 22})},
    };
    for (const Case& c : cases) {
        ran.clear();
        ASSERT_TRUE(UjraSzamol(*ctx, c.changed, routines)) << c.changed;
        EXPECT_EQ(ranRows(), c.rows) << c.changed;
        EXPECT_TRUE(std::is_sorted(ran.begin(), ran.end())) << c.changed;
        // The twelve discounts run all together or not at all.
        EXPECT_EQ(std::count(ran.begin(), ran.end(), 14), c.rows.count(14) ? 12 : 0) << c.changed;
    }
}

TEST_F(ComputationOrderTest, FullComputationRunsEveryRowButTheTotalsAndDefaultWagesOnlyInANewMonth) {
    for (bool computed : {false, true}) {
        ran.clear();
        ctx->monthAlreadyComputed = computed;
        ASSERT_TRUE(Szamf(*ctx, routines));
        std::set<int> expected;
        for (int n = 1; n <= 29; ++n)
            if (n != 27 && !(computed && n == 2)) expected.insert(n);
        EXPECT_EQ(ranRows(), expected) << computed;
        EXPECT_TRUE(std::is_sorted(ran.begin(), ran.end()));
    }
    // The full computation passes no changed code to its routines.
    EXPECT_TRUE(
        std::all_of(changedSeen.begin(), changedSeen.end(), [](const QString& c) { return c.isEmpty(); }));
}

TEST_F(ComputationOrderTest, DiscountsRunInTheirOrder) {
    ASSERT_TRUE(Szamf(*ctx, routines));
    std::vector<QString> discounts;
    for (const QString& n : names)
        if (n.startsWith("Discount")) discounts.push_back(n);
    EXPECT_EQ(discounts, (std::vector<QString>{
                             "DiscountPublicEmployment", "DiscountChildCare", "DiscountRehabilitation",
                             "DiscountUnskilled", "DiscountAgricultural", "DiscountCareerStarter",
                             "DiscountElderly", "DiscountJobSeeker", "DiscountAfterChildCare",
                             "DiscountFreeEnterpriseZone", "DiscountResearcher1", "DiscountResearcher2"}));
}

TEST_F(ComputationOrderTest, ProgressAdvancesOncePerRowAndEndsAtZero) {
    struct Case {
        bool full;
        int maximum;
    };
    // Full: every row but 2 and 27; rows 10 and 11 count once, the twelve discounts once.
    // Recomputation: every row; 10 and 11 once.
    for (const Case c : {Case{true, 26}, Case{false, 28}}) {
        std::vector<int> seen;
        const ProgressFn progress = [&](int position, int maximum) {
            EXPECT_EQ(maximum, c.maximum);
            seen.push_back(position);
        };
        ASSERT_TRUE(c.full ? Szamf(*ctx, routines, progress) : UjraSzamol(*ctx, "420", routines, progress));
        std::vector<int> expected;
        for (int i = 1; i <= c.maximum; ++i)
            expected.push_back(i);
        expected.push_back(c.maximum);
        expected.push_back(0);
        EXPECT_EQ(seen, expected) << c.full;
    }
    EXPECT_EQ(FullProgressMaximum(), 26);
    EXPECT_EQ(RerunProgressMaximum(), 28);
}

TEST_F(ComputationOrderTest, AFailingStepStopsTheChainAndRestoresWhatTheRunSwitchedOff) {
    routines["ComputeIncomeTaxAdvance"] = [this](PayrollContext& c, ChainMode, const QString&) {
        ran.push_back(13);
        PutComputedItem(c, "100", 1000, 1000, 1000);
        // A step that filters the copy for its search and then fails.
        c.workingCopy().setFilter("SF_JCKOD='999'");
        c.workingCopy().setFiltered(true);
        c.requirePayElement("9ZZ");
    };
    copy.setFilter("SF_JCKOD>='1'");
    copy.setFiltered(false);
    int told = 0;
    copy.addObserver([&](DataEvent, const Field*) { ++told; });
    std::vector<int> seen;
    EXPECT_FALSE(Szamf(*ctx, routines, [&](int p, int) { seen.push_back(p); }));
    EXPECT_EQ(*std::max_element(ran.begin(), ran.end()), 13);  // nothing after the failing row
    EXPECT_EQ(notifier.texts(), QStringList{"Nem létezik a jogcím: 9ZZ"});
    EXPECT_EQ(copyCodes(), QStringList{"100"});  // the working copy keeps what was written
    EXPECT_EQ(copy.filter(), "SF_JCKOD>='1'");
    EXPECT_FALSE(copy.filtered());
    EXPECT_EQ(seen.back(), 0);  // the progress is reset also after a failure
    // Grid updates are on again: a change is announced.
    told = 0;
    copy.first();
    copy.edit();
    copy.fieldByName("SF_OSSZEG").setAsFloat(5);
    copy.post();
    EXPECT_GT(told, 0);
}

TEST_F(ComputationOrderTest, ARowWithoutRoutineStopsTheChainNamingIt) {
    routines.erase("ComputeSummaryItems");
    EXPECT_FALSE(UjraSzamol(*ctx, "420", routines));
    EXPECT_EQ(notifier.texts(), QStringList{"A számítás lépése nem érhető el: ComputeSummaryItems"});
    EXPECT_EQ(std::count(ran.begin(), ran.end(), 25), 0);
}

TEST_F(ComputationOrderTest, TheRecurringPaymentsPassOfARecomputationGetsTheChangedCode) {
    ASSERT_TRUE(UjraSzamol(*ctx, "110", routines));
    for (size_t i = 0; i < ran.size(); ++i)
        EXPECT_EQ(changedSeen[i], "110");
}

}  // namespace
}  // namespace dv::test
