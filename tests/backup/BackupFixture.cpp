#include "BackupFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace dv::test {

TestDb::TestDb(const QString& path) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open test database");
}

TestDb::~TestDb() {
    sqlite3_close_v2(db_);
}

void TestDb::exec(const QString& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string why = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(why + " in " + sql.toStdString());
    }
}

namespace {
QStringList column0(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    QStringList out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* t = sqlite3_column_text(st, i);
            cells << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QStringLiteral("<null>"));
        }
        out << cells.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    return out;
}
}  // namespace

QStringList TestDb::rows(const QString& table) {
    return column0(db_, QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table));
}

QStringList TestDb::tables() {
    return column0(db_, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
}

QStringList TestDb::indexes(const QString& table) {
    return column0(db_, QStringLiteral("SELECT name || ':' || sql FROM sqlite_master WHERE type='index' AND "
                                       "tbl_name='%1' ORDER BY name")
                            .arg(table));
}

QByteArray FileChecksum(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "missing";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

void BackupTest::SetUp() {
    folder = home.file(QStringLiteral("Dovrima/2016"));
    QDir().mkpath(folder + "/Ment");
    TestDb db(dbPath());
    db.exec(R"(
        CREATE TABLE Cegek (CG_KOD TEXT PRIMARY KEY, CG_NEV TEXT, CG_RNEV TEXT);
        INSERT INTO Cegek VALUES ('001', 'Első Kft.', 'Első'), ('002', 'Második Bt.', 'Második');
        CREATE TABLE Dolgozo (DG_TORZSSZAM TEXT PRIMARY KEY, DG_NEV TEXT);
        CREATE TABLE Dolgozo_001 (DG_TORZSSZAM TEXT PRIMARY KEY, DG_NEV TEXT);
        CREATE INDEX Dolgozo_001_nev ON Dolgozo_001 (DG_NEV);
        INSERT INTO Dolgozo_001 VALUES ('00000000001', 'Kovács Ödön'), ('00000000002', 'Szűts Árpád');
        CREATE TABLE IF NOT EXISTS "Szamfejt_001" (SF_DGTORZSSZAM TEXT, SF_HONAP INT, SF_JCKOD TEXT, SF_OSSZEG FLOAT);
        INSERT INTO Szamfejt_001 VALUES ('00000000001', 3, '100', 250000), ('00000000001', 3, '750', 166250);
        DELETE FROM Szamfejt_001 WHERE SF_JCKOD = '100';
        INSERT INTO Szamfejt_001 VALUES ('00000000002', 3, '100', 300000);
        CREATE TABLE [Dolgozo_002] (DG_TORZSSZAM TEXT PRIMARY KEY, DG_NEV TEXT);
        INSERT INTO Dolgozo_002 VALUES ('00000000009', 'Nagy Éva');
        CREATE TABLE Ertekkeszlet_002 (EK_TIPUS TEXT NOT NULL, EK_ERTEK TEXT NOT NULL, EK_ERTEKNUM FLOAT,
            PRIMARY KEY (EK_TIPUS, EK_ERTEK));
        INSERT INTO Ertekkeszlet_002 VALUES ('0', '02', 1.5);
    )");
    QFile log(folder + "/Dovrima.log");
    log.open(QIODevice::WriteOnly);
    log.write("2016.03.05 Bejelentkezés\n");
}

QString BackupTest::dbPath() const {
    return folder + "/Dovrima.db";
}

RestoreCatalogue FixtureCatalogue() {
    RestoreCatalogue c;
    c.table = [](const QString& table) -> std::optional<TableDef> {
        const QString base = IsCompanyTable(table, QString()) ? table.chopped(4) : table;
        auto def = [](std::initializer_list<std::pair<const char*, FieldType>> fields, QStringList key,
                      std::vector<IndexDef> indexes = {}) {
            TableDef t;
            for (const auto& [name, type] : fields) {
                FieldDef f;
                f.name = QString::fromLatin1(name);
                f.type = type;
                t.fields.push_back(f);
            }
            t.primaryKey = std::move(key);
            t.indexes = std::move(indexes);
            return t;
        };
        const FieldType text = FieldType::Memo;
        if (base == "Cegek") return def({{"CG_KOD", text}, {"CG_NEV", text}, {"CG_RNEV", text}}, {"CG_KOD"});
        if (base == "Dolgozo")
            return def({{"DG_TORZSSZAM", text}, {"DG_NEV", text}}, {"DG_TORZSSZAM"}, {IndexDef{"nev", {"DG_NEV"}}});
        if (base == "Szamfejt")
            return def({{"SF_DGTORZSSZAM", text},
                        {"SF_HONAP", FieldType::Integer},
                        {"SF_JCKOD", text},
                        {"SF_OSSZEG", FieldType::Float}},
                       {});
        if (base == "Ertekkeszlet") {
            TableDef t = def({{"EK_TIPUS", text}, {"EK_ERTEK", text}, {"EK_ERTEKNUM", FieldType::Float}},
                             {"EK_TIPUS", "EK_ERTEK"});
            // A key over two required columns.
            t.fields[0].required = t.fields[1].required = true;
            return t;
        }
        return std::nullopt;
    };
    c.commonTables = {"Cegek"};
    c.companyTables = {"Dolgozo"};
    return c;
}

BackupSettings BackupTest::settings() {
    BackupSettings s;
    s.alias = alias;
    s.aliasFolder = folder;
    s.closeAllHandles = [this] { ++handleCloses; };
    s.catalogue = FixtureCatalogue();
    return s;
}

QString BackupTest::archivePath(const QString& stamp) const {
    return folder + "/Ment/" + alias + "_" + stamp + ".zip";
}

QStringList BackupTest::state(const QString& path) {
    TestDb db(path);
    QStringList out;
    for (const auto& t : db.tables()) {
        out << QStringLiteral("table %1").arg(t) << db.indexes(t);
        sqlite3_stmt* st = nullptr;
        const QString sql = QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(t);
        sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* c = sqlite3_column_text(st, i);
                cells << (c ? QString::fromUtf8(reinterpret_cast<const char*>(c)) : QStringLiteral("<null>"));
            }
            out << t + ": " + cells.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
    }
    return out;
}

void BackupTest::changeLiveData() {
    TestDb db(dbPath());
    db.exec(R"(
        UPDATE Cegek SET CG_NEV = 'Átnevezett Kft.' WHERE CG_KOD = '001';
        INSERT INTO Cegek VALUES ('003', 'Harmadik Zrt.', 'Harmadik');
        DELETE FROM Dolgozo_001 WHERE DG_TORZSSZAM = '00000000001';
        INSERT INTO Dolgozo_001 VALUES ('00000000005', 'Új Belépő');
        DROP TABLE Szamfejt_001;
        UPDATE Dolgozo_002 SET DG_NEV = 'Nagy Éva Mária';
        DELETE FROM Ertekkeszlet_002;
        INSERT INTO Dolgozo VALUES ('x', 'sablon');
    )");
}

}  // namespace dv::test
