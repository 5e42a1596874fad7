#pragma once
// The amount of a payroll item by its pay element's computation method (JC_SZAMKEP), and the wage items
// filled from the calendar. Only the final amount is rounded (RoundHalfAway); method 0 is not rounded.
//
// Where a method divides by the month's paid days (workdays + paid holidays of the employee's schedule)
// or by the daily working hours and that divisor is 0, the term is taken as 0 and the notifier says
// why; nothing raises a floating-point error.

#include <QString>

namespace dv {

class PayrollContext;
class Record;

// JC_SZAMKEP as a number ("08" and "8" are both 8). Raises PayrollError when it is not a whole number.
int ComputationMethod(const Record& payElement);

// Whether the method makes an item's amount as the pay element's percent (JC_SZAZ) of a wage figure:
// the time wage (1), the absence fee (2, 10), the wage with the daily average (3).
bool AmountIsPercentOfWage(int method);

// The amount of the working copy's current row (in any state) under that pay element's method, from the
// row's days, hours, percent, entered amount and recurring sequence number, the employee's wage data
// and, for methods 5, 6, 7, 9, 11 and 12, the method base ComputeMethodBase left. Writes nothing.
// Raises PayrollError for a method that is not a whole number, MissingSettingError for method 9 without
// its rate.
double ComputeItemAmount(PayrollContext& ctx, const Record& payElement);

// Fill the working copy's current row (insert or edit state; not posted) as the wage item of that code
// for the month's workdays / paid holidays: header, cost objects on a new row, days, hours, amount, and
// both bases equal to the amount. A code without pay element gets amount 0 and a notice.
void AddItemWorkdays(PayrollContext& ctx, const QString& code);
void AddItemPaidHolidays(PayrollContext& ctx, const QString& code);

// The step that starts a month with nothing entered yet: the workday item and, when the month has paid
// holidays, the paid-holiday item that the employee's kind of employment and wage form call for.
void DefaultWageItems(PayrollContext& ctx);

}  // namespace dv
