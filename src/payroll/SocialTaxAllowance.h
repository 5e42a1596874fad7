#pragma once
// The social-contribution-tax allowance effectively granted, from the payroll rows of the 328 family.
// Some allowances exclude each other: of group A ("328A" to "328D") and group B ("328L", "328M", "328P",
// "328R") only the larger sum counts; the rest of the listed codes add up. Any other code (the 327 base
// rows, other pay elements, unlisted 328 codes) takes no part. No rounding inside: the places that
// apply the rule round, sign and group as they print.
//
// Places and their grouping: the pay card (per employee, each month), the employer's contribution
// certificate (once over the employee's whole year), the return aid and the contribution summary (per
// employee and month, negated and rounded half away from zero), the general-ledger posting list (per
// employee and month, summed, taken off the accounts of pay element "330"), the return check (per
// employee and month, taken off the month's amount).

#include <QString>
#include <vector>

namespace dv {

struct AllowanceRow {
    QString code;   // SF_JCKOD
    double amount;  // SF_OSSZEG
};

// Accumulates one set of rows (one employee's month, or his year) and gives max(A, B) + rest.
class SocialTaxAllowanceSums {
public:
    void add(const QString& code, double amount);
    double effective() const;

private:
    double a_ = 0, b_ = 0, rest_ = 0;
};

// The rule on one set of rows.
double EffectiveSocialTaxAllowance(const std::vector<AllowanceRow>& rows);

// Rows grouped by employee and month (each group on its own, the results added); the rows need not be
// in order.
struct GroupedAllowanceRow {
    QString employee;  // SF_DGTORZSSZAM
    int month;         // SF_HONAP
    QString code;
    double amount;
};
double EffectiveSocialTaxAllowanceByEmployeeMonth(const std::vector<GroupedAllowanceRow>& rows);

}  // namespace dv
