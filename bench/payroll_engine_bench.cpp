// The payroll engine on a company of 200 employees with a full year of stored rows (12 months x 25
// items, 60,000 rows): the year-to-date totals of one employee, and loading and saving one employee's
// computation. Both should stay well below the time a user notices (tens of milliseconds), since the
// totals run at every recomputation and the save at every "Rögzítés".
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "PayrollBenchCompany.h"
#include "core/Catalogue.h"
#include "platform/base/Dates.h"
#include "core/YearDatabase.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollStore.h"
#include "payroll/YearTotals.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Table.h"

namespace {

// With 12 months and kItems items per month, 200 employees give 200 × 12 × 25 = 60,000 rows in
// Szamfejt_001.
constexpr int kEmployees = 200;
constexpr int kItems = 25;
// One code per item index, written into SF_JCKOD. The same index plus one goes into SF_SORSZAM, so
// "100" is row 1 and "755" is row 25 of every month.
const char* const kCodes[kItems] = {"100", "102", "103", "108",  "120",  "200", "280",  "300", "304",
                                    "306", "307", "309", "313A", "314A", "320", "327J", "330", "351",
                                    "420", "748", "750", "751",  "752",  "753", "755"};

// State shared by both benchmarks. The context is built last from references to store, copy and
// notifier, so those members must stay alive while ctx is used.
struct Company {
    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<dv::PayrollStore> store;
    dv::MemTable copy;
    dv::bench::ConsoleNotifier notifier;
    std::unique_ptr<dv::PayrollContext> ctx;
};

// One-based employee number padded to 11 digits: Emp(0) is "00000000001" and Emp(100) is
// "00000000101".
QString Emp(int i) {
    return QStringLiteral("%1").arg(i + 1, 11, 10, QLatin1Char('0'));
}

// The function-local static runs the lambda once, on the first call. Both benchmarks call Shared()
// before their timed loops, so building the year database is never measured. The Company is
// allocated with new and never deleted.
Company& Shared() {
    static Company* c = [] {
        auto* co = new Company;
        co->folder = co->dir.filePath("2016");
        QDir().mkpath(co->folder);
        // The home variable is set before any database in this lambda is created or opened.
        qputenv("DOVRIMA_HOME", co->dir.path().toUtf8());
        dv::CreateYearDatabaseIfMissing(co->folder);
        auto db = dv::Database::open(co->folder);
        // Every template table is copied under company "001". The third argument is true only for
        // the Jogcim and Ertekkeszlet bases.
        for (const QString& base : dv::CompanyTemplateTables())
            db->copyTable(base, dv::CompanyTableName(base, "001"),
                          base == QLatin1String("Jogcim") || base == QLatin1String("Ertekkeszlet"));
        dv::Table t;
        t.setDatabaseName(co->folder);
        t.setTableName("Szamfejt_001");
        t.open();
        // All 60,000 appends run inside one transaction, which is committed once after the loops.
        dv::Transaction tx(*db);
        for (int e = 0; e < kEmployees; ++e)
            for (int m = 1; m <= 12; ++m)
                for (int i = 0; i < kItems; ++i) {
                    t.append();
                    t.fieldByName("SF_DGTORZSSZAM").setAsString(Emp(e));
                    t.fieldByName("SF_HONAP").setAsInteger(m);
                    // Each month's rows are paid on the 10th of that month of 2016. The load
                    // benchmark relies on this for June.
                    t.fieldByName("SF_KIFIZDAT").setAsDateTime(dv::EncodeDate(2016, m, 10));
                    t.fieldByName("SF_JCKOD").setAsString(kCodes[i]);
                    t.fieldByName("SF_SORSZAM").setAsInteger(i + 1);
                    // The amount depends only on the item, so item 0 is 1000 in every month and
                    // item 24 is 1024.
                    t.fieldByName("SF_OSSZEG").setAsFloat(1000 + i);
                    t.fieldByName("SF_JARALAP").setAsFloat(1000 + i);
                    t.post();
                }
        tx.commit();
        // Only Emp(100) gets a master row. The other 199 employees exist only through their
        // payroll rows.
        dv::Table d;
        d.setDatabaseName(co->folder);
        d.setTableName("Dolgozo_001");
        d.open();
        d.append();
        d.fieldByName("DG_TORZSSZAM").setAsString(Emp(100));
        d.fieldByName("DG_NEV").setAsString("Minta Anna");
        d.fieldByName("DG_BELEPDAT").setAsDateTime(dv::EncodeDate(2010, 1, 1));
        d.fieldByName("DG_ADOAZ").setAsString("8123456789");
        d.fieldByName("DG_MHKOD").setAsString("000010");
        for (const char* f : {"DG_BERFORM", "DG_ALKMIN", "DG_MUNKAREND"})
            d.fieldByName(f).setAsString("1");
        for (const char* f : {"DG_ALAPBER", "DG_NAPIKOTORA", "DG_HETIKOTORA", "DG_NAPIATL"})
            d.fieldByName(f).setAsFloat(1);
        d.post();
        co->store = std::make_unique<dv::PayrollStore>(co->folder, "001");
        // The working copy is prepared from the store before the context is given it.
        co->store->prepareWorkingCopy(co->copy);
        co->ctx = std::make_unique<dv::PayrollContext>(*co->store, co->copy, co->notifier);
        co->ctx->loadMasterData();
        co->ctx->setEmployee(Emp(100));
        // Month 12, paid on 2016-12-20, so the year-to-date totals cover all twelve stored months.
        co->ctx->payrollMonth = 12;
        co->ctx->paymentDate = dv::EncodeDate(2016, 12, 20);
        return co;
    }();
    return *c;
}

// Each iteration recomputes the year totals of Emp(100). Reading one total through DoNotOptimize
// keeps the call from being dropped.
void BM_AccumulateYearTotals(benchmark::State& state) {
    Company& c = Shared();
    for (auto _ : state) {
        dv::AccumulateYearTotals(*c.ctx);
        benchmark::DoNotOptimize(c.ctx->totals().pensionLiableAmount);
    }
}
BENCHMARK(BM_AccumulateYearTotals)->Unit(benchmark::kMillisecond);

void BM_LoadAndSaveComputation(benchmark::State& state) {
    Company& c = Shared();
    // This matches the SF_KIFIZDAT stored for month 6, so the load finds that employee's 25 June
    // rows.
    const dv::DateTime pay = dv::EncodeDate(2016, 6, 10);
    for (auto _ : state) {
        // Each iteration starts from a fresh working copy, loads June and writes the same rows
        // back. Every round therefore replaces identical data.
        c.store->prepareWorkingCopy(c.copy);
        c.store->loadComputation(Emp(100), 6, pay, c.copy);
        c.store->replaceComputation(Emp(100), 6, pay, c.copy);
    }
}
BENCHMARK(BM_LoadAndSaveComputation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
