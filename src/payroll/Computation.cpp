#include "payroll/Computation.h"

#include "payroll/Contributions.h"
#include "payroll/Discounts.h"
#include "payroll/EmployerCharges.h"
#include "payroll/EvaAndHoliday.h"
#include "payroll/IncomeTax.h"
#include "payroll/ItemAmounts.h"
#include "payroll/Levies.h"
#include "payroll/MethodBases.h"
#include "payroll/PayableItems.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollErrors.h"
#include "payroll/RecurringItems.h"
#include "payroll/SummaryItems.h"
#include "payroll/WorkingCopy.h"
#include "payroll/YearTotals.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

ComputationRow Row(int number, const char* name, FullRule full, RerunRule rerun, const char* threshold = "",
                   bool sharesTick = false) {
    return {number, QString::fromLatin1(name), full, rerun, QString::fromLatin1(threshold), sharesTick};
}

std::vector<ComputationRow> MakeOrder() {
    using F = FullRule;
    using R = RerunRule;
    std::vector<ComputationRow> rows = {
        Row(1, "AccumulateYearTotals", F::Always, R::Always),
        Row(2, "DefaultWageItems", F::UnlessMonthComputed, R::Never),
        Row(3, "ApplyRecurringPayments", F::Always, R::Always),
        Row(4, "ComputeWageLikeIncome", F::Always, R::Always),
        Row(5, "ApplyRecurringOther", F::Always, R::Always),
        Row(6, "ComputeUnionFee", F::Always, R::Below, "280"),
        Row(7, "ComputePensionerItems", F::Always, R::Equals, "282A"),
        Row(8, "ComputeLabourMarketContribution", F::Always, R::Below, "304"),
        Row(9, "ComputeEvaTax", F::Always, R::Below, "360"),
        Row(10, "ComputePensionContribution", F::Always, R::Below, "300", true),
        Row(11, "Derive300AFrom220A", F::Always, R::Equals, "220A"),
        Row(12, "ComputeHealthInsuranceContribution", F::Always, R::Below, "306"),
        Row(13, "ComputeIncomeTaxAdvance", F::Always, R::Below, "300"),
    };
    const char* discounts[] = {"DiscountPublicEmployment", "DiscountChildCare",
                               "DiscountRehabilitation",   "DiscountUnskilled",
                               "DiscountAgricultural",     "DiscountCareerStarter",
                               "DiscountElderly",          "DiscountJobSeeker",
                               "DiscountAfterChildCare",   "DiscountFreeEnterpriseZone",
                               "DiscountResearcher1",      "DiscountResearcher2"};
    for (size_t i = 0; i < std::size(discounts); ++i)
        rows.push_back(Row(14, discounts[i], F::Always, R::Below, "327", i + 1 < std::size(discounts)));
    const std::vector<ComputationRow> rest = {
        Row(15, "ComputeFringeBenefitEho", F::Always, R::Below, "334"),
        Row(16, "ComputeSocialContributionTax", F::Always, R::Below, "330"),
        Row(17, "ComputeEarlyRetirementContribution", F::Always, R::Below, "339"),
        Row(18, "ComputeEhoPercent", F::Always, R::Below, "341"),
        Row(19, "ComputeAccidentContribution", F::Always, R::Below, "342"),
        Row(20, "ComputeSeparateIncomeTax", F::Always, R::Below, "321"),
        Row(21, "ComputeEhoDeduction", F::Always, R::Below, "326"),
        Row(22, "ComputeVocationalTrainingContribution", F::Always, R::Below, "351"),
        Row(23, "ApplyRecurringDeductions", F::Always, R::Always),
        Row(24, "ComputeSummaryItems", F::Always, R::Always),
        Row(25, "ComputePayableItemsA", F::Always, R::Always),
        Row(26, "ComputePayableItemsB", F::Always, R::Always),
        // The load shows the totals itself after a full computation.
        Row(27, "ShowPayrollTotals", F::Never, R::Always),
        Row(28, "CheckHolidayAllowance", F::Always, R::Always),
        Row(29, "NumberItems", F::Always, R::Always),
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

// A routine that takes only the context.
StepRoutine Plain(void (*fn)(PayrollContext&)) {
    return [fn](PayrollContext& ctx, ChainMode, const QString&) { fn(ctx); };
}

int Ticks(const ComputationRow& row, ChainMode mode) {
    if (row.sharesTick) return 0;
    if (mode == ChainMode::Full && (row.full == FullRule::Never || row.number == 2)) return 0;
    return 1;
}

int CountTicks(ChainMode mode) {
    int n = 0;
    for (const ComputationRow& row : ComputationOrder())
        n += Ticks(row, mode);
    return n;
}

bool Run(PayrollContext& ctx, const StepRoutines& routines, ChainMode mode, const QString& changed,
         const ProgressFn& progress) {
    const int maximum = mode == ChainMode::Full ? FullProgressMaximum() : RerunProgressMaximum();
    std::function<void(int)> tick;
    if (progress) tick = [&](int position) { progress(position, maximum); };
    const bool ok = RunChain(ctx, BuildComputationChain(routines), mode, changed, tick);
    if (progress) {
        progress(maximum, maximum);
        progress(0, maximum);
    }
    return ok;
}

}  // namespace

const std::vector<ComputationRow>& ComputationOrder() {
    static const std::vector<ComputationRow> order = MakeOrder();
    return order;
}

bool RunsInRerun(const ComputationRow& row, const QString& changedCode) {
    switch (row.rerun) {
        case RerunRule::Always:
            return true;
        case RerunRule::Never:
            return false;
        case RerunRule::Below:
            return CodeLess(changedCode, row.threshold);
        case RerunRule::Equals:
            return changedCode == row.threshold;
    }
    return false;
}

StepRoutines DefaultStepRoutines() {
    StepRoutines r;
    r["AccumulateYearTotals"] = Plain(&AccumulateYearTotals);
    r["DefaultWageItems"] = Plain(&DefaultWageItems);
    // The payments pass of a recomputation brings in only the recurring elements above the changed code.
    r["ApplyRecurringPayments"] = [](PayrollContext& ctx, ChainMode mode, const QString& changed) {
        ApplyRecurringItems(ctx, RecurringMode::Payments, mode == ChainMode::Rerun ? changed : QString());
    };
    r["ApplyRecurringOther"] = [](PayrollContext& ctx, ChainMode, const QString&) {
        ApplyRecurringItems(ctx, RecurringMode::Other);
    };
    r["ApplyRecurringDeductions"] = [](PayrollContext& ctx, ChainMode, const QString&) {
        ApplyRecurringItems(ctx, RecurringMode::Deductions);
    };
    r["ComputeWageLikeIncome"] = Plain(&ComputeWageLikeIncome);
    r["ComputeUnionFee"] = Plain(&ComputeUnionFee);
    r["ComputePensionerItems"] = Plain(&ComputePensionerItems);
    r["ComputeLabourMarketContribution"] = Plain(&ComputeLabourMarketContribution);
    r["ComputeEvaTax"] = Plain(&ComputeEvaTax);
    r["ComputePensionContribution"] = Plain(&ComputePensionContribution);
    r["Derive300AFrom220A"] = Plain(&Derive300AFrom220A);
    r["ComputeHealthInsuranceContribution"] = Plain(&ComputeHealthInsuranceContribution);
    r["ComputeIncomeTaxAdvance"] = Plain(&ComputeIncomeTaxAdvance);
    r["ComputeFringeBenefitEho"] = Plain(&ComputeFringeBenefitEho);
    r["ComputeSocialContributionTax"] = Plain(&ComputeSocialContributionTax);
    r["ComputeEarlyRetirementContribution"] = Plain(&ComputeEarlyRetirementContribution);
    r["ComputeEhoPercent"] = Plain(&ComputeEhoPercent);
    r["ComputeAccidentContribution"] = Plain(&ComputeAccidentContribution);
    r["ComputeSeparateIncomeTax"] = Plain(&ComputeSeparateIncomeTax);
    r["ComputeEhoDeduction"] = Plain(&ComputeEhoDeduction);
    r["ComputeVocationalTrainingContribution"] = Plain(&ComputeVocationalTrainingContribution);
    r["DiscountPublicEmployment"] = Plain(&DiscountPublicEmployment);
    r["DiscountChildCare"] = Plain(&DiscountChildCare);
    r["DiscountRehabilitation"] = Plain(&DiscountRehabilitation);
    r["DiscountUnskilled"] = Plain(&DiscountUnskilled);
    r["DiscountAgricultural"] = Plain(&DiscountAgricultural);
    r["DiscountCareerStarter"] = Plain(&DiscountCareerStarter);
    r["DiscountElderly"] = Plain(&DiscountElderly);
    r["DiscountJobSeeker"] = Plain(&DiscountJobSeeker);
    r["DiscountAfterChildCare"] = Plain(&DiscountAfterChildCare);
    r["DiscountFreeEnterpriseZone"] = Plain(&DiscountFreeEnterpriseZone);
    r["DiscountResearcher1"] = Plain(&DiscountResearcher1);
    r["DiscountResearcher2"] = Plain(&DiscountResearcher2);
    r["ComputeSummaryItems"] = Plain(&ComputeSummaryItems);
    r["ComputePayableItemsA"] = Plain(&ComputePayableItemsA);
    r["ComputePayableItemsB"] = Plain(&ComputePayableItemsB);
    // Without a window the totals have nowhere to go; a session binds its own routine to keep them.
    r["ShowPayrollTotals"] = [](PayrollContext& ctx, ChainMode, const QString&) {
        ShowPayrollTotals(ctx, [](const QString&, const QString&) {});
    };
    r["CheckHolidayAllowance"] = Plain(&CheckHolidayAllowance);
    r["NumberItems"] = [](PayrollContext& ctx, ChainMode, const QString&) { NumberItems(ctx.workingCopy()); };
    return r;
}

std::vector<ChainStep> BuildComputationChain(const StepRoutines& routines) {
    std::vector<ChainStep> steps;
    for (const ComputationRow& row : ComputationOrder()) {
        ChainStep step;
        step.name = row.name;
        const auto it = routines.find(row.name);
        if (it != routines.end() && it->second) {
            step.run = it->second;
        } else {
            const QString name = row.name;
            step.run = [name](PayrollContext&, ChainMode, const QString&) {
                throw PayrollError(QStringLiteral("A számítás lépése nem érhető el: %1").arg(name));
            };
        }
        switch (row.full) {
            case FullRule::Always:
                step.inFull = InFullAlways();
                break;
            case FullRule::UnlessMonthComputed:
                step.inFull = InFullUnlessMonthComputed();
                break;
            case FullRule::Never:
                step.inFull = [](const PayrollContext&) { return false; };
                break;
        }
        step.inRerun = [row](const QString& changed) { return RunsInRerun(row, changed); };
        step.fullTicks = Ticks(row, ChainMode::Full);
        step.rerunTicks = Ticks(row, ChainMode::Rerun);
        steps.push_back(std::move(step));
    }
    return steps;
}

int FullProgressMaximum() {
    return CountTicks(ChainMode::Full);
}

int RerunProgressMaximum() {
    return CountTicks(ChainMode::Rerun);
}

bool Szamf(PayrollContext& ctx, const StepRoutines& routines, const ProgressFn& progress) {
    return Run(ctx, routines, ChainMode::Full, QString(), progress);
}

bool UjraSzamol(PayrollContext& ctx, const QString& changedCode, const StepRoutines& routines,
                const ProgressFn& progress) {
    return Run(ctx, routines, ChainMode::Rerun, changedCode, progress);
}

}  // namespace dv
