// month_bench <employees> [--home DIR] [--net] [--mbit N] [--trace] [--keep DIR] [--month M] [--year-before]
// [--clerks N [--kill-after S]] [--apart]:
// one month of a generated company end to end, the way a payroll clerk runs it: the month (March unless
// --month says another, paid on its 10th) computed and saved for everyone, the per-person and the
// employer return sheets compiled, the return file written, the pay slips made into a PDF and the bank's
// transfer file written. Each stage prints its seconds, its trips to the server, the bytes it read and
// wrote there and the peak memory while it ran.
//
// Trips are the calls on the data folder's files that a network file system sends to the server and
// waits for (opens, stats, locks, reads, syncs, deletes), counted under SQLite by a wrapping VFS;
// writes are printed apart. Bytes are the network's other cost: every byte read or written crosses the
// line. --net delays every trip by 0.5 ms and every byte by the line's rate (--mbit, 1000 unless said:
// 1 Gbit/s), as a shared network folder would, so a local disk shows what the month costs there; each
// stage then also prints the delay it was charged. The payroll stage prints the bytes a confirmed save
// writes (its mean and its largest). The run ends with `trips_per_employee: <n>` (every stage's trips over
// the employees), `save_kb: <n>` (the mean bytes written by a save), `written_mb:` and `read_mb:` (the
// month's bytes), `network_seconds:` (the delays charged) and `peak_mb: <n>`. --trace prints the calls of
// the middle employee's load and save one by one, each under the statement that made it.
// The counter sits under the program's own file system, so what that one answers itself is no trip.
// --keep copies the written files (the return file, the bank file) into DIR, so two runs can be compared
// byte for byte. --year-before stores the months before it first, not timed and not counted: the first of
// them computed for everyone as the month is, each later one a copy of its rows with its own month and
// payment date (a year of unchanged wages), so that December is measured with its year before it, as an
// office has it (`--month 12 --year-before`).
//
// --clerks N has N clerks compute and save the month at once on the one database, each in a process of
// its own and each a consecutive share of the staff (the other stages run once, after them): the keys
// count the clerks' trips and bytes together, the slowest clerk's delay and the largest clerk's peak; each
// clerk's line also gives how many of his waits for the other's lock lasted long enough to be shown.
// --kill-after S (with --clerks) kills the first clerk S seconds after the start, then checks that every
// employee a clerk saw confirmed is stored (his month's net pay row) and the database is whole, and ends
// there (exit code 7 when something confirmed was lost). --apart runs a single clerk's payroll in a process
// of his own as well, as each of several runs: the process that made the company (and, with
// --year-before, the year) keeps its pages, a clerk's own process starts without them, as the program
// does when it is started for the month.
//
// The staff is the list_bench company's (ten workplaces, monthly wages in 97 steps), each with a tax
// identifier and return codes of his own; the net pay items are given a bank account before the bank
// stage, as a standing transfer order would give them (not timed).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <signal.h>

#include "PayrollBenchCompany.h"
#include "PeakMemory.h"
#include "TripCounter.h"
#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "platform/files/WholeFile.h"
#include "dataservice/BankTransfer.h"
#include "lists/List_Berlap.h"
#include "lists/List_BerlapQR.h"
#include "masterdata/CompanyTables.h"
#include "monthly/EmployeeSheetCompilation.h"
#include "monthly/EmployerSheets.h"
#include "monthly/MonthlyReturnFile.h"
#include "monthly/PayElementReturnRows.h"
#include "payroll/PayrollSession.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"
#include "report/ExportQR.h"

using namespace dv;
using namespace dv::bench;

namespace {

struct Totals {
    long long trips = 0;
    long long bytesRead = 0, bytesWritten = 0;
    double seconds = 0;
    double delay = 0;
    double peak = 0;
};

double Megabytes(long long bytes) { return bytes / 1e6; }

// Runs one stage: false when it failed (the message is on stderr).
bool Stage(Totals& totals, const char* name, const std::function<bool()>& body) {
    ResetPeakMemory();
    const TripCounts before = TripCounter::counts();
    QElapsedTimer timer;
    timer.start();
    const bool ok = body();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const TripCounts d = TripCounter::counts() - before;
    const double peak = PeakMegabytes();
    std::printf(
        "%-18s seconds %8.3f  trips %9lld  (opens %lld stats %lld locks %lld reads %lld syncs %lld deletes %lld)  "
        "writes %lld  read_mb %.1f  written_mb %.1f  delay %.1f  peak_mb %.0f%s\n",
        name, seconds, d.trips(), d.open, d.access + d.size, d.lock + d.unlock + d.reserved, d.read, d.sync,
        d.del + d.truncate, d.write, Megabytes(d.bytesRead), Megabytes(d.bytesWritten), d.delaySeconds, peak,
        ok ? "" : "  FAILED");
    std::fflush(stdout);
    totals.trips += d.trips();
    totals.bytesRead += d.bytesRead;
    totals.bytesWritten += d.bytesWritten;
    totals.delay += d.delaySeconds;
    totals.seconds += seconds;
    if (peak > totals.peak) totals.peak = peak;
    return ok;
}

// Each statement as it starts, in the trace of one employee's calls.
int PrintStatement(unsigned, void*, void* statement, void* text) {
    const char* sql = static_cast<const char*>(text);
    if (sql && std::strncmp(sql, "--", 2) == 0) sql = nullptr;
    if (!sql) sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    std::printf(" %.*s\n", 110, sql ? sql : "?");
    return 0;
}


// Computes and saves the month of each employee of `share`, the clerk's confirmation awaited after each
// save; each confirmed employee's number is written to `confirmed` (flushed) once the save has returned.
bool ComputeAndSave(PayrollStore& store, const QStringList& share, int month, DateTime paid, bool trace,
                    long long& saves, long long& savedBytes, long long& largestSave, std::FILE* confirmed) {
    ConsoleNotifier notifier(5);
    PayrollSession session(store, notifier);
    // The employee in the middle is traced: the ones before have warmed what is kept between them.
    const QString traced = trace ? share[share.size() / 2] : QString();
    sqlite3* handle = store.database()->handle();
    for (const QString& emp : share) {
        const bool logged = emp == traced;
        if (logged) {
            TripCounter::logTo(stdout);
            sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &PrintStatement, nullptr);
            std::printf("load %s\n", qPrintable(emp));
        }
        const TripCounts before = TripCounter::counts();
        bool ok = session.load(emp, month, paid) && session.lastRunSucceeded();
        const TripCounts loaded = TripCounter::counts();
        if (logged) std::printf("save %s\n", qPrintable(emp));
        ok = ok && session.save();
        const long long written = (TripCounter::counts() - loaded).bytesWritten;
        ++saves;
        savedBytes += written;
        largestSave = std::max(largestSave, written);
        if (logged) {
            TripCounter::logTo(nullptr);
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
            std::printf("trips: load %lld, save %lld\n", (loaded - before).trips(),
                        (TripCounter::counts() - loaded).trips());
        }
        if (!ok) {
            const qsizetype done = share.indexOf(emp);
            std::fprintf(stderr,
                         "A számítás nem sikerült a(z) %s törzsszámú dolgozónál: előtte %lld dolgozó rögzítve, "
                         "ő és utána %lld nincs rögzítve.\n",
                         qPrintable(emp), static_cast<long long>(done), static_cast<long long>(share.size() - done));
            return false;
        }
        if (confirmed) {
            std::fprintf(confirmed, "%s\n", qPrintable(emp));
            std::fflush(confirmed);
        }
    }
    std::printf("  bytes a save: mean %.1f KB, largest %.1f KB\n", savedBytes / 1e3 / std::max(saves, 1LL),
                largestSave / 1e3);
    return true;
}

// The shares of the staff, one a clerk: consecutive runs of the numbers, as clerks split a staff.
std::vector<QStringList> Shares(const QStringList& numbers, int clerks) {
    std::vector<QStringList> out(static_cast<size_t>(clerks));
    const qsizetype n = numbers.size();
    for (int c = 0; c < clerks; ++c)
        out[static_cast<size_t>(c)] = numbers.mid(n * c / clerks, n * (c + 1) / clerks - n * c / clerks);
    return out;
}

// One clerk of several (a process of its own, started by ClerksAtOnce): opens the company of the home,
// waits for the start, computes and saves its share and prints what it cost on one line.
int RunClerk(const QString& home, int index, int clerks, int month, bool net, double mbit) {
    TripCounter::install();
    qputenv("DOVRIMA_HOME", home.toUtf8());
    ConsolePrompter prompter;
    prompter.quiet = true;
    SetPrompter(&prompter);
    QFile list(QDir(home).filePath(QStringLiteral("staff.txt")));
    if (!list.open(QIODevice::ReadOnly)) return 2;
    const QStringList numbers = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList share = Shares(numbers, clerks)[static_cast<size_t>(index)];
    PayrollStore store(QDir(home).filePath(QStringLiteral("2016")), QStringLiteral("001"));
    std::FILE* confirmed =
        std::fopen(QDir(home).filePath(QStringLiteral("confirmed-%1.txt").arg(index)).toLocal8Bit().constData(), "w");
    if (!confirmed) return 2;
    // Every clerk starts when the last has opened the company.
    std::printf("ready\n");
    std::fflush(stdout);
    const QString go = QDir(home).filePath(QStringLiteral("go"));
    while (!QFile::exists(go)) QThread::msleep(2);
    TripCounter::countUnder(QDir(home).canonicalPath().toStdString(), net ? 500 : 0, net ? 500 : 0,
                            net ? mbit * 1e6 : 0);
    ResetPeakMemory();
    long long saves = 0, savedBytes = 0, largestSave = 0;
    QElapsedTimer timer;
    timer.start();
    const bool ok = ComputeAndSave(store, share, month, EncodeDate(2016, month, 10), false, saves, savedBytes,
                                   largestSave, confirmed);
    const TripCounts d = TripCounter::counts();
    std::fclose(confirmed);
    std::printf("waits %d %d\n", index, prompter.waits);
    std::printf("kinds %d opens %lld stats %lld locks %lld unlocks %lld lock-looks %lld reads %lld syncs %lld deletes %lld\n",
                index, d.open, d.access + d.size, d.lock, d.unlock, d.reserved, d.read, d.sync, d.del + d.truncate);
    std::printf("clerk %d %lld %lld %lld %lld %.6f %.6f %.1f %lld %lld %lld %d\n", index, d.trips(), d.bytesRead,
                d.bytesWritten, d.write, d.delaySeconds, timer.nsecsElapsed() / 1e9, PeakMegabytes(), saves,
                savedBytes, largestSave, ok ? 1 : 0);
    std::fflush(stdout);
    return ok ? 0 : 5;
}

// The payroll stage done by `clerks` processes on the one database at once, each its share of the staff.
// The trips and bytes are the clerks' together, the delay and the seconds the slowest clerk's, the peak
// the largest clerk's. With killAfter above 0 the first clerk is killed that many seconds after the start
// and the stage then checks that every employee it saw confirmed is stored whole: the month's net pay row
// of each is there and the database passes its integrity check.
bool ClerksAtOnce(Totals& totals, const QString& home, const QString& folder, const QStringList& numbers,
                  int clerks, int month, bool net, double mbit, double killAfter, long long& saves,
                  long long& savedBytes, long long& largestSave) {
    QFile list(QDir(home).filePath(QStringLiteral("staff.txt")));
    if (!list.open(QIODevice::WriteOnly) || list.write(numbers.join(QLatin1Char('\n')).toUtf8()) < 0) return false;
    list.close();
    QFile::remove(QDir(home).filePath(QStringLiteral("go")));
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int c = 0; c < clerks; ++c) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList a{QStringLiteral("--as-clerk"), home, QString::number(c), QString::number(clerks),
                      QStringLiteral("--month"), QString::number(month), QStringLiteral("--mbit"),
                      QString::number(mbit)};
        if (net) a << QStringLiteral("--net");
        p->start(QCoreApplication::applicationFilePath(), a);
        if (!p->waitForStarted()) return false;
        procs.push_back(std::move(p));
    }
    for (auto& p : procs) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(600000)) return false;
        p->readLine();  // ready
    }
    QElapsedTimer timer;
    timer.start();
    QFile go(QDir(home).filePath(QStringLiteral("go")));
    if (!go.open(QIODevice::WriteOnly)) return false;
    go.close();
    bool killed = false;
    if (killAfter > 0) {
        QThread::msleep(static_cast<unsigned long>(killAfter * 1000));
        ::kill(static_cast<pid_t>(procs.front()->processId()), SIGKILL);
        killed = true;
    }
    long long trips = 0, read = 0, written = 0, writes = 0;
    double delay = 0, peak = 0;
    bool ok = true;
    for (int c = 0; c < clerks; ++c) {
        QProcess& p = *procs[static_cast<size_t>(c)];
        p.waitForFinished(-1);
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        QStringList f;
        QString waits = QStringLiteral("?"), kinds;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("clerk "))) f = line.split(QLatin1Char(' '));
            if (line.startsWith(QLatin1String("kinds "))) kinds = line.section(QLatin1Char(' '), 2);
            if (line.startsWith(QLatin1String("waits "))) waits = line.section(QLatin1Char(' '), 2, 2);
        }
        if (f.size() != 13) {
            if (!(killed && c == 0)) ok = false;
            continue;
        }
        trips += f[2].toLongLong();
        read += f[3].toLongLong();
        written += f[4].toLongLong();
        writes += f[5].toLongLong();
        delay = std::max(delay, f[6].toDouble());
        peak = std::max(peak, f[8].toDouble());
        saves += f[9].toLongLong();
        savedBytes += f[10].toLongLong();
        largestSave = std::max(largestSave, f[11].toLongLong());
        std::printf("  clerk %d: seconds %s  trips %s  read_mb %.1f  written_mb %.1f  delay %.1f  peak_mb %.0f  "
                    "waits shown %s\n",
                    c, qPrintable(f[7]), qPrintable(f[2]), Megabytes(f[3].toLongLong()), Megabytes(f[4].toLongLong()),
                    f[6].toDouble(), f[8].toDouble(), qPrintable(waits));
        if (!kinds.isEmpty()) std::printf("    trips by kind: %s\n", qPrintable(kinds));
        if (f[12] != QLatin1String("1")) ok = false;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%-18s seconds %8.3f  trips %9lld  writes %lld  read_mb %.1f  written_mb %.1f  delay %.1f  "
                "peak_mb %.0f  (%d clerks)%s\n",
                "payroll", seconds, trips, writes, Megabytes(read), Megabytes(written), delay, peak, clerks,
                ok ? "" : "  FAILED");
    if (saves > 0)
        std::printf("  bytes a save: mean %.1f KB, largest %.1f KB\n", savedBytes / 1e3 / saves, largestSave / 1e3);
    totals.trips += trips;
    totals.bytesRead += read;
    totals.bytesWritten += written;
    totals.delay += delay;
    totals.seconds += seconds;
    totals.peak = std::max(totals.peak, peak);
    if (!killed) return ok;

    // The kill probe: what the killed clerk saw confirmed, and what the others confirmed, is stored.
    auto db = Database::open(folder);
    long long lost = 0, confirmedCount = 0;
    for (int c = 0; c < clerks; ++c) {
        QFile f(QDir(home).filePath(QStringLiteral("confirmed-%1.txt").arg(c)));
        if (!f.open(QIODevice::ReadOnly)) return false;
        for (const QString& emp : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            ++confirmedCount;
            Statement check = db->prepare(QStringLiteral("SELECT COUNT(*) FROM Szamfejt_001 WHERE SF_DGTORZSSZAM = ?1 "
                                                         "AND SF_HONAP = ?2 AND TRIM(SF_JCKOD) = '750'"));
            check.bindAll({emp, month});
            if (!check.step() || check.int64(0) != 1) ++lost;
        }
    }
    Statement integrity = db->prepare(QStringLiteral("PRAGMA integrity_check"));
    const QString verdict = integrity.step() ? integrity.value(0).toString() : QString();
    std::printf("kill probe: first clerk killed after %.1f s; confirmed %lld, lost %lld, integrity %s\n", killAfter,
                confirmedCount, lost, qPrintable(verdict));
    return lost == 0 && verdict == QLatin1String("ok");
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int employees = 0;
    QString home, keep;
    bool net = false;
    double mbit = 1000;  // the line's rate under --net
    bool trace = false;  // the calls of one employee's load and save, each under the statement that made it
    bool yearBefore = false;
    int month = 3;
    int clerks = 1;         // processes computing and saving the staff's shares at once
    bool apart = false;     // one clerk in a process of his own too, starting as cold as each of several
    double killAfter = 0;   // seconds after the start the first clerk is killed (the kill probe)
    QString clerkHome;      // set in a clerk's own process: the home of the company it works on
    int clerkIndex = 0;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--as-clerk") && i + 3 < args.size()) {
            clerkHome = args[++i];
            clerkIndex = args[++i].toInt();
            clerks = args[++i].toInt();
        } else if (args[i] == QLatin1String("--clerks") && i + 1 < args.size())
            clerks = args[++i].toInt();
        else if (args[i] == QLatin1String("--apart"))
            apart = true;
        else if (args[i] == QLatin1String("--kill-after") && i + 1 < args.size())
            killAfter = args[++i].toDouble();
        else if (args[i] == QLatin1String("--home") && i + 1 < args.size())
            home = args[++i];
        else if (args[i] == QLatin1String("--keep") && i + 1 < args.size())
            keep = args[++i];
        else if (args[i] == QLatin1String("--net"))
            net = true;
        else if (args[i] == QLatin1String("--mbit") && i + 1 < args.size())
            mbit = args[++i].toDouble();
        else if (args[i] == QLatin1String("--trace"))
            trace = true;
        else if (args[i] == QLatin1String("--year-before"))
            yearBefore = true;
        else if (args[i] == QLatin1String("--month") && i + 1 < args.size())
            month = args[++i].toInt();
        else
            employees = args[i].toInt();
    }
    if (!clerkHome.isEmpty()) return RunClerk(clerkHome, clerkIndex, clerks, month, net, mbit);
    if (employees <= 0 || clerks < 1 || (killAfter > 0 && clerks < 2) || month < 1 || month > 12 || !(mbit > 0)) {
        std::fprintf(stderr,
                     "Használat: month_bench <dolgozók száma> [--home MAPPA] [--net] [--mbit MBIT/S] [--trace] "
                     "[--keep MAPPA] [--month HÓNAP] [--year-before] [--clerks N [--kill-after MP]] [--apart]\n");
        return 1;
    }

    TripCounter::install();
    BenchCompany company(home);
    company.setQuiet(true);
    const QString code = QStringLiteral("001");
    const DateTime paid = EncodeDate(2016, month, 10);
    QStringList numbers;
    company.addListBenchPlaces();
    company.insertMany(QStringLiteral("Dolgozo_001"),
                       BenchCompany::ListBenchStaff(employees, &numbers, [](int i) {
                           return Values{{"DG_ADOAZ", QString::number(8100000000LL + i)},
                                         {"DG_ALKMINADATSZ", "20"},
                                         {"DG_JSORSZADATSZ", 1}};
                       }));
    auto db = Database::open(company.folder());
    for (const QString& base : MonthlyReturnTables())
        if (!EnsureCompanyTable(*db, base, code)) return 3;
    if (UpdatePayElementReturnRows(*db, code, QStringLiteral("2016")) != ReturnRowsUpdate::Done) return 4;

    TDM1 dm;
    dm.BindAll(company.folder());
    const std::pair<Table*, const char*> handles[] = {
        {&dm.TableErtekkeszlet, "Ertekkeszlet"}, {&dm.TableKifhely, "KifHely"}, {&dm.TableMhely, "MHely"},
        {&dm.TableDolgozo, "Dolgozo"},           {&dm.TableJogcim, "Jogcim"},   {&dm.TableSzamfejt, "Szamfejt"},
        {&dm.TableRJogcim, "RJogcim"}};
    for (const auto& [t, base] : handles) t->setTableName(QString::fromLatin1(base) + QStringLiteral("_001"));
    const QString out = QDir(company.home()).filePath(QStringLiteral("out"));
    QDir().mkpath(out);

    if (yearBefore && month > 1) {
        ConsoleNotifier notifier(5);
        PayrollSession session(company.store(), notifier);
        for (const QString& emp : numbers)
            if (!session.load(emp, 1, EncodeDate(2016, 1, 10)) || !session.lastRunSucceeded() || !session.save()) {
                std::fprintf(stderr, "A január nem számolható: %s\n", qPrintable(emp));
                return 6;
            }
        QStringList columns;
        {
            Statement s = db->prepare(QStringLiteral("SELECT * FROM Szamfejt_001 LIMIT 0"));
            for (int c = 0; c < s.columnCount(); ++c)
                columns << QuoteIdentifier(s.columnName(c));
        }
        QStringList copied = columns;
        copied.replaceInStrings(QRegularExpression(QStringLiteral("^\"SF_HONAP\"$")), QStringLiteral("?1"));
        copied.replaceInStrings(QRegularExpression(QStringLiteral("^\"SF_KIFIZDAT\"$")), QStringLiteral("?2"));
        Transaction tx(*db);
        for (int m = 2; m < month; ++m) {
            Statement s = db->prepare(QStringLiteral("INSERT INTO Szamfejt_001 (%1) SELECT %2 FROM Szamfejt_001 "
                                                     "WHERE SF_HONAP = 1 ORDER BY rowid")
                                          .arg(columns.join(QLatin1Char(',')), copied.join(QLatin1Char(','))));
            s.bindAll({m, IsoDateText(EncodeDate(2016, m, 10))});
            s.run();
        }
        tx.commit();
    }

    // Only the month is counted: the company's making is not part of it.
    // A sync is a trip like the others: the bytes it sends on are charged as they are written.
    TripCounter::countUnder(QDir(company.home()).canonicalPath().toStdString(), net ? 500 : 0, net ? 500 : 0,
                            net ? mbit * 1e6 : 0);
    Totals totals;
    const double setupPeak = PeakMegabytes();
    std::printf("employees %d, month %d%s", employees, month,
                yearBefore && month > 1 ? " (the year before it stored)" : "");
    if (net) std::printf(" (network: 0.5 ms a trip, %g Mbit/s)", mbit);
    std::printf("\n");
    long long saves = 0, savedBytes = 0, largestSave = 0;

    bool ok = false;
    if (clerks <= 1 && !apart) {
        ok = Stage(totals, "payroll", [&] {
            return ComputeAndSave(company.store(), numbers, month, paid, trace, saves, savedBytes, largestSave,
                                  nullptr);
        });
    } else {
        ok = ClerksAtOnce(totals, company.home(), company.folder(), numbers, clerks, month, net, mbit, killAfter,
                          saves, savedBytes, largestSave);
        // The kill probe ends with its verdict: the month is not whole, the other stages have nothing to do.
        if (killAfter > 0) return ok ? 0 : 7;
    }
    ok = ok && Stage(totals, "person sheets", [&] {
        EmployeeSheetCompilation compilation(*db, CompanyTables::Of(code), 2016);
        compilation.run({month, QStringLiteral("E"), numbers.first(), numbers.last()}, {});
        return true;
    });
    ok = ok && Stage(totals, "employer sheets", [&] {
        EmployerSheetCompilation compilation(*db, CompanyTables::Of(code));
        return compilation.run(month, QStringLiteral("E")) == EmployerSheetOutcome::Compiled;
    });
    ok = ok && Stage(totals, "return file", [&] {
        return WriteMonthlyReturnFile(*db, code, month, QStringLiteral("E"),
                                      QDir(out).filePath(QStringLiteral("001_%1_E.xml").arg(month, 2, 10, QLatin1Char('0')))) == ReturnFileOutcome::Written;
    });
    ok = ok && Stage(totals, "pay slips PDF", [&] {
        TList_BerlapForm form(dm);
        form.show();
        form.CurrencyEdit1->setValue(QString::number(month));
        form.DateEdit1->setValueText(DateToTextOrEmpty(paid));
        std::vector<Page> pages;
        if (!form.run([&](TList_BerlapQRForm& r) { pages = r.QuickRep1.buildAll(); })) return false;
        TExportQR exporter;
        const bool written = exporter.ExportToPDF(QDir(out).filePath(QStringLiteral("berlap")), true, pages);
        std::printf("  pay slip pages %d\n", int(pages.size()));
        return written;
    });
    if (ok) {
        // The net pay goes to each employee's account (what a standing transfer order puts on the item).
        const TripCounts before = TripCounter::counts();
        Statement s = db->prepare(QStringLiteral("UPDATE Szamfejt_001 SET SF_SZAMLA = '11773016-' || "
                                                 "substr(SF_DGTORZSSZAM, 4, 8) WHERE TRIM(SF_JCKOD) = '750' AND "
                                                 "SF_KIFIZDAT = ?1"));
        s.bindAll({IsoDateText(paid)});
        s.run();
        std::printf("  (accounts given: %lld trips, not counted)\n", (TripCounter::counts() - before).trips());
    }
    ok = ok && Stage(totals, "bank file", [&] {
        const std::vector<TransferItem> items = SelectTransferItems(dm, QStringLiteral("750"), paid, false);
        OtpTransferHeader h;
        h.companyAccount = QStringLiteral("11773016-12345678");
        h.fileDate = EncodeDate(2016, month, 8);
        h.transferDate = EncodeDate(2016, month, 9);
        try {
            WriteFileWhole(QDir(out).filePath(OtpTransferFileName(h.companyAccount, h.fileDate)),
                           BuildOtpTransferFile(h, items));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return false;
        }
        std::printf("  transfer items %d\n", int(items.size()));
        return int(items.size()) == employees;
    });
    if (!ok) return 5;
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        for (const QString& name : QDir(out).entryList(QDir::Files)) {
            QFile::remove(QDir(keep).filePath(name));
            QFile::copy(QDir(out).filePath(name), QDir(keep).filePath(name));
        }
    }
    std::printf("month seconds %.3f\n", totals.seconds);
    std::printf("trips_per_employee: %.1f\n", double(totals.trips) / employees);
    std::printf("save_kb: %.1f\n", savedBytes / 1e3 / std::max(saves, 1LL));
    std::printf("written_mb: %.0f\n", Megabytes(totals.bytesWritten));
    std::printf("read_mb: %.0f\n", Megabytes(totals.bytesRead));
    std::printf("network_seconds: %.1f\n", totals.delay);
    std::printf("peak_mb: %.0f\n", std::max(totals.peak, setupPeak));
    return 0;
}
