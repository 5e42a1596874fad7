#include <gtest/gtest.h>

#include "ClosingItemsFixture.h"
#include "payroll/PayableItems.h"

namespace dv::test {
namespace {

TEST(NetRounding, TakesTheNetToAMultipleOfFive) {
    struct Case {
        std::int64_t net, difference;
    };
    const Case cases[] = {
        {166250, 0}, {166251, -1}, {166252, -2}, {166253, 2}, {166254, 1}, {166255, 0},
        {0, 0},      {-7, 2},      {-8, 3},      {-6, 1},     {-9, 4},     {-10, 0},
    };
    for (const auto& c : cases) {
        const std::int64_t d = NetRoundingDifference(c.net);
        EXPECT_EQ(d, c.difference) << c.net;
        EXPECT_EQ((c.net + d) % 5, 0) << c.net;
    }
}

class Payable : public ClosingItemsFixture {
protected:
    void SetUp() override {
        ClosingItemsFixture::SetUp();
        addEmployee(kEmp1);
        useEmployee(kEmp1, 3, D(2016, 3, 31));
    }
    void compute() {
        ComputePayableItemsA(*ctx);
        ComputePayableItemsB(*ctx);
    }
};

TEST_F(Payable, NetOfPaymentsLessContributionsAndTaxIsRoundedToFive) {
    item("9001", 250003);
    item("9006", 46250);
    item("9007", 37501);
    compute();
    EXPECT_EQ(amountOf("748"), 166252);
    EXPECT_EQ(amountOf("749"), -2);
    EXPECT_EQ(amountOf("750"), 166250);
    EXPECT_EQ(amountOf("751"), 0);
}

TEST_F(Payable, EachTypeGroupCountsOnlyWhenPaidOut) {
    struct Case {
        const char* name;
        const char* code;
        double amount;
        double net, notPaid;
    };
    const Case cases[] = {
        {"payment paid out", "9001", 1000, 1000, 0},
        {"other benefit paid out", "9011", 1000, 1000, 0},
        {"deduction paid out", "9004", 1000, -1000, 0},
        {"deduction not paid out", "9005", 1000, 0, 0},
        {"membership fee", "9008", 1000, -1000, 0},
        {"employer charge", "9009", 1000, 0, 0},
        {"income not paid out", "9010", 1000, 0, 1000},
        {"benefit not paid out, half forint", "9003", 12345.5, 0, 12346},
        {"payable flag neither I nor N", "9012", 1000, 0, 0},
        {"code without pay element", "9099", 1000, 0, 0},
    };
    for (const auto& c : cases) {
        copy.emptyTable();
        item("9001", 200000);
        item(c.code, c.amount);
        compute();
        EXPECT_EQ(amountOf("748"), 200000 + c.net) << c.name;
        EXPECT_EQ(amountOf("751"), c.notPaid) << c.name;
    }
}

TEST_F(Payable, NegativeNetMovesToAMultipleOfFive) {
    item("9004", 7);
    compute();
    EXPECT_EQ(amountOf("748"), -7);
    EXPECT_EQ(amountOf("749"), 2);
    EXPECT_EQ(amountOf("750"), -5);
}

TEST_F(Payable, EmptyCopyGetsAllFourItemsOnceAndARerunKeepsThemSingle) {
    compute();
    for (const char* code : {"748", "749", "750", "751"}) {
        EXPECT_EQ(rowsOf(code), 1) << code;
        EXPECT_EQ(amountOf(code), 0) << code;
    }
    item("9001", 100003);
    compute();
    for (const char* code : {"748", "749", "750", "751"})
        EXPECT_EQ(rowsOf(code), 1) << code;
    EXPECT_EQ(amountOf("750"), 100005);
    ASSERT_TRUE(copy.locate("SF_JCKOD", "750"));
    EXPECT_TRUE(copy.fieldByName("SF_JARALAP").isNull());
    EXPECT_TRUE(copy.fieldByName("SF_ADOALAP").isNull());
}

}  // namespace
}  // namespace dv::test
