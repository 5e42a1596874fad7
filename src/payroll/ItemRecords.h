#pragma once
// The rows a step writes into the working copy and the calendar counts the wage items rest on.
// Amounts and bases are written as given: the step rounds them (RoundHalfAway) before it writes.

#include <QString>

namespace dv {

class PayrollContext;

// Sets the header fields of the working copy's current row (in insert or edit state; not posted):
// month, payment date, employee number and name, his workplace, its payment place, his pension fund.
void FillItemHeader(PayrollContext& ctx);
// Writes the item of that code: updates the first row of the code (keeping its cost objects, numbers,
// days, hours and percent) or appends one. A base of 0 leaves its field empty. A code without pay
// element shows "Nem létezik a jogcím!" when the row is new, and the row still carries the code.
void PutComputedItem(PayrollContext& ctx, const QString& code, double amount, double contributionBase,
                     double taxBase);
// Always appends a new row of that code (no message for a code without pay element).
void AppendComputedItem(PayrollContext& ctx, const QString& code, double amount, double contributionBase);
// Days of kind "1" (workday) / "2" (paid holiday) of the payroll month in the employee's schedule.
int CountWorkdays(PayrollContext& ctx);
int CountPaidHolidays(PayrollContext& ctx);

}  // namespace dv
