#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "payroll/CarriedOver.h"
#include "payroll/PayItemModel.h"
#include "payroll/PayrollErrors.h"
#include "platform/db/Field.h"
#include "platform/prompt/Prompt.h"

namespace dv::test {
namespace {

class ItemModel : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Pay elements of the tests: code, type, method, percent, flags.
        element("1901", "1", "00", 50, {});
        element("1902", "1", "08", 60, {});
        element("1903", "1", "00", 60, {{"JC_ELKULADO", "I"}});
        element("1904", "1", "00", 100, {{"JC_EHOLEV", "I"}, {"JC_SZJAKOT", "I"}});
        element("4901", "F", "00", 100, {});
        element("4902", "3", "00", 100, {});
        session->context().loadMasterData();
    }
    void element(const QString& code, const QString& type, const QString& method, double percent,
                 const Values& more) {
        Values v = {{"JC_KOD", code},       {"JC_NEV", "Teszt " + code}, {"JC_TIPUS", type},
                    {"JC_SZAMKEP", method}, {"JC_KIFIZ", "I"},           {"JC_SZAZ", percent}};
        v.insert(v.end(), more.begin(), more.end());
        InsertRow(folder, "Jogcim_001", v);
    }
    Field& f(const char* name) { return wc().fieldByName(name); }
    // A new item of that code with the amount typed in and the bases worked out.
    void newItem(PayItemModel& model, const QString& code, double amount) {
        model.UjJogcimBeallit(PayItemModel::Mode::New);
        ASSERT_TRUE(model.codeEntered(code)) << code.toStdString();
        f("SF_ADOALAP").setAsFloat(77);
        f("SF_JARALAP").setAsFloat(77);
        f("SF_OSSZEG").setAsFloat(amount);
        model.amountEntered();
    }
};

TEST_F(ItemModel, BasesFollowTheKindOfEmploymentAndThePayElement) {
    struct Case {
        const char* kind;  // DG_ALKMIN
        const char* code;
        double amount;
        double taxBase, contributionBase;  // 77: left as it was
    };
    const Case cases[] = {
        {"9", "1901", 10001, 5001, 5001},   // 5000.5 rounded away from zero
        {"1", "1901", 1234.5, 1235, 1235},  // whole amount, rounded
        {"1", "1902", 1000, 600, 600},      // method 08 below 100 %
        {"6", "1903", 1000, 600, 600},      // separately counted for kind 6
        {"6", "1901", 1000, 77, 77},        // kind 6 without it: unchanged
        {"1", "4901", 3000, -3000, 77},     // a membership fee lowers the tax base only
        {"1", "4902", 3000, 77, 77},        // other items from 280 on keep their bases
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString emp = QStringLiteral("2000000%1").arg(++n, 4, 10, QLatin1Char('0'));
        addEmployee(emp, {{"DG_ALKMIN", c.kind}, {"DG_VALLALKMINBER", 111000.0}});
        ASSERT_TRUE(session->load(emp, 3, D(2016, 3, 31)));
        PayItemModel model(session->context());
        newItem(model, c.code, c.amount);
        const std::string name = std::string(c.kind) + "/" + c.code;
        EXPECT_DOUBLE_EQ(f("SF_ADOALAP").asFloat(), c.taxBase) << name;
        EXPECT_DOUBLE_EQ(f("SF_JARALAP").asFloat(), c.contributionBase) << name;
        session->cancelItem();
        session->discard();
    }
}

TEST_F(ItemModel, AKindOfEmploymentThatIsNoNumberStopsTheBasesAndKeepsThem) {
    addEmployee(kEmp1, {{"DG_ALKMIN", "X"}});
    ASSERT_TRUE(session->load(kEmp1, 3, D(2016, 3, 31)));
    PayItemModel model(session->context());
    model.UjJogcimBeallit(PayItemModel::Mode::New);
    ASSERT_TRUE(model.codeEntered("1901"));
    f("SF_ADOALAP").setAsFloat(77);
    f("SF_OSSZEG").setAsFloat(1000);
    EXPECT_THROW(model.amountEntered(), PayrollError);
    EXPECT_DOUBLE_EQ(f("SF_ADOALAP").asFloat(), 77);
}

TEST_F(ItemModel, ANewItemGetsTheEmployeesCostObjectsAndItsProposals) {
    addEmployee(kEmp1);
    ASSERT_TRUE(session->load(kEmp1, 3, D(2016, 3, 31)));
    const int rows = wc().recordCount();
    PayItemModel model(session->context());
    model.UjJogcimBeallit(PayItemModel::Mode::New);
    EXPECT_FALSE(model.valueEntry());
    EXPECT_FALSE(model.codeEntered("9999"));
    EXPECT_EQ(notifier.texts(), QStringList{"Ez a kód nem létezik!"});
    EXPECT_EQ(wc().recordCount(), rows);
    EXPECT_FALSE(model.valueEntry());

    ASSERT_TRUE(model.codeEntered("1904"));
    EXPECT_TRUE(model.valueEntry());
    EXPECT_EQ(wc().state(), DataSetState::Insert);
    EXPECT_EQ(f("SF_MHKOD").asString(), "000010");
    EXPECT_EQ(f("SF_MUNKSZAM").asString(), "000501");
    EXPECT_EQ(f("SF_GYUJTO").asString(), "000601");
    EXPECT_EQ(f("SF_JCNEV").asString(), "Teszt 1904");
    EXPECT_DOUBLE_EQ(f("SF_EHOSZAZLEV").asFloat(), 14);  // the EHO deduction rate of the value set
    // A tax base typed in becomes the contribution base of an element subject to income tax.
    f("SF_ADOALAP").setAsFloat(4321);
    model.taxBaseEntered();
    EXPECT_DOUBLE_EQ(f("SF_JARALAP").asFloat(), 4321);
    // An unknown workplace is refused and cleared.
    notifier.clear();
    f("SF_MHKOD").setAsString("000099");
    EXPECT_FALSE(model.workplaceEntered());
    EXPECT_EQ(notifier.texts(), QStringList{"Ez a kód nem létezik!"});
    EXPECT_TRUE(f("SF_MHKOD").isNull());
    session->cancelItem();
    EXPECT_EQ(wc().recordCount(), rows);
}

TEST_F(ItemModel, DaysOfAWageItemGiveItsHoursAndAmount) {
    addEmployee(kEmp1);
    ASSERT_TRUE(session->load(kEmp1, 3, D(2016, 3, 31)));
    ASSERT_TRUE(wc().locate("SF_JCKOD", "100"));
    PayItemModel model(session->context());
    model.UjJogcimBeallit(PayItemModel::Mode::Modify);
    EXPECT_EQ(model.code(), "100");
    EXPECT_EQ(wc().state(), DataSetState::Edit);
    f("SF_NAP").setAsInteger(10);
    model.daysEntered();
    EXPECT_DOUBLE_EQ(f("SF_ORA").asFloat(), 80);
    // 10 of March's 23 paid days of a 200,000 monthly wage.
    EXPECT_DOUBLE_EQ(f("SF_OSSZEG").asFloat(), 86957);
    EXPECT_DOUBLE_EQ(f("SF_ADOALAP").asFloat(), 86957);
    EXPECT_DOUBLE_EQ(f("SF_JARALAP").asFloat(), 86957);
    ASSERT_TRUE(session->commitItem());
    EXPECT_EQ(session->changedCode(), "100");
    EXPECT_DOUBLE_EQ(amountOf("100"), 86957);
}

TEST_F(ItemModel, ThePeriodMayNotEndBeforeItStarts) {
    addEmployee(kEmp1);
    ASSERT_TRUE(session->load(kEmp1, 3, D(2016, 3, 31)));
    struct Case {
        DateTime from, to;
        bool closes;
    };
    const Case cases[] = {
        {0, 0, true},
        {D(2016, 3, 1), D(2016, 3, 10), true},
        {D(2016, 3, 10), D(2016, 3, 10), true},
        {D(2016, 3, 11), D(2016, 3, 10), false},
        {D(2016, 3, 1), 0, false},
        {0, D(2016, 3, 10), false},
    };
    PayItemModel model(session->context());
    model.UjJogcimBeallit(PayItemModel::Mode::New);
    ASSERT_TRUE(model.codeEntered("1901"));
    for (const Case& c : cases) {
        notifier.clear();
        if (c.from)
            f("SF_TOL").setAsDateTime(c.from);
        else
            f("SF_TOL").clear();
        if (c.to)
            f("SF_IG").setAsDateTime(c.to);
        else
            f("SF_IG").clear();
        EXPECT_EQ(model.canClose(), c.closes) << c.from << " " << c.to;
        EXPECT_EQ(notifier.texts().size(), c.closes ? 0 : 1);
    }
}

TEST_F(ItemModel, AMinimumBaseEmployeesPensionItemIsRaisedToTheMinimum) {
    addEmployee(kEmp1, {{"DG_ALKMIN", "6"}, {"DG_BERFORM", "0"}, {"DG_VALLALKMINBER", 111000.0}});
    struct Case {
        double amount;
        bool raised;
    };
    for (const Case c : {Case{150000, false}, Case{50000, true}}) {
        ASSERT_TRUE(session->load(kEmp1, 1, D(2016, 1, 31)));
        PayItemModel model(session->context());
        model.UjJogcimBeallit(PayItemModel::Mode::New);
        ASSERT_GT(model.minimumBase(), 0);
        ASSERT_TRUE(model.codeEntered("104"));
        EXPECT_DOUBLE_EQ(f("SF_JARALAP").asFloat(), model.proposedBase());
        EXPECT_GT(f("SF_NAP").asInteger(), 0);
        f("SF_OSSZEG").setAsFloat(c.amount);
        model.amountEntered();
        // In January the amount is the base unless it stays below the minimum.
        EXPECT_DOUBLE_EQ(f("SF_JARALAP").asFloat(),
                         c.raised ? model.minimumBase() - model.basesSoFar() : c.amount)
            << c.amount;
        EXPECT_DOUBLE_EQ(f("SF_ADOALAP").asFloat(), c.amount);
        session->cancelItem();
        session->discard();
    }
}

// ---- carried-over data

class CarriedOverTest : public PayrollFixture {
protected:
    void SetUp() override {
        PayrollFixture::SetUp();
        addEmployee(kEmp1);
        carried = std::make_unique<CarriedOverSession>(*store, notifier);
    }
    std::vector<Record> stored() {
        std::vector<Record> out;
        for (const Record& r : ReadRows(folder, "Szamfejt_001"))
            out.push_back(r);
        return out;
    }
    std::unique_ptr<CarriedOverSession> carried;
};

TEST_F(CarriedOverTest, RecordingDateIsTheThirdOfTheNextMonthAndDecemberGoesToJanuary) {
    struct Case {
        int month;
        DateTime expected;
    };
    for (const Case c :
         {Case{1, D(2016, 2, 3)}, Case{8, D(2016, 9, 3)}, Case{9, D(2016, 10, 3)}, Case{12, D(2017, 1, 3)}})
        EXPECT_EQ(carried->proposedRecordingDate(c.month), c.expected) << c.month;
}

TEST_F(CarriedOverTest, EveryCarriedOverElementStartsAtZeroAndOnlyNonZeroAmountsAreStored) {
    ASSERT_TRUE(carried->load(kEmp1, 3, D(2016, 4, 3)));
    QStringList expected;
    for (const Record& r : ReadRows(folder, "Jogcim_001"))
        if (r.text("JC_KOD").toLatin1() >= QByteArray("800")) expected << r.text("JC_KOD");
    expected.sort();
    QStringList codes;
    MemTable& wc = carried->workingCopy();
    for (wc.first(); !wc.eof(); wc.next()) {
        codes << wc.fieldByName("SF_JCKOD").asString();
        EXPECT_DOUBLE_EQ(wc.fieldByName("SF_OSSZEG").asFloat(), 0);
        EXPECT_EQ(wc.fieldByName("SF_DGKHKOD").asString(), "000077");
    }
    ASSERT_GE(expected.size(), 2);
    EXPECT_EQ(codes, expected);
    ASSERT_TRUE(carried->setAmount(expected[0], 12345.4));
    ASSERT_TRUE(carried->setAmount(expected[1], 0.4));
    ASSERT_TRUE(carried->save());
    EXPECT_TRUE(notifier.texts().isEmpty());  // nothing earlier: no question
    const std::vector<Record> rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].number("SF_OSSZEG"), 12345.4);
    EXPECT_EQ(rows[0].integer("SF_SORSZAM"), 8001);
    EXPECT_EQ(rows[0].date("SF_KIFIZDAT"), D(2016, 4, 3));
}

TEST_F(CarriedOverTest, ASecondSaveAsksWhetherTheEarlierRowsGo) {
    storeRow(kEmp1, 3, D(2016, 4, 3), "100", 5000, {{"SF_SORSZAM", 1}});    // below 800: never touched
    storeRow(kEmp1, 3, D(2016, 4, 4), "800", 700, {{"SF_SORSZAM", 8001}});  // another date: never touched
    auto save = [&](double amount) {
        ASSERT_TRUE(carried->load(kEmp1, 3, D(2016, 4, 3)));
        ASSERT_TRUE(carried->setAmount("800", amount));
        notifier.clear();
        ASSERT_TRUE(carried->save());
    };
    save(1000);  // nothing earlier: no question
    EXPECT_TRUE(notifier.texts().isEmpty());
    notifier.answer(Answer::No);
    save(1500);
    EXPECT_EQ(notifier.texts(), QStringList{"Törölni szeretné a tárgyhavi hozott adatokat?"});
    ASSERT_TRUE(notifier.last()->question);
    EXPECT_EQ(notifier.last()->question->defaultAnswer, Answer::No);
    EXPECT_EQ(stored().size(), 4u);  // No kept 1000 beside 1500, both numbered 8001
    notifier.answer(Answer::Yes);
    save(2000);
    EXPECT_EQ(notifier.texts().size(), 1);
    std::vector<std::pair<double, qint64>> carriedRows;
    int others = 0;
    for (const Record& r : stored()) {
        if (r.text("SF_JCKOD") == "800" && r.date("SF_KIFIZDAT") == D(2016, 4, 3))
            carriedRows.emplace_back(r.number("SF_OSSZEG"), r.integer("SF_SORSZAM"));
        else
            ++others;
    }
    EXPECT_EQ(others, 2);
    // Yes replaced both by 2000.
    EXPECT_EQ(carriedRows, (std::vector<std::pair<double, qint64>>{{2000, 8001}}));
}

}  // namespace
}  // namespace dv::test
