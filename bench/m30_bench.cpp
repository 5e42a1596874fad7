// m30_bench <employees> [parent folder]: the list_bench company's year computed through the payroll engine, the pay
// elements' certificate codes taken from the delivered reference table, then the income certificates
// of every employee compiled from the payroll rows; prints the seconds of each compilation (the first
// into an empty table, the second replacing what the first made). Goal: 1,000 employees under 5 s.

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "ListBenchCompany.h"
#include "core/DataModule1.h"
#include "masterdata/CompanyTables.h"
#include "masterdata/PayElementRefresh.h"
#include "tax/M30Certificate.h"

using namespace dv;
using namespace dv::bench;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 1000;
    // A tmpfs parent (/dev/shm) keeps the disk syncs of computing the year out of the waiting.
    BenchCompany company(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    // DV_M30_COMPANY: the year folder of a company computed earlier (a copy of this bench's own), so
    // the compilation can be measured again without computing the year again.
    const QString given = qEnvironmentVariable("DV_M30_COMPANY");
    const QString folder = given.isEmpty() ? company.folder() : given;
    QElapsedTimer timer;
    timer.start();
    if (given.isEmpty() && !ComputeListBenchYear(company, employees)) return 2;
    std::printf("employees %d, year computed in %.1f s\n", employees, timer.nsecsElapsed() / 1e9);
    std::fflush(stdout);

    TDM1 dm;
    dm.BindAll(folder);
    {
        auto db = Database::open(folder);
        if (!EnsureCompanyTable(*db, QStringLiteral("M30"), QStringLiteral("001"))) return 3;
    }
    const std::pair<Table*, const char*> handles[] = {{&dm.TableMhely, "MHely"},     {&dm.TableDolgozo, "Dolgozo"},
                                                      {&dm.TableJogcim, "Jogcim"},   {&dm.TableSzamfejt, "Szamfejt"},
                                                      {&dm.TableM30, "M30"},         {&dm.TableCegek, nullptr}};
    for (const auto& [t, base] : handles)
        t->setTableName(base ? QString::fromLatin1(base) + QStringLiteral("_001") : QStringLiteral("Cegek"));
    company.setQuiet(true);
    Table reference;
    if (RefreshPayElementsFromReference(dm, reference, PayElementCodes::Certificate) != PayElementRefresh::Done)
        return 4;

    const M30CompilationSelection all{QStringLiteral("000000"), QStringLiteral("999999"),
                                      QStringLiteral("00000000000"), QStringLiteral("99999999999"),
                                      QStringLiteral("2016")};
    for (const char* run : {"first", "again"}) {
        timer.restart();
        const M30CompilationResult r = CompileM30(dm, all);
        std::printf("M30 compilation (%s): certificates %d, row messages %lld, seconds %.3f\n", run, r.certificates,
                    static_cast<long long>(r.rowMessages.size()), timer.nsecsElapsed() / 1e9);
    }
    return 0;
}
