#pragma once
// The payroll fixture with a company row, one employee whose wage data a test changes in memory, and
// a calendar month made to measure.

#include "PayrollFixture.h"
#include "platform/base/Dates.h"
#include "support/QtPrint.h"

namespace dv::test {

class AmountFixture : public PayrollFixture {
protected:
    const DateTime pay = D(2016, 3, 10);

    void SetUp() override {
        PayrollFixture::SetUp();
        InsertRow(folder, "Cegek",
                  {{"CG_KOD", "001"},
                   {"CG_NEV", "Minta Kft."},
                   {"CG_RNEV", "Minta"},
                   {"CG_ADOSZAM", "12345678-2-42"},
                   {"CG_POTLSZAMFIX", "I"}});
        addEmployee(kEmp1);
        useEmployee(kEmp1, 3, pay);
        setMonth(3, 20, 1);
    }
    // The payroll month holds that many workdays and paid holidays (and two rest days) in the base
    // column and every schedule.
    void setMonth(int month, int workdays, int holidays) {
        std::vector<CalendarDay> days;
        auto add = [&](const char* kind) {
            CalendarDay d;
            d.month = month;
            d.day = static_cast<int>(days.size()) + 1;
            d.date = D(2016, month, d.day);
            d.kinds.fill(QLatin1String(kind));
            days.push_back(d);
        };
        for (int i = 0; i < workdays; ++i)
            add("1");
        for (int i = 0; i < holidays; ++i)
            add("2");
        add("3");
        add("4");
        ctx->setCalendar(days);
    }
    // The current employee with these fields changed (in memory only).
    void employeeWith(const Values& values) {
        Record e = *store->employee(kEmp1);
        for (const auto& [name, value] : values)
            e.set(name, value);
        ctx->setEmployeeRecord(e, ctx->recurringItems(), ctx->dependants());
    }
    void companyWith(const Values& values) { UpdateRow(folder, "Cegek", "CG_KOD", {"001"}, values); }
    // A pay element built in code.
    static Record element(const QString& code, const QString& method, double rate = 100,
                          const Values& more = {}) {
        Record r(QStringLiteral("Jogcim"));
        r.set("JC_KOD", code);
        r.set("JC_NEV", QStringLiteral("Próba ") + code);
        r.set("JC_TIPUS", "1");
        r.set("JC_SZAMKEP", method);
        r.set("JC_SZAZ", rate);
        for (const auto& [name, value] : more)
            r.set(name, value);
        return r;
    }
    // Stores a pay element of the company (replacing the delivered one of that code): type, method,
    // paid-out flag, and every flag of `flags` "I", every other flag the summed bases read "N".
    void putElement(const QString& code, const QString& type, const QString& method,
                    const QStringList& flags = {}, double rate = 100, const QString& paidOut = "I") {
        Values v = {{"JC_NEV", QStringLiteral("Próba ") + code},
                    {"JC_TIPUS", type},
                    {"JC_SZAMKEP", method},
                    {"JC_KIFIZ", paidOut},
                    {"JC_SZAZ", rate}};
        for (const char* flag : {"JC_LETILT", "JC_SZJAKOT", "JC_ELKULADO", "JC_ALAP1", "JC_ALAP2",
                                 "JC_EHOLEV", "JC_BESZAMOSSZEG", "JC_BESZAMIDOSZTO"})
            v.emplace_back(flag, flags.contains(QLatin1String(flag)) ? "I" : "N");
        if (ctx->payElement(code)) {
            UpdateRow(folder, "Jogcim_001", "JC_KOD", {code}, v);
        } else {
            v.emplace_back("JC_KOD", code);
            InsertRow(folder, "Jogcim_001", v);
        }
        const auto calendar = ctx->calendar();  // the month the test made
        ctx->loadMasterData();
        ctx->setCalendar(calendar);
    }
    // A recurring pay element of the employee (stored; the employee is read again).
    void putRecurring(const QString& code, int sequence, const Values& more = {}) {
        Values v = {{"RJ_DGTORZSSZAM", kEmp1},
                    {"RJ_JCKOD", code},
                    {"RJ_SORSZAM", sequence},
                    {"RJ_DGNEV", "Minta Anna"}};
        v.insert(v.end(), more.begin(), more.end());
        InsertRow(folder, "RJogcim_001", v);
        const auto calendar = ctx->calendar();
        useEmployee(kEmp1, ctx->payrollMonth, ctx->paymentDate);
        ctx->setCalendar(calendar);
    }
    Field& f(const char* name) { return copy.fieldByName(QLatin1String(name)); }
};

}  // namespace dv::test
