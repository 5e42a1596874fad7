// The presets of the selection windows' ranges on a payroll table of 200,000 rows: the first and last
// value read from the two ends of the column against reading the whole column sorted, for a column that
// leads an index (the employee number) and one that has none (the employee's workplace), and the
// workplace as the windows read it, stepping through the payment dates and places of the index by payment
// date, place and workplace. Prints the ratios at the end; the goal is the two-ended and the stepped read
// well under the sorted one.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "RatioReporter.h"
#include "listkit/QueryList.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace {

constexpr int kRows = 200000;
std::shared_ptr<dv::Database> g_db;

void MakePayroll(const QString& folder) {
    QDir().mkpath(folder);
    g_db = dv::Database::open(folder);
    dv::TableDef d;
    d.name = "Szamfejt_001";
    auto field = [](const char* name, dv::FieldType type, int size = 0) {
        dv::FieldDef f;
        f.name = name;
        f.type = type;
        f.size = size;
        return f;
    };
    d.fields = {field("SF_DGTORZSSZAM", dv::FieldType::String, 11), field("SF_HONAP", dv::FieldType::SmallInt),
                field("SF_KIFIZDAT", dv::FieldType::Date), field("SF_SORSZAM", dv::FieldType::Integer),
                field("SF_DGMHKOD", dv::FieldType::String, 6), field("SF_DGKHKOD", dv::FieldType::String, 6)};
    d.indexes.push_back({"SzamfejtSorrend", {"SF_DGTORZSSZAM", "SF_HONAP", "SF_KIFIZDAT", "SF_SORSZAM"}, false});
    d.indexes.push_back({"SzamfejtKifizetesHely", {"SF_KIFIZDAT", "SF_DGKHKOD", "SF_DGMHKOD"}, false});
    g_db->createTable(d, QString(), true);
    // 40 rows an employee over twelve months, ten workplaces paid at three places, a few rows without a
    // workplace.
    g_db->exec(QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                   "INSERT INTO Szamfejt_001 SELECT printf('%011d', i / 40), i % 12 + 1, "
                   "printf('2016-%02d-05', i % 12 + 1), i, "
                   "CASE WHEN i % 997 = 0 THEN NULL ELSE printf('%06d', (i / 40) % 10 + 1) END, "
                   "printf('%06d', 70 + (i / 40) % 10 / 4) FROM n")
                   .arg(kRows));
}

std::pair<QString, QString> SortedEnds(dv::Query& q, const QString& field) {
    dv::SharedQueryUse use(q);
    q.sql() << QStringLiteral("Select %1 From 'Szamfejt_001' Order By %1").arg(field);
    q.open();
    q.first();
    const QString first = q.fieldByName(field).asString();
    q.last();
    return {first, q.fieldByName(field).asString()};
}

void BM_Sorted(benchmark::State& state, const char* field) {
    dv::Query q;
    q.setDatabase(g_db);
    for (auto _ : state)
        benchmark::DoNotOptimize(SortedEnds(q, QString::fromLatin1(field)));
}

using EndsReader = std::pair<QString, QString> (*)(dv::Query&, const QString&, const QString&);

void BM_Ends(benchmark::State& state, const char* field, EndsReader read) {
    dv::Query q;
    q.setDatabase(g_db);
    // The measured read must give what the sorted one gives, or its time means nothing.
    if (read(q, QString::fromLatin1(field), QStringLiteral("Szamfejt_001")) != SortedEnds(q, QString::fromLatin1(field))) {
        state.SkipWithError("the two reads differ");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(read(q, QString::fromLatin1(field), QStringLiteral("Szamfejt_001")));
}

void BM_BothEnds(benchmark::State& state, const char* field) { BM_Ends(state, field, &dv::FirstAndLastValues); }
void BM_Stepped(benchmark::State& state, const char* field) { BM_Ends(state, field, &dv::PayrollFirstAndLastValues); }

BENCHMARK_CAPTURE(BM_Sorted, indexed, "SF_DGTORZSSZAM")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BothEnds, indexed, "SF_DGTORZSSZAM")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sorted, unindexed, "SF_DGMHKOD")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BothEnds, unindexed, "SF_DGMHKOD")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sorted, stepped, "SF_DGMHKOD")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Stepped, stepped, "SF_DGMHKOD")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("DOVRIMA_HOME", home.path().toUtf8());
    MakePayroll(home.path() + QStringLiteral("/2016"));
    benchmark::Initialize(&argc, argv);
    dv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::pair<std::string, std::string> kinds[] = {
        {"indexed", "both ends"}, {"unindexed", "both ends"}, {"stepped", "stepped"}};
    for (const auto& [kind, read] : kinds) {
        const auto sorted = reporter.times.find("BM_Sorted/" + kind);
        const auto ends = reporter.times.find((read == "stepped" ? "BM_Stepped/" : "BM_BothEnds/") + kind);
        if (sorted == reporter.times.end() || ends == reporter.times.end() || ends->second <= 0) continue;
        std::printf("%-9s sorted / %s = %.0fx\n", kind.c_str(), read.c_str(), sorted->second / ends->second);
    }
    g_db.reset();
    benchmark::Shutdown();
    return 0;
}
