// The company table set and the company switch without windows: codes, creation all or nothing, the
// optional tables made on first opening, and a switch that fails leaving the open company as it was.
#include <gtest/gtest.h>

#include "CompanyFixture.h"
#include "masterdata/CompanyContext.h"

namespace dv {
namespace {

using test::CompanyTest;
using test::Handles;
using test::RecordingShell;

QSet<QString> Expected(const QStringList& bases, const QString& code) {
    QSet<QString> s;
    for (const QString& b : bases)
        s << CompanyTableName(b, code);
    return s;
}

TEST(CompanyCode, NextCodeHasThreeDigitsAndNeverAFourth) {
    struct Case {
        const char* highest;
        const char* next;  // nullptr: refused
    };
    const Case cases[] = {
        {"", "001"},    {"001", "002"}, {"009", "010"},   {"099", "100"},
        {"123", "124"}, {"998", "999"}, {"999", nullptr}, {"x1", nullptr},
    };
    for (const Case& c : cases) {
        const auto next = NextCompanyCode(QString::fromLatin1(c.highest));
        if (c.next) {
            ASSERT_TRUE(next.has_value()) << c.highest;
            EXPECT_EQ(next->toStdString(), c.next) << c.highest;
        } else {
            EXPECT_FALSE(next.has_value()) << c.highest;
        }
    }
}

TEST(CompanyCode, OnlyThreeDigitsAreACode) {
    const std::pair<const char*, bool> cases[] = {{"001", true}, {"123", true},  {"1000", false},
                                                  {"01", false}, {"00a", false}, {"", false},
                                                  {"1 2", false}};
    for (const auto& [code, ok] : cases)
        EXPECT_EQ(IsCompanyCode(QString::fromLatin1(code)), ok) << code;
}

TEST(CompanyContextTest, TableNamesFollowTheOpenCompany) {
    CompanyContext ctx;
    int told = 0;
    ctx.addListener([&] { ++told; });
    EXPECT_EQ(ctx.tableName(QStringLiteral("Szamfejt")), QString());
    ctx.open(QStringLiteral("123"), QStringLiteral("Név"), QStringLiteral("Rövid"));
    EXPECT_EQ(ctx.tableName(QStringLiteral("Szamfejt")), QStringLiteral("Szamfejt_123"));
    EXPECT_EQ(ctx.tableName(QStringLiteral("Szamfejt")).mid(9, 3), QStringLiteral("123"));
    ctx.clear();
    EXPECT_FALSE(ctx.isOpen());
    EXPECT_EQ(told, 2);
}

TEST_F(CompanyTest, NewCompanyGetsItsWholeTableSetWithTheTemplatesRows) {
    addCompany(QStringLiteral("001"));
    EXPECT_EQ(companyTables(QStringLiteral("001")), Expected(CompanyCoreTables(), QStringLiteral("001")));
    // Copies carry the delivered rows (value sets, pay elements).
    for (const char* base : {"Ertekkeszlet", "Jogcim"}) {
        EXPECT_GT(rows(QString::fromLatin1(base)), 0) << base;
        EXPECT_EQ(rows(CompanyTableName(QString::fromLatin1(base), QStringLiteral("001"))),
                  rows(QString::fromLatin1(base)))
            << base;
    }
    // The history: the running number in front of every employee field, none required.
    const TableDef history = db->describeTable(QStringLiteral("DolgRegi_001"));
    const TableDef employee = db->describeTable(QStringLiteral("Dolgozo"));
    ASSERT_EQ(history.fields.size(), employee.fields.size() + 1);
    EXPECT_EQ(history.fields.front().name, QStringLiteral("DG_SORSZAM"));
    for (size_t i = 0; i < employee.fields.size(); ++i) {
        EXPECT_EQ(history.fields[i + 1].name, employee.fields[i].name);
        EXPECT_FALSE(history.fields[i + 1].required) << history.fields[i + 1].name.toStdString();
    }
    EXPECT_EQ(history.primaryKey, (QStringList{"DG_SORSZAM", "DG_TORZSSZAM"}));
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

TEST_F(CompanyTest, FailedTableSetLeavesNeitherRowNorTable) {
    db->dropTable(QStringLiteral("RJogcim"));  // the sixth template of the set
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(QStringLiteral("Cegek"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("CG_KOD")).setAsString(QStringLiteral("001"));
    t.fieldByName(QStringLiteral("CG_NEV")).setAsString(QStringLiteral("Hibás Kft."));
    t.fieldByName(QStringLiteral("CG_RNEV")).setAsString(QStringLiteral("Hibás"));
    t.fieldByName(QStringLiteral("CG_ADOSZAM")).setAsString(QStringLiteral("12345678211"));
    EXPECT_EQ(PostCompany(t), CompanyPostResult::Failed);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Nem hozható létre a tábla! #01")});
    EXPECT_EQ(t.state(), DataSetState::Browse);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("Cegek")), 0);
    EXPECT_TRUE(companyTables(QStringLiteral("001")).isEmpty());
}

TEST_F(CompanyTest, DuplicateCodeIsThePostsOwnErrorAndMakesNothing) {
    addCompany(QStringLiteral("001"));
    const QSet<QString> before = tables();
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(QStringLiteral("Cegek"));
    t.open();
    t.append();
    t.fieldByName(QStringLiteral("CG_KOD")).setAsString(QStringLiteral("001"));
    t.fieldByName(QStringLiteral("CG_NEV")).setAsString(QStringLiteral("Másik"));
    t.fieldByName(QStringLiteral("CG_RNEV")).setAsString(QStringLiteral("M"));
    t.fieldByName(QStringLiteral("CG_ADOSZAM")).setAsString(QStringLiteral("1"));
    EXPECT_THROW(PostCompany(t), EngineError);
    EXPECT_EQ(t.state(), DataSetState::Insert);
    EXPECT_EQ(t.fieldByName(QStringLiteral("CG_NEV")).asString(), QStringLiteral("Másik"));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(rows(QStringLiteral("Cegek")), 1);
}

TEST_F(CompanyTest, EnsureCompanyTableCopiesOnlyWhatIsMissing) {
    EXPECT_TRUE(EnsureCompanyTable(*db, QStringLiteral("M30"), QStringLiteral("005")));
    EXPECT_TRUE(tables().contains(QStringLiteral("M30_005")));
    db->exec(QStringLiteral("INSERT INTO M30_005 (M30_DGTORZSSZAM) VALUES ('12345678901')"));
    // There already: kept as it is, rows and all.
    EXPECT_TRUE(EnsureCompanyTable(*db, QStringLiteral("M30"), QStringLiteral("005")));
    EXPECT_EQ(rows(QStringLiteral("M30_005")), 1);
    // No template: false, and nobody is told.
    db->dropTable(QStringLiteral("M29"));
    EXPECT_FALSE(EnsureCompanyTable(*db, QStringLiteral("M29"), QStringLiteral("005")));
    EXPECT_FALSE(tables().contains(QStringLiteral("M29_005")));
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

class SwitchTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        handles = std::make_unique<Handles>(folder);
        sw = std::make_unique<CompanySwitch>(shell, context, std::ref(*handles), folder);
    }
    std::unique_ptr<Handles> handles;
    RecordingShell shell;
    CompanyContext context;
    std::unique_ptr<CompanySwitch> sw;
};

TEST_F(SwitchTest, OpeningACompanyNamesEveryHandleAndTellsTheMainWindow) {
    addCompany(QStringLiteral("001"), QStringLiteral("Első Kft."));
    int upgrades = 0;
    QString upgradedOn;
    sw->upgrade = [&] {
        ++upgrades;
        upgradedOn = handles->name(QStringLiteral("Jogcim"));
    };
    ASSERT_TRUE(sw->SelectCompany(QStringLiteral("001")));

    for (const QString& base : CompanySwitchBases())
        EXPECT_EQ(handles->name(base), CompanyTableName(base, QStringLiteral("001"))) << base.toStdString();
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(upgradedOn, QStringLiteral("Jogcim_001"));
    EXPECT_EQ(context.code(), QStringLiteral("001"));
    EXPECT_EQ(shell.code, QStringLiteral("001"));
    EXPECT_EQ(shell.name, QStringLiteral("Első Kft."));
    EXPECT_EQ(shell.shortName, QStringLiteral("Rövid 001"));
    EXPECT_TRUE(shell.companyMenu);
    EXPECT_TRUE(shell.buttons);
    EXPECT_TRUE(shell.monthlyMenu);
    for (const QString& t : TaxFormTables())
        EXPECT_TRUE(shell.tableMenu[t]) << t.toStdString();
    // Every optional table now exists for the company; a second switch copies nothing.
    QStringList all = CompanyCoreTables();
    all += TaxFormTables();
    all += MonthlyReturnTables();
    EXPECT_EQ(companyTables(QStringLiteral("001")), Expected(all, QStringLiteral("001")));
    db->exec(QStringLiteral("INSERT INTO M30_001 (M30_DGTORZSSZAM) VALUES ('12345678901')"));
    ASSERT_TRUE(sw->SelectCompany(QStringLiteral("001")));
    EXPECT_EQ(rows(QStringLiteral("M30_001")), 1);
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

TEST_F(SwitchTest, MissingMonthlyTemplateDisablesTheMenuSilentlyAndBindsNone) {
    addCompany(QStringLiteral("001"));
    db->dropTable(QStringLiteral("MAB07"));
    ASSERT_TRUE(sw->SelectCompany(QStringLiteral("001")));
    EXPECT_FALSE(shell.monthlyMenu);
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
    for (const QString& base : MonthlyReturnTables()) {
        EXPECT_EQ(handles->name(base), QString()) << base.toStdString();
        // The others are still copied for the company.
        EXPECT_EQ(tables().contains(CompanyTableName(base, QStringLiteral("001"))),
                  base != QLatin1String("MAB07"))
            << base.toStdString();
    }
    EXPECT_TRUE(shell.tableMenu[QStringLiteral("M30")]);
}

TEST_F(SwitchTest, MissingK30TemplateLeavesK32UntriedAndBothOff) {
    addCompany(QStringLiteral("001"));
    db->dropTable(QStringLiteral("K30"));
    ASSERT_TRUE(sw->SelectCompany(QStringLiteral("001")));
    EXPECT_FALSE(shell.tableMenu[QStringLiteral("K30")]);
    EXPECT_FALSE(shell.tableMenu[QStringLiteral("K32")]);
    EXPECT_FALSE(tables().contains(QStringLiteral("K32_001")));
    EXPECT_EQ(handles->name(QStringLiteral("K32")), QString());
    EXPECT_TRUE(shell.tableMenu[QStringLiteral("M29")]);
}

TEST_F(SwitchTest, FailedSwitchKeepsPreviousCompany) {
    addCompany(QStringLiteral("001"), QStringLiteral("Első Kft."));
    addCompany(QStringLiteral("002"), QStringLiteral("Második Kft."));
    ASSERT_TRUE(sw->SelectCompany(QStringLiteral("001")));
    const int callsBefore = shell.calls;
    // Company 002's employee table lost a field the program needs.
    db->exec(QStringLiteral("ALTER TABLE Dolgozo_002 DROP COLUMN DG_TAJSZ"));
    const QSet<QString> before = tables();

    EXPECT_FALSE(sw->SelectCompany(QStringLiteral("002")));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Hiba az átállás során!")});
    EXPECT_EQ(context.code(), QStringLiteral("001"));
    for (const QString& base : CompanySwitchBases()) {
        EXPECT_EQ(handles->name(base), CompanyTableName(base, QStringLiteral("001"))) << base.toStdString();
        EXPECT_FALSE((*handles)(base)->active()) << base.toStdString();
    }
    EXPECT_EQ(shell.calls, callsBefore);
    EXPECT_EQ(shell.code, QStringLiteral("001"));
    EXPECT_EQ(shell.name, QStringLiteral("Első Kft."));
    // Nothing was made for 002 on the way.
    EXPECT_EQ(tables(), before);
}

TEST_F(SwitchTest, FailedUpgradeUndoesTheTablesTheSwitchMade) {
    addCompany(QStringLiteral("003"));
    sw->upgrade = [] { throw EngineError(EngineCode::SqlError, QStringLiteral("upgrade failed")); };
    EXPECT_FALSE(sw->SelectCompany(QStringLiteral("003")));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Hiba az átállás során!")});
    EXPECT_FALSE(context.isOpen());
    EXPECT_EQ(shell.calls, 0);
    EXPECT_EQ(companyTables(QStringLiteral("003")), Expected(CompanyCoreTables(), QStringLiteral("003")));
    EXPECT_EQ(handles->name(QStringLiteral("Dolgozo")), QString());
}

// The check of rows naming what is not there cannot read (here a column of the change history is gone):
// the company opens all the same, and the clerk is told the check did not run, with the engine's reason.
TEST_F(SwitchTest, AReferenceCheckThatCannotReadIsToldAndTheCompanyOpens) {
    addCompany(QStringLiteral("001"));
    sw->upgrade = [&] { db->exec(QStringLiteral("ALTER TABLE DolgRegi_001 DROP COLUMN DG_ERVENYVEG")); };
    ASSERT_TRUE(sw->SelectCompany(QStringLiteral("001")));
    EXPECT_EQ(context.code(), QStringLiteral("001"));
    EXPECT_TRUE(shell.companyMenu);
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].message.icon, MsgIcon::Warning);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("A cég adatainak ellenőrzése (nem létező munkahelyre, kifizetőhelyre vagy "
                                         "dolgozóra hivatkozó sorok keresése) nem sikerült:\nAz adatbázis-művelet "
                                         "hibás.\nA cég megnyílt; a számfejtés és a mentés visszatöltése a "
                                         "hivatkozásokat újra ellenőrzi.")});
}

TEST_F(SwitchTest, CodesOtherThanThreeDigitsOpenNothing) {
    addCompany(QStringLiteral("001"));
    for (const char* code : {"1000", "01", "", "0'1"}) {
        prompts.clear();
        EXPECT_FALSE(sw->SelectCompany(QString::fromLatin1(code))) << code;
        EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Hiba az átállás során!")}) << code;
        EXPECT_EQ(handles->name(QStringLiteral("Szamfejt")), QString()) << code;
    }
    EXPECT_FALSE(context.isOpen());
}

TEST_F(SwitchTest, ThreeDigitCodesGiveThreeCharacterSuffixes) {
    addCompany(QStringLiteral("123"));
    ASSERT_TRUE(sw->SelectCompany(QStringLiteral("123")));
    EXPECT_EQ(handles->name(QStringLiteral("Szamfejt")).mid(9, 3), QStringLiteral("123"));
    EXPECT_EQ(handles->name(QStringLiteral("M30")).mid(4, 3), QStringLiteral("123"));
    EXPECT_EQ(handles->name(QStringLiteral("MAB04a")), QStringLiteral("MAB04a_123"));
}

}  // namespace
}  // namespace dv
