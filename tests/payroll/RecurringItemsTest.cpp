/*
 * Tests ApplyRecurringItems against the fixture's working copy of pay rows. Each test puts pay
 * elements and recurring items in place, runs one mode or a chain of steps, and compares the
 * copy's rows as "code/sequence=amount" strings. The recording notifier is checked afterwards for
 * the notices the run produced.
 */
#include <gtest/gtest.h>

#include "AmountFixture.h"
#include "payroll/ItemAmounts.h"
#include "payroll/PayrollChain.h"
#include "payroll/RecurringItems.h"
#include "payroll/WorkingCopy.h"

namespace dv::test {
namespace {

class Recurring : public AmountFixture {
protected:
    // The base SetUp runs first so the copy exists before KeepWorkingCopySorted is switched on for
    // it.
    void SetUp() override {
        AmountFixture::SetUp();
        KeepWorkingCopySorted(copy, true);
    }
    // Rows of the copy as "code/sequence=amount".
    QStringList rows() {
        QStringList out;
        // Walks the whole copy and so moves the cursor; a test that reads a row's fields
        // afterwards must call goTo again.
        for (copy.first(); !copy.eof(); copy.next())
            out << QString("%1/%2=%3")
                       .arg(f("SF_JCKOD").asString())
                       .arg(f("SF_RJSORSZAM").asInteger())
                       .arg(f("SF_OSSZEG").asFloat());
        return out;
    }
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed locate is reported
    // but the calling test goes on.
    void goTo(const QString& code, int sequence) {
        ASSERT_TRUE(copy.locate("SF_JCKOD;SF_RJSORSZAM", {code, sequence})) << code.toStdString();
    }
};

// The same eight elements and items are applied in every case, and each mode picks only its own
// codes. "above" drops codes up to and including the one given, so "155" still keeps 155A while
// "155A" leaves only 200.
TEST_F(Recurring, EachPassTakesItsCodeRange) {
    for (const char* code : {"100", "155", "155A", "200", "270", "299", "300", "415"})
        putElement(code, "2", "00");
    for (const char* code : {"100", "155", "155A", "200", "270", "299", "300", "415"})
        putRecurring(code, 1, {{"RJ_OSSZEG", 1000.0}, {"RJ_VEG", D(2015, 12, 31)}});  // ended: still applied
    struct Case {
        const char* name;
        RecurringMode mode;
        const char* above;
        QStringList rows;
    };
    const Case cases[] = {
        {"payments", RecurringMode::Payments, "", {"100/1=1000", "155/1=1000", "155A/1=1000", "200/1=1000"}},
        {"payments above 155A", RecurringMode::Payments, "155A", {"200/1=1000"}},
        {"payments above 155", RecurringMode::Payments, "155", {"155A/1=1000", "200/1=1000"}},
        {"other items", RecurringMode::Other, "", {"270/1=1000", "299/1=1000"}},
        {"deductions, a code given is ignored",
         RecurringMode::Deductions,
         "999",
         {"300/1=1000", "415/1=1000"}},
    };
    for (const Case& c : cases) {
        // Emptying the copy first means each case's rows come from that run alone.
        copy.emptyTable();
        ApplyRecurringItems(*ctx, c.mode, QString::fromLatin1(c.above));
        EXPECT_EQ(rows(), c.rows) << c.name;
    }
    // Every item has its element, so no case may raise a notice.
    EXPECT_TRUE(notifier.texts().empty());
}

// With no recurring items, a hand-entered row with sequence 0 survives all three modes untouched.
TEST_F(Recurring, NoRecurringElementsChangeNothing) {
    copyRow({{"SF_JCKOD", "100"}, {"SF_OSSZEG", 5.0}});
    for (RecurringMode mode : {RecurringMode::Payments, RecurringMode::Other, RecurringMode::Deductions})
        ApplyRecurringItems(*ctx, mode);
    EXPECT_EQ(rows(), QStringList{"100/0=5"});
}

TEST_F(Recurring, NewRowTakesElementValuesAndComputedAmount) {
    putElement("100", "1", "01", {"JC_LETILT"});
    putElement("415", "6", "06", {"JC_EHOLEV"});
    putRecurring(
        "415", 3,
        {{"RJ_SZAZ", 10.0}, {"RJ_OSSZEG", 777.0}, {"RJ_KEDVSZAMLASZ", "11111111-22222222-33333333"}});
    // Code 100 carries JC_LETILT, so its 200000 is the base that the 10% deduction is taken from.
    copyRow({{"SF_JCKOD", "100"}, {"SF_OSSZEG", 200000.0}});
    ApplyRecurringItems(*ctx, RecurringMode::Deductions);
    goTo("415", 3);
    // The percentage wins over the fixed 777: 200000 × 10% = 20000.
    EXPECT_DOUBLE_EQ(f("SF_OSSZEG").asFloat(), 20000);  // 10% of the garnishment base of 200000
    EXPECT_DOUBLE_EQ(f("SF_SZAZALEK").asFloat(), 10);
    EXPECT_EQ(f("SF_SZAMLA").asString(), "11111111-22222222-33333333");
    EXPECT_EQ(f("SF_JCTIPUS").asString(), "6");
    EXPECT_EQ(f("SF_JCNEV").asString(), "Próba 415");
    EXPECT_DOUBLE_EQ(f("SF_EHOSZAZLEV").asFloat(), 14);
    EXPECT_TRUE(f("SF_ADOALAP").isNull());  // a deduction not liable to tax keeps its empty bases
    EXPECT_EQ(f("SF_HONAP").asInteger(), 3);
    EXPECT_EQ(f("SF_KIFIZDAT").asDateTime(), pay);
    EXPECT_EQ(f("SF_DGTORZSSZAM").asString(), kEmp1);
    EXPECT_EQ(f("SF_MHKOD").asString(), "000010");
    EXPECT_EQ(f("SF_MUNKSZAM").asString(), "000501");
    EXPECT_EQ(f("SF_GYUJTO").asString(), "000601");
    EXPECT_EQ(copy.state(), DataSetState::Browse);
}

// On a second run the same sequences are found again rather than added, so the copy still has only
// two rows.
TEST_F(Recurring, SecondRunRecomputesTheSameRowsKeepingWhatTheUserChanged) {
    putElement("150", "2", "06");
    putRecurring("150", 1, {{"RJ_OSSZEG", 1000.0}});
    putRecurring("150", 2, {{"RJ_OSSZEG", 2000.0}, {"RJ_KEDVSZAMLASZ", "11111111-22222222-33333333"}});
    ApplyRecurringItems(*ctx, RecurringMode::Payments);
    EXPECT_EQ(rows(), (QStringList{"150/1=1000", "150/2=2000"}));

    // The user changes the second item's amount, cost object and account; the element gets a new name.
    goTo("150", 2);
    copy.edit();
    f("SF_OSSZEG").setAsFloat(2500);
    f("SF_MHKOD").setAsString("000999");
    f("SF_SZAMLA").setAsString("99999999-99999999-99999999");
    f("SF_JCNEV").setAsString("régi név");
    copy.post();
    ApplyRecurringItems(*ctx, RecurringMode::Payments);
    EXPECT_EQ(rows(), (QStringList{"150/1=1000", "150/2=2500"}));
    goTo("150", 2);
    // The cost code and amount the user set are kept, but the account and name are taken again
    // from the recurring item and the element, and the tax base follows the kept amount of 2500.
    EXPECT_EQ(f("SF_MHKOD").asString(), "000999");
    EXPECT_EQ(f("SF_SZAMLA").asString(), "11111111-22222222-33333333");
    EXPECT_EQ(f("SF_JCNEV").asString(), "Próba 150");
    EXPECT_DOUBLE_EQ(f("SF_ADOALAP").asFloat(), 2500);
}

// Code 177 has no element: its row is skipped with exactly one notice naming it, and the rows
// around it are still added.
TEST_F(Recurring, ElementWithoutPayElementIsSkippedWithNotice) {
    putElement("150", "2", "00");
    putElement("200", "2", "00");
    putRecurring("150", 1, {{"RJ_OSSZEG", 1000.0}});
    putRecurring("177", 1, {{"RJ_OSSZEG", 5000.0}});
    putRecurring("200", 1, {{"RJ_OSSZEG", 3000.0}});
    ApplyRecurringItems(*ctx, RecurringMode::Payments);
    EXPECT_EQ(rows(), (QStringList{"150/1=1000", "200/1=3000"}));
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(notifier.texts()[0].contains("177"));
}

TEST_F(Recurring, ChainRecomputesTheDeductionAfterAPaymentChanges) {
    const std::vector<ChainStep> steps = {
        {"DefaultWageItems", [](PayrollContext& c, ChainMode, const QString&) { DefaultWageItems(c); },
         InFullUnlessMonthComputed(), RerunNever()},
        {"ApplyRecurringItems 0",
         [](PayrollContext& c, ChainMode, const QString& changed) {
             // Only this step receives the changed code, so on a rerun the payments pass works
             // from the code given.
             ApplyRecurringItems(c, RecurringMode::Payments, changed);
         },
         InFullAlways(), RerunAlways()},
        {"ApplyRecurringItems 1",
         [](PayrollContext& c, ChainMode, const QString&) { ApplyRecurringItems(c, RecurringMode::Other); },
         InFullAlways(), RerunAlways()},
        {"ApplyRecurringItems 2",
         [](PayrollContext& c, ChainMode, const QString&) {
             ApplyRecurringItems(c, RecurringMode::Deductions);
         },
         InFullAlways(), RerunAlways()},
    };
    putElement("100", "1", "01", {"JC_LETILT"});
    putElement("102", "1", "01", {"JC_LETILT"});
    putElement("150", "2", "00", {"JC_LETILT"});
    putElement("415", "6", "06");
    putRecurring("150", 1, {{"RJ_OSSZEG", 10000.0}});
    putRecurring("415", 1, {{"RJ_SZAZ", 10.0}});

    // 190476 and 9524 are 200000 × 20/21 and 200000 × 1/21; the deduction is 10% of 190476 + 9524
    // + 10000 = 210000.
    ASSERT_TRUE(RunChain(*ctx, steps, ChainMode::Full));
    // 200000 over 21 paid days: 20 workdays and 1 paid holiday; 10% of everything that can be garnished.
    EXPECT_EQ(rows(), (QStringList{"100/0=190476", "102/0=9524", "150/1=10000", "415/1=21000"}));

    goTo("150", 1);
    copy.edit();
    f("SF_OSSZEG").setAsFloat(20000);
    copy.post();
    // Rerunning from "150" recomputes the deduction: 10% of 190476 + 9524 + 20000 = 220000 gives
    // 22000.
    ASSERT_TRUE(RunChain(*ctx, steps, ChainMode::Rerun, "150"));
    EXPECT_EQ(rows(), (QStringList{"100/0=190476", "102/0=9524", "150/1=20000", "415/1=22000"}));
    copy.first();
    // After the rerun SF_SORSZAM must number the sorted rows 1, 2, 3 … with no gaps.
    for (int n = 1; !copy.eof(); copy.next(), ++n)
        EXPECT_EQ(f("SF_SORSZAM").asInteger(), n);
    EXPECT_TRUE(notifier.texts().empty());
}

}  // namespace
}  // namespace dv::test
