#pragma once
// The lists write their SQL in the old desktop engine's dialect. Most of it is SQLite already (Upper,
// Like, Is Null, aggregates, Group By, Distinct, joins, Union All, sub-queries, positional Order By,
// named parameters); what differs is how tables are named: in single or double quotes, with ".DB", or
// as a path into another year's folder. The translation rewrites only table references: each becomes a
// checked, double-quoted identifier, qualified with the read-only attached schema of another folder.
// Everything else is kept as written; values reach SQLite only as bound parameters.

#include <QString>

namespace dv {

class Database;

// Throws EngineError for a table name that is no plain identifier or a folder that has no database.
QString TranslateLocalSql(const QString& sql, Database& db);

}  // namespace dv
