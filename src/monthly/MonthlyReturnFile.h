#pragma once
// The monthly "08" return as the form-import file of the tax authority's form-filling program: the
// employer's sheet "1608A" from the employer sheet tables, then one "1608M" per person header of the
// month and kind with that person's sheets. The field ids of the sheet values are not stored: they are
// made from the value fields' names (S<row><column>), so a field added to a sheet table is written
// without code, in the table's field order.

#include <QString>
#include <functional>

namespace dv {

class Database;

// Which sheet tables a field belongs to: the page and block letters of a row differ between them.
enum class SheetFamily { Employer, Person };

// The field id of a sheet value: page, occurrence as four digits, block, row as four digits, column,
// "A" ("S301C" of a person's first row gives "0B0001C0301CA"). A name that is empty, does not start with
// "S" or has no row number is shown in a box "Üzenet" and leaves its piece of the id empty; a row that
// no page or block covers leaves those pieces empty.
QString SheetFieldEazon(SheetFamily family, const QString& field, int occurrence);

// Company code + "_" + month as two digits + "_" + kind + ".xml", in the folder; empty without a company
// or a month.
QString MonthlyReturnFileName(const QString& folder, const QString& companyCode, const QString& month,
                              const QString& kind);

enum class ReturnFileOutcome {
    Written,
    NoCompilation,  // no employer sheet for the month and kind: "Nem létezik ilyen összesítés!" shown
    Failed,         // shown as the writer's failure; nothing is left under the file's name
};

// Writes the month's return of the kind at `path`, whole or not at all. `progress` is told the persons
// written so far and their number.
ReturnFileOutcome WriteMonthlyReturnFile(Database& db, const QString& companyCode, int month, const QString& kind,
                                         const QString& path,
                                         const std::function<void(int done, int total)>& progress = {});

}  // namespace dv
