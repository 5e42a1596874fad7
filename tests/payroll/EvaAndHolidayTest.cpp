#include "StepFixture.h"
#include "payroll/EvaAndHoliday.h"
#include "payroll/PayrollErrors.h"

namespace dv::test {
namespace {

using EvaAndHoliday = StepTest;

TEST_F(EvaAndHoliday, EvaTax360) {
    struct Case {
        const char* name;
        const char* eva;
        std::vector<Row> rows;
        Want want;
    };
    const Case cases[] = {
        {"not covered: an old 360 goes", "N", {{"146", 0, 500000}, {"360", 5, 5}}, {"360", false}},
        {"covered without marked items", "I", {{"100", 0, 500000}}, {"360", false}},
        {"covered",
         "I",
         {{"146", 0, 300000}, {"147", 0, 200000}, {"100", 0, 99999}},
         {"360", true, 185000, 500000}},
    };
    for (const Case& c : cases) {
        employee({{"DG_EVA", c.eva}});
        rows(c.rows);
        ComputeEvaTax(*ctx);
        expectItems({c.want}, c.name);
    }
    setting("45", 16);
    employee({{"DG_EVA", "I"}});
    rows({{"146", 0, 500000}});
    ComputeEvaTax(*ctx);
    expectItems({{"360", true, 80000, 500000}}, "rate 16");
}

QString HolidayText(int allowed, int used) {
    return QStringLiteral(
               "A%1 törzsszámú dolgozónak szabadságkeret túllépese van:\n%2 megengedett / %3 felhsznált")
        .arg(kEmp1)
        .arg(allowed)
        .arg(used);
}

QString SickText(int allowed, int used) {
    return QStringLiteral(
               "A%1 törzsszámú dolgozónak betegszabadságkeret túllépese van:\n%2 megengedett / %3 felhsznált")
        .arg(kEmp1)
        .arg(allowed)
        .arg(used);
}

// Delivered leave elements: "111" holiday (type 1), "103" sick leave (type 2).
TEST_F(EvaAndHoliday, HolidayAllowanceMessages) {
    struct Case {
        const char* name;
        double holidayAllowance, sickAllowance;
        quint16 earlierHoliday, earlierSick;
        std::vector<Row> rows;
        QStringList messages;
    };
    auto days = [](const char* code, int n) { return Row{code, 1000, 0, 0, {{"SF_NAP", n}}}; };
    const Case cases[] = {
        {"holiday exceeded", 20, 15, 18, 0, {days("111", 3)}, {HolidayText(20, 21)}},
        {"allowance used up exactly", 20, 15, 17, 0, {days("111", 3)}, {}},
        {"both exceeded, holiday first",
         20,
         15,
         18,
         14,
         {days("111", 3), days("103", 2)},
         {HolidayText(20, 21), SickText(15, 16)}},
        {"items without pay element or leave type count nowhere",
         1,
         1,
         0,
         0,
         {days("ZZZ", 5), days("100", 5), days("111", 1)},
         {}},
    };
    for (const Case& c : cases) {
        employee({{"DG_SZABKER", c.holidayAllowance}, {"DG_BETEGSZABKER", c.sickAllowance}});
        ctx->totals().leaveDaysType1 = c.earlierHoliday;
        ctx->totals().leaveDaysType2 = c.earlierSick;
        rows(c.rows);
        notifier.clear();
        const int before = copy.recordCount();
        CheckHolidayAllowance(*ctx);
        EXPECT_EQ(notifier.texts(), c.messages) << c.name;
        EXPECT_EQ(copy.recordCount(), before) << c.name;
    }
}

TEST_F(EvaAndHoliday, DayCountBeyondSixteenBitsIsAnError) {
    employee({{"DG_SZABKER", 20.0}});
    ctx->totals().leaveDaysType1 = 65535;
    rows({{"111", 0, 0, 0, {{"SF_NAP", 1}}}});
    notifier.clear();
    EXPECT_THROW(CheckHolidayAllowance(*ctx), PayrollError);
    EXPECT_TRUE(notifier.texts().empty());
}

}  // namespace
}  // namespace dv::test
