#pragma once
// Which copy of an employee's record a month reads. A change of the record is dated by its validity
// start ("Rekord érvényesség kezdete", DG_ERVENYKEZD): when the clerk moves it forward, the row as it
// was goes to the history table (DolgRegi_<company>) with its validity end (DG_ERVENYVEG) the day
// before. A month computed, recomputed or declared again reads the copy that held on its last day, so
// a change dated in a later month changes that month and the ones after it, never an earlier one; a
// change made without moving the validity start corrects the record for every month it covers.
//
// The rule is kept here once, for the payroll, the monthly returns and every other reader:
// - the current row holds on a day unless its validity starts after that day; a row without a validity
//   start (never dated) holds on every day, and so does every row when no day is asked (day 0);
// - otherwise the kept copy whose validity holds the day: its start empty (the record was undated when
//   it was kept) or on or before the day, its end on or after it; of two such copies the one that ends
//   first, of two that end on the same day the one kept first. A copy ending inside the month holds
//   not on its last day; a copy without an end holds on no day;
// - no kept copy holding the day (no history at all, or a current row dated after a day nothing was
//   kept for): the current row.
// Dates compare by their day: a time of day stored with a date does not move it.
//
// A re-hire keeps the row of the earlier employment as a copy ending the day before the new entry
// without moving the validity start: the current row then still holds on the earlier months' days,
// and the employment dates of such a month come from EmploymentPeriods.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/Dates.h"

namespace dv {

class Database;

// The last day of a month of a year, the day whose copy of the record the month reads.
DateTime RecordDayOfMonth(int year, int month);

// The day a validity start names, however the caller holds it: a day serial (a time of day dropped),
// the stored ISO text ("2016-04-01", also with a time), or nothing (null, empty): 0.
DateTime ValidityDay(const QVariant& validityStart);

// Whether a row whose validity starts on `validityStart` began after `day`: only then may a kept copy
// be the one that held on the day. False for an undated row and for day 0.
bool ValidityStartsAfter(const QVariant& validityStart, DateTime day);

// One copy of an employee's record, field by field as the table stores it (dates as ISO text).
struct StoredEmployeeCopy {
    QStringList columns;             // as the table names them
    QStringList declaredTypes;       // each column's declared SQL type ("DATE", "CHAR(30)" ...)
    std::vector<QVariant> values;    // as stored
    bool kept = false;               // a copy of the history table, not the current row
    std::int64_t historyNumber = 0;  // the kept copy's DG_SORSZAM

    // The stored value of a column (any case); null when there is none.
    QVariant value(const QString& column) const;
};

// The kept copy of employee `number` of company `companyCode` that held on `day`, given the current
// row's validity start as the caller read it with the row; none when the current row holds (the
// caller then keeps the row it read). Reads DolgRegi_<code> only when the current row's validity
// starts after the day, and only when there is one. Throws EngineError when a read fails.
std::optional<StoredEmployeeCopy> KeptCopyHeldOn(Database& db, const QString& companyCode,
                                                 const QString& number, DateTime day,
                                                 const QVariant& currentValidityStart);

// The copy of the employee's record that held on `day`: the current row of Dolgozo_<code> or the kept
// copy the rule above takes; none when the employee has no row.
std::optional<StoredEmployeeCopy> EmployeeCopyHeldOn(Database& db, const QString& companyCode,
                                                     const QString& number, DateTime day);

}  // namespace dv
