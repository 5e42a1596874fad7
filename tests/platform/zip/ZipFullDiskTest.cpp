#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "ZipTestUtil.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

namespace dv {
namespace {

using test::ReadFile;
using test::RunInChild;
using test::TextBytes;
using test::WriteFile;

// A disk that fills up while an archive is written or a member unpacked: the archive or file that was
// there stays byte for byte, nothing else is left, and the error says why in Hungarian.
class ZipFullDisk : public test::HomeTest {
protected:
    QStringList entries() const { return QDir(home.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase); }
    static QString Run(long long limit, const std::function<void()>& body) {
        return RunInChild({limit, false}, [&] {
            try {
                body();
                return QStringLiteral("done");
            } catch (const ZipError& e) {
                return e.message();
            }
        });
    }
};

TEST_F(ZipFullDisk, AnArchiveThatDoesNotFitLeavesTheEarlierOne) {
    const QString zip = home.file("mentes.zip");
    {
        ZipWriter w(zip);
        w.addData("regi.txt", "the earlier backup");
        w.write();
    }
    const QByteArray earlier = ReadFile(zip);
    struct Case {
        qsizetype size;
        long long limit;
        quint64 volumeSize;
    };
    const Case cases[] = {{1000, 500, 0},          {16000, 15000, 0},       {16384, 16300, 0},
                          {17000, 16384, 0},       {100000, 50000, 0},      {100000, 20000, 30000}};
    for (const Case& c : cases) {
        const QString answer = Run(c.limit, [&] {
            ZipWriteOptions o;
            o.level = 0;  // stored: the archive is as large as the data
            o.update = false;
            o.volumeSize = c.volumeSize;
            ZipWriter w(zip, o);
            w.addData("Dovrima.db", TextBytes(c.size));
            w.write();
        });
        EXPECT_TRUE(answer.startsWith(QStringLiteral("Írási hiba: ")) &&
                    answer.endsWith(QStringLiteral("(a fájl nagyobb lenne a megengedettnél)")))
            << c.size << ": " << answer.toStdString();
        EXPECT_EQ(ReadFile(zip), earlier) << c.size;
        EXPECT_EQ(entries(), QStringList{"mentes.zip"}) << c.size;
    }
}

TEST_F(ZipFullDisk, AMemberThatDoesNotFitLeavesTheEarlierFile) {
    const QString target = home.file("Dovrima.db");
    WriteFile(target, "the database before the restore");
    for (const qsizetype size : {1000, 16383, 16385, 100000}) {
        const QString zip = home.file("be.zip");
        {
            ZipWriter w(zip);
            w.addData("Dovrima.db", TextBytes(size));
            w.write();
        }
        const QString answer = Run(size / 2, [&] {
            ZipReader r(zip);
            r.extractTo(*r.find("Dovrima.db"), target);
        });
        EXPECT_EQ(answer, QStringLiteral("Írási hiba: %1 (a fájl nagyobb lenne a megengedettnél)").arg(target)) << size;
        EXPECT_EQ(ReadFile(target), "the database before the restore") << size;
        EXPECT_EQ(entries(), (QStringList{"be.zip", "Dovrima.db"})) << size;
        QFile::remove(zip);
    }
}

}  // namespace
}  // namespace dv
