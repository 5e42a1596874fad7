// A restore from a bad archive must leave the live folder exactly as it was, and say so.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BackupFixture.h"
#include "ZipTestUtil.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

namespace dv {
namespace {

using namespace backup_text;

class BackupFaults : public test::BackupTest {
protected:
    // A good archive of the fixture, returned as bytes for tampering.
    QByteArray goodArchive() {
        BackupArchive(settings()).zipAllData(archivePath());
        return test::ReadFile(archivePath());
    }
    QString stored(const QString& name) const { return QDir(folder).absolutePath().mid(1) + "/" + name; }
};

TEST_F(BackupFaults, BadArchivesAreRefusedWithTheLiveDataUntouched) {
    const QByteArray good = goodArchive();
    QByteArray crcBroken = good;
    {
        ZipReader r(archivePath());
        const quint64 at = r.dataPosition(*r.find(stored("Dovrima.db")));
        crcBroken[qsizetype(at) + 100] = char(crcBroken[qsizetype(at) + 100] ^ 0x20);
    }
    // The log is damaged, the database is fine: every CRC is checked, not only the database's.
    QByteArray logBroken = good;
    {
        ZipReader r(archivePath());
        const quint64 at = r.dataPosition(*r.find(stored("Dovrima.log")));
        logBroken[qsizetype(at) + 2] = char(logBroken[qsizetype(at) + 2] ^ 0x01);
    }
    auto archiveOf = [&](const std::vector<std::pair<QString, QByteArray>>& members) {
        const QString tmp = home.file("made.zip");
        QFile::remove(tmp);
        ZipWriter w(tmp);
        for (const auto& [n, d] : members)
            w.addData(n, d);
        w.write();
        return test::ReadFile(tmp);
    };
    const QByteArray db = test::ReadFile(dbPath());
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* detail;  // part of the reason shown
    };
    const Case cases[] = {
        {"truncated", good.left(good.size() * 2 / 3), "sérült vagy nem teljes"},
        {"database CRC", crcBroken, "CRC hiba"},
        {"log CRC", logBroken, "CRC hiba"},
        {"no database", archiveOf({{"2016/Dovrima.log", "napló"}}), "nincs adatbázis"},
        {"../ member", archiveOf({{"2016/Dovrima.db", db}, {"../Dovrima.log", "x"}}), "Nem biztonságos"},
        {"../ database", archiveOf({{"../../Dovrima.db", db}}), "Nem biztonságos"},
        {"absolute member", archiveOf({{"/etc/Dovrima.db", db}}), "Nem biztonságos"},
        {"not a database", archiveOf({{"2016/Dovrima.db", QByteArray("nem adatbázis").repeated(400)}}),
         "sérült"},
        {"two databases", archiveOf({{"a/Dovrima.db", db}, {"b/Dovrima.db", db}}), "több adatbázis"},
    };
    for (const RestoreMode mode : {RestoreMode::Companies, RestoreMode::Full}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mode == RestoreMode::Full ? " full" : " companies"));
            test::WriteFile(archivePath(), c.bytes);
            const QByteArray before = test::FileChecksum(dbPath());
            const QStringList entriesBefore =
                QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            prompter.clear();
            handleCloses = 0;
            BackupArchive archive(settings());
            EXPECT_FALSE(archive.unzipDataWithMessages(archivePath(), mode, ""));
            EXPECT_EQ(test::FileChecksum(dbPath()), before);
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      entriesBefore);
            EXPECT_FALSE(QFile::exists(home.file("Dovrima/Dovrima.log")));
            EXPECT_FALSE(QFile::exists(home.file("Dovrima.log")));
            EXPECT_EQ(handleCloses, 0);
            ASSERT_EQ(prompter.messageTexts().size(), 1);
            const QString text = prompter.messageTexts()[0];
            EXPECT_TRUE(text.startsWith(kUnzipFailed + "\n")) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.detail))) << text.toStdString();
            EXPECT_TRUE(text.endsWith("\n" + kLiveDataUntouched)) << text.toStdString();
            EXPECT_EQ(prompter.lastMessage()->icon, MsgIcon::Error);
            EXPECT_EQ(prompter.lastMessage()->caption, kCaption);
        }
    }
}

TEST_F(BackupFaults, AnArchiveWithALinkIsRefused) {
    if (!test::HaveTool("zip"))
        GTEST_SKIP() << "Info-ZIP zip is not installed (scripts/install-deps installs it)";
    // zip -y stores the link itself; restoring it could point the database anywhere.
    const QString src = home.file("src/2016");
    QDir().mkpath(src);
    ASSERT_TRUE(QFile::link("/etc/hostname", src + "/Dovrima.db"));
    QString out;
    ASSERT_EQ(test::RunTool("zip", {"-y", "-r", "-q", archivePath(), "2016"}, home.file("src"), &out), 0)
        << out.toStdString();
    const QByteArray before = test::FileChecksum(dbPath());
    BackupArchive archive(settings());
    try {
        archive.unzipData(archivePath(), RestoreMode::Full, "");
        ADD_FAILURE() << "link accepted";
    } catch (const ZipError& e) {
        EXPECT_EQ(e.kind(), ZipErrorKind::UnsafeName);
    }
    EXPECT_EQ(test::FileChecksum(dbPath()), before);
    EXPECT_FALSE(QFileInfo(dbPath()).isSymLink());
}

TEST_F(BackupFaults, CancelDuringRestoreChangesNothing) {
    goodArchive();
    changeLiveData();
    const QByteArray before = test::FileChecksum(dbPath());
    BackupHooks hooks;
    hooks.cancelRequested = [] { return true; };
    BackupArchive archive(settings(), hooks);
    EXPECT_FALSE(archive.unzipDataWithMessages(archivePath(), RestoreMode::Full, ""));
    EXPECT_EQ(prompter.messageTexts(), QStringList{kUnzipCancelled + "\n" + kLiveDataUntouched});
    EXPECT_EQ(test::FileChecksum(dbPath()), before);
}

TEST_F(BackupFaults, CancelDuringBackupIsReportedAndLeavesNoArchive) {
    BackupHooks hooks;
    hooks.cancelRequested = [] { return true; };
    BackupArchive archive(settings(), hooks);
    archive.zipAllDataWithMessages(archivePath());
    EXPECT_EQ(prompter.messageTexts(), QStringList{kZipCancelled});
    EXPECT_EQ(prompter.lastMessage()->icon, MsgIcon::Error);
    EXPECT_TRUE(QDir(folder + "/Ment").isEmpty());
}

TEST_F(BackupFaults, BackupIntoAMissingFolderReportsTheError) {
    BackupArchive archive(settings());
    archive.zipAllDataWithMessages(folder + "/nincs/VX16_16-03-05_14-07-09.zip");
    ASSERT_EQ(prompter.messageTexts().size(), 1);
    EXPECT_TRUE(prompter.messageTexts()[0].startsWith(kZipFailed + "\n"))
        << prompter.messageTexts()[0].toStdString();
}

TEST_F(BackupFaults, SchemaTextOtherThanAPlainCreateOfTheTableIsRefused) {
    // A crafted backup: its company table's stored schema creates another table.
    const QString crafted = home.file("crafted.db");
    {
        test::TestDb db(crafted);
        db.exec("CREATE TABLE Dolgozo_001 (a TEXT)");
        db.exec("PRAGMA writable_schema = ON");
        db.exec("UPDATE sqlite_master SET sql = 'CREATE TABLE Cegek (a TEXT)' WHERE name = 'Dolgozo_001'");
    }
    ZipWriter w(archivePath());
    w.addFile(crafted, "x/Dovrima.db");
    w.write();
    const QByteArray before = test::FileChecksum(dbPath());
    BackupArchive archive(settings());
    struct Case {
        const char* code;
        const char* reason;
    };
    // SQLite itself already finds the first one malformed; either refusal will do.
    const Case cases[] = {{"001", ""}, {"0'1", "Érvénytelen cégkód"}};
    for (const auto& c : cases) {
        try {
            archive.unzipData(archivePath(), RestoreMode::Companies, c.code);
            ADD_FAILURE() << "accepted " << c.code;
        } catch (const BackupError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(test::FileChecksum(dbPath()), before);
}

}  // namespace
}  // namespace dv

namespace dv {
namespace {

TEST(BackupSchemaText, OnlyACreateOfThatVeryTableOrAnIndexOnItMayRun) {
    struct Case {
        const char* sql;
        bool table;  // accepted as the CREATE TABLE of Dolgozo_001
        bool index;  // accepted as an index on Dolgozo_001
    };
    const Case cases[] = {
        {"CREATE TABLE Dolgozo_001 (a TEXT)", true, false},
        {"create table \"Dolgozo_001\"(a TEXT)", true, false},
        {"CREATE TABLE IF NOT EXISTS [Dolgozo_001] (a)", true, false},
        {"CREATE TABLE `Dolgozo_001` (a)", true, false},
        {"CREATE TABLE main.Dolgozo_001 (a)", false, false},
        {"CREATE TABLE Dolgozo_0011 (a)", false, false},
        {"CREATE TABLE Cegek (a)", false, false},
        {"CREATE TEMP TABLE Dolgozo_001 (a)", false, false},
        {"CREATE TABLE Dolgozo_001 AS SELECT * FROM Cegek", false, false},
        {"CREATE VIEW Dolgozo_001 AS SELECT 1", false, false},
        {"CREATE INDEX Dolgozo_001_nev ON Dolgozo_001 (DG_NEV)", false, true},
        {"CREATE UNIQUE INDEX IF NOT EXISTS \"ix\" ON \"Dolgozo_001\"(a)", false, true},
        {"CREATE INDEX main.ix ON Dolgozo_001 (a)", false, false},
        {"CREATE INDEX ix ON Cegek (a)", false, false},
        {"CREATE TRIGGER t AFTER INSERT ON Dolgozo_001 BEGIN DELETE FROM Cegek; END", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCreateTableOf(c.sql, "Dolgozo_001"), c.table) << c.sql;
        EXPECT_EQ(IsCreateIndexOn(c.sql, "Dolgozo_001"), c.index) << c.sql;
    }
}

TEST(BackupCompanyTables, NamesEndingInTheCodeOrInAnyThreeCharacters) {
    struct Case {
        const char* table;
        const char* code;
        bool company;
    };
    const Case cases[] = {
        {"Dolgozo_001", "001", true}, {"Szamfejt_001", "001", true},  {"Dolgozo_002", "001", false},
        {"Cegek", "001", false},      {"_001", "001", false},         {"Dolgozo_0011", "001", false},
        {"Dolgozo_001", "", true},    {"Ertekkeszlet_A1B", "", true}, {"Cegek", "", false},
        {"Ertekkeszlet", "", false},  {"Dolgozo_01", "", false},      {"_001", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCompanyTable(c.table, c.code), c.company) << c.table << "/" << c.code;
}

}  // namespace
}  // namespace dv
