#include "payroll/IncomeTax.h"

#include <algorithm>

#include "platform/base/Rounding.h"
#include "payroll/Contributions.h"
#include "payroll/InsuredPeriods.h"
#include "payroll/ItemRecords.h"
#include "payroll/PayrollChain.h"
#include "payroll/PayrollContext.h"
#include "payroll/Record.h"

namespace dv {

namespace {

struct Contribution {
    double amount = 0;  // SF_OSSZEG of the computed item
    double base = 0;    // its SF_JARALAP
};

Contribution ReadContribution(PayrollContext& ctx, const char* code) {
    const QString c = QLatin1String(code);
    return {FirstItemValue(ctx, c, QStringLiteral("SF_OSSZEG")),
            FirstItemValue(ctx, c, QStringLiteral("SF_JARALAP"))};
}

}  // namespace

void ComputeIncomeTaxAdvance(PayrollContext& ctx) {
    const Record& e = ctx.employee();
    const YearToDateTotals& ytd = ctx.totals();
    const double rate = kIncomeTaxRate;

    // 1-3: what is left of the monthly allowances after the month's earlier payments.
    const bool disabled = FlagIsYes(e, QStringLiteral("DG_FOGYKEDV"));
    const double disabledLeft =
        disabled ? std::max(0.0, ctx.settingNumber(QStringLiteral("31")) - ytd.monthEarlier315) : 0.0;
    double familyLeft = std::max(0.0, e.number("DG_CSALKEDV") - ytd.monthEarlier314A);
    const double marriageLeft = std::max(0.0, e.number("DG_ELSOHAZASOSSZ") - ytd.monthEarlier313A);

    // 4: the tax base of this payment and of the whole month.
    double base = SumItems(ctx, QStringLiteral("SF_ADOALAP"), [](const Record& pe) {
        return FlagIsYes(pe, QStringLiteral("JC_SZJAKOT")) && !FlagIsYes(pe, QStringLiteral("JC_ELKULADO"));
    });
    const double monthBase = base + ytd.monthEarlierTaxBase;

    // 5: the contributions computed before this step.
    Contribution p700 = ReadContribution(ctx, "700A");
    Contribution p701 = ReadContribution(ctx, "701A");
    Contribution p706 = ReadContribution(ctx, "706A");
    Contribution p707 = ReadContribution(ctx, "707A");

    // 6: first marriage, while the payroll month ends on or before the allowance's last day.
    double usedMarriage = 0;
    const DateTime marriageEnd = e.date("DG_ELSOHAZASVEGE");
    if (marriageEnd != 0 && PayrollMonthEnd(ctx) <= marriageEnd) {
        usedMarriage = std::max(0.0, std::min(marriageLeft, base));
        base = std::max(0.0, base - usedMarriage);
    }

    // 7: tax after the allowance of disabled persons.
    const double usedDisabled = std::min(disabledLeft, base * rate);
    const double tax = std::max(0.0, base * rate - usedDisabled);

    // 8: the family allowance may reach the contributions: below category "6" always, otherwise only
    // when the month's base reaches the minimum wage prorated on the insured days.
    const QString category = e.text("DG_ALKMIN");
    const bool contributionAllowance =
        FlagIsYes(e, QStringLiteral("DG_CSJARKEDVERV")) &&
        (CodeLess(category, QStringLiteral("6")) ||
         RoundHalfAway(ctx.settingNumber(QStringLiteral("32")) / 30 * InsuredDaysInMonth(ctx)) <= monthBase);

    // 9-10: family allowance used, as an amount of tax base.
    const double contributions = p700.amount + p701.amount + p706.amount + p707.amount;
    double usedFamily = contributionAllowance
                            ? std::max(0.0, std::min(familyLeft, (tax + contributions) / rate))
                            : std::max(0.0, std::min(familyLeft, tax / rate));
    if (FlagIsYes(e, QStringLiteral("DG_CSJARKEDVERV")) && category == QLatin1String("6")) {
        const double rates = ctx.settingNumber(QStringLiteral("17")) +
                             ctx.settingNumber(QStringLiteral("19")) +
                             ctx.settingNumber(QStringLiteral("19p"));
        usedFamily = std::max(0.0, std::min(base + base * rates / 100 / rate, familyLeft));
        familyLeft = usedFamily;
    }

    // 11: the advance.
    const double advanceBase = std::max(0.0, base - usedFamily);
    const double advance = std::max(0.0, advanceBase * rate - usedDisabled);

    // 12: what the tax could not absorb reduces health in kind, in cash, then pension.
    if (contributionAllowance) {
        double rest = std::max(0.0, familyLeft * rate - tax);
        if (rest > 0) {
            const double before = p706.amount;
            p706.amount = std::max(0.0, before - rest);
            rest = std::max(0.0, rest - before);
        }
        if (rest > 0) {
            const double before = p707.amount;
            p707.amount = std::max(0.0, before - rest);
            rest = std::max(0.0, rest - before);
        }
        if (rest > 0) {
            p700.amount = std::max(0.0, p700.amount - rest);
            p701.amount = std::max(0.0, p701.amount - rest);
        }
    }

    // 13: the items, in this order. An allowance item of an earlier run stays when its condition no
    // longer holds.
    auto put = [&](const char* code, double amount, double contributionBase, double taxBase) {
        PutComputedItem(ctx, QLatin1String(code), RoundHalfAway(amount), RoundHalfAway(contributionBase),
                        RoundHalfAway(taxBase));
    };
    if (FlagIsYes(e, QStringLiteral("DG_NYUGJAR"))) {
        if (e.text("DG_MNYP").isEmpty())
            put("300", p700.amount, p700.base, 0);
        else
            put("301", p701.amount, p701.base, 0);
    }
    if (FlagIsYes(e, QStringLiteral("DG_EGBIZJARTERM"))) put("306", p706.amount, p706.base, 0);
    if (FlagIsYes(e, QStringLiteral("DG_EGBIZJARPENZ"))) put("307", p707.amount, p707.base, 0);
    if (e.number("DG_ELSOHAZASOSSZ") > 0) put("313A", usedMarriage, 0, 0);
    if (e.number("DG_CSALKEDV") > 0) put("314A", usedFamily, 0, 0);
    if (disabled) put("315", usedDisabled, 0, 0);
    put("309", tax, 0, base);
    put("320", advance, 0, advanceBase);
}

}  // namespace dv
