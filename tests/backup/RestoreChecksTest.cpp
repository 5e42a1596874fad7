// Restores from archives that are sound zip files but hold a database that may not replace live data:
// each is refused in both modes, the live database stays byte for byte, and no folder is left behind.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

#include "BackupFixture.h"
#include "ZipTestUtil.h"
#include "core/Catalogue.h"
#include "core/YearDatabase.h"
#include "masterdata/CompanyTables.h"
#include "platform/db/Database.h"
#include "platform/db/Presence.h"
#include "platform/zip/ZipWriter.h"

namespace dv {
namespace {

using namespace backup_text;

class RestoreChecks : public test::HomeTest {
protected:
    void SetUp() override {
        folder = home.file("Dovrima/2016");
        QDir().mkpath(folder + "/Ment");
        CreateYearDatabaseIfMissing(folder);
        auto db = Database::open(folder);
        CreateCompanyTableSet(*db, "001");
    }
    BackupSettings settings() {
        BackupSettings s;
        s.alias = "VX16";
        s.aliasFolder = folder;
        return s;
    }
    QString archive() const { return folder + "/Ment/VX16_16-03-05_14-07-09.zip"; }
    // The payment place 000001 and its workplace 000010, which the employees of the cases below work at.
    static QString places() {
        return QStringLiteral("INSERT INTO KifHely_001 (KH_KOD, KH_NEV) VALUES ('000001', 'Központ'); "
                              "INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000010', 'Iroda', "
                              "'000001'); ");
    }
    // A copy of the live database changed by SQL, as the archive's database member.
    QByteArray changed(const QString& sql) {
        const QString copy = home.file("copy.db");
        QFile::remove(copy);
        QFile::copy(folder + "/Dovrima.db", copy);
        if (!sql.isEmpty()) test::TestDb(copy).exec(sql);
        return test::ReadFile(copy);
    }
    // The live database as a UTF-16 file: the same tables, indexes and rows, every text in UTF-16. SQLite
    // answers queries on it as on the original, but attaches no UTF-8 database to it.
    QByteArray inUtf16() {
        const QString copy = home.file("utf16.db");
        QFile::remove(copy);
        test::TestDb live(folder + "/Dovrima.db");
        test::TestDb target(copy);
        target.exec("PRAGMA encoding = 'UTF-16le'");
        target.exec("BEGIN");
        const auto each = [](sqlite3* db, const QString& sql, const std::function<void(sqlite3_stmt*)>& row) {
            sqlite3_stmt* st = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sql.toStdString();
            while (sqlite3_step(st) == SQLITE_ROW) row(st);
            sqlite3_finalize(st);
        };
        const auto text = [](sqlite3_stmt* st, int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        };
        QStringList tables, indexes;
        each(live.get(), "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL", [&](sqlite3_stmt* st) {
            if (text(st, 0) == "table") {
                target.exec(text(st, 2));
                tables << text(st, 1);
            } else {
                indexes << text(st, 2);
            }
        });
        for (const QString& t : tables) {
            int columns = 0;
            each(live.get(), QStringLiteral("SELECT count(*) FROM pragma_table_info('%1')").arg(t),
                 [&](sqlite3_stmt* st) { columns = sqlite3_column_int(st, 0); });
            QStringList marks;
            for (int i = 1; i <= columns; ++i)
                marks << QStringLiteral("?%1").arg(i);
            sqlite3_stmt* insert = nullptr;
            const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(t, marks.join(", ")).toUtf8();
            EXPECT_EQ(sqlite3_prepare_v2(target.get(), sql.constData(), -1, &insert, nullptr), SQLITE_OK) << sql.constData();
            each(live.get(), QStringLiteral("SELECT * FROM \"%1\"").arg(t), [&](sqlite3_stmt* st) {
                for (int i = 0; i < columns; ++i)
                    sqlite3_bind_value(insert, i + 1, sqlite3_column_value(st, i));
                EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
                sqlite3_reset(insert);
            });
            sqlite3_finalize(insert);
        }
        for (const QString& sql : indexes)
            target.exec(sql);
        target.exec("COMMIT");
        return test::ReadFile(copy);
    }
    void writeArchive(const std::vector<std::pair<QString, QByteArray>>& members) {
        QFile::remove(archive());
        ZipWriter w(archive());
        for (const auto& [n, d] : members)
            w.addData(n, d);
        w.write();
    }
    // SQL that makes the table anew from its stored CREATE text with `from` replaced by `to`, rows kept (its
    // indexes go with the old table).
    QString rebuilt(const QString& table, const QString& from, const QString& to) {
        test::TestDb live(folder + "/Dovrima.db");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(live.get(), "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &st,
                           nullptr);
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
        QString create;
        if (sqlite3_step(st) == SQLITE_ROW) create = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        EXPECT_TRUE(create.contains(from)) << create.toStdString() << " / " << from.toStdString();
        create.replace(from, to);
        return QStringLiteral("ALTER TABLE \"%1\" RENAME TO regi; %2; INSERT INTO \"%1\" SELECT * FROM regi; DROP TABLE regi")
            .arg(table, create);
    }
    QStringList keptDatabases() const {
        return QDir(home.file("Dovrima")).entryList({"*_Dovrima_*"}, QDir::Files);
    }
    QStringList folderEntries() const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString folder;
    test::RecordingPrompter prompter;
};

TEST_F(RestoreChecks, BadDatabasesAreRefusedInBothModesWithTheLiveDataUntouched) {
    const QByteArray bigZeros(80 << 20, '\0');
    QStringList names;
    for (const auto& f : CatalogueTable("Szamfejt").fields)
        names << f.name;
    const QString payrollColumns = names.join(", ");
    // An employee with every required column, the three named ones as given.
    const auto employee = [](const char* name, const char* entered, const char* wage) {
        return QStringLiteral("INSERT INTO Dolgozo_001 (DG_TORZSSZAM, DG_NEV, DG_BELEPDAT, DG_ADOAZ, DG_MHKOD, "
                              "DG_BERFORM, DG_ALKMIN, DG_ALAPBER, DG_NAPIKOTORA, DG_HETIKOTORA, DG_MUNKAREND, "
                              "DG_NAPIATL) VALUES ('00000000001', %1, %2, '8123456789', '000010', '1', '1', %3, 8, "
                              "40, '1', 9195.4)")
            .arg(name, entered, wage);
    };
    // Employee 00000000001 and a payroll row of March paid on `paid` to the employee `number`.
    const auto paidRow = [&](const char* number, const char* paid) {
        return employee("'Kiss Anna'", "'2016-01-04'", "200000") +
               QStringLiteral("; INSERT INTO Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_JCKOD, "
                              "SF_SORSZAM) VALUES (%1, 3, '%2', '100', 1)")
                   .arg(number ? QStringLiteral("'%1'").arg(number) : QStringLiteral("NULL"), paid);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> members;
        const char* reason;
    };
    const std::vector<Case> cases = {
        // Payroll rows no clerk could have stored: paid outside the database's year (2016, whose income
        // is paid up to 10 January 2017), on no date, or to an employee the company does not have. Every
        // list and return would count them in a year or for a person they do not belong to.
        {"payroll row paid in February of the next year",
         {{"2016/Dovrima.db", changed(paidRow("00000000001", "2017-02-01"))}},
         "A(z) Szamfejt_001 tábla SF_KIFIZDAT oszlopában a megengedettől eltérő érték van (2017-02-01; 2016.01.01. "
         "és 2017.01.10. közötti dátum lehet)."},
        {"payroll row paid the day after the year's last payment day",
         {{"2016/Dovrima.db", changed(paidRow("00000000001", "2017-01-11"))}},
         "A(z) Szamfejt_001 tábla SF_KIFIZDAT oszlopában a megengedettől eltérő érték van (2017-01-11; 2016.01.01. "
         "és 2017.01.10. közötti dátum lehet)."},
        {"payroll row paid in the year before",
         {{"2016/Dovrima.db", changed(paidRow("00000000001", "2015-03-31"))}},
         "A(z) Szamfejt_001 tábla SF_KIFIZDAT oszlopában a megengedettől eltérő érték van (2015-03-31; 2016.01.01. "
         "és 2017.01.10. közötti dátum lehet)."},
        {"payroll row paid the day before the year",
         {{"2016/Dovrima.db", changed(paidRow("00000000001", "2015-12-31"))}},
         "A(z) Szamfejt_001 tábla SF_KIFIZDAT oszlopában a megengedettől eltérő érték van (2015-12-31; 2016.01.01. "
         "és 2017.01.10. közötti dátum lehet)."},
        {"payroll row paid on no date", {{"2016/Dovrima.db", changed(paidRow("00000000001", "2016-02-30"))}},
         "A(z) Szamfejt_001 tábla SF_KIFIZDAT oszlopában a megengedettől eltérő érték van (2016-02-30; 2016.01.01. "
         "és 2017.01.10. közötti dátum lehet)."},
        {"payroll row of an employee who does not exist",
         {{"2016/Dovrima.db", changed(paidRow("00000000002", "2016-04-10"))}},
         "A(z) Szamfejt_001 tábla SF_DGTORZSSZAM oszlopában nem létező dolgozó törzsszáma van (00000000002): a(z) "
         "Dolgozo_001 táblában nincs ilyen dolgozó."},
        {"payroll row of no employee", {{"2016/Dovrima.db", changed(paidRow(nullptr, "2016-04-10"))}},
         "A(z) Szamfejt_001 tábla SF_DGTORZSSZAM oszlopában nem létező dolgozó törzsszáma van (üres): a(z) "
         "Dolgozo_001 táblában nincs ilyen dolgozó."},
        // Rows naming a row of the company that is not there, which no window lets a clerk leave: the next
        // computation saved the employee's rows under a workplace of no name and an empty payment place,
        // and the lists counted a dependant for nobody.
        {"dependant of no employee",
         {{"2016/Dovrima.db", changed(places() + employee("'Kiss Anna'", "'2016-01-04'", "200000") +
                                      "; INSERT INTO Hozzatartozo_001 (HT_DGTORZSSZAM, HT_NEV) VALUES "
                                      "('00000000009', 'Kiss Péter')")}},
         "A(z) Hozzatartozo_001 tábla HT_DGTORZSSZAM oszlopában nem létező dolgozó törzsszáma van (00000000009): "
         "a(z) Dolgozo_001 táblában nincs ilyen dolgozó."},
        {"dependant of an empty employee number",
         {{"2016/Dovrima.db", changed(places() + "INSERT INTO Hozzatartozo_001 (HT_DGTORZSSZAM, HT_NEV) VALUES "
                                                 "('', 'Kiss Péter')")}},
         "A(z) Hozzatartozo_001 tábla HT_DGTORZSSZAM oszlopában nem létező dolgozó törzsszáma van (üres): a(z) "
         "Dolgozo_001 táblában nincs ilyen dolgozó."},
        {"employee of a workplace that does not exist",
         {{"2016/Dovrima.db", changed(places() + employee("'Kiss Anna'", "'2016-01-04'", "200000") +
                                      "; UPDATE Dolgozo_001 SET DG_MHKOD = '777777'")}},
         "A(z) Dolgozo_001 tábla DG_MHKOD oszlopában nem létező munkahely kódja van (777777): a(z) MHely_001 "
         "táblában nincs ilyen munkahely."},
        {"payroll row of the employee's workplace that does not exist",
         {{"2016/Dovrima.db", changed(places() + paidRow("00000000001", "2016-04-10") +
                                      "; UPDATE Szamfejt_001 SET SF_DGMHKOD = '777777', SF_DGKHKOD = ''")}},
         "A(z) Szamfejt_001 tábla SF_DGMHKOD oszlopában nem létező munkahely kódja van (777777): a(z) MHely_001 "
         "táblában nincs ilyen munkahely."},
        {"payroll row charged to a workplace that does not exist",
         {{"2016/Dovrima.db", changed(places() + paidRow("00000000001", "2016-04-10") +
                                      "; UPDATE Szamfejt_001 SET SF_DGMHKOD = '000010', SF_MHKOD = '000020'")}},
         "A(z) Szamfejt_001 tábla SF_MHKOD oszlopában nem létező munkahely kódja van (000020): a(z) MHely_001 "
         "táblában nincs ilyen munkahely."},
        // The change history's copies name the employee and the workplace as his row does: a month before a
        // dated change is computed under the copy's workplace, and a copy is read by the employee's number.
        {"history copy of an employee who does not exist",
         {{"2016/Dovrima.db", changed(places() + employee("'Kiss Anna'", "'2016-01-04'", "200000") +
                                      "; INSERT INTO DolgRegi_001 (DG_SORSZAM, DG_TORZSSZAM, DG_NEV, DG_MHKOD, "
                                      "DG_ERVENYVEG) VALUES (1, '00000000009', 'Nagy Éva', '000010', '2016-07-31')")}},
         "A(z) DolgRegi_001 tábla DG_TORZSSZAM oszlopában nem létező dolgozó törzsszáma van (00000000009): a(z) "
         "Dolgozo_001 táblában nincs ilyen dolgozó."},
        {"history copy of a workplace that does not exist",
         {{"2016/Dovrima.db", changed(places() + employee("'Kiss Anna'", "'2016-01-04'", "200000") +
                                      "; INSERT INTO DolgRegi_001 (DG_SORSZAM, DG_TORZSSZAM, DG_NEV, DG_MHKOD, "
                                      "DG_ERVENYVEG) VALUES (1, '00000000001', 'Kiss Anna', '000020', '2016-07-31')")}},
         "A(z) DolgRegi_001 tábla DG_MHKOD oszlopában nem létező munkahely kódja van (000020): a(z) MHely_001 "
         "táblában nincs ilyen munkahely."},
        // The payment lists select the payroll rows by their payment place.
        {"payroll row of a payment place that does not exist",
         {{"2016/Dovrima.db", changed(places() + paidRow("00000000001", "2016-04-10") +
                                      "; UPDATE Szamfejt_001 SET SF_DGMHKOD = '000010', SF_DGKHKOD = '000077'")}},
         "A(z) Szamfejt_001 tábla SF_DGKHKOD oszlopában nem létező kifizetőhely kódja van (000077): a(z) "
         "KifHely_001 táblában nincs ilyen kifizetőhely."},
        {"workplace of a payment place that does not exist",
         {{"2016/Dovrima.db", changed(places() + "UPDATE MHely_001 SET MH_KHKOD = '000009'")}},
         "A(z) MHely_001 tábla MH_KHKOD oszlopában nem létező kifizetőhely kódja van (000009): a(z) KifHely_001 "
         "táblában nincs ilyen kifizetőhely."},
        {"0 bytes", {{"2016/Dovrima.db", QByteArray()}}, "üres fájl"},
        {"empty database", {}, "hiányzik"},  // members made below
        {"foreign table", {{"2016/Dovrima.db", changed("CREATE TABLE Idegen_001 (a TEXT)")}}, "Ismeretlen tábla"},
        {"wrong columns",
         {{"2016/Dovrima.db", changed("DROP TABLE Szamfejt_001; CREATE TABLE Szamfejt_001 (x TEXT); "
                                      "INSERT INTO Szamfejt_001 VALUES ('y')")}},
         "Szamfejt_001 tábla oszlopai"},
        // A backup of an older database may lack only the columns added since; any other missing column
        // is still another form of the table, named alone.
        {"column missing beside a later one",
         {{"2016/Dovrima.db", changed("ALTER TABLE Cegek DROP COLUMN CG_KIVAHO; ALTER TABLE Cegek DROP COLUMN CG_KSH")}},
         "A(z) Cegek tábla oszlopai eltérnek a programétól (hiányzik: CG_KSH; idegen: )"},
        {"column missing from a table without later columns",
         {{"2016/Dovrima.db", changed("ALTER TABLE Dolgozo_001 DROP COLUMN DG_GYERMSZAM")}},
         "A(z) Dolgozo_001 tábla oszlopai eltérnek a programétól (hiányzik: DG_GYERMSZAM; idegen: )"},
        {"later column beside a foreign one",
         {{"2016/Dovrima.db", changed("ALTER TABLE Cegek DROP COLUMN CG_KIVAHO; ALTER TABLE Cegek ADD COLUMN CG_X SMALLINT")}},
         "A(z) Cegek tábla oszlopai eltérnek a programétól (hiányzik: ; idegen: CG_X)"},
        {"trigger", {{"2016/Dovrima.db", changed("CREATE TRIGGER t AFTER INSERT ON Cegek BEGIN DELETE FROM Cegek; END")}},
         "trigger t"},
        {"view", {{"2016/Dovrima.db", changed("CREATE VIEW v AS SELECT 1")}}, "view v"},
        {"WAL mode", {{"2016/Dovrima.db", changed("PRAGMA journal_mode=WAL")}}, "WAL"},
        // A database whose texts are in UTF-16 answers every query, but no other database can be attached
        // to it: after a full restore every company restore failed, even of a good archive.
        {"texts in UTF-16", {{"2016/Dovrima.db", inUtf16()}},
         "A mentett adatbázis szövegei UTF-16 kódolásúak; a program csak UTF-8 kódolású adatbázist használ, ezért "
         "nem tölthető vissza!"},
        {"wrong year", {{"2016/Dovrima.db", changed("UPDATE Naptar SET NT_DATUM = '2015' || substr(NT_DATUM, 5)")}},
         "A mentés éve (2015)"},
        {"missing company table", {{"2016/Dovrima.db", changed("DROP TABLE Jogcim_001")}}, "Jogcim_001"},
        {"inflates past the limit", {{"2016/Dovrima.db", changed("")}, {"2016/nulla.bin", bigZeros}}, "túl nagy"},
        // Only the lists' own work tables are left out of a restore; any other name is still foreign.
        {"unknown list stem", {{"2016/Dovrima.db", changed("CREATE TABLE List_Ismeretlen_PC01 (a TEXT)")}},
         "Ismeretlen tábla a mentésben: List_Ismeretlen_PC01"},
        {"stem without the separator", {{"2016/Dovrima.db", changed("CREATE TABLE List_BerlapPC01 (a TEXT)")}},
         "Ismeretlen tábla a mentésben: List_BerlapPC01"},
        {"suffix longer than a computer name",
         {{"2016/Dovrima.db", changed("CREATE TABLE List_Berlap_ABCDEFGHIJKLMNOP (a TEXT)")}},
         "Ismeretlen tábla a mentésben: List_Berlap_ABCDEFGHIJKLMNOP"},
        {"suffix with a character no computer name keeps",
         {{"2016/Dovrima.db", changed("CREATE TABLE \"List_Berlap_PC-01\" (a TEXT)")}},
         "Ismeretlen tábla a mentésben: List_Berlap_PC-01"},
        {"stem followed by a bare separator", {{"2016/Dovrima.db", changed("CREATE TABLE List_Berlap_ (a TEXT)")}},
         "Ismeretlen tábla a mentésben: List_Berlap_"},
        // Only the upgrade's own helper index over the employees is taken back, and only as it makes it.
        {"helper index made unique",
         {{"2016/Dovrima.db", changed("CREATE UNIQUE INDEX dvx_Dolgozo_001_flags ON Dolgozo_001(DG_TORZSSZAM) "
                                      "WHERE DG_TSTR1 IS NULL OR DG_TSTR2 IS NULL")}},
         "idegen index: dvx_Dolgozo_001_flags"},
        {"helper index over another column",
         {{"2016/Dovrima.db", changed("CREATE INDEX dvx_Dolgozo_001_flags ON Dolgozo_001(DG_NEV) "
                                      "WHERE DG_TSTR1 IS NULL OR DG_TSTR2 IS NULL")}},
         "idegen index: dvx_Dolgozo_001_flags"},
        {"helper index's name on another table",
         {{"2016/Dovrima.db", changed("CREATE INDEX dvx_Dolgozo_001_flags ON MHely_001(MH_KOD) WHERE MH_NEV IS NULL")}},
         "idegen index: dvx_Dolgozo_001_flags"},
        {"payroll helper index over another column",
         {{"2016/Dovrima.db", changed("CREATE INDEX dvx_Szamfejt_001_mhkod ON Szamfejt_001(SF_DGMHKOD) "
                                      "WHERE SF_MHKOD IS NOT SF_DGMHKOD AND trim(SF_MHKOD) <> ''")}},
         "idegen index: dvx_Szamfejt_001_mhkod"},
        {"payroll helper index made whole",
         {{"2016/Dovrima.db", changed("CREATE INDEX dvx_Szamfejt_001_mhkod ON Szamfejt_001(SF_MHKOD)")}},
         "idegen index: dvx_Szamfejt_001_mhkod"},
        // The right column names in another form of the table.
        {"payroll without types or indexes",
         {{"2016/Dovrima.db", changed(QStringLiteral("ALTER TABLE Szamfejt_001 RENAME TO regi; CREATE TABLE "
                                                     "Szamfejt_001 (%1); INSERT INTO Szamfejt_001 SELECT * FROM regi; "
                                                     "DROP TABLE regi")
                                          .arg(payrollColumns))}},
         "Szamfejt_001 tábla szerkezete eltér a programétól: a(z) SF_DGTORZSSZAM oszlop típusa nincs megadva"},
        {"column of another type",
         {{"2016/Dovrima.db", changed(rebuilt("Szamfejt_001", "\"SF_OSSZEG\" FLOAT", "\"SF_OSSZEG\" TEXT"))}},
         "SF_OSSZEG oszlop típusa TEXT, nem FLOAT"},
        {"text column of another size",
         {{"2016/Dovrima.db", changed(rebuilt("Szamfejt_001", "\"SF_JCKOD\" CHAR(4)", "\"SF_JCKOD\" CHAR(40)"))}},
         "SF_JCKOD oszlop típusa CHAR(40), nem CHAR(4)"},
        {"required column made optional",
         {{"2016/Dovrima.db", changed(rebuilt("MHely_001", "\"MH_NEV\" CHAR(50) NOT NULL", "\"MH_NEV\" CHAR(50)"))}},
         "MH_NEV oszlop nem kötelező"},
        {"column compared without case",
         {{"2016/Dovrima.db", changed(rebuilt("MHely_001", "\"MH_NEV\" CHAR(50)", "\"MH_NEV\" CHAR(50) COLLATE NOCASE"))}},
         "MH_NEV oszlop összehasonlítása"},
        {"key dropped", {{"2016/Dovrima.db", changed(rebuilt("MHely_001", ", PRIMARY KEY (\"MH_KOD\")", ""))}},
         "kulcsa (nincs) nem a program kulcsa (MH_KOD)"},
        {"key on other columns",
         {{"2016/Dovrima.db", changed(rebuilt("MHely_001", "PRIMARY KEY (\"MH_KOD\")", "PRIMARY KEY (\"MH_KOD\",\"MH_NEV\")"))}},
         "kulcsa (MH_KOD, MH_NEV) nem a program kulcsa (MH_KOD)"},
        {"key that replaces rows",
         {{"2016/Dovrima.db", changed(rebuilt("MHely_001", "PRIMARY KEY (\"MH_KOD\")", "PRIMARY KEY (\"MH_KOD\") ON CONFLICT REPLACE"))}},
         "MHely_001 tábla szerkezete eltér a programétól: a programétól eltérő megkötése van"},
        {"check constraint",
         {{"2016/Dovrima.db", changed(rebuilt("Szamfejt_001", "\"SF_OSSZEG\" FLOAT", "\"SF_OSSZEG\" FLOAT CHECK (SF_OSSZEG > 0)"))}},
         "Szamfejt_001 tábla szerkezete eltér a programétól: a programétól eltérő megkötése van"},
        {"unique constraint",
         {{"2016/Dovrima.db", changed(rebuilt("Szamfejt_001", "\"SF_JCKOD\" CHAR(4)", "\"SF_JCKOD\" CHAR(4) UNIQUE"))}},
         "Szamfejt_001 tábla szerkezete eltér a programétól: idegen index: sqlite_autoindex_Szamfejt_001_1"},
        {"extra unique index",
         {{"2016/Dovrima.db", changed("CREATE UNIQUE INDEX Szamfejt_001_Egyedi ON Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP)")}},
         "idegen index: Szamfejt_001_Egyedi"},
        {"the program's index made unique",
         {{"2016/Dovrima.db", changed("DROP INDEX Szamfejt_001_SzamfejtCsakHonap; CREATE UNIQUE INDEX "
                                      "Szamfejt_001_SzamfejtCsakHonap ON Szamfejt_001 (SF_HONAP)")}},
         "a(z) Szamfejt_001_SzamfejtCsakHonap index más"},
        {"the program's index on another column",
         {{"2016/Dovrima.db", changed("DROP INDEX Szamfejt_001_SzamfejtCsakHonap; CREATE INDEX "
                                      "Szamfejt_001_SzamfejtCsakHonap ON Szamfejt_001 (SF_HONAP, SF_JCNEV)")}},
         "a(z) Szamfejt_001_SzamfejtCsakHonap index más"},
        {"partial index",
         {{"2016/Dovrima.db", changed("DROP INDEX Szamfejt_001_SzamfejtCsakHonap; CREATE INDEX "
                                      "Szamfejt_001_SzamfejtCsakHonap ON Szamfejt_001 (SF_HONAP) WHERE SF_OSSZEG > 0")}},
         "idegen index: Szamfejt_001_SzamfejtCsakHonap"},
        // An index an earlier version made is taken only as that version made it.
        {"a former index on another column",
         {{"2016/Dovrima.db", changed("CREATE INDEX Szamfejt_001_SzamfejtJogcim ON Szamfejt_001 (SF_JCNEV)")}},
         "a(z) Szamfejt_001_SzamfejtJogcim index más"},
        {"the former month index by another order",
         {{"2016/Dovrima.db", changed("CREATE INDEX Szamfejt_001_SzamfejtHonap ON Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP)")}},
         "a(z) Szamfejt_001_SzamfejtHonap index más"},
        {"unique index of the calendar missing", {{"2016/Dovrima.db", changed("DROP INDEX Naptar_NaptarHonapNap")}},
         "hiányzik a(z) Naptar_NaptarHonapNap egyedi index"},
        // Rows kept without row identities: every change of the table would fail afterwards.
        {"table without row identities",
         {{"2016/Dovrima.db", changed(rebuilt("MHely_001", "PRIMARY KEY (\"MH_KOD\"))",
                                              "PRIMARY KEY (\"MH_KOD\")) WITHOUT ROWID"))}},
         "A(z) MHely_001 tábla szerkezete eltér a programétól: nincs sorazonosítója (WITHOUT ROWID)"},
        // Values of another kind than their column's, which every reader of the column would stop at.
        {"text in an amount column",
         {{"2016/Dovrima.db", changed(employee("'Kiss Anna'", "'2016-01-04'", "'kétszázezer'"))}},
         "A(z) Dolgozo_001 tábla DG_ALAPBER oszlopában az oszlop típusától eltérő érték van (szöveg)."},
        {"empty text in an amount column",
         {{"2016/Dovrima.db", changed(employee("'Kiss Anna'", "'2016-01-04'", "''"))}},
         "A(z) Dolgozo_001 tábla DG_ALAPBER oszlopában az oszlop típusától eltérő érték van (szöveg)."},
        {"bytes in a text column",
         {{"2016/Dovrima.db", changed(employee("X'4B697373'", "'2016-01-04'", "200000"))}},
         "A(z) Dolgozo_001 tábla DG_NEV oszlopában az oszlop típusától eltérő érték van (bináris adat)."},
        {"day number in a date column",
         {{"2016/Dovrima.db", changed(employee("'Kiss Anna'", "42373", "200000"))}},
         "A(z) Dolgozo_001 tábla DG_BELEPDAT oszlopában az oszlop típusától eltérő érték van (egész szám)."},
        // A whole-number column keeps every whole number as an integer: a fraction in it was never
        // written by the program, and a month or a count of 1.5 would be read as 1 or 2.
        {"fraction in a small-integer column of the employees",
         {{"2016/Dovrima.db", changed(employee("'Kiss Anna'", "'2016-01-04'", "200000") +
                                      "; UPDATE Dolgozo_001 SET DG_MUNKAIDOKERHO = 1.5")}},
         "A(z) Dolgozo_001 tábla DG_MUNKAIDOKERHO oszlopában az oszlop típusától eltérő érték van (tört szám)."},
        {"fraction in the payroll's month",
         {{"2016/Dovrima.db", changed("INSERT INTO Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD, SF_SORSZAM) "
                                      "VALUES ('00000000001', 1.5, '100', 1)")}},
         "A(z) Szamfejt_001 tábla SF_HONAP oszlopában az oszlop típusától eltérő érték van (tört szám)."},
        // A month out of the year: the row would fall outside every month the program reads, and the
        // months it was meant for would change without a word.
        {"payroll row of month 13",
         {{"2016/Dovrima.db", changed("INSERT INTO Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD, SF_SORSZAM) "
                                      "VALUES ('00000000001', 13, '100', 1)")}},
         "A(z) Szamfejt_001 tábla SF_HONAP oszlopában a megengedettől eltérő érték van (13; 1 és 12 közötti "
         "lehet)."},
        {"payroll row of month 0",
         {{"2016/Dovrima.db", changed("INSERT INTO Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD, SF_SORSZAM) "
                                      "VALUES ('00000000001', 0, '100', 1)")}},
         "A(z) Szamfejt_001 tábla SF_HONAP oszlopában a megengedettől eltérő érték van (0; 1 és 12 közötti lehet)."},
        {"calendar day of month 13",
         {{"2016/Dovrima.db", changed("UPDATE Naptar SET NT_HONAP = 13 WHERE NT_DATUM = '2016-12-31'")}},
         "A(z) Naptar tábla NT_HONAP oszlopában a megengedettől eltérő érték van (13; 1 és 12 közötti lehet)."},
        // A calendar that does not hold every day of its year under its own month and day: a month without
        // days computed to nothing, reported success and was saved.
        {"calendar without a month", {{"2016/Dovrima.db", changed("DELETE FROM Naptar WHERE NT_HONAP = 3")}},
         "A mentés naptárából hiányzik a(z) 2016. év 3. hónapja, így az a hónap nem volna számfejthető!"},
        {"calendar without a day", {{"2016/Dovrima.db", changed("DELETE FROM Naptar WHERE NT_DATUM = '2016-02-29'")}},
         "A mentés naptárából hiányzik a(z) 2016.02.29. nap!"},
        {"calendar day under another month",
         {{"2016/Dovrima.db", changed("UPDATE Naptar SET NT_HONAP = 4 WHERE NT_DATUM = '2016-03-31'")}},
         "A mentés naptárában hibás nap van (dátum: 2016-03-31, hónap: 4, nap: 31)"},
        {"calendar day that is no date",
         {{"2016/Dovrima.db", changed("UPDATE Naptar SET NT_DATUM = '2016-02-30' WHERE NT_DATUM = '2016-02-29'")}},
         "A mentés naptárában hibás nap van (dátum: 2016-02-30, hónap: 2, nap: 29)"},
        {"empty calendar", {{"2016/Dovrima.db", changed("DELETE FROM Naptar")}},
         "A mentés éve (ismeretlen) nem egyezik az adatkönyvtár évével (2016)! A(z) Naptar tábla NT_DATUM "
         "oszlopában (a naptár napjai) egyetlen dátum sincs."},
        // One day moved into another year: the year is told unknown, and where it is read from is named.
        {"calendar holding a day of another year",
         {{"2016/Dovrima.db", changed("UPDATE Naptar SET NT_DATUM = '2017-01-01' WHERE NT_DATUM = '2016-12-31'")}},
         "A mentés éve (ismeretlen) nem egyezik az adatkönyvtár évével (2016)! A(z) Naptar tábla NT_DATUM "
         "oszlopában (a naptár napjai) több év napja van: 2016, 2017."},
        {"fraction in an integer column",
         {{"2016/Dovrima.db", changed("INSERT INTO Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP, SF_JCKOD, SF_SORSZAM) "
                                      "VALUES ('00000000001', 3, '100', 2.25)")}},
         "A(z) Szamfejt_001 tábla SF_SORSZAM oszlopában az oszlop típusától eltérő érték van (tört szám)."},
        // A required column that holds no value: the table's own text says NOT NULL, the row was put
        // there past it. The integrity check finds it too; the refusal names where it is.
        {"empty value in a required column",
         {{"2016/Dovrima.db",
           changed(rebuilt("MHely_001", "\"MH_NEV\" CHAR(50) NOT NULL", "\"MH_NEV\" CHAR(50)") +
                   "; INSERT INTO MHely_001 (MH_KOD, MH_KHKOD) VALUES ('000100', '000001'); "
                   "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, '\"MH_NEV\" CHAR(50)', "
                   "'\"MH_NEV\" CHAR(50) NOT NULL') WHERE name = 'MHely_001'; PRAGMA writable_schema = OFF")}},
         "A(z) MHely_001 tábla MH_NEV oszlopában üres érték van, pedig az oszlop kötelező."},
    };
    const QByteArray live = test::FileChecksum(folder + "/Dovrima.db");
    const QStringList entries = folderEntries();
    for (const RestoreMode mode : {RestoreMode::Companies, RestoreMode::Full}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mode == RestoreMode::Full ? " full" : " companies"));
            std::vector<std::pair<QString, QByteArray>> members = c.members;
            if (QString(c.what) == "empty database") {
                const QString empty = home.file("empty.db");
                QFile::remove(empty);
                test::TestDb(empty).exec("PRAGMA user_version = 1");
                members = {{"2016/Dovrima.db", test::ReadFile(empty)}};
            }
            writeArchive(members);
            prompter.clear();
            BackupArchive a(settings());
            EXPECT_FALSE(a.unzipDataWithMessages(archive(), mode, ""));
            ASSERT_EQ(prompter.messageTexts().size(), 1);
            const QString text = prompter.messageTexts()[0];
            EXPECT_TRUE(text.startsWith(kUnzipFailed)) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
            EXPECT_EQ(test::FileChecksum(folder + "/Dovrima.db"), live);
            EXPECT_EQ(folderEntries(), entries);
            EXPECT_TRUE(QDir(home.file("Dovrima")).entryList({"*_Dovrima_*"}).isEmpty());
        }
    }
}

// Printing a list leaves its work table in the year database while the window is open, and backups made
// meanwhile (or before the windows dropped them) carry it. Each restore takes such an archive and brings
// back the program's tables without any work table.
TEST_F(RestoreChecks, ArchivesHoldingListWorkTablesAreRestoredWithoutThem) {
    const QString withWorkTables = R"(
        CREATE TABLE "List_Berlap_PC01" ("DOLGOZO_KOD" CHAR(11), "SOR" CHAR(10), PRIMARY KEY ("DOLGOZO_KOD","SOR"));
        INSERT INTO "List_Berlap_PC01" VALUES ('11111111111', 'IR_0100');
        CREATE TABLE "List_Stat_001" ("A101" FLOAT);
        CREATE TABLE "List_Adatlap" ("DOLGKOD" CHAR(11), PRIMARY KEY ("DOLGKOD"));
        CREATE TABLE "List_JovedelemIg_gep_2" ("TETEL" CHAR(5));
        INSERT INTO KifHely_001 (KH_KOD, KH_NEV) VALUES ('000001', 'Központ');
        INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000100', 'Műhely', '000001');
    )";
    struct Case {
        RestoreMode mode;
        const char* code;
    };
    const QString live = folder + "/Dovrima.db";
    for (const Case c : {Case{RestoreMode::Companies, "001"}, Case{RestoreMode::Companies, ""},
                         Case{RestoreMode::Full, ""}}) {
        SCOPED_TRACE(std::string(c.mode == RestoreMode::Full ? "full" : "companies ") + c.code);
        writeArchive({{"2016/Dovrima.db", changed(withWorkTables)}});
        prompter.clear();
        BackupArchive a(settings());
        a.unzipDataWithMessages(archive(), c.mode, c.code);
        EXPECT_TRUE(prompter.messageTexts().value(0).startsWith("1 Fájl sikeresen kicsomagolva!"))
            << prompter.messageTexts().value(0).toStdString();
        test::TestDb db(live);
        EXPECT_EQ(db.tables().filter(QRegularExpression("^List_")), QStringList());
        EXPECT_EQ(db.rows("MHely_001").size(), 1);  // the company's tables did come back
        db.exec("DELETE FROM MHely_001; DELETE FROM KifHely_001");
    }
}

// Every start makes the company upgrade's helper indexes (over the employees lacking a flag, over the
// payroll items of another workplace), so every backup made since holds them: both restores take them
// back with the tables.
TEST_F(RestoreChecks, ArchivesHoldingTheUpgradesHelperIndexAreRestored) {
    for (const RestoreMode mode : {RestoreMode::Companies, RestoreMode::Full}) {
        writeArchive({{"2016/Dovrima.db",
                       changed("CREATE INDEX IF NOT EXISTS dvx_Dolgozo_001_flags ON Dolgozo_001(DG_TORZSSZAM) "
                               "WHERE DG_TSTR1 IS NULL OR DG_TSTR2 IS NULL; "
                               "CREATE INDEX IF NOT EXISTS dvx_Dolgozo_flags ON Dolgozo(DG_TORZSSZAM) "
                               "WHERE DG_TSTR1 IS NULL OR DG_TSTR2 IS NULL; "
                               "CREATE INDEX IF NOT EXISTS dvx_Szamfejt_001_mhkod ON Szamfejt_001(SF_MHKOD) "
                               "WHERE SF_MHKOD IS NOT SF_DGMHKOD AND trim(SF_MHKOD) <> ''")}});
        prompter.clear();
        BackupArchive a(settings());
        a.unzipDataWithMessages(archive(), mode, "001");
        EXPECT_TRUE(prompter.messageTexts().value(0).startsWith("1 Fájl sikeresen kicsomagolva!"))
            << prompter.messageTexts().value(0).toStdString();
    }
}

// The payroll rows a clerk stores: the company's employee paid on the year's first day, and on the last
// day of the next January whose payments are still the year's income. Both restores take them back.
TEST_F(RestoreChecks, PayrollRowsPaidWithinTheYearToTheCompanysEmployeesAreRestored) {
    // The rows name the company's workplace as the computation writes them, and the dependant its employee.
    const QString rows = places() + QStringLiteral(
        "INSERT INTO Dolgozo_001 (DG_TORZSSZAM, DG_NEV, DG_BELEPDAT, DG_ADOAZ, DG_MHKOD, DG_BERFORM, DG_ALKMIN, "
        "DG_ALAPBER, DG_NAPIKOTORA, DG_HETIKOTORA, DG_MUNKAREND, DG_NAPIATL) VALUES ('00000000001', 'Kiss Anna', "
        "'2015-06-01', '8123456789', '000010', '1', '1', 200000, 8, 40, '1', 9195.4); "
        "INSERT INTO Hozzatartozo_001 (HT_DGTORZSSZAM, HT_NEV) VALUES ('00000000001', 'Kiss Péter'); "
        "INSERT INTO Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_JCKOD, SF_SORSZAM, SF_DGMHKOD, "
        "SF_DGKHKOD, SF_MHKOD) VALUES ('00000000001', 1, '2016-01-01', '100', 1, '000010', '000001', '000010'), "
        "('00000000001', 12, '2017-01-10', '100', 1, '000010', '000001', '')");
    for (const RestoreMode mode : {RestoreMode::Companies, RestoreMode::Full}) {
        SCOPED_TRACE(mode == RestoreMode::Full ? "full" : "companies");
        writeArchive({{"2016/Dovrima.db", changed(rows)}});
        prompter.clear();
        BackupArchive a(settings());
        a.unzipDataWithMessages(archive(), mode, "001");
        EXPECT_TRUE(prompter.messageTexts().value(0).startsWith("1 Fájl sikeresen kicsomagolva!"))
            << prompter.messageTexts().value(0).toStdString();
        test::TestDb live(folder + "/Dovrima.db");
        EXPECT_EQ(live.rows("Szamfejt_001").size(), 2);
        EXPECT_EQ(live.rows("Hozzatartozo_001").size(), 1);
        live.exec("DELETE FROM Szamfejt_001; DELETE FROM Hozzatartozo_001; DELETE FROM Dolgozo_001; "
                  "DELETE FROM MHely_001; DELETE FROM KifHely_001");
    }
}

// A change history edited by hand is restored as it is, and the restore names the copies the program does
// not read as they stand: one without a validity end (no month reads it) and an employment whose exit
// reaches into the later one (the two are read as one employment, the later entry's).
TEST_F(RestoreChecks, HandEditedHistoryCopiesAreRestoredAndNamed) {
    const QString rows = places() + QStringLiteral(
        "INSERT INTO Dolgozo_001 (DG_TORZSSZAM, DG_NEV, DG_BELEPDAT, DG_ADOAZ, DG_MHKOD, DG_BERFORM, DG_ALKMIN, "
        "DG_ALAPBER, DG_NAPIKOTORA, DG_HETIKOTORA, DG_MUNKAREND, DG_NAPIATL, DG_ERVENYKEZD) VALUES ('00000000001', "
        "'Kiss Anna', '2016-05-01', '8123456789', '000010', '1', '1', 200000, 8, 40, '1', 9195.4, '2016-05-01'); "
        // Employed 4 January to 30 June, yet hired again on 1 May: the exit lies within the later employment.
        "INSERT INTO DolgRegi_001 (DG_SORSZAM, DG_TORZSSZAM, DG_NEV, DG_MHKOD, DG_BELEPDAT, DG_KILEPDAT, "
        "DG_ERVENYVEG) VALUES (1, '00000000001', 'Kiss Anna', '000010', '2016-01-04', '2016-06-30', '2016-04-30'), "
        "(2, '00000000001', 'Kiss Anna', '000010', '2016-05-01', NULL, NULL)");
    const QString expected =
        kRestoredHistoryNotes +
        "\n001: A(z) 00000000001 (Kiss Anna) dolgozó Előzmények 2. sorának nincs érvényesség vége (Rekord "
        "érvényesség vége), így a program egyik hónapban sem olvassa."
        "\n001: A(z) 00000000001 (Kiss Anna) dolgozó Előzményeiben a(z) 2016.01.04 – 2016.06.30 jogviszony átfedi "
        "a(z) 2016.05.01-i belépéssel kezdődőt, ezért a program a kettőt egy jogviszonynak veszi, a korábbi "
        "belépést és kilépést nem veszi figyelembe.";
    for (const RestoreMode mode : {RestoreMode::Companies, RestoreMode::Full}) {
        SCOPED_TRACE(mode == RestoreMode::Full ? "full" : "companies");
        writeArchive({{"2016/Dovrima.db", changed(rows)}});
        prompter.clear();
        BackupArchive a(settings());
        a.unzipDataWithMessages(archive(), mode, "001");
        ASSERT_GE(prompter.messageTexts().size(), 2);
        EXPECT_TRUE(prompter.messageTexts().value(0).startsWith("1 Fájl sikeresen kicsomagolva!"));
        EXPECT_EQ(prompter.messageTexts().value(1), expected);
        test::TestDb live(folder + "/Dovrima.db");
        EXPECT_EQ(live.rows("DolgRegi_001").size(), 2);
        live.exec("DELETE FROM DolgRegi_001; DELETE FROM Dolgozo_001; DELETE FROM MHely_001; DELETE FROM KifHely_001");
    }
}

// Values as the program keeps them pass the check of their kinds: an amount stored as a whole number, a
// fraction, a date as text, and empty columns.
TEST_F(RestoreChecks, AnArchiveWhoseValuesAreOfTheirColumnsKindsIsRestored) {
    const QString rows = places() + QStringLiteral(
        "INSERT INTO Dolgozo_001 (DG_TORZSSZAM, DG_NEV, DG_BELEPDAT, DG_ADOAZ, DG_MHKOD, DG_BERFORM, DG_ALKMIN, "
        "DG_ALAPBER, DG_NAPIKOTORA, DG_HETIKOTORA, DG_MUNKAREND, DG_NAPIATL, DG_GYERMSZAM) VALUES "
        "('00000000001', 'Kiss Anna', '2016-01-04', '8123456789', '000010', '1', '1', 200000, 8, 40, '1', "
        "9195.402298850575, 2), "
        "('00000000002', 'Nagy Béla', '2016-02-01', '8123456790', '000010', '1', '1', 250000.5, 7.5, 37.5, '1', "
        "11494.27, NULL)");
    for (const RestoreMode mode : {RestoreMode::Companies, RestoreMode::Full}) {
        writeArchive({{"2016/Dovrima.db", changed(rows)}});
        prompter.clear();
        BackupArchive a(settings());
        a.unzipDataWithMessages(archive(), mode, "001");
        EXPECT_TRUE(prompter.messageTexts().value(0).startsWith("1 Fájl sikeresen kicsomagolva!"))
            << prompter.messageTexts().value(0).toStdString();
        test::TestDb live(folder + "/Dovrima.db");
        EXPECT_EQ(live.rows("Dolgozo_001").size(), 2);
        live.exec("DELETE FROM Dolgozo_001; DELETE FROM MHely_001; DELETE FROM KifHely_001");
    }
}

// A set made before an index was added to the catalogue lacks it, and one made while the payroll had its
// former indexes holds them; the company upgrade adds and drops them later.
TEST_F(RestoreChecks, AnOlderSetWithoutALaterIndexIsRestored) {
    const char* const olderSets[] = {
        "DROP INDEX IF EXISTS Szamfejt_001_SzamfejtKifizetesHely",
        "DROP INDEX IF EXISTS Szamfejt_001_SzamfejtKifizetesHely; "
        "CREATE INDEX Szamfejt_001_SzamfejtKifizetesDolgozo ON Szamfejt_001 (SF_KIFIZDAT, SF_DGKHKOD, SF_DGTORZSSZAM, "
        "SF_JCKOD, SF_OSSZEG); CREATE INDEX Szamfejt_001_SzamfejtMunkahely ON Szamfejt_001 (SF_DGMHKOD); "
        "CREATE INDEX Szamfejt_001_SzamfejtKifizetohely ON Szamfejt_001 (SF_DGKHKOD)",
        "DROP INDEX IF EXISTS Szamfejt_001_SzamfejtKifizetesHely; DROP INDEX Szamfejt_001_SzamfejtDolgozoHonap; "
        "CREATE INDEX Szamfejt_001_SzamfejtJogcim ON Szamfejt_001 (SF_JCKOD); "
        "CREATE INDEX Szamfejt_001_SzamfejtKifizetes ON Szamfejt_001 (SF_KIFIZDAT, SF_DGKHKOD, SF_JCKOD, SF_OSSZEG); "
        "CREATE INDEX Szamfejt_001_SzamfejtSorrend ON Szamfejt_001 (SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_SORSZAM); "
        "CREATE INDEX Szamfejt_001_SzamfejtDolgozoJogcim ON Szamfejt_001 (SF_DGTORZSSZAM, SF_JCKOD, SF_HONAP, "
        "SF_KIFIZDAT, SF_TOL, SF_IG, SF_OSSZEG, SF_JARALAP, SF_NAP)",
        "DROP INDEX Szamfejt_001_SzamfejtCsakHonap; "
        "CREATE INDEX Szamfejt_001_SzamfejtHonap ON Szamfejt_001 (SF_HONAP, SF_DGTORZSSZAM)"};
    for (const char* older : olderSets) {
        // Made once from the live database as it was: each restore below replaces it with this.
        const QByteArray database = changed(older);
        for (const RestoreMode mode : {RestoreMode::Companies, RestoreMode::Full}) {
            writeArchive({{"2016/Dovrima.db", database}});
            prompter.clear();
            BackupArchive a(settings());
            a.unzipDataWithMessages(archive(), mode, "001");
            EXPECT_TRUE(prompter.messageTexts().value(0).startsWith("1 Fájl sikeresen kicsomagolva!"))
                << older << "\n" << prompter.messageTexts().value(0).toStdString();
        }
    }
}

// A backup made before the small business tax's first and last months and the ledger posting's workplace
// number existed lacks their columns. Both restores take it: the full restore brings back the companies with the
// columns added and empty (a ticked company is a subject from January, as the start-up upgrade leaves
// it), the company restore brings back the company's tables and leaves the companies' list as it is.
TEST_F(RestoreChecks, ABackupOfAnOlderDatabaseWithoutTheLaterColumnsIsRestored) {
    const QString live = folder + "/Dovrima.db";
    const QString older = QStringLiteral(
        "DELETE FROM Cegek; INSERT INTO Cegek (CG_KOD, CG_NEV, CG_RNEV, CG_ADOSZAM, CG_KIVA) VALUES ('001', 'Első Kft.', 'Első', "
        "'12345678241', 'I'); "
        "INSERT INTO FokFel (FF_KOD, FF_JCKOD, FF_TARTERT) VALUES ('5411', '100', 1); "
        "INSERT OR REPLACE INTO KifHely_001 (KH_KOD, KH_NEV) VALUES ('000001', 'Központ'); "
        "INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000100', 'Műhely', '000001'); "
        "ALTER TABLE Cegek DROP COLUMN CG_KIVAHO; ALTER TABLE Cegek DROP COLUMN CG_KIVAIG; "
        "ALTER TABLE FokFel DROP COLUMN FF_SFMUNKSZAM");
    for (const RestoreMode mode : {RestoreMode::Companies, RestoreMode::Full}) {
        SCOPED_TRACE(mode == RestoreMode::Full ? "full" : "companies");
        // The live list of companies after the update: company 001 a subject from May.
        test::TestDb(live).exec("DELETE FROM Cegek; INSERT INTO Cegek (CG_KOD, CG_NEV, CG_RNEV, CG_ADOSZAM, CG_KIVA, "
                                "CG_KIVAHO) VALUES ('001', 'Első Kft.', 'Első', '12345678241', 'I', 5)");
        writeArchive({{"2016/Dovrima.db", changed(older)}});
        prompter.clear();
        BackupArchive a(settings());
        a.unzipDataWithMessages(archive(), mode, "001");
        EXPECT_TRUE(prompter.messageTexts().value(0).startsWith("1 Fájl sikeresen kicsomagolva!"))
            << prompter.messageTexts().value(0).toStdString();
        test::TestDb db(live);
        ASSERT_EQ(db.rows("MHely_001").size(), 1);
        EXPECT_TRUE(db.rows("MHely_001")[0].startsWith("1|000100|Műhely|000001|")) << db.rows("MHely_001")[0].toStdString();
        // The companies' list: the archive's in a full restore, the live one in a company restore.
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.get(), "SELECT CG_NEV, CG_KIVA, quote(CG_KIVAHO), quote(CG_KIVAIG) FROM Cegek",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), "Első Kft.");
        EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))),
                  mode == RestoreMode::Full ? "NULL" : "5");
        EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))), "NULL");
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        if (mode == RestoreMode::Full) {
            EXPECT_EQ(db.rows("FokFel").size(), 1);
            EXPECT_EQ(test::TestDb(live).rows("FokFel").value(0).split('|').size(), 6);  // rowid and five columns
        }
        // The restored database is wholly of the program's form again, both columns of the catalogue's types.
        EXPECT_NO_THROW(CheckRestorableDatabase(live, ProgramRestoreCatalogue(), 2016));
        db.exec("DELETE FROM MHely_001");
    }
}

// As a full restore keeps the file it replaced, a company restore keeps the database as it was just
// before, so that restoring the wrong archive or company can be undone.
TEST_F(RestoreChecks, ACompanyRestoreKeepsTheDatabaseItReplaced) {
    BackupArchive(settings()).zipAllData(archive());
    const QString live = folder + "/Dovrima.db";
    test::TestDb(live).exec("INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000200', 'Raktár', '000001')");
    const QStringList typed = test::TestDb(live).rows("MHely_001");
    ASSERT_EQ(typed.size(), 1);

    BackupArchive a(settings());
    a.unzipDataWithMessages(archive(), RestoreMode::Companies, "001");
    ASSERT_EQ(keptDatabases().size(), 1);
    const QString kept = home.file("Dovrima/" + keptDatabases()[0]);
    EXPECT_EQ(QFileInfo(a.previousDatabase()), QFileInfo(kept));
    EXPECT_EQ(prompter.messageTexts(), QStringList({"1 Fájl sikeresen kicsomagolva!\n" +
                                                    kPreviousDatabaseKept.arg(QDir::toNativeSeparators(kept))}));
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith("2016_Dovrima_")) << kept.toStdString();
    EXPECT_TRUE(test::TestDb(live).rows("MHely_001").isEmpty());
    EXPECT_EQ(test::TestDb(kept).rows("MHely_001"), typed);
    CheckDatabaseIntegrity(kept);
    EXPECT_FALSE(folderEntries().join(",").contains("visszatoltes")) << folderEntries().join(",").toStdString();
}

// A replace that fails half-way keeps neither the restored tables nor a copy.
TEST_F(RestoreChecks, AFailedCompanyRestoreChangesNothingAndKeepsNoCopy) {
    BackupArchive(settings()).zipAllData(archive());
    const QString live = folder + "/Dovrima.db";
    // The payroll's index name taken by an index of another table: re-making the payroll's fails.
    test::TestDb(live).exec("DROP INDEX Szamfejt_001_SzamfejtCsakHonap; CREATE INDEX Szamfejt_001_SzamfejtCsakHonap ON "
                            "Cegek (CG_NEV)");
    const QByteArray before = test::FileChecksum(live);
    const QStringList entries = folderEntries();
    BackupArchive a(settings());
    a.unzipDataWithMessages(archive(), RestoreMode::Companies, "001");
    const QString text = prompter.messageTexts().value(0);
    EXPECT_TRUE(text.startsWith(kUnzipFailed)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(kLiveDataUntouched)) << text.toStdString();
    EXPECT_EQ(test::FileChecksum(live), before);
    EXPECT_EQ(folderEntries(), entries);
    EXPECT_EQ(keptDatabases(), QStringList());
    EXPECT_TRUE(a.previousDatabase().isEmpty());
}

TEST_F(RestoreChecks, ManyEntriesSharingOneStreamAreRefusedBeforeInflating) {
    writeArchive({{"2016/Dovrima.db", changed("")}, {"2016/nulla.bin", QByteArray(1 << 20, '\0')}});
    QByteArray bytes = test::ReadFile(archive());
    // Append copies of the second member's directory entry: every one points at its one stream.
    const qsizetype first = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4), first + 4);
    const qsizetype end = bytes.indexOf(QByteArray("PK\x05\x06", 4));
    const QByteArray entry = bytes.mid(central, end - central);
    QByteArray tail = bytes.mid(end);
    QByteArray forged = bytes.left(end);
    const int copies = 50;
    for (int i = 0; i < copies; ++i)
        forged += entry;
    auto put16 = [](QByteArray& b, int at, quint16 v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    auto put32 = [&](QByteArray& b, int at, quint32 v) {
        put16(b, at, quint16(v & 0xFFFF));
        put16(b, at + 2, quint16(v >> 16));
    };
    put16(tail, 8, quint16(copies + 2));
    put16(tail, 10, quint16(copies + 2));
    put32(tail, 12, quint32(end - first + entry.size() * copies));
    forged += tail;
    test::WriteFile(archive(), forged);
    const QByteArray live = test::FileChecksum(folder + "/Dovrima.db");
    BackupArchive a(settings());
    for (const RestoreMode mode : {RestoreMode::Companies, RestoreMode::Full}) {
        try {
            a.unzipData(archive(), mode, "");
            ADD_FAILURE() << "shared stream accepted";
        } catch (const ZipError& e) {
            EXPECT_TRUE(e.message().contains("átfedik")) << e.message().toStdString();
        } catch (const BackupError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    EXPECT_EQ(test::FileChecksum(folder + "/Dovrima.db"), live);
}

TEST_F(RestoreChecks, AnIdleWorkstationStopsTheFullRestoreAndTheRestoreIsDoneWhenItLeaves) {
    BackupArchive(settings()).zipAllData(archive());
    const QByteArray live = test::FileChecksum(folder + "/Dovrima.db");
    {
        Presence otherWorkstation(folder);  // holds no SQLite lock, as an idle program does
        ASSERT_TRUE(otherWorkstation.announced());
        BackupArchive a(settings());
        EXPECT_FALSE(a.unzipDataWithMessages(archive(), RestoreMode::Full, ""));
        EXPECT_TRUE(prompter.messageTexts().value(0).contains(kOtherWorkstations));
        EXPECT_EQ(test::FileChecksum(folder + "/Dovrima.db"), live);
    }
    prompter.clear();
    BackupArchive a(settings());
    EXPECT_TRUE(a.unzipDataWithMessages(archive(), RestoreMode::Full, ""));
    EXPECT_TRUE(prompter.messageTexts().value(0).startsWith("1 Fájl sikeresen kicsomagolva!"));
    EXPECT_EQ(test::FileChecksum(a.previousDatabase()), live);
}

TEST_F(RestoreChecks, LeftoverStagingFoldersOfADeadProgramGoAtTheNextBackup) {
    // As a killed program leaves them: an old unlocked one and one whose lock names a dead process.
    QDir(folder).mkpath(".visszatoltes-abc123");
    test::WriteFile(folder + "/.visszatoltes-abc123/Dovrima.db", "x");
    QDir(folder).mkpath(".dovrima-munka-dead");
    test::WriteFile(folder + "/.dovrima-munka-dead.zar", "999999999\nrestore_probe\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    BackupArchive(settings()).zipAllData(archive());
    EXPECT_EQ(QDir(folder).entryList({".*-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

// A program killed right after creating its lock file leaves it empty, with no folder beside it. Nobody
// holds such a file locked, so it goes; an empty one that its owner holds (it is about to write itself
// into it) stays.
TEST_F(RestoreChecks, AnEmptyLockItsOwnerDiedMakingGoesAndAHeldOneStays) {
    test::WriteFile(folder + "/.dovrima-munka-killed.zar", QByteArray());
    test::WriteFile(folder + "/.dovrima-munka-writing.zar", QByteArray());
    const int held = ::open(QFile::encodeName(folder + "/.dovrima-munka-writing.zar").constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    BackupArchive(settings()).zipAllData(archive());
    EXPECT_EQ(QDir(folder).entryList({".*-*"}, QDir::AllEntries | QDir::Hidden),
              QStringList{".dovrima-munka-writing.zar"});
    ::close(held);
}

}  // namespace
}  // namespace dv
