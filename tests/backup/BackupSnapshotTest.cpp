// The database goes into the archive as the live file's own bytes, read under one read lock: a write of
// another connection waits for the lock (or gives up) and is never half in the archive, the lock goes
// with the database's member on every way out, and a crash's leftovers never reach the archive.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "BackupFixture.h"
#include "ZipTestUtil.h"
#include "platform/zip/ZipReader.h"
#include "support/ChildProcess.h"

namespace dv {
namespace {

using test::TestDb;

class BackupSnapshot : public test::BackupTest {
protected:
    // Rows of text deflate cannot squash, so the database is several read chunks long.
    void growDatabase() {
        TestDb db(dbPath());
        db.exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 4100) "
                "INSERT INTO Dolgozo_002 SELECT printf('%011d', i), hex(randomblob(150)) FROM n");
        ASSERT_GT(QFileInfo(dbPath()).size(), 1024 * 1024);
    }
    // Whether a second connection could start writing at once (no lock of anyone in its way).
    bool canWriteNow() {
        TestDb db(dbPath());
        sqlite3_busy_timeout(db.get(), 0);
        const bool free = sqlite3_exec(db.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (free) db.exec("ROLLBACK");
        return free;
    }
    QByteArray archivedDatabase(const QString& archive) {
        ZipReader r(archive);
        for (const auto& e : r.entries())
            if (e.baseName() == "Dovrima.db") return r.read(e);
        ADD_FAILURE() << "no database in " << archive.toStdString();
        return {};
    }
    // The archived database unpacked beside the home, with its integrity checked.
    QString unpackedDatabase(const QString& archive) {
        const QString staged = home.file("unpacked.db");
        QFile::remove(staged);
        test::WriteFile(staged, archivedDatabase(archive));
        EXPECT_NO_THROW(CheckDatabaseIntegrity(staged));
        return staged;
    }
    QStringList archiveFolder() const { return QDir(folder + "/Ment").entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(BackupSnapshot, AWriteDuringTheBackupWaitsForTheLockAndIsNotInTheArchive) {
    growDatabase();
    const QByteArray atLock = test::ReadFile(dbPath());
    const QStringList before = state(dbPath());

    // Another workstation has begun a write of two tables that belong together.
    TestDb writer(dbPath());
    sqlite3_busy_timeout(writer.get(), 0);
    writer.exec("BEGIN IMMEDIATE");
    writer.exec("INSERT INTO Dolgozo_001 VALUES ('00000000003', 'Írás Közben')");
    writer.exec("INSERT INTO Szamfejt_001 VALUES ('00000000003', 3, '100', 1000)");

    // It tries to commit whenever the backup reports progress, until it can.
    struct Try {
        int member;
        int percent;
        int rc;
    };
    std::vector<Try> tries;
    int member = 0;
    bool committed = false;
    BackupHooks hooks;
    hooks.filePercent = [&](int percent) {
        if (percent == 0) ++member;
        if (committed) return;
        const int rc = sqlite3_exec(writer.get(), "COMMIT", nullptr, nullptr, nullptr);
        tries.push_back({member, percent, rc});
        committed = rc == SQLITE_OK;
    };
    BackupArchive archive(settings(), hooks);
    EXPECT_EQ(archive.zipAllData(archivePath()), 2);

    // The database is the first member: every try while it was read found the lock, also in its middle;
    // the first try of the log, the next member, committed.
    ASSERT_GE(tries.size(), 4u);
    int middle = 0;
    for (size_t i = 0; i + 1 < tries.size(); ++i) {
        EXPECT_EQ(tries[i].member, 1) << i;
        EXPECT_EQ(tries[i].rc, SQLITE_BUSY) << i << " at " << tries[i].percent << "%";
        middle += tries[i].percent > 0 && tries[i].percent < 100;
    }
    EXPECT_GE(middle, 2);
    EXPECT_EQ(tries.back().member, 2);
    EXPECT_EQ(tries.back().rc, SQLITE_OK);
    ASSERT_TRUE(committed);

    // The archive holds the file as it was when the lock was taken, byte for byte: one committed state.
    EXPECT_TRUE(archivedDatabase(archivePath()) == atLock);
    EXPECT_EQ(state(unpackedDatabase(archivePath())), before);
    // The write went to the live database afterwards, whole.
    EXPECT_EQ(TestDb(dbPath()).rows("Dolgozo_001").size(), 3);
    EXPECT_EQ(TestDb(dbPath()).rows("Szamfejt_001").size(), 3);
    EXPECT_TRUE(canWriteNow());
}

TEST_F(BackupSnapshot, TheReadLockIsReleasedAfterSuccessAndAfterEveryFailure) {
    growDatabase();
    BackupArchive(settings()).zipAllData(archivePath());
    EXPECT_TRUE(canWriteNow()) << "after a backup";
    const QByteArray earlier = test::ReadFile(archivePath());
    TestDb(dbPath()).exec("INSERT INTO Dolgozo_001 VALUES ('00000000004', 'Később')");

    // Cancelled in the middle of the database.
    int asked = 0;
    BackupHooks hooks;
    hooks.cancelRequested = [&] { return ++asked == 3; };
    EXPECT_THROW(BackupArchive(settings(), hooks).zipAllData(archivePath()), ZipCancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(canWriteNow()) << "after a cancel";
    EXPECT_TRUE(test::ReadFile(archivePath()) == earlier);
    EXPECT_EQ(archiveFolder(), QStringList{QFileInfo(archivePath()).fileName()});

    // The disk fills up while the database is deflated into the archive.
    const QString answer = test::RunInChild({64 * 1024, false}, [&] {
        QString said;
        try {
            BackupArchive(settings()).zipAllData(archivePath());
            said = QStringLiteral("written");
        } catch (const ZipError& e) {
            said = e.message();
        }
        return said + (canWriteNow() ? QStringLiteral("|free") : QStringLiteral("|locked"));
    });
    EXPECT_TRUE(answer.startsWith(QStringLiteral("Írási hiba: ")) &&
                answer.endsWith(QStringLiteral("(a fájl nagyobb lenne a megengedettnél)|free")))
        << answer.toStdString();
    EXPECT_TRUE(test::ReadFile(archivePath()) == earlier);
    EXPECT_EQ(archiveFolder(), QStringList{QFileInfo(archivePath()).fileName()});
    EXPECT_EQ(TestDb(dbPath()).rows("Dolgozo_001").size(), 3);
}

TEST_F(BackupSnapshot, AJournalLeftByACrashedWriteIsRolledBackBeforeTheBytesAreRead) {
    growDatabase();
    const QStringList before = state(dbPath());
    const QByteArray committed = test::FileChecksum(dbPath());
    {
        // A write so large that it went into the database file before its commit, then the program died.
        test::StoppedChild crashed([this] {
            // Kept open: the child is killed holding it, as the crashed program was.
            auto* db = new TestDb(dbPath());
            db->exec("PRAGMA cache_size = 10");
            db->exec("BEGIN");
            db->exec("UPDATE Dolgozo_002 SET DG_NEV = hex(randomblob(160))");
            return QStringLiteral("written");
        });
        ASSERT_EQ(crashed.answer(), "written");
        crashed.kill();
    }
    ASSERT_TRUE(QFile::exists(folder + "/Dovrima.db-journal"));
    ASSERT_NE(test::FileChecksum(dbPath()), committed) << "the write did not reach the file";

    EXPECT_EQ(BackupArchive(settings()).zipAllData(archivePath()), 2);
    EXPECT_EQ(state(unpackedDatabase(archivePath())), before);
}

TEST_F(BackupSnapshot, AWalDatabaseIsArchivedWithThePagesStillInItsLog) {
    TestDb(dbPath()).exec("PRAGMA journal_mode = WAL");
    TestDb keeper(dbPath());
    keeper.exec("PRAGMA wal_autocheckpoint = 0");
    keeper.exec("INSERT INTO Dolgozo_002 VALUES ('00000000011', 'Csak a naplóban')");
    ASSERT_GT(QFileInfo(dbPath() + "-wal").size(), 0);

    EXPECT_EQ(BackupArchive(settings()).zipAllData(archivePath()), 2);
    ZipReader r(archivePath());
    QStringList names;
    for (const auto& e : r.entries())
        names << e.baseName();
    EXPECT_EQ(names, QStringList({"Dovrima.db", "Dovrima.log"}));
    const QString staged = home.file("unpacked.db");
    test::WriteFile(staged, archivedDatabase(archivePath()));
    EXPECT_EQ(TestDb(staged).rows("Dolgozo_002"),
              QStringList({"1|00000000009|Nagy Éva", "2|00000000011|Csak a naplóban"}));
}

}  // namespace
}  // namespace dv
