#pragma once
// Which copy of an employee's record a month reads. A change of the record is dated by its validity
// start ("Rekord érvényesség kezdete", DG_ERVENYKEZD): when the clerk moves it forward, the row as it
// was goes to the history table (DolgRegi_<company>) with its validity end (DG_ERVENYVEG) the day
// before. A month computed, recomputed or declared again reads the copy that held on its last day, so
// a change dated in a later month changes that month and the ones after it, never an earlier one; a
// change made without moving the validity start corrects the record for every month it covers.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "platform/base/Dates.h"

namespace dv {

class Database;

// Whether a row whose validity start is `validityStart` (as stored: ISO text, or empty) began after
// `day`: only then may an earlier copy be the one that held on the day.
bool ValidityStartsAfter(const QVariant& validityStart, DateTime day);

// The history row's number (DG_SORSZAM) of the copy of the employee's record that held on `day`, asked
// once the current row's validity is known to start after that day; none when no kept copy covers the
// day (the current row then holds). Reads DolgRegi_<code> when there is one.
std::optional<std::int64_t> EarlierEmployeeCopy(Database& db, const QString& companyCode, const QString& number,
                                                DateTime day);

// The last day of a month of a year, the day whose copy of the record the month reads.
DateTime RecordDayOfMonth(int year, int month);

}  // namespace dv
