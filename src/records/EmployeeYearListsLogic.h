#pragma once
// What the yearly lists of single employees share beyond their window: the facts of the pay elements
// that the lists classify the payroll rows by, read once per run, and the employee-by-employee walk of
// the payroll rows.

#include <QHash>
#include <QString>

#include "platform/base/Rounding.h"

namespace dv {

class DataSet;
class DataSetRows;
class ListConditions;
class TDM1;

// The pay element facts the yearly lists read for each payroll row, by code.
struct PayElementFacts {
    QString name;          // JC_NEV
    QString absenceCode;   // JC_JARULKOD
    int contributionRow;   // JC_JARULSOR (0 when unset)
    bool percentHealth;    // JC_EHOLEV = "I"
};
// Every pay element of the current company; a code missing here has no facts (empty name, no
// absence code, row 0, not liable).
QHash<QString, PayElementFacts> ReadPayElementFacts(TDM1& dm);

// The groups of a list that prints employee by employee: the payroll rows of the key query's employee.
void RowsOfKeyEmployee(ListConditions& where, DataSet& keys);
// Puts the employee table on the key query's employee; the employee's fields read empty when he has
// no record (never the record the table stood on).
void LocateKeyEmployee(TDM1& dm, DataSetRows& employee);

// A floating field of the current row taken exactly by its shortest decimal form (NULL is 0).
Fraction ExactAmount(DataSet& rows, const char* field);

}  // namespace dv
