#include <gtest/gtest.h>

#include "PayrollFixture.h"
#include "payroll/ItemRecords.h"
#include "payroll/PayrollErrors.h"
#include "payroll/WorkingCopy.h"

namespace dv::test {
namespace {

class Items : public PayrollFixture {
protected:
    const DateTime pay = D(2016, 3, 10);
    void SetUp() override {
        PayrollFixture::SetUp();
        addEmployee(kEmp1);
        useEmployee(kEmp1, 3, pay);
        KeepWorkingCopySorted(copy, true);
    }
    int rowsOf(const QString& code) {
        int n = 0;
        for (copy.first(); !copy.eof(); copy.next())
            n += copy.fieldByName("SF_JCKOD").asString() == code;
        return n;
    }
    Field& f(const char* name) { return copy.fieldByName(QLatin1String(name)); }
    void goTo(const QString& code) { ASSERT_TRUE(copy.locate("SF_JCKOD", code)) << code.toStdString(); }
};

TEST_F(Items, NewItemGetsHeaderCostObjectsAndPayElement) {
    PutComputedItem(*ctx, "300", 20000, 200000, 0);
    goTo("300");
    EXPECT_EQ(f("SF_HONAP").asInteger(), 3);
    EXPECT_EQ(f("SF_KIFIZDAT").asDateTime(), pay);
    EXPECT_EQ(f("SF_DGTORZSSZAM").asString(), kEmp1);
    EXPECT_EQ(f("SF_DGNEV").asString(), "Minta Anna");
    EXPECT_EQ(f("SF_DGMHKOD").asString(), "000010");
    EXPECT_EQ(f("SF_DGKHKOD").asString(), "000077");
    EXPECT_EQ(f("SF_DGMNYP").asString(), "0042");
    EXPECT_EQ(f("SF_MHKOD").asString(), "000010");
    EXPECT_EQ(f("SF_MUNKSZAM").asString(), "000501");
    EXPECT_EQ(f("SF_GYUJTO").asString(), "000601");
    EXPECT_EQ(f("SF_JCTIPUS").asString(), "8");
    EXPECT_EQ(f("SF_JCNEV").asString(), "Nyugdíjjárulék");
    EXPECT_DOUBLE_EQ(f("SF_OSSZEG").asFloat(), 20000);
    EXPECT_DOUBLE_EQ(f("SF_JARALAP").asFloat(), 200000);
    EXPECT_TRUE(f("SF_ADOALAP").isNull());
    EXPECT_TRUE(f("SF_SORSZAM").isNull());
    // Stored-and-copied fields stay empty on rows the computation creates.
    for (const char* name : {"SF_AANOV", "SF_DGALKMIN", "SF_USERCODE", "SF_USERCREATEDATE", "SF_TNUM1",
                             "SF_TINT5", "SF_TSTR3", "SF_TDAT5", "SF_NAP", "SF_ORA", "SF_SZAMLA"})
        EXPECT_TRUE(f(name).isNull()) << name;
    EXPECT_TRUE(notifier.texts().empty());
}

TEST_F(Items, UpdateKeepsCostObjectsNumbersDaysHoursAndPercent) {
    copyRow({{"SF_JCKOD", "300"},
             {"SF_MHKOD", "000999"},
             {"SF_MUNKSZAM", "000888"},
             {"SF_SORSZAM", 4},
             {"SF_RJSORSZAM", 2},
             {"SF_NAP", 3},
             {"SF_ORA", 7.5},
             {"SF_SZAZALEK", 12.5},
             {"SF_EHOSZAZLEV", 14.0},
             {"SF_SZAMLA", "11111111-22222222-33333333"},
             {"SF_JARALAP", 5.0},
             {"SF_ADOALAP", 6.0}});
    PutComputedItem(*ctx, "300", 0, 0, 0);
    EXPECT_EQ(rowsOf("300"), 1);
    goTo("300");
    EXPECT_EQ(f("SF_MHKOD").asString(), "000999");
    EXPECT_EQ(f("SF_MUNKSZAM").asString(), "000888");
    EXPECT_TRUE(f("SF_GYUJTO").isNull());
    EXPECT_EQ(f("SF_SORSZAM").asInteger(), 4);
    EXPECT_EQ(f("SF_RJSORSZAM").asInteger(), 2);
    EXPECT_EQ(f("SF_NAP").asInteger(), 3);
    EXPECT_DOUBLE_EQ(f("SF_ORA").asFloat(), 7.5);
    EXPECT_DOUBLE_EQ(f("SF_SZAZALEK").asFloat(), 12.5);
    EXPECT_DOUBLE_EQ(f("SF_EHOSZAZLEV").asFloat(), 14.0);
    EXPECT_EQ(f("SF_SZAMLA").asString(), "11111111-22222222-33333333");
    // Amount 0 is written; bases of 0 leave the fields empty, not 0.
    EXPECT_FALSE(f("SF_OSSZEG").isNull());
    EXPECT_DOUBLE_EQ(f("SF_OSSZEG").asFloat(), 0);
    EXPECT_TRUE(f("SF_JARALAP").isNull());
    EXPECT_TRUE(f("SF_ADOALAP").isNull());
    // The header is rewritten.
    EXPECT_EQ(f("SF_DGTORZSSZAM").asString(), kEmp1);
    EXPECT_EQ(f("SF_JCNEV").asString(), "Nyugdíjjárulék");
}

TEST_F(Items, UpdatesTheFirstRowOfTheCodeOnly) {
    const Values header = {{"SF_DGTORZSSZAM", kEmp1}, {"SF_HONAP", 3}, {"SF_KIFIZDAT", pay}};
    Values first = header, second = header;
    first.insert(first.end(), {{"SF_JCKOD", "420"}, {"SF_RJSORSZAM", 1}, {"SF_OSSZEG", 1.0}});
    second.insert(second.end(), {{"SF_JCKOD", "420"}, {"SF_RJSORSZAM", 2}, {"SF_OSSZEG", 2.0}});
    copyRow(second);
    copyRow(first);
    PutComputedItem(*ctx, "420", 99, 0, 0);
    std::vector<std::pair<qint64, double>> rows;
    for (copy.first(); !copy.eof(); copy.next())
        rows.emplace_back(f("SF_RJSORSZAM").asInteger(), f("SF_OSSZEG").asFloat());
    EXPECT_EQ(rows, (std::vector<std::pair<qint64, double>>{{1, 99}, {2, 2}}));
}

TEST_F(Items, UnknownCodeIsToldOnceAndItsRowIsFoundAgain) {
    PutComputedItem(*ctx, "9ZZ", 100, 50, 25);
    EXPECT_EQ(notifier.texts(), QStringList{"Nem létezik a jogcím!"});
    PutComputedItem(*ctx, "9ZZ", 200, 0, 0);
    EXPECT_EQ(notifier.texts().size(), 1);  // an update tells nothing
    EXPECT_EQ(rowsOf("9ZZ"), 1);
    goTo("9ZZ");
    EXPECT_DOUBLE_EQ(f("SF_OSSZEG").asFloat(), 200);
    EXPECT_TRUE(f("SF_JCNEV").isNull());
    EXPECT_TRUE(f("SF_JCTIPUS").isNull());
}

TEST_F(Items, AppendAddsARowEveryTime) {
    AppendComputedItem(*ctx, "341", 100, 370);
    AppendComputedItem(*ctx, "341", 200, 0);
    AppendComputedItem(*ctx, "9ZZ", 1, 0);
    EXPECT_EQ(rowsOf("341"), 2);
    EXPECT_EQ(rowsOf("9ZZ"), 1);
    EXPECT_TRUE(notifier.texts().empty());
    std::vector<double> bases;
    for (copy.first(); !copy.eof(); copy.next())
        if (f("SF_JCKOD").asString() == "341") {
            bases.push_back(f("SF_JARALAP").isNull() ? -1 : f("SF_JARALAP").asFloat());
            EXPECT_TRUE(f("SF_ADOALAP").isNull());
        }
    EXPECT_EQ(bases, (std::vector<double>{370, -1}));
}

TEST_F(Items, NoWorkplaceOrUnknownWorkplaceGivesEmptyPaymentPlace) {
    for (const char* workplace : {"", "000404"}) {
        Record e = ctx->employee();
        e.set("DG_MHKOD", QString::fromLatin1(workplace));
        ctx->setEmployeeRecord(e);
        copy.emptyTable();
        PutComputedItem(*ctx, "300", 1, 0, 0);
        goTo("300");
        EXPECT_TRUE(f("SF_DGKHKOD").isNull()) << workplace;
        EXPECT_EQ(f("SF_DGMHKOD").asString(), QString::fromLatin1(workplace));
    }
}

TEST_F(Items, AFailedWriteLeavesNoHalfRow) {
    ctx->payrollMonth = 13;
    EXPECT_THROW(PutComputedItem(*ctx, "300", 1, 0, 0), PayrollPeriodError);
    EXPECT_EQ(copy.state(), DataSetState::Browse);
    EXPECT_EQ(copy.recordCount(), 0);
    ctx->payrollMonth = 3;
    ctx->paymentDate = 0;
    EXPECT_THROW(AppendComputedItem(*ctx, "300", 1, 0), PayrollPeriodError);
    EXPECT_EQ(copy.recordCount(), 0);
}

// ---- calendar counts on the delivered 2016 calendar

TEST_F(Items, WorkdaysAndPaidHolidaysOf2016) {
    const int workdays[] = {20, 21, 21, 21, 21, 22, 21, 23, 22, 21, 21, 21};
    const int holidays[] = {1, 0, 2, 0, 1, 0, 0, 0, 0, 0, 1, 1};
    for (const char* schedule : {"", "1", "5"}) {
        Record e = ctx->employee();
        e.set("DG_MUNKAREND", QString::fromLatin1(schedule));
        ctx->setEmployeeRecord(e);
        for (int m = 1; m <= 12; ++m) {
            ctx->payrollMonth = m;
            EXPECT_EQ(CountWorkdays(*ctx), workdays[m - 1]) << "month " << m << " schedule " << schedule;
            EXPECT_EQ(CountPaidHolidays(*ctx), holidays[m - 1]) << "month " << m << " schedule " << schedule;
        }
    }
}

TEST_F(Items, CountsReadTheEmployeesScheduleColumn) {
    // Schedule 3: every March day a workday; schedule 4: only rest days in March.
    std::vector<CalendarDay> days = ctx->calendar();
    for (CalendarDay& d : days)
        if (d.month == 3) {
            d.kinds[3] = "1";
            d.kinds[4] = "0";
        }
    ctx->setCalendar(days);
    struct Case {
        const char* schedule;
        int workdays;
        int holidays;
    };
    for (const Case& c : {Case{"3", 31, 0}, Case{"4", 0, 0}, Case{"1", 21, 2}}) {
        Record e = ctx->employee();
        e.set("DG_MUNKAREND", QString::fromLatin1(c.schedule));
        ctx->setEmployeeRecord(e);
        EXPECT_EQ(CountWorkdays(*ctx), c.workdays) << c.schedule;
        EXPECT_EQ(CountPaidHolidays(*ctx), c.holidays) << c.schedule;
    }
}

TEST_F(Items, ScheduleWithoutCalendarColumnIsATypedError) {
    for (const char* schedule : {"0", "A", "12"}) {
        Record e = ctx->employee();
        e.set("DG_MUNKAREND", QString::fromLatin1(schedule));
        ctx->setEmployeeRecord(e);
        try {
            CountWorkdays(*ctx);
            ADD_FAILURE() << "no error for " << schedule;
        } catch (const MissingCalendarColumnError& err) {
            EXPECT_EQ(err.column(), QStringLiteral("NT_ERTEK") + schedule);
        }
    }
}

}  // namespace
}  // namespace dv::test
