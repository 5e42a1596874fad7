#pragma once
// What the yearly form compilations share: the deletion of the records a run rebuilds.

#include <QString>

#include "tax/RangeSelection.h"

namespace dv {

class TDM1;

// Deletes the records of the form table whose employee number (in `keyField`) has payroll rows inside
// both ranges: those the run rebuilds. A record outside them is neither rebuilt nor touched. Runs on
// the shared query, which is left closed and empty; the caller holds the transaction.
void DeleteRecordsOfPayrollRanges(TDM1& dm, const QString& formTable, const QString& keyField,
                                  const RangeSelection& ranges);

}  // namespace dv
