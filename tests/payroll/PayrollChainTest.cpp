#include <gtest/gtest.h>

#include "PayrollFixture.h"
#include "payroll/ItemRecords.h"
#include "payroll/PayrollChain.h"
#include "payroll/PayrollErrors.h"
#include "payroll/WorkingCopy.h"
#include "platform/db/EngineError.h"
#include "platform/db/Table.h"

namespace dv::test {
namespace {

class Chain : public PayrollFixture {
protected:
    const DateTime pay = D(2016, 3, 10);
    void SetUp() override {
        PayrollFixture::SetUp();
        addEmployee(kEmp1);
        useEmployee(kEmp1, 3, pay);
        KeepWorkingCopySorted(copy, true);
    }
    std::vector<QString> ran;
    ChainStep step(const QString& name, std::function<bool(const QString&)> rerun,
                   std::function<bool(const PayrollContext&)> full = InFullAlways()) {
        return {name, [this, name](PayrollContext&, ChainMode, const QString&) { ran.push_back(name); },
                std::move(full), std::move(rerun)};
    }
    // The computation order with its rerun conditions; each step only records that it ran.
    std::vector<ChainStep> order() {
        return {step("1", RerunAlways()),        step("2", RerunNever(), InFullUnlessMonthComputed()),
                step("3", RerunAlways()),        step("4", RerunAlways()),
                step("5", RerunAlways()),        step("6", RerunBelow("280")),
                step("7", RerunEquals("282A")),  step("8", RerunBelow("304")),
                step("9", RerunBelow("360")),    step("10", RerunBelow("300")),
                step("11", RerunEquals("220A")), step("12", RerunBelow("306")),
                step("13", RerunBelow("300")),   step("14", RerunBelow("327")),
                step("15", RerunBelow("334")),   step("16", RerunBelow("330")),
                step("17", RerunBelow("339")),   step("18", RerunBelow("341")),
                step("19", RerunBelow("342")),   step("20", RerunBelow("321")),
                step("21", RerunBelow("326")),   step("22", RerunBelow("351")),
                step("23", RerunAlways()),       step("24", RerunAlways()),
                step("25", RerunAlways()),       step("26", RerunAlways())};
    }
    static std::vector<QString> Names(std::initializer_list<int> numbers) {
        std::vector<QString> out;
        for (int n : numbers)
            out.push_back(QString::number(n));
        return out;
    }
};

TEST_F(Chain, RerunRunsOnlyStepsThatCanDependOnTheChangedCode) {
    struct Case {
        const char* changed;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"280", Names({1, 3, 4, 5, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26})},
        {"334A", Names({1, 3, 4, 5, 9, 17, 18, 19, 22, 23, 24, 25, 26})},
        {"420", Names({1, 3, 4, 5, 23, 24, 25, 26})},
        {"282A",
         Names({1, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26})},
        {"220A",
         Names({1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26})},
        {"3271", Names({1, 3, 4, 5, 9, 15, 16, 17, 18, 19, 22, 23, 24, 25, 26})},
    };
    for (const Case& c : cases) {
        ran.clear();
        EXPECT_TRUE(RunChain(*ctx, order(), ChainMode::Rerun, c.changed));
        EXPECT_EQ(ran, c.expected) << c.changed;
    }
}

TEST_F(Chain, FullComputationSkipsDefaultWagesOnlyWhenTheMonthIsComputed) {
    std::vector<QString> all;
    for (int i = 1; i <= 26; ++i)
        all.push_back(QString::number(i));
    EXPECT_TRUE(RunChain(*ctx, order(), ChainMode::Full));
    EXPECT_EQ(ran, all);
    ran.clear();
    ctx->monthAlreadyComputed = true;
    EXPECT_TRUE(RunChain(*ctx, order(), ChainMode::Full));
    all.erase(all.begin() + 1);
    EXPECT_EQ(ran, all);
}

TEST_F(Chain, ItemsAreNumberedAndTheFirstIsCurrentAfterARun) {
    std::vector<ChainStep> steps = {{"write",
                                     [](PayrollContext& c, ChainMode, const QString&) {
                                         PutComputedItem(c, "750", 1, 0, 0);
                                         PutComputedItem(c, "100", 2, 0, 0);
                                         PutComputedItem(c, "300", 3, 0, 0);
                                     },
                                     nullptr, nullptr}};
    ASSERT_TRUE(RunChain(*ctx, steps, ChainMode::Full));
    EXPECT_EQ(copy.recNo(), 1);
    std::vector<std::pair<QString, qint64>> rows;
    for (copy.first(); !copy.eof(); copy.next())
        rows.emplace_back(copy.fieldByName("SF_JCKOD").asString(),
                          copy.fieldByName("SF_SORSZAM").asInteger());
    EXPECT_EQ(rows, (std::vector<std::pair<QString, qint64>>{{"100", 1}, {"300", 2}, {"750", 3}}));
}

TEST_F(Chain, AFailingStepStopsTheChainAndIsShown) {
    struct Case {
        const char* name;
        std::function<void(PayrollContext&)> fail;
        QString shown;
    };
    const Case cases[] = {
        {"missing pay element", [](PayrollContext& c) { c.requirePayElement("9ZZ"); },
         "Nem létezik a jogcím: 9ZZ"},
        {"missing setting", [](PayrollContext& c) { c.settingNumber("99"); },
         "Hiányzik az értékkészlet beállítása: 0 / 99"},
        {"row left half-written",
         [](PayrollContext& c) {
             c.workingCopy().append();
             c.workingCopy().fieldByName("SF_JCKOD").setAsString("HALF");
             throw EngineError(EngineCode::ConvertError, "Hibás szám");
         },
         "Hibás szám"},
    };
    for (const Case& c : cases) {
        copy.emptyTable();
        notifier.clear();
        ran.clear();
        std::vector<ChainStep> steps = {
            {"first",
             [](PayrollContext& x, ChainMode, const QString&) { PutComputedItem(x, "100", 5, 0, 0); },
             nullptr, nullptr},
            {"fails", [&](PayrollContext& x, ChainMode, const QString&) { c.fail(x); }, nullptr, nullptr},
            step("after", RerunAlways())};
        EXPECT_FALSE(RunChain(*ctx, steps, ChainMode::Full)) << c.name;
        EXPECT_TRUE(ran.empty()) << c.name;
        ASSERT_EQ(notifier.texts(), QStringList{c.shown}) << c.name;
        EXPECT_EQ(notifier.last()->kind, NoticeKind::Error) << c.name;
        EXPECT_EQ(copy.state(), DataSetState::Browse) << c.name;
        EXPECT_EQ(copyCodes(), QStringList{"100"}) << c.name;  // what was written stays
        copy.first();
        EXPECT_TRUE(copy.fieldByName("SF_SORSZAM").isNull()) << c.name;  // not numbered
    }
}

TEST_F(Chain, SaveShowsTheFailureAndKeepsEverything) {
    storeRow(kEmp1, 3, pay, "100", 1, {{"SF_SORSZAM", 1}});
    store->loadComputation(kEmp1, 3, pay, copy);
    PutComputedItem(*ctx, "300", 2, 0, 0);
    store->payrollTable().beforePost = [](DataSet&) {
        throw EngineError(EngineCode::KeyViolation, "Key violation");
    };
    EXPECT_FALSE(SaveComputation(*ctx));
    EXPECT_EQ(notifier.texts(), QStringList{"Ez a rekord már szerepel a nyilvántartásban!"});
    EXPECT_EQ(copyCodes(), (QStringList{"100", "300"}));
    EXPECT_EQ(store->employeeRows(kEmp1).size(), 1u);

    store->payrollTable().beforePost = nullptr;
    EXPECT_TRUE(SaveComputation(*ctx));
    EXPECT_EQ(copy.recordCount(), 0);
    EXPECT_EQ(store->employeeRows(kEmp1).size(), 2u);
}

TEST_F(Chain, CarriedOverSaveThroughTheContext) {
    ctx->paymentDate = D(2016, 4, 3);
    PutComputedItem(*ctx, "800", 1000.4, 0, 0);
    PutComputedItem(*ctx, "820", 0.2, 0, 0);
    EXPECT_TRUE(SaveCarriedOver(*ctx, true));
    const auto rows = store->employeeRows(kEmp1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("SF_JCKOD"), "800");
    EXPECT_EQ(rows[0].integer("SF_SORSZAM"), 8001);
    EXPECT_EQ(rows[0].date("SF_KIFIZDAT"), D(2016, 4, 3));
}

TEST_F(Chain, LoadTellsWhetherTheMonthIsAlreadyComputed) {
    storeRow(kEmp1, 3, D(2016, 3, 5), "100", 1, {{"SF_SORSZAM", 1}});
    storeRow(kEmp1, 3, D(2016, 3, 5), "300", 2, {{"SF_SORSZAM", 2}});
    storeRow(kEmp2, 4, pay, "100", 3, {{"SF_SORSZAM", 1}});
    struct Case {
        const char* name;
        int month;
        DateTime date;
        int loaded;
        bool computed;
    };
    const Case cases[] = {
        {"the stored payment date", 3, D(2016, 3, 5), 2, true},
        {"a second payment date of the month", 3, pay, 0, true},
        {"another month", 4, pay, 0, false},
    };
    for (const Case& c : cases) {
        ctx->payrollMonth = c.month;
        ctx->paymentDate = c.date;
        ctx->monthAlreadyComputed = !c.computed;
        EXPECT_EQ(LoadComputation(*ctx), c.loaded) << c.name;
        EXPECT_EQ(copy.recordCount(), c.loaded) << c.name;  // the copy starts empty at every load
        EXPECT_EQ(ctx->monthAlreadyComputed, c.computed) << c.name;
    }
}

TEST(CodeOrder, ByteByByteWithPrefixesFirst) {
    const char* sorted[] = {"10", "280", "282A", "300", "327", "3271", "327A", "328", "6", "999X"};
    for (size_t i = 0; i + 1 < std::size(sorted); ++i) {
        EXPECT_TRUE(CodeLess(sorted[i], sorted[i + 1])) << sorted[i] << " < " << sorted[i + 1];
        EXPECT_FALSE(CodeLess(sorted[i + 1], sorted[i])) << sorted[i + 1];
    }
    EXPECT_FALSE(CodeLess("280", "280"));
}

}  // namespace
}  // namespace dv::test
