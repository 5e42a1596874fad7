#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "DataModuleFixture.h"
#include "core/DataUpgrade.h"
#include "core/EngineSetup.h"
#include "core/TemplateData.h"
#include "core/YearDatabase.h"
#include "core/YearStartup.h"

using namespace dv;
using namespace dv::test;

namespace {

const char* const kPayElementColumns =
    "SELECT JC_KOD, JC_NEV, JC_HAVIBEVSOR, JC_HAVIBEVOSZL, JC_ADOELSOR, JC_ADOELOSZ, JC_ADOELKTG FROM Jogcim "
    "ORDER BY JC_KOD";

class DataUpgradeTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        db->exec(QStringLiteral("DELETE FROM Jogcim"));
    }
    void payElement(const QString& code, const Values& more = {}) {
        Values v = more;
        v["JC_KOD"] = code;
        if (!v.count("JC_NEV")) v["JC_NEV"] = QStringLiteral("Elem ") + code;
        InsertRow(*db, "Jogcim", v);
    }
    void employee(const QString& id, const QVariant& flag1, const QVariant& flag2) {
        InsertRow(*db, "Dolgozo", {{"DG_TORZSSZAM", id}, {"DG_TSTR1", flag1}, {"DG_TSTR2", flag2}});
    }
    QStringList snapshot() {
        QStringList all = ReadWithSecondConnection("SELECT * FROM Jogcim ORDER BY JC_KOD");
        all << ReadWithSecondConnection("SELECT * FROM Dolgozo ORDER BY DG_TORZSSZAM");
        return all;
    }
    void expectHandlesLeftClosed() {
        for (Table* t : dm.tables())
            EXPECT_FALSE(t->active()) << dm.handleName(t).toStdString();
        EXPECT_TRUE(dm.TableErtekkeszlet.readOnly());
        EXPECT_TRUE(dm.TableNyugP.readOnly());
    }
};

}  // namespace

TEST_F(DataUpgradeTest, OnlyEmptyEmployeeFlagsBecomeN) {
    employee("00000000001", "I", QVariant());
    employee("00000000002", QVariant(), QVariant());
    employee("00000000003", "N", "I");
    employee("00000000004", QVariant(), "X");
    UpgradeCompanyData(dm);
    EXPECT_EQ(ReadWithSecondConnection("SELECT DG_TORZSSZAM, DG_TSTR1, DG_TSTR2 FROM Dolgozo ORDER BY 1"),
              (QStringList{"00000000001|I|N", "00000000002|N|N", "00000000003|N|I", "00000000004|N|X"}));
    expectHandlesLeftClosed();
}

TEST_F(DataUpgradeTest, RowCodesAreCorrectedOnlyWhereTheRuleSays) {
    struct Element {
        const char* code;
        Values values;
    };
    struct Case {
        const char* name;
        std::vector<Element> before;
        QStringList after;  // code|row|column|tax row|tax column|tax cost column
    };
    const Case cases[] = {
        {"empty codes are filled, 306 becomes 307",
         {{"099", {{"JC_HAVIBEVOSZL", "X"}}},
          {"155", {{"JC_HAVIBEVSOR", 306}}},
          {"155A", {{"JC_HAVIBEVSOR", 306}}},
          {"137", {{"JC_ADOELOSZ", "z"}}}},
         {"099|399|A|<null>|<null>|<null>", "137|<null>|<null>|7|b|c", "155|307|<null>|<null>|<null>|<null>",
          "155A|307|<null>|<null>|<null>|<null>"}},
        {"codes already set are kept",
         {{"099", {{"JC_HAVIBEVSOR", 400}, {"JC_HAVIBEVOSZL", "B"}}},
          {"155", {{"JC_HAVIBEVSOR", 305}}},
          {"155A", {{"JC_HAVIBEVSOR", 308}}},
          {"137", {{"JC_ADOELSOR", 5}, {"JC_ADOELOSZ", "x"}}}},
         {"099|400|B|<null>|<null>|<null>", "137|<null>|<null>|5|x|<null>",
          "155|305|<null>|<null>|<null>|<null>", "155A|308|<null>|<null>|<null>|<null>"}},
        {"307 is kept", {{"155", {{"JC_HAVIBEVSOR", 307}}}}, {"155|307|<null>|<null>|<null>|<null>"}},
        {"an empty row code of 155 is not 306", {{"155", {}}}, {"155|<null>|<null>|<null>|<null>|<null>"}},
        {"elements that are missing are not given",
         {{"101", {}}},
         {"101|<null>|<null>|<null>|<null>|<null>"}},
    };
    for (const Case& c : cases) {
        db->exec(QStringLiteral("DELETE FROM Jogcim"));
        for (const Element& e : c.before)
            payElement(QString::fromLatin1(e.code), e.values);
        UpgradeCompanyData(dm);
        const QStringList got = ReadWithSecondConnection(
            "SELECT JC_KOD, JC_HAVIBEVSOR, JC_HAVIBEVOSZL, JC_ADOELSOR, JC_ADOELOSZ, JC_ADOELKTG FROM Jogcim "
            "WHERE JC_KOD NOT IN ('3273','3283','3274','3284') ORDER BY JC_KOD");
        EXPECT_EQ(got, c.after) << c.name;
    }
}

TEST_F(DataUpgradeTest, MissingNewElementsAreAddedWithTheirAttributes) {
    payElement("3273", {{"JC_NEV", QStringLiteral("Régi név")}, {"JC_HAVIBEVSOR", 1}});
    UpgradeCompanyData(dm);
    EXPECT_EQ(ReadWithSecondConnection("SELECT JC_KOD, JC_NEV, JC_HAVIBEVSOR, JC_HAVIBEVOSZL FROM Jogcim "
                                       "ORDER BY JC_KOD"),
              (QStringList{"3273|Régi név|1|<null>", "3274|Doktorjelölt alap|675|A", "3283|Kutatói|674|C",
                           "3284|Doktorjelölt|675|C"}));

    dm.TableJogcim.setTableName(QStringLiteral("Jogcim"));
    dm.TableJogcim.open();
    ASSERT_TRUE(dm.TableJogcim.locate("JC_KOD", QStringLiteral("3283")));
    auto text = [this](const char* f) { return dm.TableJogcim.fieldByName(QLatin1String(f)).asString(); };
    const std::pair<const char*, const char*> expected[] = {
        {"JC_TIPUS", "0"},   {"JC_SZAMKEP", "00"},      {"JC_KIFIZ", "N"},   {"JC_JARULKOD", "00"},
        {"JC_SZABTIP", "0"}, {"JC_BERKARTONRA", "I"},   {"JC_SZJAKOT", "N"}, {"JC_KEDVBKJEHO", "N"},
        {"JC_ALAP3", "N"},   {"JC_BESZAMIDOSZTO", "N"}, {"JC_SORREND", ""},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(text(field), QString::fromUtf8(value)) << field;
    EXPECT_EQ(dm.TableJogcim.fieldByName("JC_SZAZ").asFloat(), 100.0);
    EXPECT_TRUE(dm.TableJogcim.fieldByName("JC_ADOELSOR").isNull());
    // Every yes/no flag of the element is "N" but the pay-slip flag; nothing else of it is filled.
    int flags = 0;
    for (int i = 0; i < dm.TableJogcim.fieldCount(); ++i) {
        const Field& f = dm.TableJogcim.field(i);
        if (f.isLookup() || f.isNull()) continue;
        if (f.asString() == QLatin1String("N")) ++flags;
    }
    EXPECT_EQ(flags, 33);  // JC_KIFIZ and the 32 flags of the list
}

TEST_F(DataUpgradeTest, SecondRunChangesNothing) {
    // The delivered templates, and a set with work left for the upgrade.
    for (const QString& set : {QStringLiteral("delivered"), QStringLiteral("old")}) {
        db->exec(QStringLiteral("DELETE FROM Dolgozo"));
        if (set == QLatin1String("old")) {
            db->exec(QStringLiteral("DELETE FROM Jogcim"));
            payElement("099");
            payElement("155", {{"JC_HAVIBEVSOR", 306}});
            payElement("137");
            employee("00000000001", QVariant(), "I");
        }
        UpgradeCompanyData(dm);
        const QStringList once = snapshot();
        UpgradeCompanyData(dm);
        EXPECT_EQ(snapshot(), once) << set.toStdString();
        expectHandlesLeftClosed();
    }
}

TEST_F(DataUpgradeTest, FailingPayElementStepLeavesItsTableAsBefore) {
    employee("00000000001", QVariant(), QVariant());
    payElement("099");
    payElement("155", {{"JC_HAVIBEVSOR", 306}});
    db->exec(
        QStringLiteral("CREATE TRIGGER refuse3274 BEFORE INSERT ON Jogcim WHEN NEW.JC_KOD = '3274' BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = ReadWithSecondConnection(kPayElementColumns);

    EXPECT_THROW(UpgradeCompanyData(dm), EngineError);
    // "099", "155", "3273" and "3283" were changed before "3274" failed: all of it is undone.
    EXPECT_EQ(ReadWithSecondConnection(kPayElementColumns), before);
    // The employee step before it stays done.
    EXPECT_EQ(ReadWithSecondConnection("SELECT DG_TSTR1, DG_TSTR2 FROM Dolgozo"), QStringList{"N|N"});
    expectHandlesLeftClosed();

    // Once the cause is gone, the upgrade completes.
    db->exec(QStringLiteral("DROP TRIGGER refuse3274"));
    UpgradeCompanyData(dm);
    EXPECT_EQ(ReadWithSecondConnection("SELECT COUNT(*) FROM Jogcim"), QStringList{"6"});
}

TEST_F(DataUpgradeTest, FailingEmployeeStepLeavesEveryEmployeeAsBefore) {
    employee("00000000001", QVariant(), QVariant());
    employee("00000000002", QVariant(), QVariant());
    db->exec(
        QStringLiteral("CREATE TRIGGER refuse2 BEFORE UPDATE ON Dolgozo WHEN NEW.DG_TORZSSZAM = "
                       "'00000000002' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    payElement("099");
    EXPECT_THROW(UpgradeCompanyData(dm), EngineError);
    EXPECT_EQ(ReadWithSecondConnection("SELECT DG_TSTR1, DG_TSTR2 FROM Dolgozo ORDER BY DG_TORZSSZAM"),
              (QStringList{"<null>|<null>", "<null>|<null>"}));
    // The pay element step was never reached.
    EXPECT_EQ(ReadWithSecondConnection("SELECT COUNT(*) FROM Jogcim"), QStringList{"1"});
    expectHandlesLeftClosed();
}

TEST_F(DataUpgradeTest, MissingTableStopsTheUpgradeWithTheEngineError) {
    db->dropTable(QStringLiteral("Utal"));
    payElement("099");
    try {
        UpgradeCompanyData(dm);
        FAIL() << "upgrade went on without the items-to-transfer table";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), EngineCode::NoSuchTable);
    }
    // Steps before the failing test-open are done.
    EXPECT_EQ(ReadWithSecondConnection("SELECT JC_HAVIBEVSOR FROM Jogcim WHERE JC_KOD = '099'"),
              QStringList{"399"});
    expectHandlesLeftClosed();
}

TEST_F(DataUpgradeTest, ReadOnlyValueSetsStayReadOnlyWhenTheirTestOpenFails) {
    db->dropTable(QStringLiteral("Ertekkeszlet"));
    EXPECT_THROW(UpgradeCompanyData(dm), EngineError);
    EXPECT_TRUE(dm.TableErtekkeszlet.readOnly());
    EXPECT_FALSE(dm.TableErtekkeszlet.active());
}

// A company upgraded once is only read at each later start; each rule's leftover alone is still
// enough to have the upgrade run and mend it.
TEST_F(DataUpgradeTest, UpgradedCompanyIsNotWrittenAgainButEachLeftoverIsMended) {
    db->exec(QStringLiteral("DELETE FROM Dolgozo"));
    employee("00000000001", "I", "N");
    UpgradeCompanyData(dm);
    const int changes = sqlite3_total_changes(db->handle());
    UpgradeCompanyData(dm);
    EXPECT_EQ(sqlite3_total_changes(db->handle()), changes);
    expectHandlesLeftClosed();

    struct Case {
        const char* name;
        std::function<void()> leftover;  // makes one rule's work pending again
        const char* check;               // reads what the rule gives
        QStringList mended;
    };
    const Case cases[] = {
        {"employee flag", [&] { db->exec(QStringLiteral("UPDATE Dolgozo SET DG_TSTR2 = NULL")); },
         "SELECT DG_TSTR1, DG_TSTR2 FROM Dolgozo", {"I|N"}},
        {"099 row", [&] { payElement("099"); },
         "SELECT JC_HAVIBEVSOR, JC_HAVIBEVOSZL FROM Jogcim WHERE JC_KOD = '099'", {"399|A"}},
        {"155A row", [&] { payElement("155A", {{"JC_HAVIBEVSOR", 306}}); },
         "SELECT JC_HAVIBEVSOR FROM Jogcim WHERE JC_KOD = '155A'", {"307"}},
        {"137 row", [&] { payElement("137"); },
         "SELECT JC_ADOELSOR, JC_ADOELOSZ, JC_ADOELKTG FROM Jogcim WHERE JC_KOD = '137'", {"7|b|c"}},
        {"a new element missing", [&] { db->exec(QStringLiteral("DELETE FROM Jogcim WHERE JC_KOD = '3284'")); },
         "SELECT JC_NEV, JC_HAVIBEVSOR FROM Jogcim WHERE JC_KOD = '3284'", {"Doktorjelölt|675"}},
        {"an allowance's row missing from the year's reference table",
         [&] { db->exec(QStringLiteral("DELETE FROM JC2016 WHERE JC_KOD = '328U'")); },
         "SELECT JC_NEV, JC_HAVIBEVSOR, JC_HAVIBEVOSZL FROM JC2016 WHERE JC_KOD = '328U'",
         {"Szocho kedv. pályakezdő 2.|675|C"}},
        {"a payroll index missing", [&] { db->exec(QStringLiteral("DROP INDEX Szamfejt_SzamfejtKifizetesHely")); },
         "SELECT name FROM sqlite_master WHERE name = 'Szamfejt_SzamfejtKifizetesHely'",
         {"Szamfejt_SzamfejtKifizetesHely"}},
        {"a former payroll index back",
         [&] { db->exec(QStringLiteral("CREATE INDEX Szamfejt_SzamfejtJogcim ON Szamfejt (SF_JCKOD)")); },
         "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Szamfejt_SzamfejtJogcim'", {"0"}},
    };
    for (const auto& c : cases) {
        c.leftover();
        UpgradeCompanyData(dm);
        EXPECT_EQ(ReadWithSecondConnection(QString::fromUtf8(c.check)), c.mended) << c.name;
        expectHandlesLeftClosed();
    }
}

// A company made while the payroll table had its earlier indexes: one by pay element alone and the
// payment lists' one with the pay element before the employee, which put each of a month's rows on a page
// of its own, the working order beside the index by employee and code, and the workplace's and the payment
// place's indexes beside the payment lists' index without the workplace, and the month's index ordered by
// employee within the month. The upgrade makes today's indexes and drops the former ones, the rows stay,
// the lists' search for a payment date's places, a place's rows of a pay element, the presets' steps
// through the payment dates and places, a computation's sums of an employee's other months and the
// presets' latest month are answered from the new indexes alone, and the next start writes nothing.
TEST_F(DataUpgradeTest, OldCompanyGetsTodaysPaymentDateIndexAndLosesTheFormerOnesOnce) {
    db->copyTable(QStringLiteral("Szamfejt"), QStringLiteral("Szamfejt_001"), false);
    db->exec(QStringLiteral("DROP INDEX Szamfejt_001_SzamfejtKifizetesHely"));
    db->exec(QStringLiteral("CREATE INDEX Szamfejt_001_SzamfejtKifizetesDolgozo ON Szamfejt_001 "
                            "(SF_KIFIZDAT, SF_DGKHKOD, SF_DGTORZSSZAM, SF_JCKOD, SF_OSSZEG)"));
    db->exec(QStringLiteral("CREATE INDEX Szamfejt_001_SzamfejtMunkahely ON Szamfejt_001 (SF_DGMHKOD)"));
    db->exec(QStringLiteral("CREATE INDEX Szamfejt_001_SzamfejtKifizetohely ON Szamfejt_001 (SF_DGKHKOD)"));
    db->exec(QStringLiteral("DROP INDEX Szamfejt_001_SzamfejtDolgozoHonap"));
    db->exec(QStringLiteral("DROP INDEX Szamfejt_001_SzamfejtCsakHonap"));
    db->exec(QStringLiteral("CREATE INDEX Szamfejt_001_SzamfejtHonap ON Szamfejt_001 (SF_HONAP, SF_DGTORZSSZAM)"));
    db->exec(QStringLiteral("CREATE INDEX Szamfejt_001_SzamfejtJogcim ON Szamfejt_001 (SF_JCKOD)"));
    db->exec(QStringLiteral("CREATE INDEX Szamfejt_001_SzamfejtKifizetes ON Szamfejt_001 "
                            "(SF_KIFIZDAT, SF_DGKHKOD, SF_JCKOD, SF_OSSZEG)"));
    db->exec(QStringLiteral("CREATE INDEX Szamfejt_001_SzamfejtSorrend ON Szamfejt_001 "
                            "(SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_SORSZAM)"));
    db->exec(QStringLiteral("CREATE INDEX Szamfejt_001_SzamfejtDolgozoJogcim ON Szamfejt_001 (SF_DGTORZSSZAM, "
                            "SF_JCKOD, SF_HONAP, SF_KIFIZDAT, SF_TOL, SF_IG, SF_OSSZEG, SF_JARALAP, SF_NAP)"));
    for (const auto& [employee, code, amount] : {std::tuple{"00000000001", "750", 1000}, {"00000000001", "101", 1500},
                                                  {"00000000002", "750", 2000}})
        InsertRow(*db, "Szamfejt_001",
                  {{"SF_DGTORZSSZAM", employee}, {"SF_HONAP", 3}, {"SF_KIFIZDAT", "2016-03-10"}, {"SF_DGKHKOD", "000070"},
                   {"SF_DGMHKOD", "000010"}, {"SF_JCKOD", code}, {"SF_OSSZEG", amount}});
    dm.TableSzamfejt.setTableName(QStringLiteral("Szamfejt_001"));
    const char* const indexColumns = "SELECT name FROM pragma_index_info('Szamfejt_001_SzamfejtKifizetesHely')";
    const char* const payrollIndexes =
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Szamfejt_001' ORDER BY name";
    ASSERT_EQ(ReadWithSecondConnection(indexColumns), QStringList());

    UpgradeCompanyData(dm);
    EXPECT_EQ(ReadWithSecondConnection(indexColumns),
              (QStringList{"SF_KIFIZDAT", "SF_DGKHKOD", "SF_DGMHKOD", "SF_DGTORZSSZAM", "SF_JCKOD", "SF_OSSZEG"}));
    QStringList today;
    for (const IndexDef& index : CatalogueTable("Szamfejt").indexes)
        today << QStringLiteral("Szamfejt_001_") + index.name;
    today << PayItemWorkplaceIndexName(QStringLiteral("Szamfejt_001"));  // the start-up check's helper
    today.sort();
    EXPECT_EQ(ReadWithSecondConnection(payrollIndexes), today);
    EXPECT_EQ(ReadWithSecondConnection("SELECT SF_DGTORZSSZAM, SF_JCKOD, SF_OSSZEG FROM Szamfejt_001 ORDER BY rowid"),
              (QStringList{"00000000001|750|1000.0", "00000000001|101|1500.0", "00000000002|750|2000.0"}));
    const auto coveredBy = [&](const char* index, const char* sql, const QStringList& rows) {
        const QStringList plan = ReadWithSecondConnection(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(sql));
        EXPECT_TRUE(plan.join('\n').contains(QStringLiteral("COVERING INDEX Szamfejt_001_") + QString::fromUtf8(index)))
            << sql << "\n" << plan.join('\n').toStdString();
        EXPECT_EQ(ReadWithSecondConnection(sql), rows) << sql;
    };
    coveredBy("SzamfejtKifizetesHely", "SELECT DISTINCT SF_KIFIZDAT, SF_DGKHKOD FROM Szamfejt_001 "
              "WHERE SF_DGKHKOD >= '000070' AND SF_DGKHKOD <= '000079' AND SF_KIFIZDAT = '2016-03-10' "
              "ORDER BY SF_DGKHKOD",
              {"2016-03-10|000070"});
    coveredBy("SzamfejtKifizetesHely", "SELECT SF_DGTORZSSZAM, SF_OSSZEG FROM Szamfejt_001 "
              "WHERE SF_KIFIZDAT = '2016-03-10' AND SF_DGKHKOD = '000070' AND SF_JCKOD = '750' ORDER BY SF_DGTORZSSZAM",
              {"00000000001|1000.0", "00000000002|2000.0"});
    coveredBy("SzamfejtKifizetesHely", "SELECT SF_KIFIZDAT FROM Szamfejt_001 WHERE SF_KIFIZDAT > '2016-01-10' "
              "ORDER BY SF_KIFIZDAT LIMIT 1", {"2016-03-10"});
    coveredBy("SzamfejtKifizetesHely", "SELECT SF_DGMHKOD FROM Szamfejt_001 WHERE SF_KIFIZDAT IS '2016-03-10' "
              "AND SF_DGKHKOD IS '000070' ORDER BY SF_DGMHKOD DESC LIMIT 1", {"000010"});
    coveredBy("SzamfejtDolgozoHonap",
              "SELECT SF_JCKOD, COUNT(*), SUM(SF_OSSZEG) FROM Szamfejt_001 WHERE SF_DGTORZSSZAM = '00000000001' "
              "AND SF_JCKOD IN ('101', '750') AND (+SF_HONAP < 12 OR SF_HONAP IS NULL) GROUP BY SF_JCKOD ORDER BY SF_JCKOD",
              {"101|1|1500.0", "750|1|1000.0"});
    coveredBy("SzamfejtCsakHonap", "SELECT SF_HONAP FROM Szamfejt_001 WHERE SF_HONAP IS NOT NULL "
              "ORDER BY SF_HONAP DESC LIMIT 1", {"3"});
    expectHandlesLeftClosed();

    const QStringList schema = ReadWithSecondConnection("PRAGMA schema_version");
    const int changes = sqlite3_total_changes(db->handle());
    UpgradeCompanyData(dm);
    EXPECT_EQ(ReadWithSecondConnection("PRAGMA schema_version"), schema);
    EXPECT_EQ(sqlite3_total_changes(db->handle()), changes);

    // A workstation that started at the same time saw the index missing too: its making it is no error.
    for (const IndexDef& index : CatalogueTable("Szamfejt").indexes)
        EXPECT_NO_THROW(db->createIndex(QStringLiteral("Szamfejt_001"), index)) << index.name.toStdString();
    EXPECT_EQ(ReadWithSecondConnection(payrollIndexes), today);
}

// A set made when the insurance relation codes were only the rules' codes under names made of the code:
// the upgrade adds the codes it lacks ("20" above all) and names the old placeholders, but a row the
// user changed or added stays as it is, and a second run changes nothing.
TEST_F(DataUpgradeTest, InsuranceRelationCodesAreCompletedAndPlaceholdersNamed) {
    db->exec(QStringLiteral("DELETE FROM Ertekkeszlet WHERE EK_TIPUS IN ('G', 'L')"));
    auto row = [this](const char* type, const char* code, const QString& name) {
        InsertRow(*db, "Ertekkeszlet",
                  {{"EK_TIPUS", QString::fromLatin1(type)}, {"EK_ERTEK", QString::fromLatin1(code)},
                   {"EK_TIPUSNEV", QString::fromUtf8(*type == 'G' ? "Biztosítási jogv." : "Jogviszony kód")},
                   {"EK_ERTEKNEV", name}});
    };
    for (const char* code : {"30", "34", "35", "37", "39", "46", "53", "60"})
        row("G", code, QStringLiteral("Biztosítási jogviszony ") + QLatin1String(code));
    row("G", "17", QStringLiteral("Saját elnevezés"));                       // changed by the user
    row("G", "99", QStringLiteral("Saját kód"));                             // added by the user
    db->exec(QStringLiteral("UPDATE Ertekkeszlet SET EK_ERTEKNEV = 'Biztosítási jogviszony 35', "
                            "EK_ERTEKCHAR = 'x' WHERE EK_TIPUS = 'G' AND EK_ERTEK = '35'"));  // a text beside it
    row("L", "00", QStringLiteral("Nincs"));
    for (const char* code : {"21", "26", "30", "36", "38", "39", "43", "64"})
        row("L", code, QStringLiteral("Jogviszony ") + QLatin1String(code));

    UpgradeCompanyData(dm);
    auto name = [this](const char* type, const char* code) {
        const QStringList r = ReadWithSecondConnection(
            QStringLiteral("SELECT EK_ERTEKNEV FROM Ertekkeszlet WHERE EK_TIPUS = '%1' AND EK_ERTEK = '%2'")
                .arg(QLatin1String(type), QLatin1String(code)));
        return r.isEmpty() ? QStringLiteral("<nincs>") : r.first();
    };
    struct Case {
        const char* type;
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        {"G", "20", "Munkaviszony"},                             // added: the commonest code
        {"G", "30", "Társas vállalkozó (nem kiegészítő tev.)"},  // a placeholder named
        {"G", "46", "Tanulószerződéses szakképző isk. tanuló"},
        {"G", "17", "Saját elnevezés"},                          // the user's name stays
        {"G", "99", "Saját kód"},                                // the user's code stays
        {"G", "35", "Biztosítási jogviszony 35"},                // a row with more than a name stays
        {"G", "60", "Biztosítási jogviszony 60"},                // no name was found for it
        {"L", "00", "Nincs"},
        {"L", "20", "Munkaviszony"},
        {"L", "30", "Társas vállalkozó (nem kiegészítő tev.)"},
        {"L", "64", "Állami vezetői szolgálati jogviszony"},
        {"L", "21", "Jogviszony 21"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name(c.type, c.code).toStdString(), std::string(c.name)) << c.type << " " << c.code;
    EXPECT_EQ(ReadWithSecondConnection("SELECT COUNT(*) FROM Ertekkeszlet WHERE EK_TIPUS = 'G'"), QStringList{"49"});
    expectHandlesLeftClosed();

    const QStringList once = ReadWithSecondConnection("SELECT * FROM Ertekkeszlet ORDER BY EK_TIPUS, EK_ERTEK");
    UpgradeCompanyData(dm);
    EXPECT_EQ(ReadWithSecondConnection("SELECT * FROM Ertekkeszlet ORDER BY EK_TIPUS, EK_ERTEK"), once);
}

// The employees lacking a flag are found through an index that SQLite keeps up for every writer of the file:
// an employee another workstation (one still running an earlier version of this program, or a tool) writes
// without flags after the upgrade is mended at the next start, and an upgraded company's check is answered
// from that index instead of a walk through every employee. The table's description, and so its copies, know
// nothing of it.
TEST_F(DataUpgradeTest, FlagsLeftEmptyByAnotherWorkstationAreFoundWithoutAWalk) {
    db->exec(QStringLiteral("DELETE FROM Dolgozo"));
    employee("00000000001", "I", "N");
    UpgradeCompanyData(dm);

    const QByteArray path = (YearFolder() + QStringLiteral("/") + QLatin1String(kDatabaseFileName)).toUtf8();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "UPDATE Dolgozo SET DG_TSTR2 = NULL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    employee("00000000002", QVariant(), "I");

    UpgradeCompanyData(dm);
    EXPECT_EQ(ReadWithSecondConnection("SELECT DG_TORZSSZAM, DG_TSTR1, DG_TSTR2 FROM Dolgozo ORDER BY 1"),
              (QStringList{"00000000001|I|N", "00000000002|N|I"}));
    const QStringList plan = ReadWithSecondConnection(
        "EXPLAIN QUERY PLAN SELECT 1 FROM Dolgozo INDEXED BY dvx_Dolgozo_flags "
        "WHERE DG_TSTR1 IS NULL OR DG_TSTR2 IS NULL LIMIT 1");
    EXPECT_TRUE(plan.join('\n').contains("dvx_Dolgozo_flags")) << plan.join('\n').toStdString();
    EXPECT_EQ(ReadWithSecondConnection("SELECT COUNT(*) FROM Dolgozo INDEXED BY dvx_Dolgozo_flags "
                                       "WHERE DG_TSTR1 IS NULL OR DG_TSTR2 IS NULL"),
              QStringList{"0"});
    for (const IndexDef& index : db->describeTable(QStringLiteral("Dolgozo")).indexes)
        EXPECT_FALSE(index.name.contains(QLatin1String("dvx_"), Qt::CaseInsensitive)) << index.name.toStdString();
    expectHandlesLeftClosed();
}

// The payroll items whose own workplace is not the employee's are kept in an index SQLite keeps up for
// every writer: an item another workstation writes after the start is in it; one with the employee's
// workplace, or with none, is not (a save writes none of the index's pages for it).
TEST_F(DataUpgradeTest, PayItemsOfAnotherWorkplaceAreKeptInAnIndexOfTheirOwn) {
    db->copyTable(QStringLiteral("Szamfejt"), QStringLiteral("Szamfejt_001"), false);
    dm.TableSzamfejt.setTableName(QStringLiteral("Szamfejt_001"));
    UpgradeCompanyData(dm);
    for (const auto& [code, employeeWorkplace, own] :
         {std::tuple{"100", QVariant("000010"), QVariant("000010")}, {"101", QVariant("000010"), QVariant("000020")},
          {"102", QVariant(), QVariant("000030")}, {"103", QVariant("000010"), QVariant()},
          {"104", QVariant("000010"), QVariant("  ")}, {"105", QVariant(), QVariant()}})
        InsertRow(*db, "Szamfejt_001",
                  {{"SF_DGTORZSSZAM", "00000000001"}, {"SF_KIFIZDAT", "2016-03-10"}, {"SF_JCKOD", code},
                   {"SF_DGMHKOD", employeeWorkplace}, {"SF_MHKOD", own}});
    const QString index = PayItemWorkplaceIndexName(QStringLiteral("Szamfejt_001"));
    EXPECT_EQ(ReadWithSecondConnection(QStringLiteral("SELECT SF_JCKOD FROM Szamfejt_001 INDEXED BY %1 WHERE %2 "
                                                      "ORDER BY SF_JCKOD")
                                           .arg(index, PayItemOwnWorkplaceCondition())),
              (QStringList{"101", "102"}));
    for (const IndexDef& i : db->describeTable(QStringLiteral("Szamfejt_001")).indexes)
        EXPECT_FALSE(i.name.contains(QLatin1String("dvx_"), Qt::CaseInsensitive)) << i.name.toStdString();
    expectHandlesLeftClosed();
}

// Templates delivered before flagged every wage element for both parts of the absence fee's average, so
// the base wage was paid twice. An element that still carries exactly those flags is corrected; one the
// user changed keeps his flags, and the correction is made once: flags set later are the user's.
TEST_F(DataUpgradeTest, OldAbsenceFeeFlagsAreCorrectedWhereTheUserLeftThem) {
    const char* const flags =
        "SELECT JC_KOD, JC_BESZAMOSSZEG, JC_BESZAMIDOSZTO FROM Jogcim WHERE JC_KOD < '2' ORDER BY JC_KOD";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::pair<const char*, const char*>>> before;
        QStringList after;
    };
    const Case cases[] = {
        {"an old company",
         {{"100", {"I", "I"}}, {"101", {"I", "I"}}, {"102", {"I", "I"}}, {"102F", {"I", "I"}},
          {"103", {"I", "I"}}, {"104", {"I", "I"}}, {"105", {"I", "I"}}, {"106", {"I", "I"}},
          {"107", {"I", "I"}}, {"107F", {"I", "I"}}, {"108", {"I", "I"}}, {"110", {"N", "N"}},
          {"111", {"I", "I"}}, {"120", {"N", "N"}}},
         {"100|N|I", "101|N|I", "102|N|N", "102F|N|N", "103|N|N", "104|I|N", "105|N|I", "106|N|I", "107|N|N",
          "107F|N|N", "108|N|N", "110|I|I", "111|N|N", "120|N|N"}},
        {"an old company whose user changed some flags",
         {{"100", {"I", "I"}}, {"103", {"N", "I"}}, {"110", {"I", "N"}}, {"111", {"I", "I"}}},
         {"100|N|I", "103|N|I", "110|I|N", "111|N|N"}},
        {"a company whose user mended the base wage himself: nothing is touched",
         {{"100", {"N", "I"}}, {"104", {"I", "I"}}, {"110", {"N", "N"}}, {"111", {"N", "N"}}},
         {"100|N|I", "104|I|I", "110|N|N", "111|N|N"}},
    };
    for (const Case& c : cases) {
        db->exec(QStringLiteral("DELETE FROM Jogcim"));
        for (const auto& [code, pair] : c.before)
            payElement(QString::fromLatin1(code),
                       {{"JC_BESZAMOSSZEG", pair.first}, {"JC_BESZAMIDOSZTO", pair.second}});
        UpgradeCompanyData(dm);
        EXPECT_EQ(ReadWithSecondConnection(flags), c.after) << c.name;
        expectHandlesLeftClosed();
    }
    // After the correction the user sets the old flags again on purpose: the next start keeps them.
    db->exec(QStringLiteral("UPDATE Jogcim SET JC_BESZAMOSSZEG = 'I', JC_BESZAMIDOSZTO = 'I' WHERE JC_KOD = '111'"));
    UpgradeCompanyData(dm);
    EXPECT_EQ(ReadWithSecondConnection(flags), (QStringList{"100|N|I", "104|I|I", "110|N|N", "111|I|I"}));
}

// A list of rows as one text, in code order by byte (the table's own collation orders codes otherwise).
std::string InCodeOrder(QStringList rows) {
    std::sort(rows.begin(), rows.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return rows.join(QStringLiteral("  ")).toStdString();
}

// Pay elements delivered before carried a return row on none of the social contribution tax allowances
// but the researchers'. Every allowance element without a row gets the delivered one; a row the user gave
// an element, or a column alone, stays his.
TEST_F(DataUpgradeTest, AllowanceElementsOfAnEarlierDeliveryGetTheirReturnRows) {
    const char* const rows =
        "SELECT JC_KOD, JC_HAVIBEVSOR, JC_HAVIBEVOSZL FROM Jogcim WHERE JC_KOD LIKE '32%' ORDER BY JC_KOD";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Values>> before;
        QStringList after;  // code|row|column
    };
    const Case cases[] = {
        {"a company of the earlier delivery",
         {{"327", {}}, {"3271", {}}, {"3273", {{"JC_HAVIBEVSOR", 674}, {"JC_HAVIBEVOSZL", "A"}}}, {"327A", {}},
          {"327J", {}}, {"327N", {}}, {"327U", {}}, {"3282", {}}, {"3283", {{"JC_HAVIBEVSOR", 674}, {"JC_HAVIBEVOSZL", "C"}}},
          {"328J", {}}, {"328K", {}}, {"328N", {}}, {"328P", {}}, {"328U", {}}, {"328X", {}}},
         // The whole tax: 674 (3271 free zone, first period; 328X after child care, first period);
         // 14.5 points: 675 (327N, 327U/328U career starter's second period, 3282); 13.5 points: 676
         // (J); 7 points: 677 (K). The base in A, the allowance in C. No row for 327, 327A and 328P;
         // the missing researchers' elements are added with theirs.
         {"327|<null>|<null>", "3271|674|A", "3273|674|A", "3274|675|A", "327A|<null>|<null>", "327J|676|A",
          "327N|675|A", "327U|675|A", "3282|675|C", "3283|674|C", "3284|675|C", "328J|676|C", "328K|677|C",
          "328N|675|C", "328P|<null>|<null>", "328U|675|C", "328X|674|C"}},
        // The others get theirs all the same.
        {"a company whose user gave an allowance a row of his own",
         {{"327N", {{"JC_HAVIBEVSOR", 676}, {"JC_HAVIBEVOSZL", "A"}}}, {"328N", {}}, {"327J", {}}},
         {"327J|676|A", "327N|676|A", "3273|674|A", "3274|675|A", "3283|674|C", "3284|675|C", "328N|675|C"}},
        {"a column alone is the user's too",
         {{"328K", {{"JC_HAVIBEVOSZL", "C"}}}, {"327K", {}}},
         {"3273|674|A", "3274|675|A", "327K|677|A", "3283|674|C", "3284|675|C", "328K|<null>|C"}},
    };
    for (const Case& c : cases) {
        db->exec(QStringLiteral("DELETE FROM Jogcim"));
        for (const auto& [code, values] : c.before)
            payElement(QString::fromLatin1(code), values);
        UpgradeCompanyData(dm);
        EXPECT_EQ(InCodeOrder(ReadWithSecondConnection(rows)), InCodeOrder(c.after)) << c.name;
        expectHandlesLeftClosed();
    }

    // The user empties an allowance's row after the upgrade: an allowance element without a row has
    // its delivered one again at the next start.
    db->exec(QStringLiteral("DELETE FROM Jogcim"));
    for (const char* code : {"327N", "328N", "327J", "328J"})
        payElement(QString::fromLatin1(code));
    UpgradeCompanyData(dm);
    db->exec(QStringLiteral("UPDATE Jogcim SET JC_HAVIBEVSOR = NULL, JC_HAVIBEVOSZL = NULL WHERE JC_KOD = '328N'"));
    UpgradeCompanyData(dm);
    EXPECT_EQ(InCodeOrder(ReadWithSecondConnection(rows)),
              InCodeOrder({"327J|676|A", "327N|675|A", "3273|674|A", "3274|675|A", "3283|674|C", "3284|675|C",
                           "328J|676|C", "328N|675|C"}));
}

// A company of the earlier delivery whose clerk set a row of his own on 327J: the other 27 allowance
// elements with a delivered row get theirs, the clerk's stays, and the next start writes nothing.
TEST_F(DataUpgradeTest, ClerksOwnRowStaysAndTheOtherAllowancesGetTheirs) {
    FillTableFromTemplate(*db, QStringLiteral("Jogcim"), QStringLiteral("Jogcim"));
    const char* const allowance =
        "length(JC_KOD) = 4 AND substr(JC_KOD, 1, 3) IN ('327', '328') AND JC_KOD NOT IN ('3273', '3274', '3283', "
        "'3284')";
    const char* const rows = "SELECT JC_KOD, JC_HAVIBEVSOR, JC_HAVIBEVOSZL FROM Jogcim WHERE %1 ORDER BY JC_KOD";
    const QStringList delivered = ReadWithSecondConnection(QString::fromLatin1(rows).arg(QLatin1String(allowance)));
    db->exec(QStringLiteral("UPDATE Jogcim SET JC_HAVIBEVSOR = NULL, JC_HAVIBEVOSZL = NULL WHERE %1")
                 .arg(QLatin1String(allowance)));
    db->exec(QStringLiteral("UPDATE Jogcim SET JC_HAVIBEVSOR = 681, JC_HAVIBEVOSZL = 'C' WHERE JC_KOD = '327J'"));

    UpgradeCompanyData(dm);
    // The delivered rows (27 besides 327J's), the clerk's 681/C in place of 327J's 676/A.
    ASSERT_EQ(delivered.filter(QStringLiteral("|67")).size(), 28);
    QStringList expected = delivered;
    expected.replaceInStrings(QStringLiteral("327J|676|A"), QStringLiteral("327J|681|C"));
    ASSERT_NE(expected, delivered);
    EXPECT_EQ(InCodeOrder(ReadWithSecondConnection(QString::fromLatin1(rows).arg(QLatin1String(allowance)))),
              InCodeOrder(expected));
    expectHandlesLeftClosed();

    const int changes = sqlite3_total_changes(db->handle());
    UpgradeCompanyData(dm);
    EXPECT_EQ(sqlite3_total_changes(db->handle()), changes);
}

// A year database of the previous version: its templates, its reference table of the form rows and a
// company of it know no return row of the allowances but the researchers'. The start upgrades the
// templates and the reference table, the opening of the company its pay elements; all three then hold
// what a new year database is delivered with, and the next start and opening write nothing.
TEST_F(DataUpgradeTest, DatabaseOfThePreviousVersionGetsTheAllowanceRows) {
    FillTableFromTemplate(*db, QStringLiteral("Jogcim"), QStringLiteral("Jogcim"));
    const char* const allowance =
        "length(JC_KOD) = 4 AND substr(JC_KOD, 1, 3) IN ('327', '328') AND JC_KOD NOT IN ('3273', '3274', '3283', "
        "'3284')";
    const auto rows = [&](const char* table) {
        return ReadWithSecondConnection(QStringLiteral("SELECT JC_KOD, JC_HAVIBEVSOR, JC_HAVIBEVOSZL FROM %1 WHERE %2 "
                                                       "ORDER BY JC_KOD")
                                            .arg(QLatin1String(table), QLatin1String(allowance)));
    };
    const auto wholeRows = [&](const char* table) {
        return ReadWithSecondConnection(
            QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY JC_KOD").arg(QLatin1String(table), QLatin1String(allowance)));
    };
    const QStringList delivered = rows("Jogcim");
    const QStringList deliveredReference = wholeRows("JC2016");
    // The delivered rows, worked out by hand: fourteen letters the payroll computes, each with its base
    // (A) and its allowance (C) in the row of what the allowance leaves of the tax; the other letters
    // have none.
    EXPECT_EQ(InCodeOrder(delivered.filter(QStringLiteral("|67"))),
              InCodeOrder({"3271|674|A", "3272|675|A", "3281|674|C", "3282|675|C", "327J|676|A", "327K|677|A",
                           "327N|675|A", "327O|675|A", "327R|674|A", "327S|675|A", "327T|674|A", "327U|675|A",
                           "327V|674|A", "327W|675|A", "327X|674|A", "327Y|675|A", "328J|676|C", "328K|677|C",
                           "328N|675|C", "328O|675|C", "328R|674|C", "328S|675|C", "328T|674|C", "328U|675|C",
                           "328V|674|C", "328W|675|C", "328X|674|C", "328Y|675|C"}));
    EXPECT_EQ(delivered.size(), 2 * 26);  // the 327 and 328 elements of A-I, J-P, R-Y, 1 and 2
    EXPECT_EQ(InCodeOrder(rows("JC2016")), InCodeOrder(delivered.filter(QStringLiteral("|67"))));
    ASSERT_EQ(deliveredReference.size(), 28);

    // The previous version: no row on the allowances, none of them in the reference table.
    db->exec(QStringLiteral("UPDATE Jogcim SET JC_HAVIBEVSOR = NULL, JC_HAVIBEVOSZL = NULL WHERE %1")
                 .arg(QLatin1String(allowance)));
    db->exec(QStringLiteral("DELETE FROM JC2016 WHERE %1").arg(QLatin1String(allowance)));
    // Company 001, made from these templates.
    const std::pair<const char*, Table*> company[] = {
        {"Ertekkeszlet", &dm.TableErtekkeszlet}, {"KifHely", &dm.TableKifhely}, {"MHely", &dm.TableMhely},
        {"Dolgozo", &dm.TableDolgozo},           {"Jogcim", &dm.TableJogcim},   {"RJogcim", &dm.TableRJogcim},
        {"Szamfejt", &dm.TableSzamfejt},         {"Utal", &dm.TableUtal},       {"Hozzatartozo", &dm.TableHozzatartozo}};
    for (const auto& [base, handle] : company)
        db->copyTable(QLatin1String(base), QLatin1String(base) + QStringLiteral("_001"), true);
    ASSERT_EQ(rows("Jogcim_001").size(), 2 * 26);
    ASSERT_EQ(rows("Jogcim_001").filter(QStringLiteral("|67")), QStringList());

    const auto startAndOpenTheCompany = [&] {
        // The start works on the templates, by the names the handles are made with.
        for (const auto& [base, handle] : company)
            handle->setTableName(QLatin1String(base));
        TestOpenStartupTables(dm);
        // The company switch points the handles at the company's tables and upgrades them.
        for (const auto& [base, handle] : company)
            handle->setTableName(QLatin1String(base) + QStringLiteral("_001"));
        UpgradeCompanyData(dm);
        expectHandlesLeftClosed();
    };
    startAndOpenTheCompany();
    EXPECT_EQ(InCodeOrder(rows("Jogcim")), InCodeOrder(delivered));
    EXPECT_EQ(InCodeOrder(rows("Jogcim_001")), InCodeOrder(delivered));
    EXPECT_EQ(InCodeOrder(wholeRows("JC2016")), InCodeOrder(deliveredReference));

    const int changes = sqlite3_total_changes(db->handle());
    startAndOpenTheCompany();
    EXPECT_EQ(sqlite3_total_changes(db->handle()), changes);
}

// The reference table of the previous version that has a row of an allowance without its return row:
// the row gets the delivered one; the rest of it is left as it is.
TEST_F(DataUpgradeTest, ReferenceRowWithoutItsReturnRowGetsTheDeliveredOne) {
    db->exec(QStringLiteral("UPDATE JC2016 SET JC_HAVIBEVSOR = NULL, JC_HAVIBEVOSZL = NULL, JC_NEV = 'Régi' "
                            "WHERE JC_KOD = '328W'"));
    UpgradeCompanyData(dm);
    EXPECT_EQ(ReadWithSecondConnection("SELECT JC_NEV, JC_HAVIBEVSOR, JC_HAVIBEVOSZL FROM JC2016 WHERE JC_KOD = '328W'"),
              QStringList{"Régi|675|C"});
}

// The age allowance's elements, once delivered as "… 55 év felett" though they carry the allowance of
// the young too: in the company's elements and in the year's reference table a name as once delivered
// gets the delivered one; a name the clerk gave stays.
TEST_F(DataUpgradeTest, AgeAllowanceElementsNamedForTheOldAloneGetTheirDeliveredNames) {
    db->exec(QStringLiteral("DELETE FROM Jogcim WHERE JC_KOD IN ('327S', '328S')"));
    payElement("327S", {{"JC_NEV", QStringLiteral("Szocho alap 55 év felett")}});
    payElement("328S", {{"JC_NEV", QStringLiteral("Saját kedvezmény")}});
    db->exec(QStringLiteral("UPDATE JC2016 SET JC_NEV = 'Szocho kedv. 55 év felett' WHERE JC_KOD = '328S'"));
    UpgradeCompanyData(dm);
    EXPECT_EQ(ReadWithSecondConnection("SELECT JC_KOD, JC_NEV FROM Jogcim WHERE JC_KOD IN ('327S', '328S') ORDER BY 1"),
              (QStringList{"327S|Szocho alap életkor szerinti", "328S|Saját kedvezmény"}));
    EXPECT_EQ(ReadWithSecondConnection("SELECT JC_NEV FROM JC2016 WHERE JC_KOD = '328S'"),
              QStringList{"Szocho kedv. életkor szerinti"});
    // Once renamed, a later start writes nothing.
    const int changes = sqlite3_total_changes(db->handle());
    UpgradeCompanyData(dm);
    EXPECT_EQ(sqlite3_total_changes(db->handle()), changes);
}

// The start-up asks the database about these codes before it reads a delivered file: they must be
// exactly the allowance elements (327x and 328x, the researchers' four apart) that the delivered pay
// elements and the year's reference table give a return row, or an element lacking its row would never
// be mended.
TEST_F(DataUpgradeTest, TheCodesAskedAboutAreTheAllowanceElementsDeliveredWithAReturnRow) {
    QStringList asked;
    for (const char* code : kAllowanceCodesWithReturnRows)
        asked << QString::fromLatin1(code);
    const QStringList researchers = {"3273", "3274", "3283", "3284"};
    for (const QString& base : {QStringLiteral("Jogcim"), QStringLiteral("JC2016")}) {
        QStringList delivered;
        for (const TemplateRow& r : LoadTemplateRows(base).rows) {
            const QString code = r.text(QStringLiteral("JC_KOD"));
            if (code.size() == 4 && (code.startsWith(QLatin1String("327")) || code.startsWith(QLatin1String("328"))) &&
                !researchers.contains(code) && !r.value(QStringLiteral("JC_HAVIBEVSOR")).isNull())
                delivered << code;
        }
        delivered.sort();
        EXPECT_EQ(delivered, asked) << base.toStdString();
    }
}

// A year database of the previous version knows no return row for the service charge (220A), its 15 %
// pension contribution (300A), the early-retirement insurance contribution (339) and the social
// contribution tax of the father's days (390), in its reference table or in a company its refresh gave
// rows to. The start gives the reference table the delivered rows; the opening of a refreshed company
// gives its four elements the same rows, a row the clerk set on one of them staying his; a company never
// refreshed waits for its refresh. The next start and opening write nothing.
//   delivered: 220A sheet 04 row 300 column D (an income of employment), 300A row 559 C (beside the
//   service charges of row 558), 339 row 557 C, 390 row 386 C (with 330, the social contribution tax)
TEST_F(DataUpgradeTest, DatabaseOfThePreviousVersionGetsTheRowsDeliveredSince) {
    const char* const later = "JC_KOD IN ('220A', '300A', '339', '390')";
    const auto rows = [&](const char* table, const char* which) {
        return ReadWithSecondConnection(QStringLiteral("SELECT JC_KOD, JC_HAVIBEVSOR, JC_HAVIBEVOSZL FROM %1 WHERE %2 "
                                                       "ORDER BY JC_KOD")
                                            .arg(QLatin1String(table), QLatin1String(which)));
    };
    const QStringList deliveredRows = {"220A|300|D", "300A|559|C", "339|557|C", "390|386|C"};
    ASSERT_EQ(rows("JC2016", later), deliveredRows);
    const QStringList deliveredReference = ReadWithSecondConnection("SELECT * FROM JC2016 ORDER BY JC_KOD");

    FillTableFromTemplate(*db, QStringLiteral("Jogcim"), QStringLiteral("Jogcim"));
    // Two companies of the previous version: 001 refreshed from its reference table (313A in row 313),
    // where the clerk gave 339 a row of his own; 002 never refreshed.
    const std::pair<const char*, Table*> tables[] = {
        {"Ertekkeszlet", &dm.TableErtekkeszlet}, {"KifHely", &dm.TableKifhely}, {"MHely", &dm.TableMhely},
        {"Dolgozo", &dm.TableDolgozo},           {"Jogcim", &dm.TableJogcim},   {"RJogcim", &dm.TableRJogcim},
        {"Szamfejt", &dm.TableSzamfejt},         {"Utal", &dm.TableUtal},       {"Hozzatartozo", &dm.TableHozzatartozo}};
    for (const char* company : {"001", "002"})
        for (const auto& [base, handle] : tables)
            db->copyTable(QLatin1String(base), QLatin1String(base) + QStringLiteral("_") + QLatin1String(company), true);
    db->exec(QStringLiteral("UPDATE Jogcim_001 SET JC_HAVIBEVSOR = (SELECT r.JC_HAVIBEVSOR FROM JC2016 r WHERE "
                            "r.JC_KOD = Jogcim_001.JC_KOD), JC_HAVIBEVOSZL = (SELECT r.JC_HAVIBEVOSZL FROM JC2016 r "
                            "WHERE r.JC_KOD = Jogcim_001.JC_KOD) WHERE JC_KOD IN (SELECT JC_KOD FROM JC2016)"));
    for (const char* table : {"JC2016", "Jogcim_001"})
        db->exec(QStringLiteral("UPDATE %1 SET JC_HAVIBEVSOR = NULL, JC_HAVIBEVOSZL = NULL WHERE %2")
                     .arg(QLatin1String(table), QLatin1String(later)));
    db->exec(QStringLiteral("UPDATE Jogcim_001 SET JC_HAVIBEVSOR = 556, JC_HAVIBEVOSZL = 'C' WHERE JC_KOD = '339'"));
    ASSERT_EQ(rows("Jogcim_001", "JC_KOD = '313A'"), QStringList{"313A|313|D"});
    const QStringList before002 = ReadWithSecondConnection("SELECT * FROM Jogcim_002 ORDER BY JC_KOD");

    const auto startAndOpen = [&](const char* company) {
        for (const auto& [base, handle] : tables)
            handle->setTableName(QLatin1String(base));
        TestOpenStartupTables(dm);
        for (const auto& [base, handle] : tables)
            handle->setTableName(QLatin1String(base) + QStringLiteral("_") + QLatin1String(company));
        UpgradeCompanyData(dm);
        expectHandlesLeftClosed();
    };
    startAndOpen("001");
    startAndOpen("002");
    EXPECT_EQ(ReadWithSecondConnection("SELECT * FROM JC2016 ORDER BY JC_KOD"), deliveredReference);
    EXPECT_EQ(rows("Jogcim_001", later), (QStringList{"220A|300|D", "300A|559|C", "339|556|C", "390|386|C"}));
    EXPECT_EQ(ReadWithSecondConnection("SELECT * FROM Jogcim_002 ORDER BY JC_KOD"), before002);

    const int changes = sqlite3_total_changes(db->handle());
    startAndOpen("001");
    startAndOpen("002");
    EXPECT_EQ(sqlite3_total_changes(db->handle()), changes);
}
