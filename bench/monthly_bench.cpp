// monthly_bench <employees>: the list_bench company (employees spread over ten workplaces, monthly
// wages from the payroll engine), each employee with a tax identifier and return codes of his own;
// March is computed and saved, the pay elements take their return rows from the year's reference
// table, and the per-person return sheets of March are compiled twice (the second run deletes the
// first). Prints the seconds of each compilation and the persons compiled per second.
// --dump FILE writes every row of the return tables after the last run, table by table in rowid order
// (without the rowid), so two builds' results can be compared.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "PayrollBenchCompany.h"
#include "core/Catalogue.h"
#include "masterdata/CompanyTables.h"
#include "monthly/EmployeeSheetCompilation.h"
#include "monthly/PayElementReturnRows.h"
#include "payroll/PayrollSession.h"

using namespace dv;
using namespace dv::bench;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int employees = argc > 1 ? std::atoi(argv[1]) : 1000;
    QString dump;
    for (int i = 2; i + 1 < argc; ++i)
        if (QLatin1String(argv[i]) == QLatin1String("--dump")) dump = QString::fromLocal8Bit(argv[i + 1]);
    BenchCompany company;
    company.addListBenchPlaces();
    QStringList numbers;
    const std::vector<Values> people = BenchCompany::ListBenchStaff(employees, &numbers, [](int i) {
        return Values{{"DG_ADOAZ", QString::number(8100000000LL + i)}, {"DG_ALKMINADATSZ", "20"},
                      {"DG_JSORSZADATSZ", 1}};
    });
    company.insertMany(QStringLiteral("Dolgozo_001"), people);

    ConsoleNotifier notifier(5);
    PayrollSession session(company.store(), notifier);
    const int month = 3;
    for (const QString& emp : numbers)
        if (!session.load(emp, month, EncodeDate(2016, month, 10)) || !session.lastRunSucceeded() || !session.save()) {
            std::fprintf(stderr, "A számítás nem sikerült: %s\n", qPrintable(emp));
            return 2;
        }

    auto db = Database::open(company.folder());
    for (const QString& base : MonthlyReturnTables())
        if (!EnsureCompanyTable(*db, base, QStringLiteral("001"))) return 3;
    company.setQuiet(true);
    if (UpdatePayElementReturnRows(*db, QStringLiteral("001"), QStringLiteral("2016")) != ReturnRowsUpdate::Done)
        return 4;

    auto countOf = [&](const char* table) {
        Statement st = db->prepare(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
        st.step();
        return st.int64(0);
    };
    std::printf("payroll rows of the month %lld\n", static_cast<long long>(countOf("Szamfejt_001")));
    for (int run = 1; run <= 2; ++run) {
        EmployeeSheetCompilation compilation(*db, CompanyTables::Of(QStringLiteral("001")), 2016);
        QElapsedTimer timer;
        timer.start();
        compilation.run({month, QStringLiteral("E"), numbers.first(), numbers.last()}, {});
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("run %d: persons %d headers %lld sheet 04 rows %lld seconds %.3f persons/s %.0f\n", run, employees,
                    static_cast<long long>(countOf("MAB00_001")), static_cast<long long>(countOf("MAB04_001")),
                    seconds, employees / seconds);
    }
    if (!dump.isEmpty()) {
        QFile file(dump);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 5;
        QTextStream out(&file);
        for (const QString& base : MonthlyReturnTables()) {
            const QString table = CompanyTableName(base, QStringLiteral("001"));
            out << "# " << table << "\n";
            Statement st = db->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QuoteIdentifier(table)));
            while (st.step()) {
                for (int c = 0; c < st.columnCount(); ++c)
                    out << (c ? "|" : "") << (st.value(c).isNull() ? QStringLiteral("<null>") : st.value(c).toString());
                out << "\n";
            }
        }
    }
    return 0;
}
