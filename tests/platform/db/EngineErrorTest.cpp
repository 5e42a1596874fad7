// The engine's failures as the user reads them (one Hungarian sentence per kind of failure) and as the
// program log keeps them (SQLite's own text, its code, the statement and the file).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DbFixture.h"
#include "platform/db/EngineError.h"
#include "platform/db/Paths.h"

namespace dv::test {
namespace {

TEST(DatabaseErrorText, EverySQLiteFailureHasItsSentence) {
    const QString damaged = QStringLiteral("Az adatbázis-fájl sérült vagy nem adatbázis.");
    const QString locked = QStringLiteral("Az adatbázist egy másik munkaállomás zárolja.");
    const QString readOnly = QStringLiteral("Az adatbázis csak olvasható.");
    const QString io = QStringLiteral("Az adatbázis-fájl olvasása vagy írása nem sikerült.");
    const struct {
        int code;
        QString sentence;
    } cases[] = {
        {SQLITE_CORRUPT, damaged},
        {SQLITE_NOTADB, damaged},
        {SQLITE_CORRUPT_INDEX, damaged},
        {SQLITE_BUSY, locked},
        {SQLITE_BUSY_SNAPSHOT, locked},
        {SQLITE_LOCKED, locked},
        {SQLITE_LOCKED_SHAREDCACHE, locked},
        {SQLITE_PROTOCOL, locked},
        {SQLITE_FULL, QStringLiteral("Nincs elég hely a lemezen.")},
        {SQLITE_READONLY, readOnly},
        {SQLITE_READONLY_DIRECTORY, readOnly},
        {SQLITE_CANTOPEN, QStringLiteral("Az adatbázis-fájl nem nyitható meg.")},
        {SQLITE_CANTOPEN_ISDIR, QStringLiteral("Az adatbázis-fájl nem nyitható meg.")},
        {SQLITE_PERM, QStringLiteral("Nincs jogosultság az adatbázis-fájl eléréséhez.")},
        {SQLITE_AUTH, QStringLiteral("Nincs jogosultság az adatbázis-fájl eléréséhez.")},
        {SQLITE_IOERR, io},
        {SQLITE_IOERR_WRITE, io},
        {SQLITE_IOERR_FSYNC, io},
        {SQLITE_NOMEM, QStringLiteral("Nincs elég memória.")},
        {SQLITE_TOOBIG, QStringLiteral("Az adat túl nagy az adatbázis számára.")},
        {SQLITE_CONSTRAINT_CHECK, QStringLiteral("Az adat sérti az adatbázis szabályait.")},
        {SQLITE_SCHEMA, QStringLiteral("Az adatbázis szerkezete közben megváltozott.")},
        {SQLITE_MISMATCH, QStringLiteral("Az adat típusa nem megfelelő.")},
        {SQLITE_INTERRUPT, QStringLiteral("Az adatbázis-művelet megszakadt.")},
        {SQLITE_ERROR, QStringLiteral("Az adatbázis-művelet hibás.")},
        {SQLITE_ABORT, QStringLiteral("Az adatbázis-műveletet egy visszavonás megszakította, a módosítás nem történt meg.")},
        {SQLITE_NOLFS, QStringLiteral("Az adatbázis-fájl túl nagy a fájlrendszer számára.")},
        // A fault of the program itself: said to be one, with the code for whoever mends it.
        {SQLITE_MISUSE, QStringLiteral("Belső programhiba: a program az adatbázist hibásan használta (21). A művelet "
                                       "nem történt meg; ha a hiba ismétlődik, jelezze a program karbantartójának.")},
        {SQLITE_RANGE, QStringLiteral("Belső programhiba: a program nem létező paramétert adott meg (25). A művelet "
                                      "nem történt meg; ha a hiba ismétlődik, jelezze a program karbantartójának.")},
        {SQLITE_INTERNAL, QStringLiteral("Belső programhiba: az adatbázis-kezelő váratlan választ adott (2). A "
                                         "művelet nem történt meg; ha a hiba ismétlődik, jelezze a program "
                                         "karbantartójának.")},
        {SQLITE_FORMAT, QStringLiteral("Belső programhiba: az adatbázis-kezelő váratlan választ adott (24). A "
                                       "művelet nem történt meg; ha a hiba ismétlődik, jelezze a program "
                                       "karbantartójának.")},
    };
    // Every primary code of the engine has words of its own, none the text of a code it does not know.
    const QString unknown = DatabaseErrorText(255);
    EXPECT_EQ(unknown, QStringLiteral("Belső programhiba: az adatbázis-kezelő ismeretlen hibát jelzett (255). A "
                                      "művelet nem történt meg; ha a hiba ismétlődik, jelezze a program "
                                      "karbantartójának."));
    for (int code = 0; code <= 28; ++code) EXPECT_NE(DatabaseErrorText(code), unknown) << code;
    for (int code : {SQLITE_ROW, SQLITE_DONE})
        EXPECT_TRUE(DatabaseErrorText(code).startsWith(QStringLiteral("Belső programhiba"))) << code;
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseErrorText(c.code), c.sentence) << c.code << " " << sqlite3_errstr(c.code);
}

// Makes a file read-only for every user, the administrator included (whom permissions do not stop):
// by its permissions, and by the file system's immutable flag where it has one. Undone when it ends.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : path_(path) {
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
#ifdef __linux__
        if (::access(path_.toLocal8Bit().constData(), W_OK) == 0) immutable_ = setImmutable(true);
#endif
    }
    ~ReadOnlyFile() {
#ifdef __linux__
        if (immutable_) setImmutable(false);
#endif
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }
    bool holds() const {
        QFile f(path_);
        return !f.open(QIODevice::ReadWrite);
    }

private:
#ifdef __linux__
    bool setImmutable(bool on) {
        const int fd = ::open(path_.toLocal8Bit().constData(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
#endif
    QString path_;
    bool immutable_ = false;
};

// A home whose database file is damaged in some way; the log hook collects what the engine writes.
class EngineFailure : public HomeTest {
protected:
    void SetUp() override {
        folder = home.path() + QStringLiteral("/2016");
        QDir().mkpath(folder);
        SetEngineFailureLog([this](const QString& entry) { log << entry; });
    }
    void TearDown() override { SetEngineFailureLog({}); }
    QString file() const { return folder + QLatin1Char('/') + QLatin1String(kDatabaseFileName); }
    // The failure the user sees from a statement on the folder's database (opening included).
    EngineError failureOf(const QString& sql) {
        try {
            Database::open(folder)->exec(sql);
        } catch (const EngineError& e) {
            return e;
        }
        ADD_FAILURE() << "no failure: " << sql.toStdString();
        return EngineError(0, QString());
    }
    QString folder;
    QStringList log;
};

TEST_F(EngineFailure, AFileThatIsNoDatabaseIsNamedSoAndLoggedWithTheStatement) {
    QFile junk(file());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    const EngineError e = failureOf(QStringLiteral("SELECT 1"));
    EXPECT_EQ(e.message(), QStringLiteral("Az adatbázis-fájl sérült vagy nem adatbázis."));
    EXPECT_EQ(e.codes(), (std::vector<int>{EngineCode::SqlError, SQLITE_NOTADB}));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("SQLite 26: file is not a database -- PRAGMA journal_mode=DELETE")))
        << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(file())) << log[0].toStdString();
}

// The connection made before the file turned out to be no database is closed again: a program that is
// refused the file keeps no descriptor of it (and no memory of the connection) for its whole run.
TEST_F(EngineFailure, AFileThatIsNoDatabaseIsNotKeptOpen) {
    QFile junk(file());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    const QString canonical = QFileInfo(file()).canonicalFilePath();
    auto openDescriptors = [&] {
        int n = 0;
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
            if (fd.symLinkTarget() == canonical) ++n;
        return n;
    };
    for (int i = 0; i < 3; ++i) EXPECT_THROW(Database::open(folder), EngineError);
    EXPECT_EQ(openDescriptors(), 0);
    EXPECT_FALSE(Database::isOpen(folder));
}

TEST_F(EngineFailure, ADamagedPageIsNamedSoAndLoggedWithTheStatement) {
    {
        auto db = Database::open(folder);
        db->exec(QStringLiteral("CREATE TABLE Jogcim (JC_KOD TEXT PRIMARY KEY, JC_NEV TEXT)"));
        for (int i = 0; i < 800; ++i)
            db->exec(QStringLiteral("INSERT INTO Jogcim VALUES (?, ?)"),
                     {QString::number(1000 + i), QStringLiteral("Alapbér %1").arg(i).repeated(5)});
    }
    ASSERT_FALSE(Database::isOpen(folder));
    // The table's pages after the first (the catalogue) overwritten with rubbish. The page size is the
    // file's own (a big-endian number at offset 16 of its header).
    QFile damaged(file());
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    const QByteArray header = damaged.read(18);
    ASSERT_EQ(header.size(), 18);
    const qint64 page = (qint64(uchar(header[16])) << 8) | uchar(header[17]);
    ASSERT_GE(page, 512);
    ASSERT_GT(damaged.size(), 3 * page);
    damaged.seek(page);
    damaged.write(QByteArray(2 * page, '\xA5'));
    damaged.close();

    const QString query = QStringLiteral("SELECT count(*), max(JC_NEV) FROM Jogcim");
    const EngineError e = failureOf(query);
    EXPECT_EQ(e.message(), QStringLiteral("Az adatbázis-fájl sérült vagy nem adatbázis."));
    ASSERT_EQ(e.codes().size(), 2u);
    EXPECT_EQ(e.codes()[1] & 0xff, SQLITE_CORRUPT);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("database disk image is malformed"))) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains(query)) << log[0].toStdString();
}

TEST_F(EngineFailure, AReadOnlyFileIsNamedSoAndLoggedWithTheStatement) {
    Database::open(folder)->exec(QStringLiteral("CREATE TABLE Jogcim (JC_KOD TEXT PRIMARY KEY)"));
    ASSERT_FALSE(Database::isOpen(folder));
    ReadOnlyFile readOnly(file());
    if (!readOnly.holds()) GTEST_SKIP() << "this file system lets the administrator write any file";
    const QString insert = QStringLiteral("INSERT INTO Jogcim VALUES ('1000')");
    const EngineError e = failureOf(insert);
    EXPECT_EQ(e.message(), QStringLiteral("Az adatbázis csak olvasható."));
    ASSERT_EQ(e.codes().size(), 2u);
    EXPECT_EQ(e.codes()[1] & 0xff, SQLITE_READONLY);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral("readonly database"))) << log.last().toStdString();
    EXPECT_TRUE(log.last().contains(insert)) << log.last().toStdString();
}

}  // namespace
}  // namespace dv::test
