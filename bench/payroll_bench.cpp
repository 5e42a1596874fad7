// payroll_bench <employees>: a company with that many generated employees (wages from 111,000 to about
// 600,000, every seventh with family allowance for one to three children, every eleventh first
// married), whose March is computed and saved for all, one after the other, as the group computation
// does. Prints the employee-months computed and saved per second (one core) and the sum of item 750.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "PayrollBenchCompany.h"
#include "payroll/PayrollSession.h"
#include "platform/db/Field.h"

using namespace dv;
using namespace dv::bench;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool ok = false;
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&ok) : 0;
    if (!ok || employees < 1 || employees > 1000000) {
        std::fprintf(stderr, "Használat: payroll_bench <dolgozók száma>\n");
        return 1;
    }
    BenchCompany company;
    std::vector<Values> people, dependants;
    std::vector<QString> numbers;
    for (int i = 0; i < employees; ++i) {
        const QString emp = QStringLiteral("%1").arg(10000000000LL + i, 11, 10, QLatin1Char('0'));
        numbers.push_back(emp);
        const double wage = 111000 + (i * 7919) % 490000;
        Values more;
        if (i % 7 == 3) {
            const int children = 1 + i % 3;
            more.push_back({"DG_CSALKEDV", children * BenchCompany::FamilyAllowancePerChild(children)});
            more.push_back({"DG_GYERMSZAM", children});
            more.push_back({"DG_CSJARKEDVERV", "I"});
            for (int k = 0; k < children; ++k)
                dependants.push_back({{"HT_DGTORZSSZAM", emp},
                                      {"HT_NEV", QStringLiteral("Gyermek %1").arg(k + 1)},
                                      {"HT_ELTMIN", "1"},
                                      {"HT_KAPCSOLAT", "3"}});
        }
        if (i % 11 == 5) {
            more.push_back({"DG_ELSOHAZASOSSZ", 33335.0});
            more.push_back({"DG_ELSOHAZASVEGE", EncodeDate(2017, 12, 31)});
            dependants.push_back({{"HT_DGTORZSSZAM", emp}, {"HT_NEV", "Házastárs"}, {"HT_KAPCSOLAT", "1"}});
        }
        people.push_back(BenchCompany::Employee(emp, wage, more));
    }
    company.insertMany(QStringLiteral("Dolgozo_001"), people);
    company.insertMany(QStringLiteral("Hozzatartozo_001"), dependants);

    ConsoleNotifier notifier(5);
    PayrollSession session(company.store(), notifier);
    const DateTime pay = EncodeDate(2016, 3, 31);
    double sum750 = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString& emp : numbers) {
        if (!session.load(emp, 3, pay) || !session.lastRunSucceeded()) {
            std::fprintf(stderr, "A számítás nem sikerült: %s\n", qPrintable(emp));
            return 2;
        }
        MemTable& wc = session.workingCopy();
        if (wc.locate(QStringLiteral("SF_JCKOD"), QStringLiteral("750")))
            sum750 += wc.fieldByName(QStringLiteral("SF_OSSZEG")).asFloat();
        if (!session.save()) return 2;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("employees %d\nseconds %.3f\nemployee-months/s %.1f\nsum 750 %.0f\n", employees, seconds,
                employees / seconds, sum750);
    return 0;
}
