// dbase_import_bench <employees> [--home DIR]: the company import from the other program's dBase files,
// timed. A company folder is generated with that many employees in DOLGOZO.DBF (every field the import
// maps, dates and numbers included, one in nine a leaver of an earlier year) and imported through the
// mapping into a fresh year database, in one transaction as the company window does it.
// Prints one figure per line as `key: value`:
//   seconds      the import's whole time (reading the files, writing the rows, the new year's corrections)
//   imported     employees in the new company's table afterwards
//   leavers      employees deleted as leavers of earlier years
// --home DIR puts the generated home under DIR (a tmpfs measures the CPU path without disk syncs).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "core/YearDatabase.h"
#include "masterdata/OstrelImport.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/prompt/Prompt.h"
#include "support/DbaseWriter.h"

using namespace dv;

namespace {

// Stands in for the user during the import: messages go to stderr, text input and file dialogs
// return nothing, and printer setup returns false, so the run never waits on a window.
class QuietPrompter : public Prompter {
public:
    MsgButton message(const MessageRequest& r) override {
        std::fprintf(stderr, "[üzenet] %s\n", qPrintable(r.text));
        // Answers Yes whenever the request offers that button, so any yes/no question the import
        // asks is accepted; every other message gets Ok.
        return (r.buttons & MbYes) ? MbYes : MbOk;
    }
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    bool printerSetup() override { return false; }
};

// Zero-pads the decimal number on the left to the given width. For example, Padded(42, 11) gives
// "00000000042". A number with more digits than the width is kept whole, because rightJustified is
// called without truncation.
QByteArray Padded(int n, int width) {
    return QByteArray::number(n).rightJustified(width, '0');
}

// Lays out the source folder: CEGEK.DBF at the top holds one company row, and subfolder 1 holds
// that company's KPARAM.DBF and DOLGOZO.DBF.
void WriteSourceFolder(const QString& folder, int employees) {
    QDir().mkpath(folder + QStringLiteral("/1"));
    test::WriteFile(folder + QStringLiteral("/CEGEK.DBF"),
                    test::DbfBytes({{"SORSZAM", 'C', 5}, {"D_CEGNEV", 'C', 30}}, {{"    1", "Minta Kft."}}));
    test::WriteFile(folder + QStringLiteral("/1/KPARAM.DBF"),
                    test::DbfBytes({{"CEG1", 'C', 40}, {"ADOSZAM", 'C', 13}, {"TBTORZS", 'C', 12}, {"BANK", 'C', 26},
                                    {"KSH", 'C', 20}, {"CIRSZ", 'C', 4}, {"CCIM", 'C', 20}, {"CUTCA", 'C', 30},
                                    {"ASZOLGNEV", 'C', 20}, {"ASZOLGTEL", 'C', 12}, {"EVAZON", 'C', 12},
                                    {"TEAOR", 'C', 6}, {"FOTEV", 'C', 20}},
                                   {{"Minta Kft.", "12345678-2-13", "123456789", "11773016-1111", "", "9021",
                                     "Gy\x8br", "Baross \xa3t 7.", "", "", "", "62.01", ""}}));
    // Reserving the full employee count up front keeps large runs from reallocating the row vector
    // while it grows.
    std::vector<std::vector<QByteArray>> rows;
    rows.reserve(size_t(employees));
    for (int i = 1; i <= employees; ++i) {
        // Every ninth employee (i = 9, 18, 27, …) gets a 2014 leaving date, which is earlier than
        // the 2016 year the import targets. With 100 employees that makes 11 leavers.
        const bool leaver = i % 9 == 0;
        // Values follow the DOLGOZO field order below, thirteen in all. The wage is 111000 + (i
        // mod 500) * 1000, so i = 7 gives 118000. Every seventh employee gets SZHAKTIP "06" with
        // start and end dates. ADOAZ is "8" followed by i padded to 9 digits, which fills the
        // 10-character field.
        rows.push_back({Padded(i, 11), "Kov\xa0" "cs P\x82ter " + QByteArray::number(i), "20100301",
                        leaver ? QByteArray("20140630") : QByteArray(), "19800101", "1",
                        QByteArray::number(111000 + i % 500 * 1000), "", i % 7 == 0 ? QByteArray("06") : QByteArray(),
                        i % 7 == 0 ? QByteArray("20150301") : QByteArray(), i % 7 == 0 ? QByteArray("20180228") : QByteArray(),
                        QByteArray(), "8" + Padded(i, 9)});
    }
    // This field list must stay in step with the value order pushed into rows above. Date fields
    // take eight-character YYYYMMDD text, as dBase 'D' fields do.
    test::WriteFile(folder + QStringLiteral("/1/DOLGOZO.DBF"),
                    test::DbfBytes({{"TORZS", 'C', 11}, {"NEV", 'C', 30}, {"BELEP", 'D', 8}, {"KILEP", 'D', 8},
                                    {"SZULDAT", 'D', 8}, {"ALKMIN", 'C', 1}, {"MINBER", 'N', 10}, {"NYALK2", 'C', 2},
                                    {"SZHAKTIP", 'C', 2}, {"SZHAKKEZD", 'D', 8}, {"SZHAKVEGE", 'D', 8},
                                    {"SZHAKVALT", 'D', 8}, {"ADOAZ", 'C', 10}},
                                   rows));
}

// Fills the KonOV mapping table of the year database, which is created first if needed. The import
// reads this table to decide which source field feeds which column and with what default.
void WriteMapping(Database& db) {
    EnsureMappingTable(db);
    // The five entries of each row are: target table, target field, source table, source field and
    // default value. Rows with an empty source field supply only their default.
    const char* rows[][5] = {
        {"Dolgozo", "DG_TORZSSZAM", "dolgozo", "TORZS", ""},  {"Dolgozo", "DG_NEV", "dolgozo", "NEV", "Üres"},
        {"Dolgozo", "DG_BELEPDAT", "dolgozo", "BELEP", ""},   {"Dolgozo", "DG_KILEPDAT", "dolgozo", "KILEP", ""},
        {"Dolgozo", "DG_SZULDAT", "dolgozo", "SZULDAT", ""},  {"Dolgozo", "DG_ALKMIN", "dolgozo", "ALKMIN", ""},
        {"Dolgozo", "DG_VALLALKMINBER", "dolgozo", "MINBER", ""}, {"Dolgozo", "DG_NYUGALKMIN2", "dolgozo", "NYALK2", ""},
        {"Dolgozo", "DG_ADOAZ", "dolgozo", "ADOAZ", "8000000000"}, {"Dolgozo", "DG_MHKOD", "dolgozo", "", "000001"},
        {"Dolgozo", "DG_BERFORM", "dolgozo", "", "0"},        {"Dolgozo", "DG_ALAPBER", "dolgozo", "", "0"},
        {"Dolgozo", "DG_NAPIKOTORA", "dolgozo", "", "8"},     {"Dolgozo", "DG_HETIKOTORA", "dolgozo", "", "40"},
        {"Dolgozo", "DG_NAPIATL", "dolgozo", "", "0"},        {"Dolgozo", "DG_KOZFOGL", "dolgozo", "", "N"},
        {"Cegek", "CG_NEV", "kparam", "CEG1", ""},
    };
    // The test *r[3] (and *r[4]) checks for an empty C string. An empty source field or default is
    // bound as a null QVariant, so the column is stored as NULL rather than as empty text.
    for (const auto& r : rows)
        db.exec(QStringLiteral("INSERT INTO KonOV (KON_VEXOTABLA, KON_VEXOMEZO, KON_OSTRTABLA, KON_OSTRMEZO, "
                               "KON_VEXOALAPERT) VALUES (?, ?, ?, ?, ?)"),
                {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                 *r[3] ? QVariant(QString::fromUtf8(r[3])) : QVariant(),
                 *r[4] ? QVariant(QString::fromUtf8(r[4])) : QVariant()});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    // A missing count, a non-numeric count, or a count below 1 leaves the run at the usage message
    // with exit code 2.
    const int employees = args.size() > 1 ? args[1].toInt(&ok) : 0;
    if (!ok || employees < 1) {
        std::fprintf(stderr, "usage: dbase_import_bench <employees> [--home DIR]\n");
        return 2;
    }
    // indexOf returns -1 when --home is absent. homeAt > 0 also excludes the program name's
    // position, and a --home given with no value after it falls back to the system temp directory.
    const int homeAt = int(args.indexOf(QStringLiteral("--home")));
    const QString parent = homeAt > 0 && homeAt + 1 < args.size() ? args[homeAt + 1] : QDir::tempPath();
    // QTemporaryDir replaces the XXXXXX with a unique suffix and, by default, removes the whole
    // generated home when main returns.
    QTemporaryDir home(QDir(parent).filePath(QStringLiteral("dovrima-import-bench-XXXXXX")));
    if (!home.isValid()) {
        std::fprintf(stderr, "the bench home cannot be created under %s\n", qPrintable(parent));
        return 2;
    }
    // DOVRIMA_HOME is set to the generated home before any database below is created or opened.
    qputenv("DOVRIMA_HOME", home.path().toUtf8());
    QuietPrompter prompter;
    // The prompter is installed before any database work and lives on main's stack, so it outlives
    // every call that might prompt.
    SetPrompter(&prompter);

    // The year folder's name matches the year 2016 passed to the import.
    const QString folder = home.filePath(QStringLiteral("2016"));
    QDir().mkpath(folder);
    // Exit code 3 marks a failure in setup or in the import, keeping it apart from code 2 for
    // usage and home problems.
    if (!CreateYearDatabaseIfMissing(folder)) return 3;
    const QString source = home.filePath(QStringLiteral("Ostrel"));
    WriteSourceFolder(source, employees);
    // The mapping is written through this connection before the import runs. The same connection
    // is used afterwards for counting.
    auto db = Database::open(folder);
    WriteMapping(*db);

    Table companies;
    companies.setDatabaseName(folder);
    companies.setTableName(QStringLiteral("Cegek"));
    companies.open();
    // list.at(0) throws if no company is found. The generated CEGEK.DBF holds exactly one company.
    const std::vector<OstrelCompany> list = CollectOstrelCompanies(source);
    QElapsedTimer timer;
    // The timer starts only after the files, the year database and the mapping are ready, so only
    // the import itself is timed.
    timer.start();
    const std::optional<ImportResult> result =
        ImportOstrelCompany(companies, source, list.at(0), 2016, EncodeDate(2016, 1, 4));
    // Taken before the result is checked, so the figure covers exactly the import call.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!result) return 3;
    // The imported employees land in Dolgozo_ followed by the new company's code. count(*) returns
    // a single row whose column 0 is read below.
    auto count = db->prepare(QStringLiteral("SELECT count(*) FROM Dolgozo_%1").arg(result->code));
    count.step();
    std::printf("seconds: %.3f\nimported: %lld\nleavers: %d\n", seconds, count.int64(0), result->leaversDeleted);
    companies.close();
    return 0;
}
