#include <gtest/gtest.h>

#include "AmountFixture.h"
#include "payroll/MethodBases.h"
#include "payroll/PayrollErrors.h"

namespace dv::test {
namespace {

class Bases : public AmountFixture {
protected:
    void row(const QString& code, double amount, const Values& more = {}) {
        Values v = {{"SF_JCKOD", code}, {"SF_OSSZEG", amount}};
        v.insert(v.end(), more.begin(), more.end());
        copyRow(v);
    }
};

TEST_F(Bases, SummedBasesCountTheirOwnRowsOnly) {
    putElement("100", "1", "01", {"JC_LETILT", "JC_SZJAKOT", "JC_ALAP2"});
    putElement("102", "1", "01", {"JC_LETILT", "JC_SZJAKOT"});
    putElement("150", "2", "00", {"JC_SZJAKOT", "JC_ALAP1"});
    putElement("155", "2", "00", {"JC_SZJAKOT", "JC_ELKULADO", "JC_ALAP2"});  // taxed separately
    putElement("300", "8", "00", {"JC_LETILT"});  // counts on both sides of the garnishment base
    putElement("304", "A", "00");
    row("100", 200000, {{"SF_ADOALAP", 200000.0}});
    row("102", 30000, {{"SF_ADOALAP", 30000.0}});
    row("150", 10000, {{"SF_ADOALAP", 4000.0}});
    row("155", 7000, {{"SF_ADOALAP", 7000.0}});
    row("300", 20000);
    row("304", 3000);
    row("310", 5000);  // no pay element: matches no flag

    struct Case {
        const char* method;
        double MethodBases::*base;
        double expected;
    };
    const Case cases[] = {
        {"05", &MethodBases::B5, 230000}, {"06", &MethodBases::B6, 227000},
        {"09", &MethodBases::B9, 234000},  // tax bases, not amounts
        {"11", &MethodBases::B11, 10000}, {"12", &MethodBases::B12, 207000},
    };
    ASSERT_TRUE(copy.locate("SF_JCKOD", "150"));
    for (const Case& c : cases) {
        putElement("440", "6", c.method);
        const MethodBases before{-1, -1, -1, -1, -1, -1};
        ctx->methodBases() = before;
        ComputeMethodBase(*ctx, "440", 0);
        MethodBases expected = before;
        expected.*c.base = c.expected;
        const MethodBases& b = ctx->methodBases();
        EXPECT_EQ(std::vector<double>({b.B5, b.B6, b.B7, b.B9, b.B11, b.B12}),
                  std::vector<double>(
                      {expected.B5, expected.B6, expected.B7, expected.B9, expected.B11, expected.B12}))
            << c.method;
        EXPECT_EQ(copy.fieldByName("SF_JCKOD").asString(), "150") << "the current row stays current";
    }
    // Methods without a summed base, and codes without pay element, leave every base alone.
    putElement("440", "6", "01");
    ctx->methodBases() = MethodBases{-1, -1, -1, -1, -1, -1};
    ComputeMethodBase(*ctx, "440", 0);
    ComputeMethodBase(*ctx, "449", 0);
    EXPECT_EQ(ctx->methodBases().B5, -1);
    EXPECT_EQ(ctx->methodBases().B6, -1);
}

TEST_F(Bases, GarnishmentBaseIsTheNetPayableBeforeTheDeduction) {
    putElement("100", "1", "01");
    putElement("150", "2", "00", {}, 100, "N");  // not paid out
    putElement("304", "3", "00");
    putElement("320", "6", "07");
    putElement("340", "6", "07");
    putRecurring("320", 1);
    putRecurring("320", 2);
    putRecurring("340", 1);
    row("100", 200000);
    row("150", 5000);
    row("304", 40000);
    row("320", 20000, {{"SF_RJSORSZAM", 1}});
    row("320", 15000, {{"SF_RJSORSZAM", 2}});
    row("340", 1000, {{"SF_RJSORSZAM", 1}});

    struct Case {
        const char* name;
        const char* code;
        int sequence;
        double expected;
    };
    const Case cases[] = {
        {"later code: both earlier deductions count", "340", 1, 125000},
        {"first of a code: nothing of its own code counts", "320", 1, 160000},
        {"second of a code: the first one counts", "320", 2, 140000},
        {"no recurring element of that number: the code's rows do not count", "320", 9, 160000},
    };
    for (const Case& c : cases) {
        ctx->methodBases().B7 = -1;
        ComputeMethodBase(*ctx, c.code, c.sequence);
        EXPECT_DOUBLE_EQ(ctx->methodBases().B7, c.expected) << c.name;
    }
}

TEST_F(Bases, RecurringItemBasesByPassAndElement) {
    struct Case {
        const char* name;
        RecurringMode mode;
        QStringList flags;
        const char* method;
        double rate;
        double taxBase, contributionBase, percent, eho;
    };
    // The row: amount 10001, tax base 123, contribution base 456, percent 7, no EHO percent.
    const Case cases[] = {
        {"payments: bases from the amount", RecurringMode::Payments, {}, "00", 100, 10001, 10001, 7, 0},
        {"deductions, not taxable: bases kept", RecurringMode::Deductions, {}, "00", 100, 123, 456, 7, 0},
        {"other items, not taxable: bases kept", RecurringMode::Other, {}, "00", 100, 123, 456, 7, 0},
        {"deductions, taxable: bases from the amount",
         RecurringMode::Deductions,
         {"JC_SZJAKOT"},
         "00",
         100,
         10001,
         10001,
         7,
         0},
        {"EHO percent from the settings",
         RecurringMode::Deductions,
         {"JC_EHOLEV"},
         "00",
         100,
         123,
         456,
         7,
         14},
        {"08 below 100%: bases scaled, percent cleared",
         RecurringMode::Payments,
         {},
         "08",
         50,
         5001,
         5001,
         0,
         0},
        {"08 at 100%: nothing scaled", RecurringMode::Payments, {}, "08", 100, 10001, 10001, 7, 0},
        {"08 scales the kept bases of a deduction", RecurringMode::Deductions, {}, "08", 50, 62, 228, 0, 0},
    };
    for (const Case& c : cases) {
        putElement("440", "6", c.method, c.flags, c.rate);
        copy.append();
        f("SF_JCKOD").setAsString("440");
        f("SF_OSSZEG").setAsFloat(10001);
        f("SF_ADOALAP").setAsFloat(123);
        f("SF_JARALAP").setAsFloat(456);
        f("SF_SZAZALEK").setAsFloat(7);
        FillRecurringItemBases(*ctx, *ctx->payElement("440"), c.mode);
        EXPECT_DOUBLE_EQ(f("SF_OSSZEG").asFloat(), 10001) << c.name;
        EXPECT_DOUBLE_EQ(f("SF_ADOALAP").asFloat(), c.taxBase) << c.name;
        EXPECT_DOUBLE_EQ(f("SF_JARALAP").asFloat(), c.contributionBase) << c.name;
        EXPECT_DOUBLE_EQ(f("SF_SZAZALEK").asFloat(), c.percent) << c.name;
        EXPECT_DOUBLE_EQ(f("SF_EHOSZAZLEV").asFloat(), c.eho) << c.name;
        copy.cancel();
    }
}

TEST_F(Bases, EhoPercentMissingFromTheSettingsStops) {
    UpdateRow(folder, "Ertekkeszlet_001", "EK_TIPUS;EK_ERTEK", {"0", "52"}, {{"EK_ERTEK", "52X"}});
    putElement("440", "6", "00", {"JC_EHOLEV"});
    copy.append();
    f("SF_OSSZEG").setAsFloat(100);
    EXPECT_THROW(FillRecurringItemBases(*ctx, *ctx->payElement("440"), RecurringMode::Deductions),
                 MissingSettingError);
    copy.cancel();
}

}  // namespace
}  // namespace dv::test
