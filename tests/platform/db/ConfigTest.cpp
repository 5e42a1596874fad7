// The engine configuration file: aliases and system entries survive a save and a fresh load.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/db/Database.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/EngineError.h"
#include "platform/db/Paths.h"
#include "support/TempHome.h"

namespace dv::test {
namespace {

class EngineConfigTest : public HomeTest {};

// An alias's folder is what the file says at the moment: after a save of this program, a file written by
// another one (in place, or replaced), a removed file, and in another home.
TEST_F(EngineConfigTest, AliasFolderFollowsEveryChangeOfTheFile) {
    auto saveAlias = [](const QString& folder) {
        EngineConfig cfg = EngineConfig::load();
        cfg.addStandardAlias("VX16", folder, "PARADOX");
        cfg.save();
    };
    auto writeByHand = [](const QByteArray& text) {
        QFile f(EngineConfigPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    saveAlias("/data/a/2016");
    EXPECT_EQ(DatabaseFolder("VX16"), "/data/a/2016");
    ASSERT_TRUE(QFile::remove(EngineConfigPath()));
    EXPECT_THROW(DatabaseFolder("VX16"), EngineError);
    saveAlias("/data/b/2016");
    EXPECT_EQ(DatabaseFolder("VX16"), "/data/b/2016");
    writeByHand("[ALIAS VX16]\nDEFAULT DRIVER=PARADOX\nPATH=/data/cc/2016\n");
    EXPECT_EQ(DatabaseFolder("VX16"), "/data/cc/2016");
    writeByHand("[ALIAS VX17]\nDEFAULT DRIVER=PARADOX\nPATH=/data/ddd/2017\n");
    EXPECT_THROW(DatabaseFolder("VX16"), EngineError);
    EXPECT_EQ(DatabaseFolder("VX17"), "/data/ddd/2017");

    QTemporaryDir other;
    const QByteArray first = qgetenv("DOVRIMA_HOME");
    qputenv("DOVRIMA_HOME", other.path().toUtf8());
    saveAlias(other.path() + "/2016");
    EXPECT_EQ(DatabaseFolder("VX16"), other.path() + "/2016");
    qputenv("DOVRIMA_HOME", first);
    EXPECT_EQ(DatabaseFolder("VX17"), "/data/ddd/2017");
    EXPECT_THROW(DatabaseFolder("VX16"), EngineError);
}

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

// Points DOVRIMA_HOME at a folder for the life of the object.
struct InHome {
    explicit InHome(const QString& path) : previous(qgetenv("DOVRIMA_HOME")) { qputenv("DOVRIMA_HOME", path.toUtf8()); }
    ~InHome() { qputenv("DOVRIMA_HOME", previous); }
    QByteArray previous;
};

QString CompanyIn(const QString& alias) {
    auto db = Database::forName(alias);
    auto st = db->prepare("SELECT name FROM Cegek");
    return st.step() ? st.value(0).toString() : QString();
}

TEST(EngineConfigHomes, ACopiedHomeOpensItsOwnData) {
    QTemporaryDir first, second;
    {
        InHome home(first.path());
        EngineConfig cfg = EngineConfig::load();
        cfg.addStandardAlias("VX16", first.path() + "/2016", "PARADOX");
        cfg.addStandardAlias("KOZOS", second.path() + "/kozos", "PARADOX");  // outside the home
        cfg.save();
        auto db = Database::forName("VX16");
        db->exec("CREATE TABLE Cegek (name TEXT)");
        db->exec("INSERT INTO Cegek VALUES ('Első otthon')");
    }
    // The copy: the configuration and the year folder, byte for byte.
    QDir().mkpath(second.path() + "/copy/2016");
    const QString config = QStringLiteral("dovrima-engine.cfg");
    ASSERT_TRUE(QFile::copy(first.path() + "/" + config, second.path() + "/copy/" + config));
    ASSERT_TRUE(QFile::copy(first.path() + "/2016/Dovrima.db", second.path() + "/copy/2016/Dovrima.db"));
    {
        InHome home(second.path() + "/copy");
        EXPECT_EQ(DatabaseFolder("VX16"), second.path() + "/copy/2016");
        EXPECT_EQ(DatabaseFolder("KOZOS"), second.path() + "/kozos");  // stays where it was configured
        Database::forName("VX16")->exec("UPDATE Cegek SET name = 'Másolt otthon'");
        EXPECT_EQ(CompanyIn("VX16"), "Másolt otthon");
    }
    InHome home(first.path());
    EXPECT_EQ(CompanyIn("VX16"), "Első otthon");
}

}  // namespace
}  // namespace dv::test
