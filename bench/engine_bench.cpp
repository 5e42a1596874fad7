// The table handle against raw prepared SQLite statements on 100,000 payroll-like rows: appending in
// one transaction, and walking the table in key order reading every field. Prints the ratios at the end;
// the goal is the handle within 3x of raw SQLite for both.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "RatioReporter.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace {

// Row count shared by both append benchmarks and the walk table; each walk checks it has read
// exactly this many rows.
constexpr int kRows = 100000;
// Set by main to home/2016 before any benchmark runs. Every benchmark opens the same Dovrima.db in
// that folder.
QString g_folder;

// One definition serves every table here: eight fields and a four-field primary key. The column
// order must match the eight placeholders of the raw INSERTs.
dv::TableDef PayrollDef(const QString& name) {
    dv::TableDef d;
    d.name = name;
    auto typed = [](const char* n, dv::FieldType t) {
        dv::FieldDef f;
        f.name = n;
        f.type = t;
        return f;
    };
    auto str = [&](const char* n, int size) {
        dv::FieldDef f = typed(n, dv::FieldType::String);
        f.size = size;
        return f;
    };
    d.fields = {str("SF_DGTORZSSZAM", 11),
                typed("SF_HONAP", dv::FieldType::Integer),
                typed("SF_KIFIZDAT", dv::FieldType::Date),
                typed("SF_SORSZAM", dv::FieldType::Integer),
                str("SF_JCKOD", 4),
                str("SF_JCNEV", 30),
                typed("SF_OSSZEG", dv::FieldType::Float),
                str("SF_FLAG", 1)};
    d.primaryKey = {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_SORSZAM"};
    return d;
}

// Forty consecutive indices share one employee number. For example, i = 85 gives "00000000002".
QString Employee(int i) {
    return QStringLiteral("%1").arg(i / 40, 11, 10, QLatin1Char('0'));
}
// Runs of 20 indices alternate between months 1 and 2. Inside one employee's 40 rows, the first 20
// get month 1 and the next 20 get month 2. Together with SF_SORSZAM = i % 20 + 1, this keeps the
// four-field key unique; for example, i = 25 gives month 2 with sorszam 6.
int Month(int i) {
    return i / 20 % 2 + 1;
}
// Depends only on the month, so it adds nothing to the key's uniqueness.
double PayDate(int i) {
    return 42405 + Month(i) * 30;
}
// The same date as ISO text, for the paths that bind values straight to SQLite.
QString PayDateIso(int i) {
    return dv::IsoDateText(PayDate(i));
}

// The connection opened here goes out of scope on return. Each benchmark then opens its own
// connection on the table created here.
void Fresh(const QString& name) {
    auto db = dv::Database::open(g_folder);
    db->createTable(PayrollDef(name), name, true);
}

// Table creation, opening and closing the connection run while timing is paused. What is timed is
// one transaction: preparing the statement, kRows inserts, and the commit. synchronous=FULL puts
// the commit's full sync into the figure.
void BM_RawAppend(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fresh("RawAppend");
        sqlite3* db = nullptr;
        sqlite3_open((g_folder + "/Dovrima.db").toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // BEGIN IMMEDIATE takes the write lock up front. Because all rows share this one
        // transaction, the benchmark pays for a single commit.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO RawAppend VALUES (?1,?2,?3,?4,?5,?6,?7,?8)", -1, &s, nullptr);
        for (int i = 0; i < kRows; ++i) {
            // The program holds its values as Qt strings: converting them is part of any write.
            const QByteArray dg = Employee(i).toUtf8(), date = PayDateIso(i).toUtf8(),
                             jc = QByteArray::number(100 + i % 20),
                             nev = QStringLiteral("Jogcím neve %1").arg(i % 20).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since these QByteArrays are destroyed
            // at the end of each loop pass. The constant "N" below can use SQLITE_STATIC instead.
            sqlite3_bind_text(s, 1, dg.constData(), dg.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 2, Month(i));
            sqlite3_bind_text(s, 3, date.constData(), date.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 4, i % 20 + 1);
            sqlite3_bind_text(s, 5, jc.constData(), jc.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 6, nev.constData(), nev.size(), SQLITE_TRANSIENT);
            sqlite3_bind_double(s, 7, 1000.5 * (i % 97));
            sqlite3_bind_text(s, 8, "N", 1, SQLITE_STATIC);
            sqlite3_step(s);
            // Resetting lets the one prepared statement run again. The old bindings stay, but all
            // eight are overwritten on the next pass.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

// Writes the same rows through dv::Table. The field references are taken once, while timing is
// paused, so field lookup is not timed. The Table is destroyed at the end of each iteration,
// inside the timed part.
void BM_HandleAppend(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Fresh("HandleAppend");
        dv::Table t;
        t.setDatabaseName(g_folder);
        t.setTableName("HandleAppend");
        t.open();
        dv::Field& dg = t.field(0);
        dv::Field& honap = t.field(1);
        dv::Field& kifiz = t.field(2);
        dv::Field& sorszam = t.field(3);
        dv::Field& jc = t.field(4);
        dv::Field& nev = t.field(5);
        dv::Field& osszeg = t.field(6);
        dv::Field& flag = t.field(7);
        state.ResumeTiming();
        {
            dv::Transaction tx(t.database());
            for (int i = 0; i < kRows; ++i) {
                // Each row is begun with append, filled field by field, and written with post. All
                // posts fall inside one transaction committed below.
                t.append();
                dg.setAsString(Employee(i));
                honap.setAsInteger(Month(i));
                kifiz.setAsDateTime(PayDate(i));
                sorszam.setAsInteger(i % 20 + 1);
                jc.setAsString(QString::number(100 + i % 20));
                nev.setAsString(QStringLiteral("Jogcím neve %1").arg(i % 20));
                osszeg.setAsFloat(1000.5 * (i % 97));
                flag.setAsString(QStringLiteral("N"));
                t.post();
            }
            tx.commit();
        }
    }
}

// Builds the walk table once per process. The static flag serves every walk benchmark, and it is
// set before building, so a second call never rebuilds.
void EnsureWalkTable() {
    static bool done = false;
    if (done) return;
    done = true;
    Fresh("Walk");
    auto db = dv::Database::open(g_folder);
    dv::Transaction tx(*db);
    dv::Statement s = db->prepare("INSERT INTO Walk VALUES (?1,?2,?3,?4,?5,?6,?7,?8)");
    // Inserted out of key order, so that key order and storage order differ.
    for (int k = 0; k < kRows; ++k) {
        // 7919 shares no factor with 100000 (which is 2^5 · 5^5), so k * 7919 mod kRows visits
        // every index exactly once. For example, k = 13 gives 102947 mod 100000 = 2947.
        const int i = static_cast<int>((static_cast<long long>(k) * 7919) % kRows);
        s.bindAll({Employee(i), Month(i), PayDateIso(i), i % 20 + 1, QString::number(100 + i % 20),
                   QStringLiteral("Jogcím neve %1").arg(i % 20), 1000.5 * (i % 97), QStringLiteral("N")});
        s.run();
        // Resets the statement through its raw handle so the next pass can execute it again.
        sqlite3_reset(s.raw());
    }
    tx.commit();
}

// The connection is opened once, outside the timed loop. Each iteration prepares and walks a query
// ordered by the four key fields: text columns 0, 2, 4, 5 and 7 are converted to QString, and
// columns 1, 3 and 6 are read as numbers.
void BM_RawWalk(benchmark::State& state) {
    EnsureWalkTable();
    sqlite3* db = nullptr;
    sqlite3_open((g_folder + "/Dovrima.db").toUtf8().constData(), &db);
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT * FROM Walk ORDER BY SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_SORSZAM",
                           -1, &s, nullptr);
        double sum = 0;
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Read every column the way the program needs it: texts as Qt strings.
            for (int c : {0, 2, 4, 5, 7}) {
                const QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                                    sqlite3_column_bytes(s, c));
                benchmark::DoNotOptimize(v);
            }
            sum += sqlite3_column_int64(s, 1) + sqlite3_column_int64(s, 3) + sqlite3_column_double(s, 6);
            ++n;
        }
        sqlite3_finalize(s);
        // A short walk marks the run as an error instead of reporting a misleadingly fast time.
        if (n != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
}

// Reads the same columns, in the same key order, through the table handle. The table is opened
// once, outside the timed loop.
void BM_HandleWalk(benchmark::State& state) {
    EnsureWalkTable();
    dv::Table t;
    t.setDatabaseName(g_folder);
    t.setTableName("Walk");
    t.open();
    for (auto _ : state) {
        double sum = 0;
        int n = 0;
        for (t.first(); !t.eof(); t.next()) {
            for (int c : {0, 2, 4, 5, 7}) {
                const QString v = t.field(c).asString();
                benchmark::DoNotOptimize(v);
            }
            sum += t.field(1).asInteger() + t.field(3).asInteger() + t.field(6).asFloat();
            ++n;
        }
        if (n != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
}

// A compilation: walk the payroll rows and post into another table as it goes. Changes of the other
// table must not make the walking handle fetch its pages again.
void BM_HandleWalkWhilePosting(benchmark::State& state) {
    // The output table is recreated and both tables opened while timing is paused. Since Compiled
    // shares Walk's definition, field c is copied by index, and all posts share one transaction.
    EnsureWalkTable();
    for (auto _ : state) {
        state.PauseTiming();
        Fresh("Compiled");
        dv::Table walk, out;
        walk.setDatabaseName(g_folder);
        walk.setTableName("Walk");
        walk.open();
        out.setDatabaseName(g_folder);
        out.setTableName("Compiled");
        out.open();
        state.ResumeTiming();
        dv::Transaction tx(walk.database());
        int n = 0;
        for (walk.first(); !walk.eof(); walk.next()) {
            out.append();
            for (int c = 0; c < walk.fieldCount(); ++c)
                out.field(c).setStoredValue(walk.field(c).storedValue());
            out.post();
            ++n;
        }
        tx.commit();
        if (n != kRows) state.SkipWithError("wrong row count");
    }
}

// These iteration counts appear in the run names that main's ratio lookup searches for
// ("/iterations:3" or "/iterations:5"). Changing a count here requires the same change there.
BENCHMARK(BM_RawAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HandleAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HandleWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HandleWalkWhilePosting)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // The temporary home is removed when main returns. DOVRIMA_HOME is set before any benchmark
    // opens the database.
    QTemporaryDir home;
    qputenv("DOVRIMA_HOME", home.path().toUtf8());
    g_folder = home.path() + "/2016";
    benchmark::Initialize(&argc, argv);
    dv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Run names containing "Walk" carry 5 iterations and the others 3. If either run is missing
    // (for example, filtered out) or the raw time is not positive, no line is printed. For
    // example, 450 ms against 150 ms prints 3.00x.
    auto ratio = [&](const char* handle, const char* raw) {
        const auto h =
            reporter.times.find(std::string(handle) + "/iterations:" +
                                (std::string(handle).find("Walk") != std::string::npos ? "5" : "3"));
        const auto r = reporter.times.find(std::string(raw) + "/iterations:" +
                                           (std::string(raw).find("Walk") != std::string::npos ? "5" : "3"));
        if (h == reporter.times.end() || r == reporter.times.end() || r->second <= 0) return;
        std::printf("%-16s / %-13s = %.2fx (goal: at most 3x)\n", handle, raw, h->second / r->second);
    };
    ratio("BM_HandleAppend", "BM_RawAppend");
    ratio("BM_HandleWalk", "BM_RawWalk");
    benchmark::Shutdown();
    return 0;
}
