#pragma once
// The amount of a payroll item by its pay element's computation method (JC_SZAMKEP), and the wage items
// filled from the calendar. Only the final amount is rounded (RoundHalfAway); method 0 is not rounded.
//
// Where a method divides by the month's paid days (workdays + paid holidays of the employee's schedule)
// or by the daily working hours and that divisor is 0, the term is taken as 0 and the notifier says
// why; nothing raises a floating-point error.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/FieldName.h"

namespace dv {

class MemTable;
class PayrollContext;
class Record;

// JC_SZAMKEP as a number ("08" and "8" are both 8). Raises PayrollError when it is not a whole number.
int ComputationMethod(const Record& payElement);
// JC_SZAMKEP as a number, or nothing when it is none (ComputationMethod says why when asked to price
// with it).
std::optional<int> MethodIfNumber(const Record& payElement);

// Whether the method makes an item's amount as the pay element's percent (JC_SZAZ) of a wage figure:
// the time wage (1), the absence fee (2, 10), the wage with the daily average (3).
bool AmountIsPercentOfWage(int method);

// Where the method takes an item's amount from: the employee's record (his wage, wage form, daily hours,
// daily average, fixed absence-fee correction, work schedule: methods 1, 2, 3, 4, 10), a base summed over
// the month's items (5, 11, 12), or neither (the amount is given, or the steps compute it).
enum class PricingSource { None, Record, MonthItems };
PricingSource PricingSourceOf(int method);

// What the amount of a row priced by its method stands on, kept beside the row (PricedWithField), so a
// stored month computed again prices an item again only when what it was priced with has changed since:
//   Priced  the computation or the pay item dialog priced the amount, from the inputs noted;
//   Typed   the clerk typed the amount over what was priced, while the inputs were those noted: it is his
//           and is never priced over unless he gives the item's days, hours or percent again;
//   Unknown nothing noted: a row stored before the program kept it, or one of a method that prices from
//           neither source.
enum class AmountOrigin { Unknown, Priced, Typed };
struct PricedWith {
    AmountOrigin origin = AmountOrigin::Unknown;
    QString inputs;  // the fingerprint of PricingInputs when the row was priced or typed
    // A note written before notes held every input: its fingerprint holds the employee's record alone
    // (the method and its base for an item priced from the month's items).
    bool recordOnly = false;
};
// The text column of the payroll row that keeps it: one of its spare columns, which no list, return or
// file reads.
const FieldName& PricedWithField();
PricedWith PricedWithOf(const QString& text);
PricedWith ReadPricedWith(MemTable& copy);
// The fields of the employee's record that pricing reads: the wage form, wage, daily hours, daily
// average, fixed absence-fee correction and work schedule (through the month's paid days).
const QStringList& RecordFieldsPricesRead();
// A fingerprint of everything the working copy's current row of that pay element would be priced with
// now, beside the row's own days, hours, percent and amount: the method, and what the method reads on
// the way it goes for the row — the pay element's percent (JC_SZAZ), the employee's record of the
// month, the month's paid days of his schedule, the company's hourly basis (CG_POTLSZAMFIX), the absence
// fee's correction over the months before, the method base ComputeMethodBase left. Empty for a method of
// neither source (and for one that is no number). Tells nothing; raises what pricing raises.
QString PricingInputs(PayrollContext& ctx, const Record& payElement);
// Whether a note was written with what the row would be priced with now (`now`, from PricingInputs). A
// note of the record alone holds when its record (or base) is as noted: what else the row stood on then
// is not known.
bool NotedWithInputsNow(PayrollContext& ctx, const Record& payElement, const PricedWith& noted,
                        const QString& now);
// Notes beside the current row (insert or edit state) that its amount was priced, or typed by the clerk,
// with `inputs` (a fingerprint of PricingInputs); empty inputs (a method that prices from neither source)
// note nothing.
void NoteAmountOrigin(MemTable& copy, const QString& inputs, AmountOrigin origin);
// Notes the current row typed by the clerk now. When what it would be priced with cannot be read, it is
// noted typed with inputs no pricing gives: it stays his, and is named once they can be read again.
void NoteTyped(PayrollContext& ctx, const Record& payElement);

// The amount of the working copy's current row (in any state) under that pay element's method, from the
// row's days, hours, percent, entered amount and recurring sequence number, the employee's wage data
// and, for methods 5, 6, 7, 9, 11 and 12, the method base ComputeMethodBase left. Writes nothing.
// Raises PayrollError for a method that is no whole number, MissingSettingError for method 9 without
// its rate.
double ComputeItemAmount(PayrollContext& ctx, const Record& payElement);
// The same amount and, in the same reading, the fingerprint of what it was priced with (PricingInputs).
struct ItemPrice {
    double amount = 0;
    QString inputs;
};
ItemPrice PriceCurrentRow(PayrollContext& ctx, const Record& payElement);
// Prices the current row (insert or edit state): its amount, noted as priced. Returns the amount.
double PriceItem(PayrollContext& ctx, const Record& payElement);

// Fill the working copy's current row (insert or edit state; not posted) as the wage item of that code
// for the month's workdays / paid holidays: header, cost objects on a new row, days, hours, amount (noted
// as priced), and both bases equal to the amount. A code without pay element gets amount 0 and a notice.
void AddItemWorkdays(PayrollContext& ctx, const QString& code);
void AddItemPaidHolidays(PayrollContext& ctx, const QString& code);

// The step that starts a month with nothing entered yet: the workday item and, when the month has paid
// holidays, the paid-holiday item that the employee's kind of employment and wage form call for.
void DefaultWageItems(PayrollContext& ctx);

}  // namespace dv
