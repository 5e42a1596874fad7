#pragma once
// A payroll session on company 001 of the payroll fixture, with the engine's own routines; each also
// notes its name in `ran`, so a test sees which rows of the order ran.

#include <algorithm>
#include <memory>

#include "PayrollFixture.h"
#include "core/Catalogue.h"
#include "masterdata/CompanyTables.h"
#include "payroll/PayrollSession.h"
#include "platform/db/Database.h"

namespace dv::test {

class SessionTest : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        StepRoutines routines = DefaultStepRoutines();
        for (auto& [name, routine] : routines) {
            routine = [this, n = name, inner = routine](PayrollContext& c, ChainMode m, const QString& code) {
                ran.push_back(n);
                inner(c, m, code);
            };
        }
        session = std::make_unique<PayrollSession>(*store, notifier, routines);
    }
    // Company 001's own row and its tables of the monthly return, as the compilations write them; `db`
    // opened on the year database.
    void addCompanyWithReturnTables(std::shared_ptr<Database>& db) {
        addCompanyRow();
        db = Database::open(folder);
        for (const QString& base : MonthlyReturnTables())
            ASSERT_TRUE(EnsureCompanyTable(*db, base, QStringLiteral("001"))) << base.toStdString();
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
    std::vector<QString> ran;
};

}  // namespace dv::test
