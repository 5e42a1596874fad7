#pragma once
// The list_bench company: `employees` employees spread over ten workplaces with a payment place each,
// whose year (January to December) is computed and saved through the payroll engine.

#include <cstdio>

#include "PayrollBenchCompany.h"
#include "payroll/PayrollSession.h"

namespace dv::bench {

// False (with the employee and month on stderr) when a month could not be computed or saved.
inline bool ComputeListBenchYear(BenchCompany& company, int employees) {
    // The company has its central payment place (000077) already: workplace 7 is paid there.
    for (int w = 0; w < 10; ++w)
        if (w != 7)
            company.insert(QStringLiteral("KifHely_001"),
                       {{"KH_KOD", QStringLiteral("0000%1").arg(70 + w)}, {"KH_NEV", QStringLiteral("Pénztár %1").arg(w)}});
    std::vector<Values> places;
    for (int w = 1; w < 10; ++w)
        places.push_back({{"MH_KOD", QStringLiteral("0000%1").arg(10 + w)}, {"MH_NEV", QStringLiteral("Telep %1").arg(w)},
                          {"MH_KHKOD", QStringLiteral("0000%1").arg(70 + w)}});
    company.insertMany(QStringLiteral("MHely_001"), places);
    std::vector<Values> people;
    QStringList numbers;
    for (int i = 0; i < employees; ++i) {
        const QString emp = QStringLiteral("%1").arg(10000000001LL + i, 11, 10, QLatin1Char('0'));
        numbers << emp;
        people.push_back(BenchCompany::Employee(emp, 200000 + 1373 * (i % 97),
                                                {{"DG_MHKOD", QStringLiteral("0000%1").arg(10 + i % 10)},
                                                 {"DG_NEV", QStringLiteral("Dolgozó %1").arg(i)}}));
    }
    company.insertMany(QStringLiteral("Dolgozo_001"), people);

    ConsoleNotifier notifier(5);
    PayrollSession session(company.store(), notifier);
    for (int month = 1; month <= 12; ++month) {
        const DateTime pay = EncodeDate(2016, month, 10);
        for (const QString& emp : numbers)
            if (!session.load(emp, month, pay) || !session.lastRunSucceeded() || !session.save()) {
                std::fprintf(stderr, "A számítás nem sikerült: %s %d\n", qPrintable(emp), month);
                return false;
            }
    }
    return true;
}

}  // namespace dv::bench
