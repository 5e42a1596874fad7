#include "StepFixture.h"
#include "payroll/Contributions.h"
#include "payroll/EmployerCharges.h"
#include "payroll/EvaAndHoliday.h"
#include "payroll/IncomeTax.h"
#include "payroll/Levies.h"
#include "payroll/PayrollChain.h"
#include "payroll/YearTotals.h"

namespace dv::test {
namespace {

// These steps in the order the full computation runs them, each after the year-to-date totals.
std::vector<ChainStep> Steps() {
    std::vector<ChainStep> steps;
    auto add = [&](const char* name, void (*fn)(PayrollContext&)) {
        steps.push_back({QString::fromLatin1(name),
                         [fn](PayrollContext& c, ChainMode, const QString&) { fn(c); }, InFullAlways(),
                         RerunAlways()});
    };
    add("AccumulateYearTotals", AccumulateYearTotals);
    add("ComputeWageLikeIncome", ComputeWageLikeIncome);
    add("ComputeUnionFee", ComputeUnionFee);
    add("ComputePensionerItems", ComputePensionerItems);
    add("ComputeLabourMarketContribution", ComputeLabourMarketContribution);
    add("ComputeEvaTax", ComputeEvaTax);
    add("ComputePensionContribution", ComputePensionContribution);
    add("Derive300AFrom220A", Derive300AFrom220A);
    add("ComputeHealthInsuranceContribution", ComputeHealthInsuranceContribution);
    add("ComputeIncomeTaxAdvance", ComputeIncomeTaxAdvance);
    add("ComputeFringeBenefitEho", ComputeFringeBenefitEho);
    add("ComputeSocialContributionTax", ComputeSocialContributionTax);
    add("ComputeEarlyRetirementContribution", ComputeEarlyRetirementContribution);
    add("ComputeEhoPercent", ComputeEhoPercent);
    add("ComputeAccidentContribution", ComputeAccidentContribution);
    add("ComputeSeparateIncomeTax", ComputeSeparateIncomeTax);
    add("ComputeEhoDeduction", ComputeEhoDeduction);
    add("ComputeVocationalTrainingContribution", ComputeVocationalTrainingContribution);
    add("CheckHolidayAllowance", CheckHolidayAllowance);
    return steps;
}

class StepsTogether : public StepTest {
protected:
    void SetUp() override {
        StepTest::SetUp();
        addCompanyRow();
        UpdateRow(folder, "Dolgozo_001", "DG_TORZSSZAM", {kEmp1},
                  {{"DG_NYUGJAR", "I"},
                   {"DG_EGBIZJARTERM", "I"},
                   {"DG_EGBIZJARPENZ", "I"},
                   {"DG_MPJDOLG", "I"},
                   {"DG_SZHA", "I"},
                   {"DG_ERDEKTAGD", "N"},
                   {"DG_MNYP", QVariant()},
                   {"DG_CSALKEDV", 66670.0},
                   {"DG_CSJARKEDVERV", "I"},
                   {"DG_SZABKER", 20.0},
                   {"DG_BETEGSZABKER", 15.0}});
    }
};

// A full-time employee with one child in 2016: 18.5 % contributions, 15 % tax after the family
// allowance, 27 % social contribution tax and 1.5 % training contribution.
TEST_F(StepsTogether, OrdinaryMonthOf2016) {
    useEmployee(kEmp1, 3, D(2016, 4, 5));
    rows({{"100", 200000, 200000, 200000}});
    ASSERT_TRUE(RunChain(*ctx, Steps(), ChainMode::Full));
    expectItems({{"270", true, 200000},
                 {"271", true, 200000},
                 {"304", true, 3000, 200000},
                 {"700A", true, 20000, 200000},
                 {"706A", true, 8000, 200000},
                 {"707A", true, 6000, 200000},
                 {"300", true, 20000, 200000},
                 {"306", true, 8000, 200000},
                 {"307", true, 6000, 200000},
                 {"309", true, 30000, 0, 200000},
                 {"314A", true, 66670},
                 {"320", true, 20000, 0, 133330},
                 {"330", true, 54000, 200000},
                 {"351", true, 3000, 200000},
                 {"360", false},
                 {"326", false},
                 {"341", false},
                 {"339", false}},
                "ordinary month");
    EXPECT_TRUE(notifier.texts().empty());
}

// A second payment in March: the allowance and the pension base of the first payment (stored) come
// first, through the year-to-date totals.
TEST_F(StepsTogether, SecondPaymentOfTheMonth) {
    const DateTime first = D(2016, 3, 20);
    storeRow(kEmp1, 3, first, "100", 100000, {{"SF_JARALAP", 100000.0}, {"SF_ADOALAP", 100000.0}});
    storeRow(kEmp1, 3, first, "700A", 10000, {{"SF_JARALAP", 100000.0}});
    storeRow(kEmp1, 3, first, "314A", 60000);
    storeRow(kEmp1, 3, first, "111", 20000, {{"SF_NAP", 18}});
    useEmployee(kEmp1, 3, D(2016, 4, 5));
    rows({{"100", 50000, 50000, 50000}, {"111", 5000, 5000, 5000, {{"SF_NAP", 3}}}});
    ASSERT_TRUE(RunChain(*ctx, Steps(), ChainMode::Full));
    expectItems({{"700A", true, 5500, 55000}, {"314A", true, 6670}, {"320", true, 7250, 0, 48330}}, "second");
    EXPECT_EQ(notifier.texts(),
              (QStringList{QStringLiteral("A%1 törzsszámú dolgozónak szabadságkeret túllépese van:\n"
                                          "20 megengedett / 21 felhsznált")
                               .arg(kEmp1)}));
}

}  // namespace
}  // namespace dv::test
