// The engine set-up helpers: their effects on the engine configuration and the database, and the exact
// texts of the boxes they show when something fails.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "core/EngineSetup.h"
#include "platform/db/Database.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/MemTable.h"
#include "platform/db/Paths.h"
#include "platform/db/Table.h"
#include "support/RecordingPrompter.h"
#include "support/TempHome.h"

namespace dv::test {
namespace {

FieldDef Def(const char* name, FieldType type, int size = 0) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

class EngineSetupTest : public HomeTest {
protected:
    void SetUp() override {
        folder = home.path() + "/2016";
        EnsureParadoxAlias("VX16", folder);
        ASSERT_TRUE(prompts.prompts().empty());
    }
    QByteArray configBytes() {
        QFile f(EngineConfigPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList shown() const { return prompts.messageTexts(); }

    RecordingPrompter prompts;
    QString folder;
};

TEST_F(EngineSetupTest, AliasIsCreatedOnceAndItsPathReadBack) {
    EXPECT_EQ(AliasPath("VX16"), folder);
    const QByteArray before = configBytes();
    EnsureParadoxAlias("VX16", "/somewhere/else");
    EXPECT_EQ(configBytes(), before);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(EngineConfig::load().aliasParams("VX16").front(), "PATH=" + folder);
    EXPECT_THROW(AliasPath("VX15"), EngineError);
}

TEST_F(EngineSetupTest, AliasThatCannotBeSavedShowsTheErrorBox) {
    // The home is a file: the configuration cannot be written.
    const QString blocked = home.path() + "/blocked";
    QFile(blocked).open(QIODevice::WriteOnly);
    qputenv("DOVRIMA_HOME", blocked.toUtf8());
    EnsureParadoxAlias("VX17", "/x");
    qputenv("DOVRIMA_HOME", home.path().toUtf8());
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("HIBA történt az \"Alias\" létrehozásakor! \n"))
        << shown()[0].toStdString();
    EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Error);
}

TEST_F(EngineSetupTest, LocalShareReadsTrueWhateverTheCaseAndBlanks) {
    struct Case {
        QString stored;
        bool on;
    };
    const Case cases[] = {{"TRUE", true}, {"true", true},   {" True ", true},
                          {"", false},    {"FALSE", false}, {"TRUEX", false}};
    for (const auto& c : cases) {
        EngineConfig cfg = EngineConfig::load();
        ASSERT_TRUE(cfg.setEntry("\\SYSTEM\\INIT", "LOCAL SHARE", c.stored));
        cfg.save();
        EXPECT_EQ(BdeLocalShareOn(), c.on) << c.stored.toStdString();
    }
}

TEST_F(EngineSetupTest, SetConfigParamWritesTheEntryOrSaysWhy) {
    EXPECT_FALSE(BdeLocalShareOn());
    SetBdeConfigParam("\\SYSTEM\\INIT\\;LOCAL SHARE", "TRUE");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(BdeLocalShareOn());

    const QByteArray before = configBytes();
    struct Case {
        QString argument;
        QString message;
    };
    const Case cases[] = {
        {"LOCAL SHARE",
         "Invalid parameter passed to function. There must be a semi-colon delimited sting passed."},
        {"\\SYSTEM\\INIT\\;LOCAL SHAR",
         "\\SYSTEM\\INIT\\;LOCAL SHAR entry was not found in configuration file"},
    };
    for (const auto& c : cases) {
        prompts.clear();
        SetBdeConfigParam(c.argument, "FALSE");
        ASSERT_EQ(shown().size(), 1) << c.argument.toStdString();
        EXPECT_EQ(shown()[0], c.message);
        EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Error);
        EXPECT_EQ(configBytes(), before);
    }
}

TEST_F(EngineSetupTest, WorkTableIsCreatedReplacedAndKeyed) {
    const QStringList names = {"DOLGOZO_NEV", "DOLGOZO_KOD", "SOR", "OSSZEG", "DATUM"};
    const std::vector<std::uint8_t> types = {1, 1, 3, 6, 9};
    const std::vector<std::int32_t> sizes = {30, 11, 99, 99, 99};  // sizes of non-strings are ignored
    ASSERT_TRUE(CreateParadoxTable("VX16", "List_Proba", names, "DOLGOZO_NEV; SOR", types, sizes));
    auto db = Database::forName("VX16");
    TableDef def = db->describeTable("List_Proba");
    EXPECT_EQ(def.primaryKey, (QStringList{"DOLGOZO_NEV", "SOR"}));
    EXPECT_EQ(def.fields[0].size, 30);
    EXPECT_EQ(def.fields[2].type, FieldType::Integer);
    EXPECT_EQ(def.fields[2].size, 0);
    EXPECT_EQ(def.fields[4].type, FieldType::Date);
    db->exec("INSERT INTO List_Proba (DOLGOZO_NEV, SOR) VALUES ('a', 1)");

    // Again with the same name and a blank index: a fresh table without a key.
    ASSERT_TRUE(CreateParadoxTable("VX16", "List_Proba", names, "  ", types, sizes));
    def = db->describeTable("List_Proba");
    EXPECT_TRUE(def.primaryKey.isEmpty());
    Table t;
    t.setDatabaseName("VX16");
    t.setTableName("List_Proba");
    t.open();
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(EngineSetupTest, WorkTableFailureShowsTheBoxAndReturnsFalse) {
    EXPECT_FALSE(CreateParadoxTable("VX16", "List_Rossz", {"A", "B"}, "", {1}, {10, 10}));
    EXPECT_FALSE(CreateParadoxTable("VX16", "List_Rossz", {"A", "A B"}, "", {1, 1}, {10, 10}));
    ASSERT_EQ(shown().size(), 2);
    for (const auto& text : shown())
        EXPECT_TRUE(text.startsWith("HIBA történt a tábla létrehozásakor! \n")) << text.toStdString();
    EXPECT_FALSE(Database::forName("VX16")->tableExists("List_Rossz"));
}

TEST_F(EngineSetupTest, ColumnIsAddedOnlyWhenMissing) {
    auto db = Database::forName("VX16");
    db->exec("CREATE TABLE FokFel (FF_KOD CHAR(10), FF_JCKOD CHAR(4))");
    AddColumnIfMissing("VX16", "FokFel", "FF_SFMUNKSZAM", "CHAR(6)");
    EXPECT_TRUE(shown().isEmpty());
    const TableDef after = db->describeTable("FokFel");
    const FieldDef* added = after.field("FF_SFMUNKSZAM");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->size, 6);
    const size_t count = db->describeTable("FokFel").fields.size();
    AddColumnIfMissing("VX16", "FokFel", "ff_sfmunkszam", "CHAR(8)");  // present: nothing runs
    EXPECT_EQ(db->describeTable("FokFel").fields.size(), count);
    EXPECT_EQ(db->describeTable("FokFel").field("FF_SFMUNKSZAM")->size, 6);
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
}

TEST_F(EngineSetupTest, ColumnFailuresAreShownAndNothingChanges) {
    auto db = Database::forName("VX16");
    db->exec("CREATE TABLE FokFel (FF_KOD CHAR(10))");
    struct Case {
        const char* name;
        QString table, field, type;
    };
    const Case cases[] = {
        {"missing table", "Nincs", "FF_X", "CHAR(6)"},
        {"field name with SQL", "FokFel", "FF_X CHAR(1); DROP TABLE FokFel", "CHAR(6)"},
        {"type with SQL", "FokFel", "FF_X", "CHAR(6); DROP TABLE FokFel"},
    };
    for (const auto& c : cases) {
        prompts.clear();
        AddColumnIfMissing("VX16", c.table, c.field, c.type);
        EXPECT_EQ(shown().size(), 1) << c.name;
        EXPECT_EQ(db->describeTable("FokFel").fields.size(), 1u) << c.name;
    }
}

TEST_F(EngineSetupTest, RecordIsCopiedByPosition) {
    MemTable src, dst;
    src.setFieldDefs({Def("A", FieldType::String, 5), Def("B", FieldType::Float), Def("C", FieldType::Date)});
    dst.setFieldDefs({Def("X", FieldType::String, 3), Def("Y", FieldType::Integer), Def("Z", FieldType::Date),
                      Def("W", FieldType::String, 5)});
    src.open();
    dst.open();
    src.append();
    src.field(0).setAsString("abcde");
    src.field(1).setAsFloat(2.5);
    src.post();
    dst.append();
    dst.field(2).setAsDateTime(42400);
    dst.field(3).setAsString("marad");
    CopyRecordToTable(src, dst);
    dst.post();
    EXPECT_EQ(dst.field(0).asString(), "abc");    // cut to the target's size
    EXPECT_EQ(dst.field(1).asInteger(), 3);       // rounded into the integer field
    EXPECT_TRUE(dst.field(2).isNull());           // a null source clears
    EXPECT_EQ(dst.field(3).asString(), "marad");  // beyond the source's fields: untouched

    MemTable narrow;
    narrow.setFieldDefs({Def("X", FieldType::String, 3)});
    narrow.open();
    narrow.append();
    EXPECT_THROW(CopyRecordToTable(src, narrow), EngineError);
}

TEST(ComputerName, SuffixKeepsOnlySafeCharacters) {
    struct Case {
        QString host;
        QString suffix;
    };
    const Case cases[] = {
        {"PC01", "_PC01"},
        {"", ""},
        {"my-pc.example.org", "_mypc"},
        {"a'b;DROP TABLE x", "_abDROPTABLEx"},
        {"KONYVELES_GEP_12345678", "_KONYVELES_GEP_1"},
        {"---", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputerNameSuffixFor(c.host), c.suffix) << c.host.toStdString();
    EXPECT_EQ(WorkTableName("List_Berlap"), "List_Berlap" + ComputerNameSuffix());
    EXPECT_TRUE(IsValidIdentifier(WorkTableName("List_Berlap")));
}

}  // namespace
}  // namespace dv::test
