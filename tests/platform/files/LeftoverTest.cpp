#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "platform/files/WholeFile.h"
#include "support/ChildProcess.h"
#include "support/QtPrint.h"

namespace dv::test {
namespace {

// A program of this workstation that has started writing `path`: it stays, or is killed in the middle.
class Writer : public StoppedChild {
public:
    explicit Writer(const QString& path)
        : StoppedChild([path] {
              auto* w = new WholeFileWriter(path);  // never finished: the child waits to be killed
              w->write(QByteArray(100000, 'x'));
              w->overwrite(0, "y");  // the bytes reach the disk
              return w->temporaryPath();
          }) {}
    const QString& temporary() const { return answer(); }
};

void Touch(const QString& path, const QByteArray& bytes = "x", qint64 ageSeconds = 0) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.flush();
    if (ageSeconds) f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
}

void Age(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

QString Host() {
    QString host = QSysInfo::machineHostName();
    for (QChar& c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-')) c = QLatin1Char('_');
    return host;
}

TEST(Leftovers, OnlyTheTemporariesOfGoneOwnersOfThisWorkstationAreRemoved) {
    QTemporaryDir dir;
    QDir d(dir.path());
    ASSERT_TRUE(d.mkpath(QStringLiteral("ADATSZLG/2016/BankiUtOTP")));
    const QString sub = d.filePath(QStringLiteral("ADATSZLG/2016/BankiUtOTP"));
    Touch(QDir(sub).filePath(QStringLiteral("M1234567.051")), "old");

    Writer killed(QDir(sub).filePath(QStringLiteral("M1234567.051")));
    killed.kill();
    Writer alive(d.filePath(QStringLiteral("NY001.xml")));
    ASSERT_TRUE(QFile::exists(killed.temporary()));
    ASSERT_TRUE(QFile::exists(alive.temporary()));
    // This very program writing a file of its own at the same time.
    WholeFileWriter own(d.filePath(QStringLiteral("16M29_001_E.xml")));
    own.write("x", 1);
    // Writers that have been at it a while are known by the lock they hold, not by their age.
    Age(alive.temporary());
    Age(own.temporaryPath());
    // Another workstation's, whatever its process id means here: it may still be writing it.
    const QString otherHost = d.filePath(QStringLiteral("FokFel_001.txt.~dv.999999@masik-gep.abc123"));
    Touch(otherHost, "x", 3600 * 24);
    // A process id now used by a program that is not writing it (the owner is gone, the id reused),
    // left long ago: it holds no lock.
    const QString reused = d.filePath(QStringLiteral("MNYP.txt.~dv.1@%1.zzzzzz").arg(Host()));
    Touch(reused, "x", 3600);
    // The same, but only just made: its owner may be about to take its lock.
    const QString fresh = d.filePath(QStringLiteral("MNYP2.txt.~dv.1@%1.yyyyyy").arg(Host()));
    Touch(fresh);
    // Files that only look alike stay.
    const QString userFile = d.filePath(QStringLiteral("jegyzet.~dv.txt"));
    Touch(userFile);

    EXPECT_EQ(RemoveAbandonedTemporaries(dir.path(), true), 2);
    EXPECT_FALSE(QFile::exists(killed.temporary()));
    EXPECT_FALSE(QFile::exists(reused));
    EXPECT_TRUE(QFile::exists(alive.temporary()));
    EXPECT_TRUE(QFile::exists(own.temporaryPath()));
    EXPECT_TRUE(QFile::exists(otherHost));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(QFile::exists(userFile));
    EXPECT_TRUE(QFile::exists(QDir(sub).filePath(QStringLiteral("M1234567.051"))));

    // Once the living writer is killed too, the next start removes its copy; the folder itself is
    // scanned without its subfolders when asked so.
    alive.kill();
    Writer again(QDir(sub).filePath(QStringLiteral("M1234567.051")));
    again.kill();
    EXPECT_EQ(RemoveAbandonedTemporaries(dir.path(), false), 1);
    EXPECT_FALSE(QFile::exists(alive.temporary()));
    EXPECT_TRUE(QFile::exists(again.temporary()));
    own.commit();
    EXPECT_EQ(QFile(d.filePath(QStringLiteral("16M29_001_E.xml"))).size(), 1);
}

}  // namespace
}  // namespace dv::test
