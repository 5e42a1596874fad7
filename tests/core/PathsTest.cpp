#include <gtest/gtest.h>
#include <QDir>

#include "core/Paths.h"
#include "support/TempHome.h"

namespace dv {
namespace {

TEST(Paths, ConstantsOfTheYear) {
    struct Case {
        const char* name;
        QString value;
        const char* expected;
    };
    const Case cases[] = {
        {"year", ProcessingYear(), "2016"},          {"short year", ShortYear(), "16"},
        {"title", ProgramTitle(), "Dovrima 2016"},   {"current alias", CurrentAlias(), "VX16"},
        {"previous alias", PreviousAlias(), "VX15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, QString::fromUtf8(c.expected)) << c.name;
    EXPECT_FALSE(MakerLine().isEmpty());
}

TEST(Paths, HomeFolderFollowsTheEnvironment) {
    test::TempHome home;
    EXPECT_EQ(HomeFolder(), QDir(home.path()).absolutePath());
    EXPECT_EQ(DataFolder(), HomeFolder());
    EXPECT_EQ(YearFolder(), HomeFolder() + "/2016");
}

TEST(Paths, HomeFolderDefaultsToDovrimaInTheUsersHome) {
    test::TempHome home;  // restores the variable afterwards
    qputenv("DOVRIMA_HOME", "");
    EXPECT_EQ(HomeFolder(), QDir::home().filePath("Dovrima"));
    qunsetenv("DOVRIMA_HOME");
    EXPECT_EQ(HomeFolder(), QDir::home().filePath("Dovrima"));
}

TEST(Paths, HomeFolderHasNoTrailingSeparator) {
    test::TempHome home;
    qputenv("DOVRIMA_HOME", (home.path() + "/sub/").toUtf8());
    EXPECT_EQ(HomeFolder(), home.path() + "/sub");
}

}  // namespace
}  // namespace dv
