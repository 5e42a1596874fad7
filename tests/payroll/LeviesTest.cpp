#include "StepFixture.h"
#include "payroll/Levies.h"

namespace dv::test {
namespace {

struct Case {
    const char* name;
    Values employee;
    std::vector<Row> rows;
    std::vector<Want> wants;
};

class Levies : public StepTest {
protected:
    void SetUp() override {
        StepTest::SetUp();
        // Pay elements the delivered set has no use for yet: fringe benefits, EHO by percentage,
        // accident-liable pay and a separately taxed item outside the income tax.
        payElement("9B1", {{"JC_BKJ", "I"}});
        payElement("9B2", {{"JC_BKJ", "I"}, {"JC_BKJEHO", "I"}});
        payElement("9B3", {{"JC_BKJ", "I"}, {"JC_KEDVBKJEHO", "I"}});
        payElement("9B4", {{"JC_BKJEHO", "I"}});  // not a fringe benefit: its flag alone counts nowhere
        payElement("9EH", {{"JC_EHOSZAZ", "I"}});
        payElement("9BA", {{"JC_BALJKOT", "I"}});
        payElement("9LA", {{"JC_ELKULADO", "I"}, {"JC_LINADO", 16.0}, {"JC_SZJAKOT", "N"}});
    }
    template <typename Step>
    void run(const Case& c, Step step) {
        employee(c.employee);
        rows(c.rows);
        step(*ctx);
        expectItems(c.wants, c.name);
    }
};

TEST_F(Levies, PensionerItemsFrom282A) {
    const Case cases[] = {
        {"not a pensioner",
         {{"DG_NYUGDIJAS", "N"}},
         {{"282A", 60000}, {"282A", 40000}},
         {{"320A", true, 9500},
          {"320B", true, 3900},
          {"320C", true, 1600},
          {"340A", true, 1200},
          {"340B", true, 18800},
          {"340C", false}}},
        {"pensioner",
         {{"DG_NYUGDIJAS", "I"}},
         {{"282A", 100000}, {"320A", 1}},
         {{"340C", true, 11100},
          {"340A", true, 1200},
          {"340B", true, 18800},
          {"320A", false},
          {"320B", false},
          {"320C", false}}},
        {"no 282A removes all six",
         {{"DG_NYUGDIJAS", "N"}},
         {{"320A", 1}, {"320B", 1}, {"320C", 1}, {"340A", 1}, {"340B", 1}, {"340C", 1}},
         {{"320A", false},
          {"320B", false},
          {"320C", false},
          {"340A", false},
          {"340B", false},
          {"340C", false}}},
    };
    for (const Case& c : cases)
        run(c, ComputePensionerItems);
}

// The charges fall on 1.18 times the benefit, the factor of the years of the 15 % income tax.
TEST_F(Levies, FringeBenefitHealthContribution) {
    const Case cases[] = {
        // 60,000 x 1.18 x 15 % = 10,620; 20,000 x 1.18 x 27 % = 6,372; 30,000 x 1.18 x 14 % = 4,956.
        {"three kinds",
         {},
         {{"9B1", 10000}, {"9B2", 20000}, {"9B3", 30000}, {"9B4", 99999}},
         {{"334", true, 10620, 60000}, {"334A", true, 6372, 20000}, {"334B", true, 4956, 30000}}},
        // 30,000 x 1.18 x 15 % = 5,310; 20,000 x 1.18 x 27 % = 6,372; 10,000 x 1.18 x 14 % = 1,652.
        {"delivered benefits in kind",
         {},
         {{"170", 10000}, {"171", 20000}},
         {{"334", true, 5310, 30000}, {"334A", true, 6372, 20000}, {"334B", true, 1652, 10000}}},
        // 8,000 a month: 8,000 x 1.18 = 9,440; 15 % of it 1,416 and 14 % 1,321.6, so 1,322
        // (1.19 would give 1,428 and 1,332.8, so 1,333).
        {"8,000 a month in kind",
         {},
         {{"170", 8000}},
         {{"334", true, 1416, 8000}, {"334A", false}, {"334B", true, 1322, 8000}}},
        {"none removes the three",
         {},
         {{"334", 1, 1}, {"334A", 1, 1}, {"334B", 1, 1}},
         {{"334", false}, {"334A", false}, {"334B", false}}},
    };
    for (const Case& c : cases)
        run(c, ComputeFringeBenefitEho);
    setting("58", 14);
    // 10,000 x 1.18 x 14 % = 1,652.
    run({"rate 14", {}, {{"9B1", 10000}}, {{"334", true, 1652, 10000}, {"334A", false}}},
        ComputeFringeBenefitEho);
}

TEST_F(Levies, EhoByPercentage341) {
    const Case cases[] = {
        {"base as summed",
         {},
         {{"9EH", 0, 0, 100000.4}, {"100", 0, 0, 50000}},
         {{"341", true, 27000, 100000.4}}},
        {"no base removes 341", {}, {{"100", 0, 0, 50000}, {"341", 5, 5}}, {{"341", false}}},
    };
    for (const Case& c : cases)
        run(c, ComputeEhoPercent);
}

TEST_F(Levies, AccidentContribution342) {
    setting("28", 5000);
    const Values liable = {{"DG_BALJAR", "I"}, {"DG_ALKMIN", "1"}};
    const Case cases[] = {
        {"fixed amount with its base", liable, {{"9BA", 0, 100000}}, {{"342", true, 5000, 100000}}},
        {"category 8 adds 10 % of the 360 base",
         {{"DG_BALJAR", "I"}, {"DG_ALKMIN", "8"}},
         {{"9BA", 0, 100000}, {"360", 1, 200000}},
         {{"342", true, 5000, 120000}}},
        {"not liable: an old 342 stays",
         {{"DG_BALJAR", "N"}},
         {{"9BA", 0, 100000}, {"342", 7, 7}},
         {{"342", true, 7, 7}}},
    };
    for (const Case& c : cases)
        run(c, ComputeAccidentContribution);
    setting("28", 0);
    run({"amount 0 removes 342", liable, {{"9BA", 0, 100000}, {"342", 7, 7}}, {{"342", false}}},
        ComputeAccidentContribution);
}

TEST_F(Levies, UnionFee280) {
    const Case cases[] = {
        {"member",
         {{"DG_ERDEKTAGD", "I"}},
         {{"100", 200000}, {"110", 50000}, {"120", 1000}},
         {{"280", true, 2510, 251000, -2510}}},
        {"not a member: an old 280 stays",
         {{"DG_ERDEKTAGD", "N"}},
         {{"100", 200000}, {"280", 3, 3}},
         {{"280", true, 3, 3}}},
        {"member without fee base",
         {{"DG_ERDEKTAGD", "I"}},
         {{"150", 200000}, {"280", 3, 3}},
         {{"280", false}}},
    };
    for (const Case& c : cases)
        run(c, ComputeUnionFee);
}

TEST_F(Levies, SeparateIncomeTaxOneRowPerItem) {
    employee({});
    rows({{"150", 100000, 0, 100000},
          {"9LA", 50000, 0, 50000.4},
          {"152", 1, 0, 2},
          {"321", 9, 9},
          {"322", 9, 9}});
    ComputeSeparateIncomeTax(*ctx);
    ComputeSeparateIncomeTax(*ctx);  // a second run replaces its rows
    std::vector<std::pair<double, double>> found321, found322;
    for (copy.first(); !copy.eof(); copy.next()) {
        const QString code = copy.fieldByName("SF_JCKOD").asString();
        const std::pair<double, double> v{copy.fieldByName("SF_OSSZEG").asFloat(),
                                          copy.fieldByName("SF_JARALAP").asFloat()};
        if (code == "321") found321.push_back(v);
        if (code == "322") found322.push_back(v);
    }
    // 15 % of 100000 is income tax (321); 16 % of 50000 outside it (322); 15 % of 2 rounds to 0: no row.
    EXPECT_EQ(found321, (std::vector<std::pair<double, double>>{{15000, 100000}}));
    EXPECT_EQ(found322, (std::vector<std::pair<double, double>>{{8000, 50000}}));
}

TEST_F(Levies, WageLikeAndEarningsTotals) {
    const Case cases[] = {
        {"both flags",
         {},
         {{"100", 200000}, {"138", 5000.4}, {"150", 7000}},
         {{"270", true, 200000}, {"271", true, 205000}}},
        {"none: both written with 0", {}, {{"150", 7000}}, {{"270", true, 0}, {"271", true, 0}}},
    };
    for (const Case& c : cases)
        run(c, ComputeWageLikeIncome);
}

}  // namespace
}  // namespace dv::test
