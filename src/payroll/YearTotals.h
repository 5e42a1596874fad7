#pragma once
// What the employee has received apart from the current payment, gathered from his stored payroll rows
// once at the start of every computation and recomputation. Later steps (contributions, discounts,
// income-tax advance, the holiday check, insured periods) read these totals.
//
// The payroll month's other payments count whatever their payment date: a payment entered after a
// later-dated one of the same month sees it, so the month's allowances, caps and minimum bases are used
// once whatever the order in which its payments are entered. Rows of the payment date itself are the
// payment being computed and never count. Earlier months count only when paid before the payment date.

#include <QString>
#include <QtGlobal>
#include <array>
#include <map>

namespace dv {

class PayrollContext;

struct YearToDateTotals {
    // Payments up to the payroll month: earlier months paid before the payment date, and the payroll
    // month's other payments.
    double item108 = 0;                             // Σ amount of "108", paid before the payment date only
    quint16 leaveDaysType1 = 0;                     // Σ days of elements with JC_SZABTIP "1"
    quint16 leaveDaysType2 = 0;                     // Σ days of elements with JC_SZABTIP "2"
    double pensionLiableBase = 0;                   // Σ contribution base of elements with JC_NYJKOT "I"
    double chargedPensionBase = 0;                  // Σ contribution base of "700A", "500", "701A"
    double type1ContributionBase = 0;               // Σ contribution base of elements with JC_TIPUS "1"
    double pensionLiableAmount = 0;                 // Σ amount of elements with JC_NYJKOT "I"
    std::array<double, 13> daysWithoutInsurance{};  // by month 1..12 (index 0 unused)

    // The payroll month's other payments, whatever their payment date.
    double monthOther313A = 0;
    double monthOther314A = 0;
    double monthOther315 = 0;
    double monthOtherTaxBase = 0;                   // Σ tax base of JC_SZJAKOT "I" and JC_ELKULADO not "I"
    std::map<QString, double> monthOtherDiscounts;  // by discount code ("327J" ... "3274")
    double monthOtherDiscount(const QString& code) const;
    // How much of each employee contribution the family allowance took in the month's other payments:
    // Σ over those payments that wrote the item after the allowance (300, 301, 306, 307) of the
    // contribution (700A, 701A, 706A, 707A) less that item. A payment that charged contributions taken
    // elsewhere again counts against it.
    double monthOtherFamilyTaken700 = 0;
    double monthOtherFamilyTaken701 = 0;
    double monthOtherFamilyTaken706 = 0;
    double monthOtherFamilyTaken707 = 0;
};

// The discount codes whose amounts of the month's other payments are kept one by one.
const std::array<const char*, 15>& DiscountCodes();

// The days of a period from its two dates, each rounded to a whole day; a period missing either date
// counts as one day.
double PeriodDays(double from, double to);

// Rebuilds ctx.totals() from zero for the current employee, payroll month and payment date. Stored
// rows of the payment date itself, of later months, of earlier months paid after the payment date, or
// whose pay element no longer exists are not counted; a row without payment date counts as paid
// before any.
void AccumulateYearTotals(PayrollContext& ctx);

}  // namespace dv
