#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "payroll/PayItemModel.h"
#include "platform/db/Field.h"

namespace dv::test {
namespace {

// Whole months computed by the session on the delivered pay elements, value sets and calendar of 2016.
class EndToEnd : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        InsertRow(folder, "Cegek",
                  {{"CG_KOD", "001"},
                   {"CG_NEV", "Minta Kft."},
                   {"CG_RNEV", "Minta"},
                   {"CG_ADOSZAM", "12345678213"},
                   {"CG_KIVA", "N"}});
    }
    // A full-time monthly-paid employee paying every contribution, with these fields changed.
    void employee(const QString& emp, double wage, const Values& more = {}) {
        Values v = {{"DG_ALAPBER", wage},     {"DG_NYUGJAR", "I"},     {"DG_EGBIZJARTERM", "I"},
                    {"DG_EGBIZJARPENZ", "I"}, {"DG_MPJDOLG", "I"},     {"DG_SZHA", "I"},
                    {"DG_ERDEKTAGD", "N"},    {"DG_MNYP", QVariant()}, {"DG_SZABKER", 20.0},
                    {"DG_BETEGSZABKER", 15.0}};
        v.insert(v.end(), more.begin(), more.end());
        addEmployee(emp, v);
    }
    void child(const QString& emp, int n) {
        for (int i = 0; i < n; ++i)
            InsertRow(folder, "Hozzatartozo_001",
                      {{"HT_DGTORZSSZAM", emp},
                       {"HT_NEV", QStringLiteral("Gyermek %1").arg(i + 1)},
                       {"HT_ELTMIN", "1"},
                       {"HT_KAPCSOLAT", "3"}});
    }
    static DateTime March() { return D(2016, 3, 31); }
};

TEST_F(EndToEnd, MonthlyWageWithoutDependantsGivesItsNetPayable) {
    employee(kEmp1, 200000);
    ASSERT_TRUE(session->load(kEmp1, 3, March()));
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join("|").toStdString();
    // 200,000 less 18.5 % contributions (37,000) and 15 % tax (30,000).
    EXPECT_DOUBLE_EQ(amountOf("750"), 133000);
    EXPECT_DOUBLE_EQ(amountOf("320"), 30000);
    EXPECT_EQ(session->totals().payable, 133000);
}

TEST_F(EndToEnd, FamilyAllowanceTheTaxCannotAbsorbIsTakenFromTheContributions) {
    employee(kEmp1, 150000, {{"DG_CSALKEDV", 166660.0}, {"DG_GYERMSZAM", 2}, {"DG_CSJARKEDVERV", "I"}});
    child(kEmp1, 2);
    ASSERT_TRUE(session->load(kEmp1, 3, March()));
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join("|").toStdString();
    // Tax 22,500 is wholly absorbed; of the allowance's 25,000 the remaining 2,500 reduces the
    // contributions: 150,000 − (27,750 − 2,500) = 124,750.
    EXPECT_DOUBLE_EQ(amountOf("320"), 0);
    EXPECT_DOUBLE_EQ(amountOf("750"), 124750);
}

TEST_F(EndToEnd, ASecondPaymentComputesWithoutDefaultWagesAndOnTheFirstOnesBases) {
    employee(kEmp1, 200000);
    ASSERT_TRUE(session->load(kEmp1, 3, D(2016, 3, 20)));
    ASSERT_DOUBLE_EQ(amountOf("750"), 133000);
    ASSERT_TRUE(session->save());
    notifier.clear();
    ran.clear();
    ASSERT_TRUE(session->load(kEmp1, 3, March()));
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "DefaultWageItems"), 0);
    EXPECT_FALSE(codes().contains("100"));
    EXPECT_FALSE(codes().contains("102"));
    EXPECT_DOUBLE_EQ(session->context().totals().monthEarlierTaxBase, 200000);
    EXPECT_DOUBLE_EQ(session->context().totals().pensionLiableBase, 200000);
    // A bonus paid on the second date: its contributions and tax only, nothing of the first again.
    PayItemModel model(session->context());
    model.UjJogcimBeallit(PayItemModel::Mode::New);
    ASSERT_TRUE(model.codeEntered("104"));
    wc().fieldByName("SF_OSSZEG").setAsFloat(10000);
    model.amountEntered();
    ASSERT_TRUE(session->commitItem());
    EXPECT_DOUBLE_EQ(amountOf("700A"), 1000);
    EXPECT_DOUBLE_EQ(amountOf("320"), 1500);
    EXPECT_DOUBLE_EQ(amountOf("750"), 6650);
}

TEST_F(EndToEnd, AGarnishmentOfMethod06IsTakenFromPayAfterTax) {
    employee(kEmp1, 200000);
    ASSERT_TRUE(session->load(kEmp1, 3, March()));
    PayItemModel model(session->context());
    model.UjJogcimBeallit(PayItemModel::Mode::New);
    ASSERT_TRUE(model.codeEntered("420"));
    wc().fieldByName("SF_SZAZALEK").setAsFloat(33);
    model.hoursOrPercentEntered();
    ASSERT_TRUE(session->commitItem());
    // 33 % of 200,000 less contributions (37,000) and the tax withheld (30,000): 33 % of 133,000.
    EXPECT_DOUBLE_EQ(amountOf("420"), 43890);
    EXPECT_DOUBLE_EQ(amountOf("750"), 133000 - 43890);
}

TEST_F(EndToEnd, AnEditAbove360RerunsOnlyTheStepsThatAlwaysRun) {
    employee(kEmp1, 200000);
    ASSERT_TRUE(session->load(kEmp1, 3, March()));
    ran.clear();
    PayItemModel model(session->context());
    model.UjJogcimBeallit(PayItemModel::Mode::New);
    ASSERT_TRUE(model.codeEntered("420"));
    wc().fieldByName("SF_OSSZEG").setAsFloat(3000);
    model.amountEntered();
    ASSERT_TRUE(session->commitItem());
    std::set<QString> conditional;
    for (const ComputationRow& row : ComputationOrder())
        if (row.rerun != RerunRule::Always) conditional.insert(row.name);
    for (const QString& name : ran)
        EXPECT_EQ(conditional.count(name), 0u) << name.toStdString();
    EXPECT_DOUBLE_EQ(amountOf("750"), 130000);  // the deduction comes off the payable
    EXPECT_DOUBLE_EQ(amountOf("320"), 30000);   // the tax stays
}

// The social contribution tax's rate is the setting "23": the tax and the allowances that give it back
// (here the rehabilitation allowance on a base under its cap of twice the minimum wage) move together.
TEST_F(EndToEnd, SocialTaxSettingMovesTheTaxAndItsAllowancesAlike) {
    struct Case {
        double percent;
        double tax;  // 200,000 x percent, and the allowance the same, for the whole base is allowed
    };
    const Case cases[] = {{27, 54000}, {20, 40000}, {22.5, 45000}, {27.3, 54600}};
    int n = 0;
    for (const Case& c : cases) {
        UpdateRow(folder, "Ertekkeszlet_001", "EK_TIPUS;EK_ERTEK", {"0", "23"}, {{"EK_ERTEKNUM", c.percent}});
        const QString emp = QStringLiteral("3000000000%1").arg(++n);
        employee(emp, 200000, {{"DG_REHAB", "I"}, {"DG_REHABKEZD", D(2016, 1, 15)}});
        ASSERT_TRUE(session->load(emp, 3, March())) << c.percent;
        EXPECT_DOUBLE_EQ(amountOf("330"), c.tax) << c.percent;
        EXPECT_DOUBLE_EQ(amountOf("327R"), 200000) << c.percent;
        EXPECT_DOUBLE_EQ(amountOf("328R"), c.tax) << c.percent;
        EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join("|").toStdString();
    }
}

}  // namespace
}  // namespace dv::test
