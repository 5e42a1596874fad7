// Archives must travel both ways with Info-ZIP's zip and unzip.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "ZipTestUtil.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"
#include "support/TempHome.h"

namespace dv {
namespace {

using test::HaveTool;
using test::NoiseBytes;
using test::ReadFile;
using test::RunTool;
using test::TextBytes;
using test::WriteFile;

class ZipInterop : public test::HomeTest {
protected:
    QString path(const QString& name) const { return home.file(name); }
    std::vector<std::pair<QString, QByteArray>> members() const {
        return {{QStringLiteral("Bérszámfejtés_őrző.DB"), TextBytes(200000)},
                {QStringLiteral("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP.txt"), TextBytes(123)},
                {"noise.bin", NoiseBytes(300000)},
                {"empty.txt", QByteArray()}};
    }
};

TEST_F(ZipInterop, UnzipAcceptsOurArchivesWithHungarianNames) {
    if (!HaveTool("unzip"))
        GTEST_SKIP() << "Info-ZIP unzip is not installed (scripts/install-deps installs it)";
    for (int level : {6, 0}) {
        SCOPED_TRACE(level);
        const QString zip = path(QStringLiteral("our%1.zip").arg(level));
        ZipWriteOptions opt;
        opt.level = level;
        ZipWriter w(zip, opt);
        for (const auto& [name, data] : members())
            w.addData(name, data);
        w.write();

        QString out;
        EXPECT_EQ(RunTool("unzip", {"-t", zip}, home.path(), &out), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("No errors detected")) << out.toStdString();

        const QString dest = path(QStringLiteral("x%1").arg(level));
        ASSERT_EQ(RunTool("unzip", {"-q", "-o", zip, "-d", dest}, home.path(), &out), 0) << out.toStdString();
        for (const auto& [name, data] : members())
            EXPECT_EQ(ReadFile(QDir(dest).filePath(name)), data) << name.toStdString();
    }
}

TEST_F(ZipInterop, WeReadArchivesMadeByZip) {
    if (!HaveTool("zip")) GTEST_SKIP() << "Info-ZIP zip is not installed (scripts/install-deps installs it)";
    const QString src = path("src");
    QDir().mkpath(src + "/2016/sub");
    std::map<QString, QByteArray> files;
    for (const auto& [name, data] : members())
        files[QStringLiteral("2016/") + name] = data;
    files["2016/sub/Cegek.DB"] = TextBytes(5000);
    for (const auto& [name, data] : files)
        WriteFile(QDir(src).filePath(name), data);

    for (const char* level : {"-6", "-0"}) {
        SCOPED_TRACE(level);
        const QString zip = path(QStringLiteral("theirs%1.zip").arg(level));
        QString out;
        ASSERT_EQ(RunTool("zip", {"-r", "-q", level, zip, "2016"}, src, &out), 0) << out.toStdString();
        ZipReader r(zip);
        std::map<QString, QByteArray> got;
        for (const auto& e : r.entries())
            if (!e.isDirectory()) got[e.name] = r.read(e);
        EXPECT_EQ(got, files);
        EXPECT_NO_THROW(r.verify());

        // Extraction by file name drops zip's stored folders.
        const QString dest = path(QStringLiteral("flat%1").arg(level));
        QDir().mkpath(dest);
        EXPECT_EQ(r.extract({"*.DB"}, dest), 2);
        EXPECT_EQ(ReadFile(dest + "/Cegek.DB"), files["2016/sub/Cegek.DB"]);
    }
}

TEST_F(ZipInterop, WeReadArchivesZipStreamedThroughPipes) {
    if (!HaveTool("zip") || !HaveTool("sh")) GTEST_SKIP() << "Info-ZIP zip or a shell is not installed";
    WriteFile(path("Dovrima.log"), TextBytes(70000));
    // Written to a pipe (no seeking back) and read from one (sizes unknown in advance, zip64 local fields).
    QString out;
    ASSERT_EQ(
        RunTool("sh", {"-c", "zip -q - Dovrima.log > out.zip && head -c 50000 Dovrima.log | zip -q > in.zip"},
                home.path(), &out),
        0)
        << out.toStdString();
    struct Case {
        const char* archive;
        qsizetype size;
    };
    for (const Case& c : {Case{"out.zip", 70000}, Case{"in.zip", 50000}}) {
        ZipReader r(path(c.archive));
        ASSERT_EQ(r.entries().size(), 1u) << c.archive;
        EXPECT_EQ(r.read(r.entries()[0]), TextBytes(70000).left(c.size)) << c.archive;
    }
}

TEST_F(ZipInterop, UpdatingAnArchiveMadeByZipKeepsItsMembers) {
    if (!HaveTool("zip") || !HaveTool("unzip")) GTEST_SKIP() << "Info-ZIP zip/unzip is not installed";
    const QString src = path("src");
    QDir().mkpath(src);
    WriteFile(src + QStringLiteral("/Árvíz.DB"), "aaa");
    WriteFile(src + "/b.DB", "bbb");
    const QString zip = path("mix.zip");
    ASSERT_EQ(RunTool("zip", {"-q", zip, QStringLiteral("Árvíz.DB"), "b.DB"}, src), 0);
    ZipWriter w(zip);
    w.addData("b.DB", "new");
    w.write();
    QString out;
    EXPECT_EQ(RunTool("unzip", {"-t", zip}, home.path(), &out), 0) << out.toStdString();
    ZipReader r(zip);
    ASSERT_NE(r.find(QStringLiteral("Árvíz.DB")), nullptr);
    EXPECT_EQ(r.read(*r.find(QStringLiteral("Árvíz.DB"))), "aaa");
    EXPECT_TRUE(out.contains(QStringLiteral("Árvíz.DB"))) << out.toStdString();
    EXPECT_EQ(r.read(*r.find("b.DB")), "new");
}

}  // namespace
}  // namespace dv
