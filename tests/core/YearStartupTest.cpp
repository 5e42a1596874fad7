#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "DataModuleFixture.h"
#include "core/EngineSetup.h"
#include "platform/db/EngineConfig.h"

using namespace dv;
using namespace dv::test;

namespace {

class YearStartupTest : public HomeTest {
protected:
    RecordingPrompter prompts;
};

}  // namespace

TEST_F(YearStartupTest, EmptyHomeGetsTheAliasAndTheYearDatabase) {
    ASSERT_TRUE(PrepareYearDatabase());
    EXPECT_TRUE(EngineConfig::load().isAlias(CurrentAlias()));
    EXPECT_EQ(QDir(AliasPath(CurrentAlias())).absolutePath(), QDir(YearFolder()).absolutePath());
    EXPECT_TRUE(QFile::exists(YearFolder() + "/" + kDatabaseFileName));

    // A second start keeps what the first one made and what was written since.
    Database::forName(CurrentAlias())
        ->exec(QStringLiteral("INSERT INTO FEOR (FE_KOD, FE_NEV) VALUES ('9999', 'Próba')"));
    ASSERT_TRUE(PrepareYearDatabase());
    EXPECT_EQ(ReadWithSecondConnection("SELECT FE_NEV FROM FEOR WHERE FE_KOD = '9999'"),
              QStringList{"Próba"});
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

TEST_F(YearStartupTest, ExistingAliasDecidesWhereTheDatabaseIs) {
    const QString elsewhere = home.file(QStringLiteral("masik"));
    EnsureParadoxAlias(CurrentAlias(), elsewhere);
    ASSERT_TRUE(PrepareYearDatabase());
    EXPECT_TRUE(QFile::exists(elsewhere + "/" + kDatabaseFileName));
    EXPECT_FALSE(QFile::exists(YearFolder() + "/" + kDatabaseFileName));
}

TEST_F(YearStartupTest, AliasThatCannotBeMadeIsReportedAsMissing) {
    // The configuration file cannot be written: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(EngineConfigPath()));
    EXPECT_FALSE(PrepareYearDatabase());
    EXPECT_FALSE(prompts.messageTexts().isEmpty());  // the alias helper told the user why
    EXPECT_FALSE(QFile::exists(YearFolder() + "/" + kDatabaseFileName));
}
