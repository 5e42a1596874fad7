#pragma once
// The employer's tax assessment (M29): one sheet per person (tax id) and kind in the company's M29
// table, with the amounts by form row and column ("M29_S<row><column>") and, per month, how many of the
// person's dependants (M292) have month code "1", "2" and "3" ("M29_<MONTH>1" ... "3").
//
// The compilation builds the sheets of kind "E" from the income certificates (M30) of the employees whose
// declaration asks the employer to assess the tax. It is one change: it deletes only the sheets it
// rebuilds (kind "E" of the persons with an employee inside both ranges; sheets of other kinds, entered
// by hand, stay) and writes the new ones in one transaction, so a run that fails leaves the previous
// sheets. A person with several employee numbers gets one sheet holding the sum of the certificates and
// the first employee number; the dependants behind the family allowance are those of that employee
// number, counted once however many certificates were added.
//
// Numbering: the sheets of each kind are numbered 1, 2, 3 ... in the order of their tax ids, rows of the
// same tax id in the order they were stored. The numbers therefore depend only on which sheets there
// are, not on when a sheet was last rebuilt, and numbering again changes nothing.

#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <array>
#include <cstdint>
#include <vector>

namespace dv {

class DataSet;
class Table;
class TDM1;

// The numeric fields of one sheet by name (amounts and month counters); a missing field is null and
// reads as 0.
using M29Values = QHash<QString, std::int64_t>;

// The derived fields of the sheet, in the order of the form's rules; a null field reads as 0 and every
// result is stored. IntOverflowError when a sum or a rounded result leaves the 32-bit range.
void CalcM29DerivedRows(M29Values& values);
// The same on the current row of an M29 handle in edit or insert state.
void CalcM29DerivedRows(DataSet& m29);

// The kinds that are numbered, in their order.
const QStringList& M29Kinds();

// Recomputes every sheet and numbers the sheets of each kind (see above); a row whose kind is none of
// M29Kinds() exactly keeps its number but is recomputed. The handle must be open and writable; it is
// left on its first row. It is one change: when a row fails, every sheet is left as it was and the
// error goes on.
void RenumberM29Rows(Table& m29);

// Adds a certificate's amounts into the sheet (32-bit sums, a blank counts as 0). IntOverflowError when
// a sum leaves the range; the sheet is then unchanged.
void CopyM30ToM29(M29Values& sheet, const QHash<QString, std::int64_t>& certificate);

// One dependant's month codes, January to December ("1", "2", "3", "0" or blank).
using DependantMonths = std::array<QString, 12>;

// Sets the month counters from the dependants (cleared first, so each dependant counts once) and the
// family allowance of the months into M29_S22A. IntOverflowError when a result leaves its field; the
// sheet is then unchanged.
// The family allowance of a month per beneficiary dependant, by how many dependants the month counts:
// the settings "33", "34" and "35".
struct FamilyAllowanceAmounts {
    std::int64_t one = 0, two = 0, threeOrMore = 0;
};
void CountAllowanceMonths(M29Values& sheet, const std::vector<DependantMonths>& dependants,
                          const FamilyAllowanceAmounts& amounts);

// The numeric fields of the data set's current record, and back (fields not in the map are emptied).
// WriteM29Record raises IntOverflowError, writing nothing, when a value does not fit its field.
M29Values ReadM29Record(const DataSet& record);
void WriteM29Record(const M29Values& values, DataSet& record);

struct M29CompilationSelection {
    QString workplaceFrom, workplaceTo, taxIdFrom, taxIdTo;
};

struct M29CompilationResult {
    int sheets = 0;
};

// A sheet whose allowance months could not be counted: the run stops before anything is written. Its
// text is "HIBA történt a Családi Kedvezményre jogosító hónapok mágállapításakor!" with a carriage
// return and the reason.
class M29MonthsError : public std::runtime_error {
public:
    explicit M29MonthsError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Rebuilds the sheets of the selection (the company's M29 handle is left closed). Engine errors and
// IntOverflowError reach the caller after the transaction has been rolled back.
M29CompilationResult CompileM29(TDM1& dm, const M29CompilationSelection& selection);

}  // namespace dv
