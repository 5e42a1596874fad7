// The engine configuration file: aliases and system entries survive a save and a fresh load.

#include <gtest/gtest.h>

#include "platform/db/EngineConfig.h"
#include "platform/db/EngineError.h"
#include "support/TempHome.h"

namespace dv::test {
namespace {

class EngineConfigTest : public HomeTest {};

TEST_F(EngineConfigTest, FreshHomeHasNoAliasAndLocalShareFalse) {
    const EngineConfig cfg = EngineConfig::load();
    EXPECT_TRUE(cfg.aliasNames().isEmpty());
    EXPECT_EQ(cfg.configParams("\\SYSTEM\\INIT"), QStringList{"LOCAL SHARE=FALSE"});
    EXPECT_THROW(cfg.aliasParams("VX16"), EngineError);
}

TEST_F(EngineConfigTest, AliasesAndEntriesSurviveSaveAndLoad) {
    EngineConfig cfg = EngineConfig::load();
    cfg.addStandardAlias("VX16", "/data/Dovrima/2016", "PARADOX");
    EXPECT_TRUE(cfg.setEntry("\\SYSTEM\\INIT\\", "LOCAL SHARE", "TRUE"));
    EXPECT_FALSE(cfg.setEntry("\\SYSTEM\\INIT", "LOCAL SHAR", "TRUE"));
    EXPECT_FALSE(cfg.setEntry("\\SYSTEM\\INIT", "local share", "TRUE"));  // names are exact
    cfg.save();
    const EngineConfig again = EngineConfig::load();
    EXPECT_TRUE(again.isAlias("vx16"));
    EXPECT_EQ(again.aliasParams("VX16").front(), "PATH=/data/Dovrima/2016");
    EXPECT_EQ(again.configParams("\\system\\init"), QStringList{"LOCAL SHARE=TRUE"});
    EXPECT_EQ(DatabaseFolder("VX16"), "/data/Dovrima/2016");
    EXPECT_THROW(DatabaseFolder("VX99"), EngineError);
}

TEST_F(EngineConfigTest, LineBreaksCannotForgeEntries) {
    EngineConfig cfg = EngineConfig::load();
    EXPECT_THROW(cfg.addStandardAlias("X]\n[ALIAS Y", "/tmp", "PARADOX"), EngineError);
    EXPECT_THROW(cfg.setEntry("\\SYSTEM\\INIT", "LOCAL SHARE", "TRUE\nVERSION=9"), EngineError);
    EXPECT_TRUE(cfg.aliasNames().isEmpty());
}

}  // namespace
}  // namespace dv::test
