#pragma once
// What the employee has received before the current payment, gathered from his stored payroll rows
// once at the start of every computation and recomputation. Later steps (contributions, discounts,
// income-tax advance, the holiday check, insured periods) read these totals.

#include <QString>
#include <QtGlobal>
#include <array>
#include <map>

namespace dv {

class PayrollContext;

struct YearToDateTotals {
    // Earlier payments up to the payroll month (month not after it, paid before the payment date).
    double item108 = 0;                             // Σ amount of "108"
    quint16 leaveDaysType1 = 0;                     // Σ days of elements with JC_SZABTIP "1"
    quint16 leaveDaysType2 = 0;                     // Σ days of elements with JC_SZABTIP "2"
    double pensionLiableBase = 0;                   // Σ contribution base of elements with JC_NYJKOT "I"
    double chargedPensionBase = 0;                  // Σ contribution base of "700A", "500", "701A"
    double type1ContributionBase = 0;               // Σ contribution base of elements with JC_TIPUS "1"
    double pensionLiableAmount = 0;                 // Σ amount of elements with JC_NYJKOT "I"
    std::array<double, 13> daysWithoutInsurance{};  // by month 1..12 (index 0 unused)

    // Earlier payments of the payroll month itself.
    double monthEarlier313A = 0;
    double monthEarlier314A = 0;
    double monthEarlier315 = 0;
    double monthEarlierTaxBase = 0;                   // Σ tax base of JC_SZJAKOT "I" and JC_ELKULADO not "I"
    std::map<QString, double> monthEarlierDiscounts;  // by discount code ("327J" ... "3274")
    double monthEarlierDiscount(const QString& code) const;
};

// The discount codes whose earlier amounts of the month are kept one by one.
const std::array<const char*, 15>& DiscountCodes();

// The days of a period from its two dates, each rounded to a whole day; a period missing either date
// counts as one day.
double PeriodDays(double from, double to);

// Rebuilds ctx.totals() from zero for the current employee, payroll month and payment date. Stored
// rows of the payment date itself, of later months, paid after the payment date, or whose pay element
// no longer exists are not counted; a row without payment date counts as paid before any.
void AccumulateYearTotals(PayrollContext& ctx);

}  // namespace dv
