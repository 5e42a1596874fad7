#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DataModuleFixture.h"
#include "platform/base/Dates.h"
#include "core/EngineSetup.h"

using namespace dv;
using namespace dv::test;

namespace {

const QString kKayla = QStringLiteral("11111111111");
const QString kOther = QStringLiteral("22222222222");

QStringList VisibleValues(DataSet& ds, const char* field) {
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName(QLatin1String(field)).asString();
    return out;
}

}  // namespace

// ---- structure and start-up -------------------------------------------------------------------------

TEST_F(DataModuleTest, EveryHandleOpensItsDesignTableInAFreshYearDatabase) {
    int opened = 0;
    for (Table* t : dm.tables()) {
        if (t->tableName().isEmpty()) continue;  // TableDolgRegi and Table1 have no design table
        EXPECT_NO_THROW({
            t->open();
            t->close();
        }) << dm.handleName(t).toStdString();
        ++opened;
    }
    EXPECT_EQ(opened, 40);
    EXPECT_EQ(dm.tables().size(), 42u);
    EXPECT_EQ(dm.TableMAB04a.tableName(), QStringLiteral("MAB04"));
}

TEST_F(DataModuleTest, CloseOrderAndDataSourcesCoverEveryHandleOnce) {
    const auto& order = dm.tablesInCloseOrder();
    EXPECT_EQ(std::set<Table*>(order.begin(), order.end()),
              std::set<Table*>(dm.tables().begin(), dm.tables().end()));
    EXPECT_EQ(order.size(), dm.tables().size());
    EXPECT_EQ(order.front(), &dm.TableHozzatartozo);
    EXPECT_EQ(order.back(), &dm.TableMABOSZ02c);

    std::set<DataSet*> shown;
    for (DataSourceLink* s : dm.dataSources()) {
        ASSERT_NE(s->dataSet(), nullptr);
        EXPECT_FALSE(s->autoEdit());
        shown.insert(s->dataSet());
    }
    EXPECT_EQ(dm.dataSources().size(), 43u);
    EXPECT_EQ(shown.size(), 43u);
    EXPECT_EQ(shown.count(&dm.Table1), 0u);
    EXPECT_EQ(dm.DataSourceKifhely.dataSet(), &dm.TableKifhely);
    EXPECT_EQ(dm.DataSourceRxMemory2.dataSet(), &dm.RxMemory2);
}

TEST_F(DataModuleTest, StartupBlockPassesAndLeavesNoCompanyTableReachable) {
    ASSERT_NO_THROW(TestOpenStartupTables(dm));
    for (Table* t : dm.tables())
        EXPECT_FALSE(t->active()) << dm.handleName(t).toStdString();
    for (Table* t : {&dm.TableErtekkeszlet, &dm.TableKifhely, &dm.TableDolgozo, &dm.TableSzamfejt,
                     &dm.TableHozzatartozo, &dm.TableM294, &dm.TableNyilat})
        EXPECT_TRUE(t->tableName().isEmpty()) << dm.handleName(t).toStdString();
    // Common tables and the monthly-return templates stay reachable.
    EXPECT_EQ(dm.TableCegek.tableName(), QStringLiteral("Cegek"));
    EXPECT_EQ(dm.TableMAB00.tableName(), QStringLiteral("MAB00"));
    EXPECT_TRUE(dm.TableErtekkeszlet.readOnly());
    EXPECT_TRUE(dm.TableNyugP.readOnly());
    // The upgrade ran on the templates.
    const QStringList added = ReadWithSecondConnection(
        "SELECT JC_KOD FROM Jogcim WHERE JC_KOD IN ('3273','3283','3274','3284') ORDER BY JC_KOD");
    EXPECT_EQ(added, (QStringList{"3273", "3274", "3283", "3284"}));
}

TEST_F(DataModuleTest, StartupGivesAnOlderLedgerTableItsWorkplaceColumn) {
    TableDef older = CatalogueTable(QStringLiteral("FokFel"));
    older.fields.erase(
        std::remove_if(older.fields.begin(), older.fields.end(),
                       [](const FieldDef& f) { return f.name == QLatin1String("FF_SFMUNKSZAM"); }),
        older.fields.end());
    db->createTable(older, QStringLiteral("FokFel"), true);
    db->exec(QStringLiteral("INSERT INTO FokFel (FF_KOD, FF_TARTERT) VALUES ('3861', 12.5)"));
    ASSERT_FALSE(db->describeTable(QStringLiteral("FokFel")).field(QStringLiteral("FF_SFMUNKSZAM")));
    TestOpenStartupTables(dm);
    EXPECT_TRUE(db->describeTable(QStringLiteral("FokFel")).field(QStringLiteral("FF_SFMUNKSZAM")));
    EXPECT_EQ(ReadWithSecondConnection("SELECT FF_KOD, FF_TARTERT, FF_SFMUNKSZAM FROM FokFel"),
              QStringList{"3861|12.5|<null>"});
}

TEST_F(DataModuleTest, FailedStartupBlockLeavesEveryHandleClosed) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // The first fails after the lookup fields of earlier handles have opened the employee and pay element
    // handles; the second fails on a declared field.
    const Case cases[] = {
        {"dependants table missing", "DROP TABLE Hozzatartozo"},
        {"employee table without its name", "ALTER TABLE Dolgozo DROP COLUMN DG_NEV"},
    };
    for (const Case& c : cases) {
        db->exec(QString::fromLatin1(c.sql));
        EXPECT_THROW(TestOpenStartupTables(dm), EngineError) << c.name;
        for (Table* t : dm.tables())
            EXPECT_FALSE(t->active()) << c.name << ": " << dm.handleName(t).toStdString();
        // The names stay as they were: the per-company ones are cleared only after a full pass.
        EXPECT_EQ(dm.TableDolgozo.tableName(), QStringLiteral("Dolgozo")) << c.name;
    }
}

TEST_F(DataModuleTest, HandleRefusesATableLackingADeclaredField) {
    TableDef shorter = CatalogueTable(QStringLiteral("Cegek"));
    shorter.fields.erase(shorter.fields.begin() + 3);
    db->createTable(shorter, QStringLiteral("Cegek"), true);
    try {
        dm.TableCegek.open();
        FAIL() << "opened a table without " << CatalogueTable("Cegek").fields[3].name.toStdString();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), EngineCode::FieldNotFound);
    }
    EXPECT_FALSE(dm.TableCegek.active());
    EXPECT_THROW(TestOpenStartupTables(dm), EngineError);

    // A handle without declared fields takes the table as it is.
    TableDef ledger = CatalogueTable(QStringLiteral("FokFel"));
    ledger.fields.pop_back();
    db->createTable(ledger, QStringLiteral("FokFel"), true);
    dm.TableFokFel.open();
    EXPECT_EQ(dm.TableFokFel.fieldCount(), static_cast<int>(ledger.fields.size()));
}

TEST_F(DataModuleTest, LookupFieldsReadTheModulesOwnHandles) {
    InsertRow(*db, "Dolgozo", {{"DG_TORZSSZAM", kKayla}, {"DG_NEV", QStringLiteral("Kovács Éva")}});
    InsertRow(*db, "RJogcim",
              {{"RJ_DGTORZSSZAM", kKayla}, {"RJ_JCKOD", QStringLiteral("101")}, {"RJ_SORSZAM", 1}});
    dm.TableRJogcim.open();
    EXPECT_TRUE(dm.TableDolgozo.active());
    EXPECT_TRUE(dm.TableJogcim.active());
    dm.TableRJogcim.first();
    EXPECT_EQ(dm.TableRJogcim.fieldByName("RJ_szarmDGTORZSSZAM-DGNEV").asString(),
              QStringLiteral("Kovács Éva"));
    EXPECT_FALSE(dm.TableRJogcim.fieldByName("RJ_szarmJCKOD-JCNEV").asString().isEmpty());

    // A source that cannot be opened fails the open of the handle, which stays closed.
    dm.TableRJogcim.close();
    dm.TableDolgozo.close();
    dm.TableJogcim.close();
    db->exec(QStringLiteral("ALTER TABLE Dolgozo DROP COLUMN DG_NEV"));
    EXPECT_THROW(dm.TableRJogcim.open(), EngineError);
    EXPECT_FALSE(dm.TableRJogcim.active());
    EXPECT_FALSE(dm.TableDolgozo.active());
}

// ---- post errors and write-through ------------------------------------------------------------------

TEST_F(DataModuleTest, KeyViolationShowsItsMessageAndKeepsTheRecordInInsert) {
    InsertRow(*db, "KifHely", {{"KH_KOD", QStringLiteral("000001")}, {"KH_NEV", QStringLiteral("Központ")}});
    Table& t = dm.TableKifhely;
    t.open();
    t.insert();
    t.fieldByName("KH_KOD").setAsString(QStringLiteral("000001"));
    t.fieldByName("KH_NEV").setAsString(QStringLiteral("Második"));
    EXPECT_THROW(t.post(), SilentAbort);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Ez a rekord már szerepel a nyilvántartásban!")});
    EXPECT_EQ(t.state(), DataSetState::Insert);
    EXPECT_EQ(t.fieldByName("KH_NEV").asString(), QStringLiteral("Második"));
    EXPECT_EQ(ReadWithSecondConnection("SELECT KH_NEV FROM KifHely"), QStringList{"Központ"});

    // Corrected by the user, the same record posts.
    t.fieldByName("KH_KOD").setAsString(QStringLiteral("000002"));
    t.post();
    EXPECT_EQ(t.state(), DataSetState::Browse);
    EXPECT_EQ(prompts.messageTexts().size(), 1);
}

TEST_F(DataModuleTest, MissingRequiredFieldShowsItsMessageAndKeepsTheEdit) {
    InsertRow(*db, "KifHely", {{"KH_KOD", QStringLiteral("000001")}, {"KH_NEV", QStringLiteral("Központ")}});
    Table& t = dm.TableKifhely;
    t.open();
    t.first();
    t.edit();
    t.fieldByName("KH_NEV").clear();
    EXPECT_THROW(t.post(), SilentAbort);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Nem adott meg egy mezőt ami kötelező!")});
    EXPECT_EQ(t.state(), DataSetState::Edit);
    EXPECT_EQ(t.fieldByName("KH_KOD").asString(), QStringLiteral("000001"));
    EXPECT_TRUE(t.fieldByName("KH_NEV").isNull());
}

TEST_F(DataModuleTest, OtherEngineErrorsReachTheCallerWithoutAMessage) {
    db->exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON KifHely BEGIN "
                       "SELECT RAISE(ABORT, 'nem lehet'); END"));
    Table& t = dm.TableKifhely;
    t.open();
    t.insert();
    t.fieldByName("KH_KOD").setAsString(QStringLiteral("000009"));
    t.fieldByName("KH_NEV").setAsString(QStringLiteral("X"));
    EXPECT_THROW(t.post(), EngineError);
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
    EXPECT_EQ(t.state(), DataSetState::Insert);
}

TEST_F(DataModuleTest, PostAndDeleteAreOnDiskWhenTheyReturn) {
    Table& t = dm.TableKifhely;
    t.open();
    t.append();
    t.fieldByName("KH_KOD").setAsString(QStringLiteral("000007"));
    t.fieldByName("KH_NEV").setAsString(QStringLiteral("Telephely"));
    t.post();
    EXPECT_EQ(ReadWithSecondConnection("SELECT KH_KOD, KH_NEV FROM KifHely"),
              QStringList{"000007|Telephely"});
    t.edit();
    t.fieldByName("KH_NEV").setAsString(QStringLiteral("Új név"));
    t.post();
    EXPECT_EQ(ReadWithSecondConnection("SELECT KH_NEV FROM KifHely"), QStringList{"Új név"});
    t.remove();
    EXPECT_TRUE(ReadWithSecondConnection("SELECT KH_KOD FROM KifHely").isEmpty());
}

TEST_F(DataModuleTest, WriteThroughFailsWhenTheChangeCannotReachTheDisk) {
    Table& t = dm.TableKifhely;
    t.open();
    // A transaction left open on the connection by someone else keeps every change off the disk.
    ASSERT_EQ(sqlite3_exec(db->handle(), "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    t.append();
    t.fieldByName("KH_KOD").setAsString(QStringLiteral("000008"));
    t.fieldByName("KH_NEV").setAsString(QStringLiteral("Raktár"));
    EXPECT_THROW(t.post(), EngineError);
    sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_TRUE(ReadWithSecondConnection("SELECT KH_KOD FROM KifHely").isEmpty());
}

// A post made while reads are grouped under one lock is no failure: it reaches the disk at once, and the
// reads after it see it.
TEST_F(DataModuleTest, PostsInsideAReadGroupAreOnDiskWhenTheyReturn) {
    Table& t = dm.TableKifhely;
    t.open();
    const ReadTogether together(db);
    for (const char* code : {"000007", "000008"}) {
        t.first();
        t.append();
        t.fieldByName("KH_KOD").setAsString(QString::fromLatin1(code));
        t.fieldByName("KH_NEV").setAsString(QStringLiteral("Telephely"));
        EXPECT_NO_THROW(t.post()) << code;
        EXPECT_TRUE(ReadWithSecondConnection("SELECT KH_KOD FROM KifHely").contains(QLatin1String(code))) << code;
    }
    Statement count = db->prepare(QStringLiteral("SELECT COUNT(*) FROM KifHely"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.int64(0), 2);
}

// ---- TablaBezar, RxMemory1, calendar --------------------------------------------------------------------

TEST_F(DataModuleTest, TablaBezarOnClosedHandlesChangesNothing) {
    std::vector<QString> names;
    for (Table* t : dm.tables())
        names.push_back(t->tableName());
    dm.TablaBezar();
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(dm.tables()[i]->active());
        EXPECT_EQ(dm.tables()[i]->tableName(), names[i]);
    }
}

TEST_F(DataModuleTest, TablaBezarPostsPendingEditsClosesAndKeepsNames) {
    InsertRow(*db, "KifHely", {{"KH_KOD", QStringLiteral("000001")}, {"KH_NEV", QStringLiteral("Régi")}});
    dm.TableKifhely.open();
    dm.TableKifhely.first();
    dm.TableKifhely.edit();
    dm.TableKifhely.fieldByName("KH_NEV").setAsString(QStringLiteral("Mentett"));
    QStringList closed;
    for (Table* t : {&dm.TableMABOSZ02c, &dm.TableNaptar, &dm.TableFEOR, &dm.TableCegek}) {
        t->open();
        t->beforeClose = [this, &closed, t](DataSet&) { closed << dm.handleName(t); };
    }
    dm.TableKifhely.beforeClose = [&closed](DataSet&) { closed << QStringLiteral("TableKifhely"); };
    dm.TablaBezar();
    EXPECT_EQ(closed,
              (QStringList{"TableCegek", "TableFEOR", "TableKifhely", "TableNaptar", "TableMABOSZ02c"}));
    for (Table* t : dm.tables())
        EXPECT_FALSE(t->active()) << dm.handleName(t).toStdString();
    EXPECT_EQ(dm.TableKifhely.tableName(), QStringLiteral("KifHely"));
    EXPECT_EQ(ReadWithSecondConnection("SELECT KH_NEV FROM KifHely"), QStringList{"Mentett"});
}

TEST_F(DataModuleTest, RxMemory1StaysInKeyOrderAfterEveryPost) {
    dm.RxMemory1.setFieldDefs(CatalogueTable(QStringLiteral("Szamfejt")).fields);
    dm.RxMemory1.open();
    dm.RxMemory1.afterPost = [this](DataSet& ds) { dm.RxMemory1AfterPost(ds); };
    struct Row {
        const char* emp;
        int month;
        const char* code;
        int seq;
    };
    // Codes sort byte by byte and case-sensitively: "155B" before "155a", "3273" before "328".
    const Row rows[] = {{"22222222222", 1, "101", 1},  {"11111111111", 2, "328", 2},
                        {"11111111111", 2, "155a", 3}, {"11111111111", 2, "3273", 4},
                        {"11111111111", 1, "999", 5},  {"11111111111", 2, "155B", 6}};
    const QStringList expected = {"1:999", "2:155B", "2:155a", "2:3273", "2:328", "1:101"};
    for (const Row& r : rows) {
        dm.RxMemory1.append();
        dm.RxMemory1.fieldByName("SF_DGTORZSSZAM").setAsString(QString::fromLatin1(r.emp));
        dm.RxMemory1.fieldByName("SF_HONAP").setAsInteger(r.month);
        dm.RxMemory1.fieldByName("SF_JCKOD").setAsString(QString::fromLatin1(r.code));
        dm.RxMemory1.fieldByName("SF_SORSZAM").setAsInteger(r.seq);
        dm.RxMemory1.post();
        // The posted row stays current at its sorted place.
        EXPECT_EQ(dm.RxMemory1.fieldByName("SF_JCKOD").asString(), QString::fromLatin1(r.code));
        QStringList seen;
        QString previous;
        for (dm.RxMemory1.first(); !dm.RxMemory1.eof(); dm.RxMemory1.next()) {
            const QString key = dm.RxMemory1.fieldByName("SF_DGTORZSSZAM").asString() + "/" +
                                QString::number(dm.RxMemory1.fieldByName("SF_HONAP").asInteger()) + "/" +
                                dm.RxMemory1.fieldByName("SF_JCKOD").asString();
            EXPECT_LE(CompareCodes(previous, key), 0)
                << previous.toStdString() << " then " << key.toStdString();
            previous = key;
        }
    }
    QStringList order;
    for (dm.RxMemory1.first(); !dm.RxMemory1.eof(); dm.RxMemory1.next())
        order << QString::number(dm.RxMemory1.fieldByName("SF_HONAP").asInteger()) + ":" +
                     dm.RxMemory1.fieldByName("SF_JCKOD").asString();
    EXPECT_EQ(order, expected);
}

TEST_F(DataModuleTest, CalendarHandleRefusesNewRows) {
    dm.TableNaptar.afterInsert = [this](DataSet& ds) { dm.TableNaptarAfterInsert(ds); };
    dm.TableNaptar.open();
    const int before = dm.TableNaptar.recordCount();
    dm.TableNaptar.insert();
    EXPECT_EQ(dm.TableNaptar.state(), DataSetState::Browse);
    dm.TableNaptar.append();
    EXPECT_EQ(dm.TableNaptar.state(), DataSetState::Browse);
    EXPECT_EQ(dm.TableNaptar.recordCount(), before);
}

// ---- record filters ------------------------------------------------------------------------------------

class RecordFilterTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        InsertRow(*db, "Dolgozo", {{"DG_TORZSSZAM", kKayla}, {"DG_MHKOD", QStringLiteral("000001")}});
        InsertRow(*db, "Dolgozo", {{"DG_TORZSSZAM", kOther}, {"DG_MHKOD", QStringLiteral("000002")}});
        dm.TableDolgozo.open();
        ASSERT_TRUE(dm.TableDolgozo.locate("DG_TORZSSZAM", kKayla));
    }
    void payroll(const QString& emp, int month, const QString& date, const QString& code, int seq,
                 Values more = {}) {
        more["SF_DGTORZSSZAM"] = emp;
        more["SF_HONAP"] = month;
        more["SF_KIFIZDAT"] = date;
        more["SF_JCKOD"] = code;
        more["SF_SORSZAM"] = seq;
        InsertRow(*db, "Szamfejt", more);
    }
    QStringList filtered(Table& t, TDM1::FilterMethod f, const char* shown) {
        t.setFilterRecord(dm.recordFilter(f));
        t.setFiltered(true);
        if (!t.active()) t.open();
        return VisibleValues(t, shown);
    }
};

TEST_F(RecordFilterTest, RecurringItemsSplitByCodeComparedAsText) {
    int seq = 0;
    for (const char* code : {"26", "269", "270", "299", "300", "3273", "1000", "750", "27"})
        InsertRow(
            *db, "RJogcim",
            {{"RJ_DGTORZSSZAM", kKayla}, {"RJ_JCKOD", QString::fromLatin1(code)}, {"RJ_SORSZAM", ++seq}});
    InsertRow(*db, "RJogcim",
              {{"RJ_DGTORZSSZAM", kOther}, {"RJ_JCKOD", QStringLiteral("269")}, {"RJ_SORSZAM", 1}});

    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    struct Case {
        const char* name;
        TDM1::FilterMethod filter;
        QStringList accepted;
    };
    const Case cases[] = {
        {"KifizFilter: below 270, 1000 included", &TDM1::KifizFilter, {"1000", "26", "269", "27"}},
        {"EgyebFilter: 270 to 299", &TDM1::EgyebFilter, {"270", "299"}},
        {"LevonFilter: 300 and above", &TDM1::LevonFilter, {"300", "3273", "750"}},
    };
    for (const Case& c : cases) {
        dm.TableRJogcim.close();
        EXPECT_EQ(sorted(filtered(dm.TableRJogcim, c.filter, "RJ_JCKOD")), c.accepted) << c.name;
    }
    // Moving to the other employee changes what the handle shows.
    dm.TableRJogcim.close();
    ASSERT_TRUE(dm.TableDolgozo.locate("DG_TORZSSZAM", kOther));
    EXPECT_EQ(filtered(dm.TableRJogcim, &TDM1::KifizFilter, "RJ_JCKOD"), QStringList{"269"});
}

TEST_F(RecordFilterTest, CarriedOverDataFromCode800) {
    const QString date = QStringLiteral("2016-03-31");
    int seq = 0;
    for (const char* code : {"799", "800", "800A", "950", "8", "1000"})
        payroll(kKayla, 3, date, QString::fromLatin1(code), ++seq);
    payroll(kKayla, 4, date, "801", ++seq);          // another month
    payroll(kKayla, 3, "2016-03-30", "802", ++seq);  // another date
    payroll(kOther, 3, date, "803", ++seq);          // another employee
    dm.carriedOverMonthText = [] { return QStringLiteral("3"); };
    dm.carriedOverDateText = [] { return QStringLiteral("2016.03.31"); };
    QStringList got = filtered(dm.TableSzamfejt, &TDM1::HozottAdatokFilter, "SF_JCKOD");
    got.sort();
    EXPECT_EQ(got, (QStringList{"800", "800A", "950"}));
}

TEST_F(RecordFilterTest, PayrollWindowFiltersReadItsFields) {
    payroll(kKayla, 3, "2016-03-10", "101", 1);
    payroll(kKayla, 3, "2016-03-20", "102", 2);
    payroll(kKayla, 4, "2016-04-10", "103", 3);
    payroll(kOther, 3, "2016-03-10", "104", 4);
    dm.payrollMonthText = [] { return QStringLiteral(" 3 "); };
    dm.payrollDateText = [] { return QStringLiteral("2016.03.10"); };
    EXPECT_EQ(filtered(dm.TableSzamfejt, &TDM1::TorzsszamFilter, "SF_JCKOD"),
              (QStringList{"101", "102", "103"}));
    EXPECT_EQ(filtered(dm.TableSzamfejt, &TDM1::TorzsszamHoFilter, "SF_JCKOD"), (QStringList{"101", "102"}));
    EXPECT_EQ(filtered(dm.TableSzamfejt, &TDM1::TorzsszamHoKifizDatFilter, "SF_JCKOD"), QStringList{"101"});

    dm.TableDolgozo.close();
    dm.payrollWorkplaceText = [] { return QStringLiteral("  000002 "); };
    EXPECT_EQ(filtered(dm.TableDolgozo, &TDM1::MunkahelyFilter, "DG_TORZSSZAM"), QStringList{kOther});
}

TEST_F(RecordFilterTest, UnreadableSourcesRaiseConversionErrors) {
    payroll(kKayla, 3, "2016-03-10", "101", 1);
    struct Case {
        const char* name;
        std::function<QString()> month, date;
        TDM1::FilterMethod filter;
    };
    auto text = [](const char* s) { return [s] { return QString::fromLatin1(s); }; };
    const Case cases[] = {
        {"month field not set", nullptr, text("2016.03.10"), &TDM1::TorzsszamHoFilter},
        {"month field empty", text(""), text("2016.03.10"), &TDM1::TorzsszamHoFilter},
        {"month field not a number", text("3a"), text("2016.03.10"), &TDM1::TorzsszamHoFilter},
        {"date field empty", text("3"), text(""), &TDM1::TorzsszamHoKifizDatFilter},
        {"date field blank mask", text("3"), text("    .  .  "), &TDM1::TorzsszamHoKifizDatFilter},
        {"date field no date", text("3"), text("2016.02.30"), &TDM1::TorzsszamHoKifizDatFilter},
    };
    for (const Case& c : cases) {
        dm.TableSzamfejt.close();
        dm.payrollMonthText = c.month;
        dm.payrollDateText = c.date;
        dm.TableSzamfejt.setFilterRecord(dm.recordFilter(c.filter));
        dm.TableSzamfejt.setFiltered(true);
        try {
            dm.TableSzamfejt.open();
            dm.TableSzamfejt.first();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code(), EngineCode::ConvertError) << c.name;
        }
    }
    // The current employee read from a closed employee handle.
    dm.TableSzamfejt.close();
    dm.TableDolgozo.close();
    dm.TableSzamfejt.setFilterRecord(dm.recordFilter(&TDM1::TorzsszamFilter));
    try {
        dm.TableSzamfejt.open();
        dm.TableSzamfejt.first();
        ADD_FAILURE() << "closed employee handle: no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), EngineCode::Inactive);
    }
}

TEST_F(RecordFilterTest, ListFiltersFollowQuery1sRow) {
    payroll(kKayla, 3, "2016-03-10", "750", 1, {{"SF_DGKHKOD", "000001"}, {"SF_DGMHKOD", "000009"}});
    payroll(kKayla, 3, "2016-03-10", "101", 2, {{"SF_DGKHKOD", "000001"}, {"SF_DGMNYP", "0011"}});
    payroll(kKayla, 3, "2016-03-20", "750", 3, {{"SF_DGKHKOD", "000001"}});
    payroll(kOther, 3, "2016-03-10", "750", 4, {{"SF_DGKHKOD", "000002"}, {"SF_DGMHKOD", "000009"}});
    payroll(kKayla, 4, "2016-04-10", "102", 5);

    // Query1 stands on the row numbered n of the payroll table.
    auto standOn = [this](int seq, DateTime datum = 0) {
        dm.Query1.close();
        dm.Query1.sql().clear();
        dm.Query1.sql() << QStringLiteral(
            "SELECT * FROM Szamfejt WHERE SF_SORSZAM = :n OR SF_KIFIZDAT = :datum");
        dm.Query1.paramByName("n").setAsInteger(seq);
        dm.Query1.paramByName("datum").setAsDate(datum);
        dm.Query1.open();
    };
    auto seqs = [this](TDM1::FilterMethod f) {
        dm.TableSzamfejt.close();
        QStringList l;
        dm.TableSzamfejt.setFilterRecord(dm.recordFilter(f));
        dm.TableSzamfejt.setFiltered(true);
        dm.TableSzamfejt.open();
        for (dm.TableSzamfejt.first(); !dm.TableSzamfejt.eof(); dm.TableSzamfejt.next())
            l << dm.TableSzamfejt.fieldByName("SF_SORSZAM").asString();
        l.sort();
        return l;
    };

    standOn(1);
    EXPECT_EQ(seqs(&TDM1::List_AdatlFilter), (QStringList{"1", "2", "3", "5"}));
    EXPECT_EQ(seqs(&TDM1::List_KifizFilter), QStringList{"1"});
    EXPECT_EQ(seqs(&TDM1::List_SzabFilter), (QStringList{"1", "4"}));
    EXPECT_EQ(seqs(&TDM1::List_MunkidoKedvOsszFilter), (QStringList{"1", "2"}));
    // Empty SF_DGMNYP on Query1's row matches only the rows whose SF_DGMNYP is empty too.
    EXPECT_EQ(seqs(&TDM1::List_MNYPbevallFilter), (QStringList{"1", "3"}));
    standOn(2);
    EXPECT_EQ(seqs(&TDM1::List_MNYPbevallFilter), QStringList{"2"});

    // The payment date comes from the query's parameter, not from its row.
    standOn(1, EncodeDate(2016, 3, 20));
    EXPECT_EQ(seqs(&TDM1::List_CimletjegyzFilter), QStringList{"3"});

    dm.Query1.close();
    EXPECT_THROW(seqs(&TDM1::List_AdatlFilter), EngineError);
}

TEST_F(RecordFilterTest, DependantsOfTheCurrentEmployee) {
    InsertRow(*db, "Hozzatartozo", {{"HT_DGTORZSSZAM", kKayla}, {"HT_NEV", "A"}});
    InsertRow(*db, "Hozzatartozo", {{"HT_DGTORZSSZAM", kOther}, {"HT_NEV", "B"}});
    EXPECT_EQ(filtered(dm.TableHozzatartozo, &TDM1::List_HozzatartozoFilter, "HT_DGTORZSSZAM"),
              QStringList{kKayla});
}

TEST_F(RecordFilterTest, MonthlyReturnSheetsFollowTheirHeader) {
    InsertRow(*db, "MAB00", {{"TORZSSZAM", kKayla}, {"HONAP", 3}, {"JELLEG", "N"}});
    InsertRow(*db, "MAB04", {{"TORZSSZAM", kKayla}, {"HONAP", 3}, {"JELLEG", "N"}, {"ADOSZAM", "a"}});
    InsertRow(
        *db, "MAB04",
        {{"TORZSSZAM", kKayla}, {"HONAP", 3}, {"JELLEG", "N"}, {"TOL", "2016-03-01"}, {"ADOSZAM", "b"}});
    InsertRow(*db, "MAB04", {{"TORZSSZAM", kKayla}, {"HONAP", 4}, {"JELLEG", "N"}, {"ADOSZAM", "c"}});
    InsertRow(*db, "MAB04", {{"TORZSSZAM", kKayla}, {"HONAP", 3}, {"ADOSZAM", "d"}});
    dm.TableMAB00.open();
    EXPECT_EQ(filtered(dm.TableMAB04, &TDM1::MABFilter, "ADOSZAM"), QStringList{"a"});

    InsertRow(*db, "MABOSZ", {{"HONAP", 3}, {"JELLEG", "H"}});
    InsertRow(*db, "MABOSZ01", {{"HONAP", 3}, {"JELLEG", "H"}, {"S1C", 10.0}});
    InsertRow(*db, "MABOSZ01", {{"HONAP", 3}, {"JELLEG", "N"}, {"S1C", 20.0}});
    dm.TableMABOSZ.open();
    EXPECT_EQ(filtered(dm.TableMABOSZ01, &TDM1::MABOSZFilter, "S1C"), QStringList{"10"});
}

TEST(CodeComparison, BytewiseWithShorterCodesFirst) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {{"327", "3271", -1}, {"3271", "327A", -1}, {"327A", "328", -1}, {"1000", "270", -1},
                          {"", "26", -1},      {"155a", "155B", 1},  {"800", "800", 0},   {"800A", "800", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CompareCodes(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
}

