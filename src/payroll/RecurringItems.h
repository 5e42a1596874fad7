#pragma once
// Brings the employee's recurring pay elements of one code range into the working copy.

#include <QString>

#include "payroll/MethodBases.h"

namespace dv {

class PayrollContext;

// One row per recurring element of the mode's code range (payments below "270", other items "270" to
// "299", deductions "300" and above), matched on (SF_JCKOD, SF_RJSORSZAM): a row already there is
// recomputed from its own percent, days, hours and entered amount; a missing one is appended with the
// element's percent and amount. In the payments pass a non-empty `above` limits it to codes above that
// code. An element whose pay element is missing is skipped with a notice. Nothing is deleted.
void ApplyRecurringItems(PayrollContext& ctx, RecurringMode mode, const QString& above = QString());

}  // namespace dv
