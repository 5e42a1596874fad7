#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ZipTestUtil.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"
#include "support/TempHome.h"

namespace dv {
namespace {

using test::NoiseBytes;
using test::ReadFile;
using test::TextBytes;

class ZipSplit : public test::HomeTest {
protected:
    QString path(const QString& name) const { return home.file(name); }
    QStringList files() const { return QDir(home.path()).entryList(QDir::Files, QDir::Name); }

    std::vector<std::pair<QString, QByteArray>> members() const {
        return {{"Dovrima.db", NoiseBytes(150000, 7)},
                {QStringLiteral("Jövedelem_001.DB"), TextBytes(90000)},
                {"noise2.bin", NoiseBytes(120000, 9)},
                {"tiny.txt", "t"}};
    }
};

TEST_F(ZipSplit, VolumesAreCutAtTheSizeNamedInOrderAndReadBack) {
    struct Case {
        quint64 volumeSize;
        int level;
    };
    const Case cases[] = {{64 * 1024, 6}, {50000, 0}, {4096, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volumeSize);
        QDir(home.path()).removeRecursively();
        QDir().mkpath(home.path());
        const QString zip = path("VX16_16-03-05_14-07-09.zip");
        std::vector<std::pair<int, QString>> asked;
        ZipWriteOptions opt;
        opt.level = c.level;
        opt.volumeSize = c.volumeSize;
        opt.nextVolume = [&](int disk, QString& name) {
            asked.emplace_back(disk, name);
            return true;
        };
        ZipWriter w(zip, opt);
        for (const auto& [name, data] : members())
            w.addData(name, data);
        EXPECT_EQ(w.write(), 4);

        ASSERT_GE(asked.size(), 2u);
        for (size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i].first, int(i) + 2);
            EXPECT_EQ(asked[i].second, ZipVolumeName(zip, int(i) + 2));
        }
        QStringList expected{QFileInfo(zip).fileName()};
        for (size_t i = 0; i < asked.size(); ++i)
            expected << QFileInfo(ZipVolumeName(zip, int(i) + 2)).fileName();
        expected.sort();
        EXPECT_EQ(files(), expected);
        for (const auto& f : files())
            EXPECT_LE(quint64(QFileInfo(path(f)).size()), c.volumeSize) << f.toStdString();

        ZipReader r(zip);
        EXPECT_EQ(r.volumeCount(), int(asked.size()) + 1);
        ASSERT_EQ(r.entries().size(), 4u);
        for (const auto& [name, data] : members()) {
            ASSERT_NE(r.find(name), nullptr) << name.toStdString();
            EXPECT_EQ(r.read(*r.find(name)), data) << name.toStdString();
        }
    }
}

TEST_F(ZipSplit, FloppySizedVolumes) {
    const QString zip = path("f.zip");
    ZipWriteOptions opt;
    opt.volumeSize = kFloppyVolumeSize;
    ZipWriter w(zip, opt);
    const QByteArray data = NoiseBytes(3 * 1024 * 1024);
    w.addData("big.bin", data);
    w.write();
    EXPECT_EQ(QFileInfo(zip).size(), qint64(kFloppyVolumeSize));
    EXPECT_EQ(QFileInfo(path("f.002")).size(), qint64(kFloppyVolumeSize));
    EXPECT_TRUE(QFileInfo::exists(path("f.003")));
    EXPECT_FALSE(QFileInfo::exists(path("f.004")));
    ZipReader r(zip);
    EXPECT_EQ(r.read(r.entries()[0]), data);
}

TEST_F(ZipSplit, ReaderAsksForEachFurtherVolumeAndTakesTheGivenName) {
    const QString zip = path("s.zip");
    ZipWriteOptions opt;
    opt.volumeSize = 64 * 1024;
    ZipWriter w(zip, opt);
    for (const auto& [name, data] : members())
        w.addData(name, data);
    w.write();
    // Volumes moved elsewhere under other names: the callback tells the reader where they are.
    QDir().mkpath(path("disks"));
    int count = 0;
    for (int disk = 2; QFile::exists(ZipVolumeName(zip, disk)); ++disk, ++count)
        ASSERT_TRUE(QFile::rename(ZipVolumeName(zip, disk), path(QStringLiteral("disks/lemez%1").arg(disk))));
    ASSERT_GE(count, 2);
    std::vector<int> asked;
    ZipReadOptions ropt;
    ropt.nextVolume = [&](int disk, QString& name) {
        asked.push_back(disk);
        name = path(QStringLiteral("disks/lemez%1").arg(disk));
        return true;
    };
    ZipReader r(zip, ropt);
    EXPECT_EQ(asked.size(), size_t(count));
    EXPECT_EQ(r.read(*r.find("noise2.bin")), members()[2].second);
    EXPECT_NO_THROW(r.verify());

    ZipReadOptions cancel;
    cancel.nextVolume = [](int, QString&) { return false; };
    EXPECT_THROW(ZipReader(zip, cancel), ZipCancelled);
}

TEST_F(ZipSplit, CancelAtTheNextVolumePromptRemovesEveryVolume) {
    const QString zip = path("c.zip");
    ZipWriteOptions opt;
    opt.volumeSize = 64 * 1024;
    opt.nextVolume = [](int disk, QString&) { return disk < 3; };
    ZipWriter w(zip, opt);
    for (const auto& [name, data] : members())
        w.addData(name, data);
    EXPECT_THROW(w.write(), ZipCancelled);
    EXPECT_TRUE(files().isEmpty()) << files().join(",").toStdString();
}

TEST_F(ZipSplit, AMissingVolumeIsReportedAsDamaged) {
    const QString zip = path("m.zip");
    ZipWriteOptions opt;
    opt.volumeSize = 64 * 1024;
    ZipWriter w(zip, opt);
    for (const auto& [name, data] : members())
        w.addData(name, data);
    w.write();
    int last = 2;
    while (QFile::exists(ZipVolumeName(zip, last + 1)))
        ++last;
    for (int missing : {last, 2}) {
        SCOPED_TRACE(missing);
        const QString aside = path("aside");
        ASSERT_TRUE(QFile::rename(ZipVolumeName(zip, missing), aside));
        try {
            ZipReader r(zip);
            r.verify();
            ADD_FAILURE() << "read without volume " << missing;
        } catch (const ZipError& e) {
            EXPECT_EQ(e.kind(), ZipErrorKind::Format);
        }
        ASSERT_TRUE(QFile::rename(aside, ZipVolumeName(zip, missing)));
    }
}

}  // namespace
}  // namespace dv
