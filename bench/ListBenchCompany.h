#pragma once
// The list_bench company: `employees` employees spread over ten workplaces with a payment place each,
// whose year (January to December) is computed and saved through the payroll engine.

#include <cstdio>

#include "PayrollBenchCompany.h"
#include "payroll/PayrollSession.h"

namespace dv::bench {

// False (with the employee and month on stderr) when a month could not be computed or saved.
inline bool ComputeListBenchYear(BenchCompany& company, int employees) {
    company.addListBenchPlaces();
    QStringList numbers;
    company.insertMany(QStringLiteral("Dolgozo_001"), BenchCompany::ListBenchStaff(employees, &numbers));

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
