#pragma once
// The derived rows of one person's return: once the pay-element rules have put the month's amounts
// into the sheets, the totals, taxes, allowances, periods and flags of sheets 04 to 13 are worked out
// from them, the dependants who carry the family allowance go into sheet 04-01, and at the end the
// rows that hold nothing are taken out. Everything works on the person's rows in memory; the
// compilation loads them before and stores them after.

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "monthly/PersonSheets.h"
#include "platform/base/Dates.h"

namespace dv {

using FieldValues = QHash<QString, QVariant>;

// What the derived rows read besides the sheets: the employee, the dependants, the month and the
// company's value sets.
struct DerivedRowFacts {
    FieldValues employee;                 // the employee's stored fields by name
    std::vector<FieldValues> dependants;  // the employee's dependants in table order
    int year = 0;                         // processing year
    int month = 0;
    DateTime firstDay = 0;  // of the month (the header's period)
    DateTime lastDay = 0;
    std::optional<double> entry17;  // value-set entries ("0", code): EK_ERTEKNUM when there is one
    std::optional<double> entry23;  // the social contribution tax's percent
    std::optional<double> entry32;
    std::optional<double> entry62;
    std::optional<double> entry63;
    long long absenceDays = 0;  // SF_NAP of the month's items whose pay element has a contribution code
    // A box with the error icon, captioned "Üzenet": the run goes on after it.
    std::function<void(const QString&)> notice;
};

// The person's days of the month: the entry or the leaving day where it falls inside the month. In a
// month outside his employment (a payment after the exit, or before the entry) the days of the
// employment nearest it: after the exit, its days of the month it ended in.
struct PersonDays {
    DateTime start = 0;
    DateTime end = 0;
};
PersonDays StartAndEndDay(const DerivedRowFacts& facts);
// Whether month `month` of `year` holds no day of the employment the employee's entry and exit give.
bool OutsideEmployment(const FieldValues& employee, int year, int month);

// All of it, in the order each sheet relies on the others: 04 to 07, 09-01, 09, 08, 10 to 13, and the
// removal of the rows without a value. Throws when a value-set entry that a computation needs is
// missing, or when a sum leaves the whole-number range.
void ComputeDerivedRows(PersonSheets& person, const DerivedRowFacts& facts);

void DeriveSheets04To07(PersonSheets& person, const DerivedRowFacts& facts);
void DeriveSheets08And09(PersonSheets& person, const DerivedRowFacts& facts);
void DeriveSheets10To13(PersonSheets& person, const DerivedRowFacts& facts);
void RemoveEmptyRows(PersonSheets& person, const DerivedRowFacts& facts);

// The insured days in proportion to the earnings of row `row` of the table (sheet 09): 0 for a
// person of employment kind "1". When the computation cannot be made the notice is given and SilentAbort
// stops the compilation.
long long ProportionalServiceDays(const SheetRows& table, size_t row, const DerivedRowFacts& facts);

// Whether row `row` holds a value in a field whose name begins with "S" (RowHasSheetValues), or also
// in one whose name contains `text` (RowHasValuesIn): text that is not blank, a number that is not 0,
// a date. A field of another type is announced through `notice` and does not count.
bool RowHasSheetValues(const SheetRows& table, size_t row, const std::function<void(const QString&)>& notice);
bool RowHasValuesIn(const SheetRows& table, size_t row, const QString& text,
                    const std::function<void(const QString&)>& notice);

}  // namespace dv
