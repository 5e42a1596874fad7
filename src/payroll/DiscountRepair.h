#pragma once
// The repair of wrongly given January discounts ("327L", "327M", "328L", "328M"), without a window: an
// employee who was not insured for the whole of January (entered or left in it, or was absent on one
// of the absence items) could not have them, so the first stored row of each such code is taken out of
// use by recoding it to "999X", and a line reports it. The recoding is permanent.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/base/Dates.h"

namespace dv {

class PayrollStore;

// Lowest and highest workplace and employee number of the stored payroll rows (empty when none).
struct PayrollRowRanges {
    QString workplaceFrom, workplaceTo, employeeFrom, employeeTo;
};
PayrollRowRanges StoredRowRanges(PayrollStore& store);

// Whether the employee was insured for the whole month: entered on or before its first day, left on
// or after its last, and no stored row of that month on "200", "204", "205", "210", "230" or "232".
bool FullInsuredMonth(PayrollStore& store, const QString& torzsszam, int year, DateTime exitDate,
                      DateTime entryDate, int month);

// Recodes the wrong January discounts and returns one line per recoded row; each line also goes to
// onLine as soon as its row is recoded. progress(position, maximum) after each employee examined.
// Errors of the database go on to the caller; rows recoded (and reported) before stay so.
QStringList RepairWrongDiscounts(PayrollStore& store, int year,
                                 const std::function<void(int position, int maximum)>& progress = {},
                                 const std::function<void(const QString& line)>& onLine = {});

// The line that reports a recoded row.
QString WrongDiscountLine(const QString& torzsszam, const QString& name, int month, const QString& itemName,
                          double amount);

}  // namespace dv
