#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "ZipTestUtil.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"
#include "support/TempHome.h"

namespace dv {
namespace {

using test::NoiseBytes;
using test::ReadFile;
using test::TextBytes;
using test::WriteFile;

class ZipRoundTrip : public test::HomeTest {
protected:
    QString path(const QString& name) const { return home.file(name); }
};

struct Member {
    const char* name;
    QByteArray data;
    bool utf8Flag;
};

TEST_F(ZipRoundTrip, MembersComeBackByteExactDeflatedAndStored) {
    const std::vector<Member> members = {
        {"empty.txt", QByteArray(), false},
        {"one.txt", QByteArray("x"), false},
        {"text.log", TextBytes(3 * 1024 * 1024 + 17), false},  // several deflate chunks
        {"noise.bin", NoiseBytes(700 * 1024 + 3), false},      // incompressible
        {"Bérjegyzék_őű ÁÉÍÓÖŐÚÜŰ.DB", TextBytes(1000), true},
        {"sub/folder/Dolgozo_001.DB", TextBytes(5000), false},
    };
    for (int level : {6, 0}) {
        SCOPED_TRACE(level);
        const QString zip = path(QStringLiteral("rt%1.zip").arg(level));
        ZipWriteOptions opt;
        opt.level = level;
        ZipWriter w(zip, opt);
        for (const auto& m : members)
            w.addData(QString::fromUtf8(m.name), m.data);
        EXPECT_EQ(w.write(), int(members.size()));

        ZipReader r(zip);
        ASSERT_EQ(r.entries().size(), members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            const ZipEntry& e = r.entries()[i];
            const QString name = QString::fromUtf8(members[i].name);
            EXPECT_EQ(e.name, name);
            EXPECT_EQ(e.method, level == 0 ? 0 : 8) << members[i].name;
            EXPECT_EQ(bool(e.flags & 0x0800), members[i].utf8Flag) << members[i].name;
            EXPECT_EQ(r.read(e), members[i].data) << members[i].name;
        }
        EXPECT_NO_THROW(r.verify());
    }
    // Deflate level 6 actually compresses text.
    EXPECT_LT(QFileInfo(path("rt6.zip")).size(), QFileInfo(path("rt0.zip")).size() / 2);
}

TEST_F(ZipRoundTrip, FilesKeepTheirTimeToTwoSeconds) {
    const QString src = path("a.DB");
    WriteFile(src, "abc");
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime when(QDate(2016, 3, 5), QTime(14, 7, 9));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    f.close();
    ZipWriter w(path("t.zip"));
    w.addFile(src, "a.DB");
    w.write();
    ZipReader r(path("t.zip"));
    EXPECT_EQ(r.entries()[0].modified, QDateTime(QDate(2016, 3, 5), QTime(14, 7, 8)));
}

TEST_F(ZipRoundTrip, UpdateModeKeepsOtherMembersAndReplacesSameName) {
    const QString zip = path("u.zip");
    {
        ZipWriter w(zip);
        w.addData("a.DB", "old a");
        w.addData("b.DB", "old b");
        w.addData("Ékezetes.DB", "old é");
        w.write();
    }
    {
        ZipWriter w(zip);  // update is the default
        w.addData("b.DB", "new b");
        w.addData("c.DB", "new c");
        EXPECT_EQ(w.write(), 2);
    }
    ZipReader r(zip);
    QMap<QString, QByteArray> got;
    for (const auto& e : r.entries())
        got[e.name] = r.read(e);
    const QMap<QString, QByteArray> want{
        {"a.DB", "old a"}, {"b.DB", "new b"}, {"c.DB", "new c"}, {QStringLiteral("Ékezetes.DB"), "old é"}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(r.entries().size(), 4u);  // no duplicate of b.DB

    ZipWriteOptions fresh;
    fresh.update = false;
    ZipWriter w(zip, fresh);
    w.addData("d.DB", "d");
    w.write();
    ZipReader r2(zip);
    ASSERT_EQ(r2.entries().size(), 1u);
    EXPECT_EQ(r2.entries()[0].name, "d.DB");
}

TEST_F(ZipRoundTrip, ExtractByMaskWithoutStoredFolders) {
    const QString zip = path("m.zip");
    ZipWriter w(zip);
    w.addData("home/x/2016/Szamfejt_001.DB", "s1");
    w.addData("home/x/2016/Szamfejt_001.PX", "p1");
    w.addData("home/x/2016/Szamfejt_002.DB", "s2");
    w.addData("home/x/2016/Cegek.DB", "c");
    w.addData("home/x/2016/", QByteArray());  // a folder entry
    w.write();
    QDir().mkpath(path("out"));
    ZipReader r(zip);
    EXPECT_EQ(r.extract({"*_001.DB", "*_001.PX"}, path("out")), 2);
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files, QDir::Name),
              QStringList({"Szamfejt_001.DB", "Szamfejt_001.PX"}));
    EXPECT_EQ(ReadFile(path("out/Szamfejt_001.DB")), "s1");
    // Always overwrites.
    WriteFile(path("out/Cegek.DB"), "live");
    EXPECT_EQ(r.extract({"home/x/2016/Cegek.*"}, path("out")), 1);
    EXPECT_EQ(ReadFile(path("out/Cegek.DB")), "c");
}

TEST(ZipMask, StarsAndQuestionMarks) {
    struct Case {
        const char* mask;
        const char* text;
        bool match;
    };
    const Case cases[] = {
        {"*", "", true},
        {"*", "anything.DB", true},
        {"*_001.DB", "Szamfejt_001.DB", true},
        {"*_001.DB", "Szamfejt_001.DBX", false},
        {"*_001.DB", "Szamfejt_0011.DB", false},
        {"*_???.DB", "Szamfejt_001.DB", true},
        {"*_???.DB", "Szamfejt_01.DB", false},
        {"*_???.DB", "Cegek.DB", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a*b*c", "aXXbYYbZc", true},
        {"a*b*c", "aXXbYYcZ", false},
        {"**x", "x", true},
        {"*.db", "CEGEK.DB", true},  // case-insensitive by default
        {"?", "ő", true},            // one character, not one byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZipMaskMatches(QString::fromUtf8(c.mask), QString::fromUtf8(c.text)), c.match)
            << c.mask << " ~ " << c.text;
    EXPECT_FALSE(ZipMaskMatches("*.db", "CEGEK.DB", Qt::CaseSensitive));
}

TEST(ZipVolumeNames, LaterVolumesTakeThreeDigitExtensions) {
    struct Case {
        const char* path;
        int disk;
        const char* want;
    };
    const Case cases[] = {
        {"/a/VX16_16-03-05_14-07-09.zip", 1, "/a/VX16_16-03-05_14-07-09.zip"},
        {"/a/VX16_16-03-05_14-07-09.zip", 2, "/a/VX16_16-03-05_14-07-09.002"},
        {"/a/VX16_16-03-05_14-07-09.zip", 12, "/a/VX16_16-03-05_14-07-09.012"},
        {"/a.b/noext", 3, "/a.b/noext.003"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZipVolumeName(c.path, c.disk), c.want) << c.path << " " << c.disk;
}

TEST_F(ZipRoundTrip, ProgressRunsToHundredPerFileAndInTotal) {
    const QString zip = path("p.zip");
    std::vector<int> files, totals;
    ZipWriteOptions opt;
    opt.progress.filePercent = [&](int p) { files.push_back(p); };
    opt.progress.totalPercent = [&](int p) { totals.push_back(p); };
    ZipWriter w(zip, opt);
    w.addData("big.bin", NoiseBytes(2 * 1024 * 1024));
    w.addData("small.txt", "abc");
    w.write();
    ASSERT_FALSE(totals.empty());
    EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));
    EXPECT_EQ(totals.back(), 100);
    EXPECT_GT(std::count_if(totals.begin(), totals.end(), [](int p) { return p > 0 && p < 100; }), 0);
    EXPECT_EQ(std::count(files.begin(), files.end(), 100), 2);  // once per member

    std::vector<int> readTotals;
    ZipReadOptions ropt;
    ropt.progress.totalPercent = [&](int p) { readTotals.push_back(p); };
    ZipReader r(zip, ropt);
    QDir().mkpath(path("x"));
    r.extract({"*"}, path("x"));
    ASSERT_FALSE(readTotals.empty());
    EXPECT_TRUE(std::is_sorted(readTotals.begin(), readTotals.end()));
    EXPECT_EQ(readTotals.back(), 100);
}

TEST_F(ZipRoundTrip, CancelLeavesTheOldArchiveAndNoLeftovers) {
    const QString zip = path("c.zip");
    {
        ZipWriter w(zip);
        w.addData("keep.DB", "keep");
        w.write();
    }
    const QByteArray before = ReadFile(zip);
    ZipWriteOptions opt;
    int asked = 0;
    opt.progress.cancelRequested = [&] { return ++asked > 3; };
    ZipWriter w(zip, opt);
    w.addData("big.bin", NoiseBytes(4 * 1024 * 1024));
    try {
        w.write();
        FAIL() << "no cancel";
    } catch (const ZipError& e) {
        EXPECT_EQ(e.kind(), ZipErrorKind::Cancelled);
        EXPECT_NE(dynamic_cast<const ZipCancelled*>(&e), nullptr);
    }
    EXPECT_EQ(ReadFile(zip), before);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList({"c.zip"}));
}

}  // namespace
}  // namespace dv
