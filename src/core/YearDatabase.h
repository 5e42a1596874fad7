#pragma once
// The year database on a fresh machine: every common table and every template of the per-company
// tables, made from the catalogue and filled with the rows delivered with the program (value sets,
// calendar, pay elements). A database that already holds tables is never recreated or overwritten.

#include <QString>

namespace dv {

class Database;

// Creates the year database in the folder when it has none. Returns true when it created one.
// All or nothing: a failure leaves no table behind and raises the error to the caller.
bool CreateYearDatabaseIfMissing(const QString& folder);

// Appends the delivered rows of a catalogue table (base name) to a table of that layout
// (the base itself or a company copy). A table without delivered rows gets none.
void FillTableFromTemplate(Database& db, const QString& base, const QString& tableName);

// Every table a fresh year database holds: the common tables, the company templates, the tax-form and
// monthly-return templates and the reference tables.
QStringList YearDatabaseTables();

}  // namespace dv
