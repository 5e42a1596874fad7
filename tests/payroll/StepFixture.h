#pragma once
// A payroll step run on one employee in March 2016 (paid on 5 April) over a working copy built row by
// row: the employee record, the settings and extra pay elements are changed per case, and the items a
// step wrote are read back by code.

#include <gtest/gtest.h>

#include <optional>

#include "PayrollFixture.h"
#include "platform/db/MemTable.h"

namespace dv::test {

// One working-copy row: code, amount, contribution base, tax base, more fields.
struct Row {
    const char* code;
    double amount = 0;
    double base = 0;
    double taxBase = 0;
    Values more = {};
};

// The fields of `base` with those of `more` changed or added.
inline Values With(Values base, const Values& more) {
    for (const auto& [name, value] : more) {
        bool found = false;
        for (auto& [n, v] : base)
            if (n == name) v = value, found = true;
        if (!found) base.emplace_back(name, value);
    }
    return base;
}

// An item as a step left it; `present` false when the copy has no row of the code.
struct Item {
    bool present = false;
    double amount = 0, base = 0, taxBase = 0;
    int count = 0;
};

// What a case expects of one code: absent, or present with amount and bases.
struct Want {
    const char* code;
    bool present;
    double amount = 0;
    double base = 0;
    std::optional<double> taxBase = std::nullopt;
};

class StepTest : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        addEmployee(kEmp1);
        useEmployee(kEmp1, 3, D(2016, 4, 5));
        stored = ctx->employee();
    }
    // The employee of the case: the stored record with these fields changed; totals start from zero.
    void employee(const Values& values) {
        Record e = stored;
        for (const auto& [name, value] : values)
            e.set(name, value);
        ctx->setEmployeeRecord(e);
        ctx->beginComputation();
    }
    void rows(const std::vector<Row>& list) {
        copy.emptyTable();
        for (const Row& r : list) {
            Values v = {{"SF_HONAP", 3}, {"SF_JCKOD", QString::fromUtf8(r.code)}, {"SF_OSSZEG", r.amount}};
            if (r.base != 0) v.emplace_back("SF_JARALAP", r.base);
            if (r.taxBase != 0) v.emplace_back("SF_ADOALAP", r.taxBase);
            v.insert(v.end(), r.more.begin(), r.more.end());
            copyRow(v);
        }
    }
    void setting(const QString& key, double value) {
        UpdateRow(folder, "Ertekkeszlet_001", "EK_TIPUS;EK_ERTEK", {"0", key}, {{"EK_ERTEKNUM", value}});
        ctx->loadMasterData();
    }
    // A pay element of the test with the given flags (others empty, so never "I").
    void payElement(const QString& code, const Values& values) {
        Values v = {{"JC_KOD", code},     {"JC_NEV", "Teszt " + code}, {"JC_TIPUS", "1"},
                    {"JC_SZAMKEP", "00"}, {"JC_KIFIZ", "I"},           {"JC_SZAZ", 100.0}};
        v.insert(v.end(), values.begin(), values.end());
        InsertRow(folder, "Jogcim_001", v);
        ctx->loadMasterData();
    }
    Item item(const QString& code) {
        Item it;
        for (copy.first(); !copy.eof(); copy.next()) {
            if (copy.fieldByName("SF_JCKOD").asString() != code) continue;
            if (!it.present) {
                it.present = true;
                it.amount = copy.fieldByName("SF_OSSZEG").asFloat();
                it.base = copy.fieldByName("SF_JARALAP").asFloat();
                it.taxBase = copy.fieldByName("SF_ADOALAP").asFloat();
            }
            ++it.count;
        }
        return it;
    }
    void expectItems(const std::vector<Want>& wants, const std::string& name) {
        for (const Want& w : wants) {
            const Item it = item(QString::fromUtf8(w.code));
            SCOPED_TRACE(name + " / " + w.code);
            EXPECT_EQ(it.present, w.present);
            if (!w.present || !it.present) continue;
            EXPECT_EQ(it.count, 1);
            EXPECT_DOUBLE_EQ(it.amount, w.amount);
            EXPECT_DOUBLE_EQ(it.base, w.base);
            if (w.taxBase) {
                EXPECT_DOUBLE_EQ(it.taxBase, *w.taxBase);
            }
        }
    }

    Record stored;
};

}  // namespace dv::test
