#include <gtest/gtest.h>

#include "AmountFixture.h"
#include "payroll/ItemAmounts.h"
#include "payroll/PayrollErrors.h"
#include "platform/db/Table.h"

namespace dv::test {
namespace {

class Amounts : public AmountFixture {
protected:
    // The current row of the copy, in insert state, holding these values.
    void rowWith(const Values& values) {
        copy.checkBrowseMode();
        copy.append();
        for (const auto& [name, value] : values)
            if (value.isValid()) copy.fieldByName(name).setValue(value);
    }
};

const QVariant kEmpty;

TEST_F(Amounts, MethodsOnEnteredAmountsPercentsAndBases) {
    ctx->methodBases() = MethodBases{1000, 2000, 3000, 4000, 5000, 6000};
    struct Case {
        const char* name;
        const char* method;
        QVariant amount, percent, sequence;
        double expected;
    };
    const Case cases[] = {
        {"0: empty amount", "00", kEmpty, kEmpty, kEmpty, 0},
        {"0: not rounded", "00", 1234.56, kEmpty, kEmpty, 1234.56},
        {"8: half up", "08", 1234.5, kEmpty, kEmpty, 1235},
        {"8 without zero: negative half", "8", -1234.5, kEmpty, kEmpty, -1235},
        {"5: percent of B5", "05", kEmpty, 12.5, kEmpty, 125},
        {"6: percent of B6", "06", 999.5, 10, kEmpty, 200},
        {"6: entered amount when no percent", "06", 999.5, 0, kEmpty, 1000},
        {"7: not from a recurring element", "07", 999.5, 10, kEmpty, 0},
        {"7: percent of B7", "07", 999.5, 10, 1, 300},
        {"7: entered amount when no percent", "07", 999.5, kEmpty, 2, 1000},
        {"9: rate of value set 46 on B9", "09", 777, 50, kEmpty, 600},  // 4000 * 15%
        {"11: percent of B11", "11", kEmpty, 3, kEmpty, 150},
        {"12: percent of B12", "12", kEmpty, 0.5, kEmpty, 30},
        {"13: no such method", "13", 500, 50, kEmpty, 0},
        {"-1: no such method", "-1", 500, 50, kEmpty, 0},
    };
    for (const Case& c : cases) {
        rowWith({{"SF_JCKOD", "400"},
                 {"SF_OSSZEG", c.amount},
                 {"SF_SZAZALEK", c.percent},
                 {"SF_RJSORSZAM", c.sequence}});
        EXPECT_DOUBLE_EQ(ComputeItemAmount(*ctx, element("400", c.method, 250)), c.expected) << c.name;
        copy.cancel();
    }
    EXPECT_TRUE(notifier.texts().empty());
}

TEST_F(Amounts, WageMethodsByWageForm) {
    struct Case {
        const char* name;
        const char* method;
        double rate;
        const char* form;
        double wage, dailyHours;
        const char* fixedMonth;
        QVariant days, hours, percent;
        double expected;
    };
    // The month has 20 workdays and 1 paid holiday: 21 paid days. Absence-fee correction: 100 an hour.
    const Case cases[] = {
        {"1: the month's days", "01", 100, "1", 174000, 8, "I", 21, 168.0, kEmpty, 174000},
        {"1: half of ten days", "01", 50, "1", 174000, 8, "I", 10, kEmpty, kEmpty, 41429},
        {"1: hours on a fixed 174-hour month", "01", 100, "1", 174000, 8, "I", 0, 8.0, kEmpty, 8000},
        {"1: hours on the month's 168 hours", "01", 100, "1", 174000, 8, "N", kEmpty, 8.0, kEmpty, 8286},
        {"1: fixed month of a 6-hour day is 130.5 hours", "01", 100, "1", 174000, 6, "I", 0, 8.0, kEmpty,
         10667},
        {"1: neither fixed nor actual month", "01", 100, "1", 174000, 8, "", 0, 8.0, kEmpty, 0},
        {"1: hourly wage", "01", 150, "2", 1500, 8, "I", 2, 10.0, kEmpty, 22500},
        {"1: unknown wage form", "01", 100, "3", 174000, 8, "I", 21, 168.0, kEmpty, 0},
        {"2: days at the corrected daily rate", "02", 100, "1", 174000, 8, "I", 2, kEmpty, kEmpty, 18171},
        {"2: 7.5 hours count as 8", "02", 100, "1", 174000, 8, "I", 0, 7.5, kEmpty, 9086},
        {"2: 6.5 hours count as 6", "02", 100, "1", 174000, 8, "I", 0, 6.5, kEmpty, 6814},
        {"10 computes as 2", "10", 100, "1", 174000, 8, "I", 0, 7.5, kEmpty, 9086},
        {"2: hourly wage plus correction", "02", 70, "2", 1500, 8, "I", kEmpty, 10.0, kEmpty, 11200},
        {"3: daily average added", "03", 100, "1", 174000, 8, "I", 21, kEmpty, kEmpty, 363000},
        {"3: hourly share of the daily average", "03", 100, "2", 1500, 8, "I", kEmpty, 8.0, kEmpty, 21000},
        {"4: item's percent of the monthly wage", "04", 300, "1", 200000, 8, "I", kEmpty, kEmpty, 10, 20000},
        {"4: item's percent of its hours' pay", "04", 300, "2", 1500, 8, "I", kEmpty, 4.0, 50, 3000},
        {"4: unknown wage form", "04", 100, "", 200000, 8, "I", kEmpty, kEmpty, 10, 0},
    };
    for (const Case& c : cases) {
        companyWith({{"CG_POTLSZAMFIX", c.fixedMonth}});
        employeeWith({{"DG_BERFORM", c.form},
                      {"DG_ALAPBER", c.wage},
                      {"DG_NAPIKOTORA", c.dailyHours},
                      {"DG_NAPIATL", 9000.0},
                      {"DG_TAVDIJKORR", 100.0}});
        rowWith({{"SF_JCKOD", "110"}, {"SF_NAP", c.days}, {"SF_ORA", c.hours}, {"SF_SZAZALEK", c.percent}});
        EXPECT_DOUBLE_EQ(ComputeItemAmount(*ctx, element("110", c.method, c.rate)), c.expected) << c.name;
        copy.cancel();
    }
    EXPECT_TRUE(notifier.texts().empty());
}

TEST_F(Amounts, ZeroDivisorGivesZeroTermAndSaysWhy) {
    struct Case {
        const char* name;
        const char* method;
        const char* form;
        int workdays;
        double dailyHours;
        QVariant days, hours;
        double expected;
        const char* why;
    };
    const Case cases[] = {
        {"1: no paid day in the month", "01", "1", 0, 8, 5, kEmpty, 0, "nincs munkanap"},
        {"1: hours on the actual month without paid days", "01", "1", 0, 8, 0, 8.0, 0, "nincs munkanap"},
        {"2: no paid day, correction part stays", "02", "1", 0, 8, 2, kEmpty, 1600, "nincs munkanap"},
        {"2: hours on a day of 0 hours", "02", "1", 21, 0, 0, 8.0, 0, "napi munkaórája 0"},
        {"3: hourly share of the average on a day of 0 hours", "03", "2", 21, 0, kEmpty, 8.0, 12000,
         "napi munkaórája 0"},
    };
    companyWith({{"CG_POTLSZAMFIX", "N"}});
    for (const Case& c : cases) {
        notifier.clear();
        setMonth(3, c.workdays, 0);
        employeeWith({{"DG_BERFORM", c.form},
                      {"DG_ALAPBER", c.form == QLatin1String("1") ? 174000.0 : 1500.0},
                      {"DG_NAPIKOTORA", c.dailyHours},
                      {"DG_TAVDIJKORR", 100.0}});
        rowWith({{"SF_JCKOD", "110"}, {"SF_NAP", c.days}, {"SF_ORA", c.hours}});
        EXPECT_DOUBLE_EQ(ComputeItemAmount(*ctx, element("110", c.method)), c.expected) << c.name;
        copy.cancel();
        ASSERT_EQ(notifier.texts().size(), 1) << c.name;
        EXPECT_TRUE(notifier.texts()[0].contains("110")) << c.name;
        EXPECT_TRUE(notifier.texts()[0].contains(QString::fromUtf8(c.why))) << c.name;
    }
}

TEST_F(Amounts, NoPaidDaysAndNothingToPayIsQuietZero) {
    setMonth(3, 0, 0);
    rowWith({{"SF_JCKOD", "100"}, {"SF_NAP", 0}, {"SF_ORA", 0.0}});
    EXPECT_DOUBLE_EQ(ComputeItemAmount(*ctx, element("100", "01")), 0);
    copy.cancel();
    EXPECT_TRUE(notifier.texts().empty());
}

TEST_F(Amounts, MethodThatIsNoNumberStopsWithItsCode) {
    for (const char* method : {"", "ab", "1x"}) {
        rowWith({{"SF_JCKOD", "400"}, {"SF_OSSZEG", 5.0}});
        try {
            ComputeItemAmount(*ctx, element("400", method));
            ADD_FAILURE() << "no error for '" << method << "'";
        } catch (const PayrollError& e) {
            EXPECT_TRUE(e.message().contains("400")) << e.message().toStdString();
        }
        copy.cancel();
    }
}

TEST_F(Amounts, Method9WithoutItsRateStops) {
    UpdateRow(folder, "Ertekkeszlet_001", "EK_TIPUS;EK_ERTEK", {"0", "46"}, {{"EK_ERTEK", "46X"}});
    ctx->loadMasterData();
    rowWith({{"SF_JCKOD", "400"}});
    EXPECT_THROW(ComputeItemAmount(*ctx, element("400", "09")), MissingSettingError);
    copy.cancel();
}

TEST_F(Amounts, WorkdayItemTakesDaysHoursAndEqualBases) {
    setMonth(3, 21, 2);
    copy.append();
    AddItemWorkdays(*ctx, "100");
    copy.post();
    ASSERT_TRUE(copy.locate("SF_JCKOD", "100"));
    EXPECT_EQ(f("SF_NAP").asInteger(), 21);
    EXPECT_DOUBLE_EQ(f("SF_ORA").asFloat(), 168);
    EXPECT_DOUBLE_EQ(f("SF_OSSZEG").asFloat(), 182609);  // 200000 * 21 / 23
    EXPECT_DOUBLE_EQ(f("SF_ADOALAP").asFloat(), 182609);
    EXPECT_DOUBLE_EQ(f("SF_JARALAP").asFloat(), 182609);
    EXPECT_EQ(f("SF_JCTIPUS").asString(), "1");
    EXPECT_FALSE(f("SF_JCNEV").asString().isEmpty());
    EXPECT_EQ(f("SF_HONAP").asInteger(), 3);
    EXPECT_EQ(f("SF_DGTORZSSZAM").asString(), kEmp1);
    EXPECT_EQ(f("SF_MHKOD").asString(), "000010");
    EXPECT_EQ(f("SF_MUNKSZAM").asString(), "000501");
    EXPECT_EQ(f("SF_GYUJTO").asString(), "000601");
}

TEST_F(Amounts, PaidHolidayItemRefilledInEditKeepsCostObjects) {
    setMonth(3, 20, 2);
    copyRow({{"SF_JCKOD", "102"}, {"SF_MHKOD", "000999"}, {"SF_NAP", 9}});
    ASSERT_TRUE(copy.locate("SF_JCKOD", "102"));
    copy.edit();
    AddItemPaidHolidays(*ctx, "102");
    copy.post();
    EXPECT_EQ(f("SF_NAP").asInteger(), 2);
    EXPECT_DOUBLE_EQ(f("SF_ORA").asFloat(), 16);
    EXPECT_DOUBLE_EQ(f("SF_OSSZEG").asFloat(), 18182);  // 200000 * 2 / 22
    EXPECT_EQ(f("SF_MHKOD").asString(), "000999");
}

TEST_F(Amounts, WageItemOfMissingPayElementIsZeroWithNotice) {
    copy.append();
    AddItemWorkdays(*ctx, "1999");
    copy.post();
    ASSERT_TRUE(copy.locate("SF_JCKOD", "1999"));
    EXPECT_DOUBLE_EQ(f("SF_OSSZEG").asFloat(), 0);
    EXPECT_EQ(f("SF_NAP").asInteger(), 20);
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(notifier.texts()[0].contains("1999"));
}

TEST_F(Amounts, DefaultWageItemsByKindAndWageForm) {
    struct Case {
        const char* kind;
        const char* form;
        int holidays;
        QStringList codes;
    };
    const Case cases[] = {
        {"1", "1", 1, {"100", "102"}},
        {"1", "2", 1, {"101", "102F"}},
        {"1", "2", 0, {"101"}},
        {"2", "1", 2, {"100", "102"}},
        {"2", "2", 1, {"101", "102F"}},
        {"5", "1", 1, {"105", "107"}},
        {"5", "2", 1, {"106", "107F"}},
        {"5", "1", 0, {"105"}},
        {"3", "1", 1, {}},
        {"1", "3", 1, {}},
    };
    for (const Case& c : cases) {
        const QString name = QString("%1/%2/%3").arg(c.kind, c.form).arg(c.holidays);
        copy.emptyTable();
        setMonth(3, 20, c.holidays);
        employeeWith({{"DG_ALKMIN", c.kind}, {"DG_BERFORM", c.form}, {"DG_ALAPBER", 1000.0}});
        DefaultWageItems(*ctx);
        EXPECT_EQ(copyCodes(), c.codes) << name.toStdString();
    }
    EXPECT_TRUE(notifier.texts().empty());
}

TEST_F(Amounts, DefaultWageItemsLeaveNoHalfRowWhenAnItemFails) {
    Table t;
    t.setDatabaseName(folder);
    t.setTableName("Jogcim_001");
    t.open();
    ASSERT_TRUE(t.locate("JC_KOD", "102"));
    t.edit();
    t.fieldByName("JC_SZAMKEP").setAsString("X");
    t.post();
    t.close();
    ctx->loadMasterData();
    EXPECT_THROW(DefaultWageItems(*ctx), PayrollError);
    EXPECT_EQ(copy.state(), DataSetState::Browse);
    EXPECT_EQ(copyCodes(), QStringList{"100"});
}

}  // namespace
}  // namespace dv::test
