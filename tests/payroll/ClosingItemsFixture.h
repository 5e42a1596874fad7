#pragma once
// A payroll fixture with a few pay elements of known type and flags (codes 9001...), so the steps that
// sum over the working copy can be fed rows whose effect is plain, and helpers to read the copy back.

#include <QString>
#include <optional>

#include "PayrollFixture.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"

namespace dv::test {

class ClosingItemsFixture : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        // code, type, payable, social-contribution-tax base, holiday type
        addPayElement("9001", "1", "I", "I", "");   // wage
        addPayElement("9002", "1", "I", "I", "2");  // sick pay
        addPayElement("9003", "2", "N", "N", "");   // benefit in kind, not paid out
        addPayElement("9004", "3", "I", "N", "");   // deduction
        addPayElement("9005", "3", "N", "N", "");   // deduction settled elsewhere
        addPayElement("9006", "8", "I", "N", "");   // contribution
        addPayElement("9007", "E", "I", "N", "");   // tax
        addPayElement("9008", "F", "I", "N", "");   // membership fee
        addPayElement("9009", "C", "N", "N", "");   // employer charge
        addPayElement("9010", "1", "N", "N", "");   // income not paid out
        addPayElement("9011", "2", "I", "N", "");   // other benefit
        addPayElement("9012", "1", "X", "N", "");   // payable flag neither "I" nor "N"
        ctx->loadMasterData();
    }
    void addPayElement(const QString& code, const QString& type, const QString& payable,
                       const QString& socialTax, const QString& holidayType) {
        Values v = {{"JC_KOD", code},         {"JC_NEV", "Teszt " + code}, {"JC_TIPUS", type},
                    {"JC_SZAMKEP", "00"},     {"JC_KIFIZ", payable},       {"JC_SZAZ", 100.0},
                    {"JC_SZHAKOT", socialTax}};
        if (!holidayType.isEmpty()) v.emplace_back("JC_SZABTIP", holidayType);
        InsertRow(folder, "Jogcim_001", v);
    }
    // A working-copy row of the employee's month with amount and contribution base.
    void item(const QString& code, double amount, double contributionBase = 0) {
        Values v = {{"SF_JCKOD", code}, {"SF_OSSZEG", amount}};
        if (contributionBase != 0) v.emplace_back("SF_JARALAP", contributionBase);
        copyRow(v);
    }
    int rowsOf(const QString& code) {
        int n = 0;
        for (copy.first(); !copy.eof(); copy.next())
            n += copy.fieldByName("SF_JCKOD").asString() == code;
        return n;
    }
    // The amount of the first row of the code; nullopt when the copy has none.
    std::optional<double> amountOf(const QString& code) {
        if (!copy.locate("SF_JCKOD", code)) return std::nullopt;
        return copy.fieldByName("SF_OSSZEG").asFloat();
    }
};

}  // namespace dv::test
