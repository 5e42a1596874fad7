#pragma once
// "Adatlap": the annual data sheet an employer hands to an employee about the year's income, tax base
// and tax withheld, in the rows and columns of the tax authority's sheet. Each pay element names the
// cell its amounts go to (JC_ADATLSOR row, JC_ADATLOSZL column); an employee's payroll rows are summed
// into the cells "S" + row + column, a few fixed rules carry amounts between cells, and the derived
// cells are computed last. The sheet is kept in a work table of its own, one row per employee.

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/EngineSetup.h"
#include "platform/db/FieldType.h"
#include "records/RowsProgress.h"

namespace dv {

class TDM1;

inline const QString& kAnnualSheetStem = work_table::kAnnualSheet;

// One field of the work table, in the table's order.
struct SheetField {
    QString name;
    FieldType type;
    int size = 0;  // text fields
};
// The 140 fields; the key is DOLGKOD.
const std::vector<SheetField>& AnnualSheetFields();

// An employee's row while it is being filled: every amount cell starts at 0; texts and dates (as day
// numbers, 0 for none) are kept apart. Amounts are held wider than the table's 32-bit cells so an overflow is
// seen, not wrapped, when the row is written.
struct AnnualSheetRow {
    QHash<QString, std::int64_t> amounts;
    QHash<QString, QString> texts;
    QHash<QString, double> dates;

    AnnualSheetRow();
    std::int64_t& operator[](const QString& cell) { return amounts[cell]; }
    std::int64_t at(const QString& cell) const { return amounts.value(cell); }
};

// A pay element's cell address as stored: the row a small integer (Null when unset), the column a
// letter.
struct SheetAddress {
    QString row;     // text without leading zeros; empty when unset
    QString column;  // trimmed, upper case; empty when unset
    bool blank() const { return row.isEmpty() || column.isEmpty(); }
};
SheetAddress SheetAddressOf(const QVariant& row, const QVariant& column);

// One payroll row, rounded as it enters the cells.
struct SheetItem {
    QString code;  // SF_JCKOD
    int month = 0;  // SF_HONAP
    double amount = 0, taxBase = 0, contributionBase = 0;  // SF_OSSZEG, SF_ADOALAP, SF_JARALAP
};

// Adds one payroll row of a pay element with that address into the row. Returns the name of the cell
// the address leads to when the table has no such field (the row's further additions are skipped).
std::optional<QString> AddToSheetCells(AnnualSheetRow& row, const SheetAddress& address, const SheetItem& item);

// The derived cells of a row, in their fixed order: costs, flags, totals, the family allowance, the
// separately taxed income's 15 % tax and the month totals of the family contribution allowance.
void MezoertekSzamol(AnnualSheetRow& row);

// Creates the work table afresh and fills it with one row per employee of the range who has payroll
// rows in the year (every month and payment date), both in one transaction. A cell address that names
// no field is reported per payroll row and the run goes on; any other failure is raised to the caller
// and leaves the previous table as it was. False when the table could not be created (the table maker
// reported it).
bool FillAnnualSheetTable(TDM1& dm, const QString& tableName, const QString& employeeFrom,
                          const QString& employeeTo, const RowsProgress& progress = {});

}  // namespace dv
