#pragma once
// One person's rows of the per-person return sheets while the compilation fills them: the header key
// they all carry, and for each sheet table its rows in the order they will be stored (the first row is
// the one every "first row" rule means). The fields are the company table's own, so a rule for a field
// that a company's table does not carry writes nothing, as the rules require.

#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

#include "platform/db/Schema.h"

namespace dv {

class Database;

// The twelve sheet tables in the order the rules visit them.
inline constexpr int kSheetCount = 12;
const std::array<QString, kSheetCount>& SheetBases();
int SheetIndex(const QString& base);  // -1 for a name that is no sheet table

// The stored layout of one company table: its fields in their physical order, found by name.
struct SheetSchema {
    QString base;   // "MAB04"
    QString table;  // "MAB04_001"
    std::vector<FieldDef> fields;
    QHash<QString, int> byName;
    QString insertSql;  // a whole row into the table, every field in order; made with the description

    int indexOf(const QString& field) const { return byName.value(field, -1); }
    bool has(const QString& field) const { return byName.contains(field); }
};
SheetSchema DescribeSheetTable(Database& db, const QString& base, const QString& companyCode);

// The key every row of a person's return carries; TOL and IG as stored (ISO dates).
struct SheetKey {
    QString torzsszam;
    QString adoszam;
    int month = 0;
    QString kind;
    QString tol;
    QString ig;
};

using SheetRow = std::vector<QVariant>;  // one value per field of the schema; null is empty

// The rows of one sheet table for one person.
struct SheetRows {
    const SheetSchema* schema = nullptr;
    std::vector<SheetRow> rows;

    // A new row at the end holding the six key fields only.
    SheetRow& appendKeyed(const SheetKey& key);
    QVariant value(size_t row, const QString& field) const;
};

// What the source of a value is: text is copied as it is; a number or a date (a day number) is
// multiplied by the factor and rounded half away from zero.
enum class SourceType { Text, Number, Date };

// Where a value goes: the first row, or the first row whose target field is still empty.
enum class RowMode { FirstRow, EmptyRow };

// How the rounded value meets the field: added, subtracted or put in place of it.
enum class SheetOp { Add, Subtract, Set };

// Writes one value into the person's rows of a table. An empty value, or a field the table lacks,
// changes nothing; a row is appended (with the key) when no row fits. A result beyond the range of the
// field's whole-number type raises IntOverflowError.
void AddSheetValue(const QString& field, SheetRows& table, const SheetKey& key, RowMode mode, long double factor,
                   SheetOp op, SourceType source, const QVariant& value);

// A field's value read as a whole number: empty is 0, a date is its day number.
long long SheetNumber(const FieldDef& def, const QVariant& stored);

// The value as the table stores it, from a whole number (a day number for a date field); text is cut
// to the field's width. Beyond a whole-number type's range: IntOverflowError.
QVariant StoredNumber(const FieldDef& def, long long value);

// An allowance item that reached the allowance column of sheet 12 (rows 674 to 677, column C): its pay
// element's code, the row and the amount as the row took it.
struct CarriedAllowance {
    QString code;
    int row = 0;
    long long amount = 0;
};

// One person's sheets, all twelve, with the header key.
struct PersonSheets {
    SheetKey key;
    std::array<SheetRows, kSheetCount> sheets;
    // Switched on by the first item of an earlier period's pay: later amounts of sheets 08 and 09 start
    // a row of their own.
    bool certificate = false;
    // A month outside the person's employment (a payment after the exit): no day of it is insured, so
    // sheets 08 and 09 have one period, the employment's last days or the earlier period the first item
    // of an earlier period's pay names, and every amount and base goes to its one row.
    bool onePeriod = false;
    // The allowance items sheet 12 carries, in the order they came: the sheet's code names the allowance
    // granted, whatever else the employee is flagged for.
    std::vector<CarriedAllowance> allowances;

    SheetRows& sheet(const QString& base) { return sheets[size_t(SheetIndex(base))]; }
};

}  // namespace dv
