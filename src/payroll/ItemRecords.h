#pragma once
// The rows a step writes into the working copy and the calendar counts the wage items rest on.
// Amounts and bases are written as given: the step rounds them (RoundHalfAway) before it writes.

#include <QString>

#include "platform/base/Dates.h"

namespace dv {

class PayrollContext;
class Record;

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

// The days of a month the employee's employment of the month holds: from the entry day when it falls
// in the month to the exit day when it does; an exit before the entry gives the whole month. `partial`
// when the employment begins or ends inside the month, which then is not paid whole. A month the
// employment holds no day of (it ended before the month began, or begins after it ends) is `outside`:
// no day (from 1 to 0), whatever the month holds of neither date.
struct EmployedDays {
    int from = 1;
    int to = 31;
    bool partial = false;
    bool outside = false;
    DateTime entry = 0;  // the entry when it falls in the month, else 0
    DateTime exit = 0;   // the exit when it falls in the month, else 0
    int count() const { return to >= from ? to - from + 1 : 0; }
};
EmployedDays EmployedDaysOfMonth(const Record& employee, int year, int month);
// The workdays and paid holidays of the payroll month in the employee's schedule that fall within his
// employment (EmployedDaysOfMonth): what the time-based wage items (the base wage and its hours)
// propose. A month he is employed in whole gives CountWorkdays and CountPaidHolidays.
int CountEmployedWorkdays(PayrollContext& ctx);
int CountEmployedPaidHolidays(PayrollContext& ctx);
// What an entry or exit month proposes, told when the month is loaded: "Kiss Péter kilépett
// 2016.10.20-án: 15 munkanap, 120 óra (a hónap 21 munkanapjából). …"; empty for a month the employee
// (this record, which need not be the context's) is employed in whole.
QString PartMonthEmploymentText(const PayrollContext& ctx, const Record& employee);
// What a month outside the employee's employment of the month is told, naming its dates: "Kiss Péter
// kilépett 2016.05.20-án: a 2016. június hónapban nem állt munkaviszonyban, …" for a leaver, "… 2016.09.01-jén
// lép be: …" for one not yet entered; the single window says that no base wage is proposed and that a
// payment after the exit can be entered, the group computation that it leaves him out and where he is
// paid. Empty for a month the employment holds a day of.
enum class OutsideMonthWindow { Single, Group };
QString OutsideEmploymentText(const PayrollContext& ctx, const Record& employee, OutsideMonthWindow window);

}  // namespace dv
