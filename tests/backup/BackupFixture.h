#pragma once
// An alias folder with a small year database: common tables, a template and the tables of companies
// 001 and 002, a program log, a leftover archive folder. Plus helpers to read the database's state.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QString>
#include <QStringList>

#include "backup/BackupArchive.h"
#include "support/RecordingPrompter.h"
#include "support/TempHome.h"

namespace dv::test {

// A plain connection for setting up and inspecting the fixture.
class TestDb {
public:
    explicit TestDb(const QString& path);
    ~TestDb();
    void exec(const QString& sql);
    // Every row of the table, rowid first, as text lines in rowid order.
    QStringList rows(const QString& table);
    QStringList tables();
    QStringList indexes(const QString& table);
    sqlite3* get() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

QByteArray FileChecksum(const QString& path);

// The catalogue of the small database below: its tables are the program's own to the restore.
RestoreCatalogue FixtureCatalogue();

class BackupTest : public HomeTest {
protected:
    void SetUp() override;

    QString alias = QStringLiteral("VX16");
    QString folder;  // the alias folder
    QString dbPath() const;
    BackupSettings settings();
    // The archive path in the "Ment" folder for a fixed moment.
    QString archivePath(const QString& stamp = QStringLiteral("16-03-05_14-07-09")) const;
    // Full state of the database: schema and rows of every table.
    QStringList state(const QString& path);
    // Changes every kind of table after the backup.
    void changeLiveData();

    RecordingPrompter prompter;
    int handleCloses = 0;
};

}  // namespace dv::test
