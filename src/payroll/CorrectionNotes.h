#pragma once
// What the payroll notes of an employee's stored months before the master data saves an undated
// correction of his record (one that dates no version apart and so holds for every month).

#include <QString>
#include <memory>

namespace dv {

class Database;

// Called before the correction is saved, while the database still holds the record as it was: every
// row of his stored months that carries no note of what it was priced with (stored before notes were
// kept) and whose amount the record of its month, as it was, prices is noted as priced with it
// (NoteRowsPricedAsTheyStand). A month computed again after the correction then prices it anew, as it
// prices every row priced since; one whose amount differs may have been typed, stays without a note, and
// is kept and named then. Writes nothing but those notes, in the caller's transaction, which the save of
// the record completes. Raises what reading or writing raises (EngineError, AbsenceFeeReadError, the
// PayrollError of a month that cannot be read). Returns how many rows it noted.
int NoteRowsBeforeCorrection(const std::shared_ptr<Database>& db, const QString& companyCode,
                             const QString& torzsszam);

}  // namespace dv
