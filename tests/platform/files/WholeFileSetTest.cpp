#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "platform/files/WholeFile.h"
#include "platform/files/WholeFileSet.h"
#include "support/ChildProcess.h"

namespace dv::test {
namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Three files of a data service, two in a subfolder and one beside it, written earlier.
class FileSet : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("F00001"));
        paths = {dir.filePath("F00001/B00001T6.mar"), dir.filePath("F00001/B00001F6.mar"),
                 dir.filePath("BEVA1603.104")};
        for (int i = 0; i < 3; ++i)
            WriteFileWhole(paths[i], earlier(i));
    }
    static QByteArray earlier(int i) { return "regi " + QByteArray::number(i); }
    // Every file under the folder, temporaries too.
    QStringList files() const {
        QStringList out;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(dir.path()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    void expectEarlierSet() const {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Read(paths[i]), earlier(i)) << i;
        EXPECT_EQ(files(), QStringList({"BEVA1603.104", "F00001/B00001F6.mar", "F00001/B00001T6.mar"}));
    }

    QTemporaryDir dir;
    QStringList paths;
};

TEST_F(FileSet, AWholeSetReplacesEveryFile) {
    WholeFileSet set;
    for (int i = 0; i < 3; ++i)
        set.add(paths[i], "uj " + QByteArray::number(i));
    set.commit();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Read(paths[i]), "uj " + QByteArray::number(i));
    EXPECT_EQ(set.replaced(), paths);
    EXPECT_TRUE(set.failedPath().isEmpty());
    EXPECT_EQ(files(), QStringList({"BEVA1603.104", "F00001/B00001F6.mar", "F00001/B00001T6.mar"}));
}

// The last file does not fit on the disk (its bytes are written only when the set is synced): the two
// before it, complete under their temporary names, never replace their targets.
TEST_F(FileSet, ALastFileThatCannotBeWrittenLeavesTheWholeEarlierSet) {
    const QString answer = RunInChild({1000, false}, [&] {
        WholeFileSet set;
        set.add(paths[0], QByteArray(900, 'T'));
        set.add(paths[1], QByteArray(900, 'F'));
        set.add(paths[2], QByteArray(1100, 'K'));
        try {
            set.commit();
            return QStringLiteral("written");
        } catch (const FileWriteError& e) {
            return set.failedPath() + QLatin1Char('|') + QString::number(set.replaced().size()) +
                   QLatin1Char('|') + e.text();
        }
    });
    EXPECT_EQ(answer,
              paths[2] + "|0|" +
                  QStringLiteral("Írási hiba: %1 (a fájl nagyobb lenne a megengedettnél)").arg(paths[2]));
    expectEarlierSet();
}

// A folder under the last name would refuse only its rename: it is found before the first rename.
TEST_F(FileSet, AFolderUnderATargetsNameIsRefusedBeforeAnyRename) {
    QFile::remove(paths[2]);
    ASSERT_TRUE(QDir().mkpath(paths[2]));
    WholeFileSet set;
    for (int i = 0; i < 3; ++i)
        set.add(paths[i], "uj");
    try {
        set.commit();
        FAIL() << "written";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("A fájl nem menthető: %1 (ilyen nevű mappa létezik)").arg(paths[2]));
    }
    EXPECT_EQ(set.failedPath(), paths[2]);
    EXPECT_TRUE(set.replaced().isEmpty());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Read(paths[i]), earlier(i)) << i;
    EXPECT_EQ(files(), QStringList({"F00001/B00001F6.mar", "F00001/B00001T6.mar"}));
}

}  // namespace
}  // namespace dv::test
