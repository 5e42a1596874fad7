#pragma once
// A payroll session on company 001 of the payroll fixture. Until every row of the computation order
// has its routine in the engine, `ClosingRowsMissing()` lists the rows a test binds to a routine that
// only records its run; tests that depend on the figures of those rows do not use it.

#include <algorithm>
#include <memory>

#include "PayrollFixture.h"
#include "payroll/PayrollSession.h"

namespace dv::test {

class SessionTest : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        StepRoutines routines = DefaultStepRoutines();
        for (const ComputationRow& row : ComputationOrder()) {
            if (routines.count(row.name)) continue;
            const QString name = row.name;
            routines[row.name] = [this, name](PayrollContext&, ChainMode, const QString&) {
                standIns.push_back(name);
            };
        }
        session = std::make_unique<PayrollSession>(*store, routines);
        session->context().notifier = [this](const QString& text) { messages.push_back(text); };
    }
    MemTable& wc() { return session->workingCopy(); }
    QStringList codes() {
        QStringList out;
        for (wc().first(); !wc().eof(); wc().next())
            out << wc().fieldByName("SF_JCKOD").asString();
        return out;
    }
    double amountOf(const QString& code) {
        for (wc().first(); !wc().eof(); wc().next())
            if (wc().fieldByName("SF_JCKOD").asString() == code)
                return wc().fieldByName("SF_OSSZEG").asFloat();
        return -1;
    }
    std::vector<Record> storedOf(const QString& emp) {
        std::vector<Record> out;
        for (const Record& r : ReadRows(folder, "Szamfejt_001"))
            if (r.text("SF_DGTORZSSZAM") == emp) out.push_back(r);
        return out;
    }

    std::unique_ptr<PayrollSession> session;
    std::vector<QString> standIns;
};

}  // namespace dv::test
