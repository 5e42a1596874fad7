#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "payroll/PayItemModel.h"
#include "platform/db/Field.h"

namespace dv::test {
namespace {

// The absence fee of the delivered pay elements, month after month through the session on the 2016
// calendar: the earlier months are computed and saved as a clerk would, then the absence is entered.
// Expectations follow the rule by hand: the fee pays the base wage of the absent days (monthly wage /
// paid days of the month, or the hourly wage) and adds the hourly correction = amounts of the items
// counted as amount / hours of the items counted as divisor over the six months before.
class AbsenceFeeOfDeliveredElements : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Overtime of a monthly wage by the month's actual paid hours.
        InsertRow(folder, "Cegek",
                  {{"CG_KOD", "001"},
                   {"CG_NEV", "Minta Kft."},
                   {"CG_RNEV", "Minta"},
                   {"CG_ADOSZAM", "12345678213"},
                   {"CG_KIVA", "N"},
                   {"CG_POTLSZAMFIX", "N"}});
    }
    // Each case has its own employee, so no case sees another's months.
    void employee(const QString& form, double wage) {
        addEmployee(emp, {{"DG_BERFORM", form},      {"DG_ALAPBER", wage},         {"DG_NYUGJAR", "I"},
                            {"DG_EGBIZJARTERM", "I"},  {"DG_EGBIZJARPENZ", "I"},     {"DG_MPJDOLG", "I"},
                            {"DG_SZHA", "I"},          {"DG_ERDEKTAGD", "N"},        {"DG_MNYP", QVariant()},
                            {"DG_SZABKER", 20.0},      {"DG_BETEGSZABKER", 15.0},    {"DG_NAPIKOTORA", 8.0}});
    }
    static DateTime LastDay(int m) { return D(2016, m, QDate(2016, m, 1).daysInMonth()); }
    bool load(int month) { return session->load(emp, month, LastDay(month)); }
    // An item entered in the pay item dialog: its days (then hours by the daily hours) or its hours.
    bool enter(const QString& code, double days, double hours) {
        PayItemModel model(session->context());
        model.UjJogcimBeallit(PayItemModel::Mode::New);
        if (!model.codeEntered(code)) return false;
        if (days != 0) {
            wc().fieldByName("SF_NAP").setAsFloat(days);
            model.daysEntered();
        } else {
            wc().fieldByName("SF_ORA").setAsFloat(hours);
            model.hoursOrPercentEntered();
        }
        return session->commitItem();
    }
    // Months 1..last computed with their default wage items (and any extra item) and saved.
    void payMonths(int last, int overtimeMonth = 0, double overtimeHours = 0) {
        for (int m = 1; m <= last; ++m) {
            ASSERT_TRUE(load(m)) << m;
            if (m == overtimeMonth) ASSERT_TRUE(enter(QStringLiteral("110"), 0, overtimeHours));
            ASSERT_TRUE(session->save()) << m;
        }
    }
    QString emp;
};

TEST_F(AbsenceFeeOfDeliveredElements, PaysTheBaseWageOnceAndOnlySupplementsAsCorrection) {
    struct Case {
        const char* name;
        const char* form;  // "1" monthly, "2" hourly wage
        double wage;
        int month;           // the month of the absence; the months before are paid
        int overtimeMonth;   // 0: no overtime
        double overtimeHours;
        const char* code;    // the absence's pay element, entered by days (0: the default paid holiday)
        double days;
        double expected;
    };
    const Case cases[] = {
        // July has 21 working days and no holiday: 300,000 / 21 x 5 = 71,428.57.
        {"leave of a monthly wage in July", "1", 300000, 7, 0, 0, "111", 5, 71429},
        // May 16 is the month's one paid holiday: 8 hours x 900.
        {"paid holiday of an hourly wage in May", "2", 900, 5, 0, 0, "102F", 0, 7200},
        // 70 % of 240,000 / 21 x 10 = 80,000.
        {"sick leave of a monthly wage in July", "1", 240000, 7, 0, 0, "103", 10, 80000},
        // Overtime in February (21 working days, no holiday): 10 h x 300,000 / (21 x 8) x 150 %
        // = 26,785.71 -> 26,786, which enters the average. Divisor: the worked hours of item 100 from
        // January to June, (20 + 21 + 21 + 21 + 21 + 22) days x 8 = 1,008, plus the 10 overtime hours:
        // correction 26,786 / 1,018 = 26.3124 per hour. July's leave: 5 x (300,000 / 21 + 26.3124 x 8)
        // = 5 x 14,496.2133 = 72,481.07.
        {"leave after overtime", "1", 300000, 7, 2, 10, "111", 5, 72481},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emp = QStringLiteral("2000000000%1").arg(++n);
        employee(QString::fromLatin1(c.form), c.wage);
        payMonths(c.month - 1, c.overtimeMonth, c.overtimeHours);
        ASSERT_TRUE(load(c.month));
        if (c.days != 0) {
            ASSERT_TRUE(enter(QString::fromLatin1(c.code), c.days, 0));
        }
        EXPECT_DOUBLE_EQ(amountOf(QString::fromLatin1(c.code)), c.expected);
        EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join("|").toStdString();
    }
}

}  // namespace
}  // namespace dv::test
