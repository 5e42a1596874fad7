#pragma once
// What the backup needs from the year database, on its file path. The table engine will own the
// program's connection; these routines open their own short-lived ones, after the program has closed
// its handles where the file is about to change.

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace dv {

// A failure of backup or restore, with the Hungarian text shown after the operation's error line.
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A consistent copy of the live database into `snapshotPath`, taken with SQLite's online backup under one
// read lock, so a write of another workstation is either wholly in it or not at all.
void SnapshotDatabase(const QString& livePath, const QString& snapshotPath);

// Opens the file as a database and runs its integrity check; BackupError unless it says "ok".
void CheckDatabaseIntegrity(const QString& path);

// The tables of a database, in name order.
QStringList DatabaseTables(const QString& path);

// A company's tables are `<Base>_<code>`; with an empty code, every table ending in "_" and three characters.
bool IsCompanyTable(const QString& table, const QString& companyCode);

// The archived schema texts that may be run on the live database: a CREATE TABLE of exactly that table,
// or a CREATE INDEX on it, neither naming a database or another object.
bool IsCreateTableOf(const QString& sql, const QString& table);
bool IsCreateIndexOn(const QString& sql, const QString& table);

// Replaces the named tables of the live database (structure, indexes and rows) by those of `sourcePath`,
// inside one transaction: afterwards all of them are replaced, or, after an error, none.
void ReplaceTables(const QString& livePath, const QString& sourcePath, const QStringList& tables);

// Waits for (busy timeout) and takes the exclusive lock of the live database once, so no other workstation is
// in the middle of a write and a leftover journal is rolled back; a missing or unreadable file is no
// obstacle. BackupError when another workstation keeps the database busy.
void SettleDatabaseForReplace(const QString& livePath);

}  // namespace dv
