// restore_kill_probe <rounds> [seed] [folder]
// The kill test of backup and restore. Makes a home with `restore_probe --init` and a first archive, then
// runs <rounds> rounds of: restore_probe doing a backup, a full restore or a company restore, killed with
// SIGKILL after a random delay no longer than a whole normal run of that operation; then the next backup or
// restore run normally, which must succeed. After every round the year folder holds no staging folder and
// no staging lock, the database passes PRAGMA integrity_check, and every table holds the rows it held after
// --init. Prints a line per round and a summary; exits 0 when every round held, 1 otherwise (the folder is
// then kept for a look). The operations of the rounds cycle so that nine rounds kill each of the three after
// each of the three; the seed (default 1) fixes the delays and the companies restored.

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include "core/Paths.h"
#include "platform/db/Paths.h"

namespace {

constexpr int kCompanies = 3;
constexpr int kEmployees = 12;

enum class Op { Backup, Full, Company };

QString opName(Op op) {
    switch (op) {
        case Op::Backup:
            return QStringLiteral("mentés");
        case Op::Full:
            return QStringLiteral("teljes visszatöltés");
        case Op::Company:
            return QStringLiteral("cégvisszatöltés");
    }
    return {};
}

struct Run {
    bool killed = false;  // ended by our signal, not by itself
    int exitCode = -1;
    qint64 ms = 0;
};

class Probe {
public:
    Probe(QString probePath, QString work) : probe_(std::move(probePath)), work_(std::move(work)) {
        home_ = QDir(work_).filePath(QStringLiteral("home"));
        archives_ = QDir(work_).filePath(QStringLiteral("archivumok"));
        QDir().mkpath(archives_);
        log_ = QDir(work_).filePath(QStringLiteral("utolso-futas.txt"));
    }

    const QString& home() const { return home_; }
    QString yearFolder() const { return year_; }
    void setYearFolder(const QString& f) { year_ = f; }

    // Runs restore_probe with the arguments after the home; with a delay, kills it then unless it ended.
    Run run(const QStringList& args, std::optional<qint64> killAfterUs = std::nullopt) {
        QList<QByteArray> argv8{QFile::encodeName(probe_), QFile::encodeName(home_)};
        for (const QString& a : args)
            argv8 << a.toUtf8();
        std::vector<char*> argv;
        for (QByteArray& a : argv8)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const QByteArray log = QFile::encodeName(log_);
        QElapsedTimer timer;
        timer.start();
        const pid_t child = fork();
        if (child < 0) return {};
        if (child == 0) {
            // What a run prints is kept for the report of a failed round only.
            const int fd = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (killAfterUs) {
            QThread::usleep(quint64(*killAfterUs));
            kill(child, SIGKILL);  // a child that already ended is a zombie: the signal does nothing
        }
        int status = 0;
        waitpid(child, &status, 0);
        Run r;
        r.ms = timer.elapsed();
        r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    QString lastOutput() const {
        QFile f(log_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    // A backup writes `to`; a restore reads `from`.
    QStringList argsOf(Op op, const QString& from, const QString& to, const QString& company) const {
        switch (op) {
            case Op::Backup:
                return {QStringLiteral("--backup"), to};
            case Op::Full:
                return {from, QStringLiteral("full")};
            case Op::Company:
                return {from, QStringLiteral("company"), company};
        }
        return {};
    }

    QString archive(const QString& name) const {
        return QDir(archives_).filePath(name + QStringLiteral(".zip"));
    }

private:
    QString probe_, work_, home_, archives_, log_, year_;
};

// Every table's row count and a digest of its rows in a fixed order, read through a connection of its own
// (which, like the program's next start, rolls a journal left by a killed write back first).
struct DatabaseState {
    QString integrity;
    std::map<QString, std::pair<qint64, QByteArray>> tables;
};

DatabaseState readState(const QString& path) {
    DatabaseState s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        s.integrity = QStringLiteral("nem nyitható meg: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return s;
    }
    sqlite3_busy_timeout(db, 10000);
    auto each = [db](const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            row(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    };
    QStringList lines;
    if (!each("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }))
        lines << QString::fromUtf8(sqlite3_errmsg(db));
    s.integrity = lines.join(QLatin1String("; "));
    QStringList names;
    each("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'",
         [&](sqlite3_stmt* st) {
             names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
         });
    for (const QString& name : names) {
        // Rows compared as a set: a restore may give them other row ids.
        QList<QByteArray> rows;
        each("SELECT * FROM \"" + name.toUtf8() + '"', [&](sqlite3_stmt* st) {
            QByteArray row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                row += char('0' + sqlite3_column_type(st, c));
                row += QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st, c)),
                                  sqlite3_column_bytes(st, c))
                           .toHex();
                row += '|';
            }
            rows << row;
        });
        std::sort(rows.begin(), rows.end());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QByteArray& r : rows)
            hash.addData(r + '\n');
        s.tables[name] = {rows.size(), hash.result()};
    }
    sqlite3_close(db);
    return s;
}

// What a killed backup or restore may not leave behind: a hidden folder (a staging folder, also under the
// names earlier versions used) or a staging lock.
QStringList leftovers(const QString& yearFolder) {
    QStringList found;
    for (const QFileInfo& fi :
         QDir(yearFolder)
             .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if ((fi.isDir() && fi.fileName().startsWith(QLatin1Char('.'))) ||
            fi.fileName().endsWith(QLatin1String(".zar")))
            found << fi.fileName();
    }
    return found;
}

QStringList differences(const DatabaseState& expected, const DatabaseState& now) {
    QStringList out;
    if (now.integrity != QLatin1String("ok")) out << QStringLiteral("integritás: %1").arg(now.integrity);
    for (const auto& [name, v] : expected.tables) {
        const auto it = now.tables.find(name);
        if (it == now.tables.end())
            out << QStringLiteral("hiányzó tábla: %1").arg(name);
        else if (it->second.first != v.first)
            out << QStringLiteral("%1: %2 sor a várt %3 helyett")
                       .arg(name)
                       .arg(it->second.first)
                       .arg(v.first);
        else if (it->second.second != v.second)
            out << QStringLiteral("%1: a sorok tartalma eltér").arg(name);
    }
    for (const auto& [name, v] : now.tables)
        if (!expected.tables.count(name)) out << QStringLiteral("új tábla: %1").arg(name);
    return out;
}

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool ok = !args.isEmpty();
    const int rounds = ok ? args[0].toInt(&ok) : 0;
    const quint32 seed = args.size() > 1 ? args[1].toUInt(&ok) : 1;
    if (!ok || rounds < 1 || args.size() > 3) {
        std::fprintf(stderr, "usage: restore_kill_probe <rounds> [seed] [folder]\n");
        return 2;
    }
    QTemporaryDir temp;
    QString work = args.size() > 2 ? QDir(args[2]).absolutePath() : temp.path();
    if (args.size() > 2 && QDir(work).exists() && !QDir(work).isEmpty()) {
        std::fprintf(stderr, "%s: a könyvtár nem üres\n", qPrintable(work));
        return 2;
    }
    QDir().mkpath(work);

    Probe probe(QCoreApplication::applicationDirPath() + QStringLiteral("/restore_probe"), work);
    qputenv("DOVRIMA_HOME", QFile::encodeName(probe.home()));
    probe.setYearFolder(dv::YearFolder());
    const QString database = QDir(probe.yearFolder()).filePath(QLatin1String(dv::kDatabaseFileName));
    auto giveUp = [&](const QString& what) {
        say(what);
        const QString out = probe.lastOutput();
        if (!out.isEmpty())
            say(QStringLiteral("  restore_probe: ") +
                out.split(QLatin1Char('\n')).join(QStringLiteral("\n  restore_probe: ")));
        temp.setAutoRemove(false);
        say(QStringLiteral("A munkakönyvtár megmaradt: %1").arg(work));
        return 1;
    };

    // The home, its first archive, and how long a whole normal run of each operation takes.
    if (probe.run({QStringLiteral("--init"), QString::number(kCompanies), QString::number(kEmployees)})
            .exitCode != 0)
        return giveUp(QStringLiteral("A próbaadatok nem jöttek létre."));
    const DatabaseState expected = readState(database);
    if (expected.integrity != QLatin1String("ok") || expected.tables.empty())
        return giveUp(QStringLiteral("A próbaadatbázis hibás: %1").arg(expected.integrity));
    QString latest = probe.archive(QStringLiteral("alap"));
    std::map<Op, qint64> normalMs;
    for (const Op op : {Op::Backup, Op::Full, Op::Company}) {
        const Run r = probe.run(probe.argsOf(op, latest, latest, QString()));
        if (r.exitCode != 0)
            return giveUp(QStringLiteral("A(z) %1 nem sikerült megszakítás nélkül.").arg(opName(op)));
        normalMs[op] = r.ms;
    }
    say(QStringLiteral(
            "%1 cég, cégenként %2 dolgozó; egy teljes futás: mentés %3 ms, teljes visszatöltés %4 ms, "
            "cégvisszatöltés %5 ms")
            .arg(kCompanies)
            .arg(kEmployees)
            .arg(normalMs[Op::Backup])
            .arg(normalMs[Op::Full])
            .arg(normalMs[Op::Company]));

    QRandomGenerator random(seed);
    const Op ops[] = {Op::Backup, Op::Full, Op::Company};
    auto company = [&] {
        // The empty code restores every company.
        const int c = int(random.bounded(kCompanies + 1));
        return c == 0 ? QString() : QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
    };
    auto label = [](Op op, const QString& code) {
        if (op != Op::Company) return opName(op);
        return opName(op) + QStringLiteral(" (%1)").arg(code.isEmpty() ? QStringLiteral("minden cég") : code);
    };
    int failed = 0, killedMidway = 0;
    for (int i = 0; i < rounds; ++i) {
        // Nine rounds pair every killed operation with every next one.
        const Op killedOp = ops[i % 3];
        const Op nextOp = ops[(i + i / 3) % 3];
        const QString killedCode = company();
        const QString nextCode = company();
        const qint64 delayUs = qint64(random.bounded(quint32(normalMs[killedOp] * 1000 + 1)));
        const QString killedArchive = probe.archive(QStringLiteral("megszakitott"));
        QFile::remove(killedArchive);
        const Run killed = probe.run(probe.argsOf(killedOp, latest, killedArchive, killedCode), delayUs);
        if (killed.killed) ++killedMidway;

        const QString nextArchive = probe.archive(QStringLiteral("kor-%1").arg(i + 1));
        const Run next = probe.run(probe.argsOf(nextOp, latest, nextArchive, nextCode));
        QStringList faults;
        if (next.exitCode != 0)
            faults << QStringLiteral("a következő %1 nem sikerült: %2")
                          .arg(opName(nextOp),
                               probe.lastOutput().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        else if (nextOp == Op::Backup)
            latest = nextArchive;  // the next restores use what a backup after a kill wrote
        for (const QString& name : leftovers(probe.yearFolder()))
            faults << QStringLiteral("ottmaradt: %1").arg(name);
        faults << differences(expected, readState(database));

        const QString what = killed.killed
                                 ? QStringLiteral("leállítva %1 ms után").arg(delayUs / 1000)
                                 : QStringLiteral("végzett a leállítás előtt (%1 ms)").arg(killed.ms);
        say(QStringLiteral("%1. kör: %2 %3; utána %4: %5")
                .arg(i + 1)
                .arg(label(killedOp, killedCode), what, label(nextOp, nextCode),
                     faults.isEmpty() ? QStringLiteral("rendben") : QStringLiteral("HIBA")));
        for (const QString& f : faults)
            say(QStringLiteral("    ") + f);
        if (!faults.isEmpty()) ++failed;
    }
    say(QStringLiteral(
            "Összesen %1 kör: %2 rendben, %3 hibás; %4 futás leállítva, %5 végzett a leállítás előtt.")
            .arg(rounds)
            .arg(rounds - failed)
            .arg(failed)
            .arg(killedMidway)
            .arg(rounds - killedMidway));
    if (failed) {
        temp.setAutoRemove(false);
        say(QStringLiteral("A munkakönyvtár megmaradt: %1").arg(work));
        return 1;
    }
    return 0;
}
