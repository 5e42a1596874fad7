#pragma once
// A fresh home with the year's alias and database as the first start makes them, and the current folder
// moved to a temporary folder outside that home, so that a test can see what the program writes there.
#include <QDir>
#include <QDirIterator>
#include <QStringList>
#include <QTemporaryDir>

#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "core/YearDatabase.h"
#include "support/TempHome.h"

namespace dv::test {

// Every file and folder under a folder, by relative path.
inline QStringList FolderContents(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

class ElsewhereTest : public HomeTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(elsewhere.isValid());
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
        EnsureParadoxAlias(CurrentAlias(), YearFolder());
        ASSERT_TRUE(CreateYearDatabaseIfMissing(YearFolder()));
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    QTemporaryDir elsewhere;
    QString previousFolder;
};

}  // namespace dv::test
