#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "payroll/PayItemModel.h"
#include "platform/db/Field.h"
#include "platform/prompt/Prompt.h"

namespace dv::test {
namespace {

// A function, not a constant: the date routines are not ready while globals are initialised.
inline DateTime Pay() {
    return D(2016, 3, 31);
}

TEST_F(SessionTest, ProposedPaymentDateFollowsTheCutOffDayAndRollsDecemberOver) {
    struct Case {
        const char* cutOff;  // null: the row has no text
        int month;
        DateTime expected;
    };
    const Case cases[] = {
        {nullptr, 2, D(2016, 2, 29)},
        {"31", 4, D(2016, 4, 30)},
        {"5", 3, D(2016, 4, 5)},
        {"15", 3, D(2016, 4, 15)},
        {"25", 3, D(2016, 3, 25)},
        {"31", 12, D(2016, 12, 31)},
        // A day below 20 is in the following month: December's goes to January of the next year.
        {"5", 12, D(2017, 1, 5)},
        {"15", 12, D(2017, 1, 15)},
        // The 31st of January is paid in February, on its last day.
        {"31", 1, D(2016, 1, 31)},
    };
    for (const Case& c : cases) {
        UpdateRow(folder, "Ertekkeszlet_001", "EK_TIPUS;EK_ERTEK", {"0", "30"},
                  {{"EK_ERTEKCHAR", c.cutOff ? QVariant(QString::fromLatin1(c.cutOff)) : QVariant()}});
        session->context().loadMasterData();
        EXPECT_EQ(session->proposedPaymentDate(c.month), c.expected)
            << (c.cutOff ? c.cutOff : "-") << " " << c.month;
    }
}

TEST_F(SessionTest, ProposedMonthGoesBackOnlyBeforeAnEarlyCutOffDay) {
    struct Case {
        const char* cutOff;
        QDate today;
        int month;
    };
    const Case cases[] = {
        {"5", QDate(2016, 3, 3), 2},  {"5", QDate(2016, 3, 7), 3}, {"31", QDate(2016, 3, 3), 3},
        {"15", QDate(2016, 3, 3), 3}, {"5", QDate(2016, 1, 3), 1},
    };
    for (const Case& c : cases) {
        UpdateRow(folder, "Ertekkeszlet_001", "EK_TIPUS;EK_ERTEK", {"0", "30"}, {{"EK_ERTEKCHAR", c.cutOff}});
        session->context().loadMasterData();
        EXPECT_EQ(session->proposedMonth(c.today), c.month)
            << c.cutOff << " " << c.today.toString().toStdString();
    }
}

TEST_F(SessionTest, LoadTellsWhatTheUserShouldKnowAboutTheEmployee) {
    struct Case {
        const char* name;
        Values employee;
        int dependantsKind1 = 0;  // dependants recorded with HT_ELTMIN "1" and HT_KAPCSOLAT "3"
        QStringList shown;
        NoticeKind kind = NoticeKind::Information;  // of every notice shown; warnings and errors "Üzenet"
    };
    const Case cases[] = {
        {"ordinary", {}, 0, {}},
        {"entered in the month",
         {{"DG_BELEPDAT", D(2016, 3, 14)}},
         0,
         {"A dolgozó belépés dátuma : 2016.03.14"}},
        {"left before the payment", {{"DG_KILEPDAT", D(2016, 3, 15)}}, 0, {"A dolgozó kilépett!"}},
        {"enters after the payment", {{"DG_BELEPDAT", D(2016, 4, 2)}}, 0, {"A dolgozó kilépett!"}},
        {"minimum base without wage form 0",
         {{"DG_ALKMIN", "6"}, {"DG_VALLALKMINBER", 111000.0}},
         0,
         {"A dolgozó bérformája nem 0!"},
         NoticeKind::Error},
        {"minimum base not given",
         {{"DG_ALKMIN", "6"}, {"DG_BERFORM", "0"}},
         0,
         {"Figyelem!\nA \"Törzskezelés/Dolgozó/Kötelezettségek/Vállalkozói minimálbér\" mezőt ki kell "
          "tölteni!"},
         NoticeKind::Warning},
        {"children not recorded",
         {{"DG_CSALKEDV", 166660.0}, {"DG_GYERMSZAM", 2}},
         1,
         {"A bevallás elkészítéséig a kedvezményezett eltartottakat rögzítse!"},
         NoticeKind::Warning},
        {"children recorded", {{"DG_CSALKEDV", 166660.0}, {"DG_GYERMSZAM", 2}}, 2, {}},
        {"counted children and spouse",
         {{"DG_CSALKEDV", 66670.0}, {"DG_BESZAMGYERM", 1}, {"DG_CSALKEDVSZAM", 133340.0}},
         0,
         {"A bevallás elkészítéséig a beszámító eltartottakat rögzítse!",
          "A bevallás elkészítéséig a házastársat/élettársat rögzítse!"},
         NoticeKind::Warning},
        {"first married",
         {{"DG_ELSOHAZASOSSZ", 33335.0}},
         0,
         {"A bevallás elkészítéséig a házastársat rögzítse!"},
         NoticeKind::Warning},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString emp = QStringLiteral("1000000%1").arg(++n, 4, 10, QLatin1Char('0'));
        addEmployee(emp, c.employee);
        for (int i = 0; i < c.dependantsKind1; ++i)
            InsertRow(folder, "Hozzatartozo_001",
                      {{"HT_DGTORZSSZAM", emp},
                       {"HT_NEV", QStringLiteral("Gyermek %1").arg(i)},
                       {"HT_ELTMIN", "1"},
                       {"HT_KAPCSOLAT", "3"}});
        notifier.clear();
        ASSERT_TRUE(session->load(emp, 3, Pay())) << c.name;
        EXPECT_EQ(notifier.texts(), c.shown) << c.name;
        for (const auto& e : notifier.entries()) {
            EXPECT_EQ(e.kind, c.kind) << c.name;
            EXPECT_EQ(e.caption, c.kind == NoticeKind::Information ? QString() : QStringLiteral("Üzenet")) << c.name;
        }
        EXPECT_TRUE(session->loaded()) << c.name;
        session->discard();
    }
}

TEST_F(SessionTest, ANewPaymentDateComputesTheMonthWithItsDefaultWageItems) {
    addEmployee(kEmp1);
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    EXPECT_TRUE(notifier.texts().isEmpty());
    // The monthly wage spread over March's 21 workdays and its paid holiday.
    EXPECT_EQ(codes().mid(0, 2), (QStringList{"100", "102"}));
    EXPECT_DOUBLE_EQ(amountOf("100"), 182609);
    EXPECT_DOUBLE_EQ(amountOf("100") + amountOf("102"), 200000);
    // The first row is current and the rows are numbered in order.
    wc().first();
    EXPECT_EQ(wc().fieldByName("SF_SORSZAM").asInteger(), 1);
}

TEST_F(SessionTest, AnotherPaymentInTheMonthIsToldAndComputedWithoutDefaultWages) {
    addEmployee(kEmp1);
    storeRow(kEmp1, 3, D(2016, 3, 10), "100", 200000, {{"SF_SORSZAM", 1}});
    storeRow(kEmp1, 3, D(2016, 3, 10), "300", 20000, {{"SF_SORSZAM", 2}});
    storeRow(kEmp1, 3, D(2016, 3, 20), "104", 5000, {{"SF_SORSZAM", 1}});
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    EXPECT_EQ(
        notifier.texts(),
        QStringList{
            "Az adott hónapra már létezik számfejtés!\n\nA hónap számfejtései : \n2016.03.10\n2016.03.20"});
    EXPECT_FALSE(codes().contains("100"));
    EXPECT_FALSE(codes().contains("104"));
}

TEST_F(SessionTest, APaymentBeforeTheLastComputationNamesItsDate) {
    addEmployee(kEmp1);
    storeRow(kEmp1, 4, D(2016, 4, 30), "100", 200000, {{"SF_SORSZAM", 1}});
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    EXPECT_EQ(notifier.texts(), QStringList{"Az utolsó számfejtés dátuma : 2016.04.30\n\n"});
    EXPECT_TRUE(codes().contains("100"));  // March itself is new
}

TEST_F(SessionTest, StoredRowsAreLoadedAsTheyAreWithoutComputing) {
    addEmployee(kEmp1);
    storeRow(kEmp1, 3, Pay(), "104", 5000, {{"SF_SORSZAM", 1}});
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    EXPECT_EQ(codes(), QStringList{"104"});
    // No step of the computation ran; the load shows the totals.
    EXPECT_EQ(ran, std::vector<QString>{"ShowPayrollTotals"});
}

TEST_F(SessionTest, AnUnknownEmployeeIsNotLoaded) {
    EXPECT_FALSE(session->load("99999999999", 3, Pay()));
    EXPECT_EQ(notifier.texts(), QStringList{"Ilyen törzsszám nem létezik!"});
    EXPECT_FALSE(session->loaded());
    EXPECT_FALSE(session->load(kEmp1, 13, Pay()));
    EXPECT_FALSE(session->load(kEmp1, 3, 0));
}

TEST_F(SessionTest, YearToDateTotalsAreRebuiltForEachEmployee) {
    addEmployee(kEmp1);
    addEmployee(kEmp2);
    storeRow(kEmp1, 1, D(2016, 1, 31), "108", 7000, {{"SF_SORSZAM", 1}});
    storeRow(kEmp1, 3, Pay(), "104", 5000, {{"SF_SORSZAM", 1}});
    storeRow(kEmp2, 3, Pay(), "104", 5000, {{"SF_SORSZAM", 1}});
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    EXPECT_DOUBLE_EQ(session->context().totals().item108, 7000);
    session->discard();
    ASSERT_TRUE(session->load(kEmp2, 3, Pay()));
    EXPECT_DOUBLE_EQ(session->context().totals().item108, 0);
}

// Every row a computation writes carries the header of that computation: its employee, month and
// payment date, whatever the session computed before it.
TEST_F(SessionTest, EveryComputedRowCarriesTheHeaderOfItsOwnComputation) {
    InsertRow(folder, "MHely_001", {{"MH_KOD", "000020"}, {"MH_NEV", "Telephely"}, {"MH_KHKOD", "000088"}});
    session = std::make_unique<PayrollSession>(*store, notifier);  // reads the workplaces as they are now
    addEmployee(kEmp1);
    addEmployee(kEmp2, {{"DG_NEV", "Próba Béla"}, {"DG_MHKOD", "000020"}, {"DG_MNYP", "0077"}});
    struct Case {
        QString emp;
        int month;
        DateTime pay;
        QString name, workplace, paymentPlace, pensionFund;
    };
    const std::vector<Case> cases = {
        {kEmp1, 3, Pay(), "Minta Anna", "000010", "000077", "0042"},
        {kEmp2, 3, D(2016, 3, 10), "Próba Béla", "000020", "000088", "0077"},
        {kEmp1, 4, D(2016, 4, 30), "Minta Anna", "000010", "000077", "0042"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(session->load(c.emp, c.month, c.pay)) << c.emp.toStdString();
        ASSERT_GT(wc().recordCount(), 1);
        for (wc().first(); !wc().eof(); wc().next()) {
            const QString code = wc().fieldByName("SF_JCKOD").asString();
            EXPECT_EQ(wc().fieldByName("SF_DGTORZSSZAM").asString(), c.emp) << code.toStdString();
            EXPECT_EQ(wc().fieldByName("SF_HONAP").asInteger(), c.month) << code.toStdString();
            EXPECT_EQ(wc().fieldByName("SF_KIFIZDAT").asDateTime(), c.pay) << code.toStdString();
            EXPECT_EQ(wc().fieldByName("SF_DGNEV").asString(), c.name) << code.toStdString();
            EXPECT_EQ(wc().fieldByName("SF_DGMHKOD").asString(), c.workplace) << code.toStdString();
            EXPECT_EQ(wc().fieldByName("SF_DGKHKOD").asString(), c.paymentPlace) << code.toStdString();
            EXPECT_EQ(wc().fieldByName("SF_DGMNYP").asString(), c.pensionFund) << code.toStdString();
            EXPECT_EQ(wc().fieldByName("SF_MHKOD").asString(), c.workplace)
                << code.toStdString();  // cost object
        }
        session->discard();
    }
}

TEST_F(SessionTest, AnAddedItemIsPostedAndTheMonthRecomputed) {
    addEmployee(kEmp1);
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    ran.clear();
    PayItemModel model(session->context());
    model.UjJogcimBeallit(PayItemModel::Mode::New);
    ASSERT_TRUE(model.codeEntered("104"));
    wc().fieldByName("SF_OSSZEG").setAsFloat(12345);
    model.amountEntered();
    ASSERT_TRUE(session->commitItem());
    EXPECT_EQ(session->changedCode(), "104");
    EXPECT_DOUBLE_EQ(amountOf("104"), 12345);
    // The rows are numbered again after the recomputation, 1..n in code order.
    int expected = 0;
    for (wc().first(); !wc().eof(); wc().next())
        EXPECT_EQ(wc().fieldByName("SF_SORSZAM").asInteger(), ++expected);
    // "104" sorts below every threshold: the discounts ran again, the totals too.
    EXPECT_NE(std::find(ran.begin(), ran.end(), "DiscountElderly"), ran.end());
    EXPECT_NE(std::find(ran.begin(), ran.end(), "ShowPayrollTotals"), ran.end());
}

TEST_F(SessionTest, ADeletedItemGoesOnlyAfterYes) {
    addEmployee(kEmp1);
    storeRow(kEmp1, 3, Pay(), "104", 5000, {{"SF_SORSZAM", 1}});
    storeRow(kEmp1, 3, Pay(), "420", 1000, {{"SF_SORSZAM", 2}});
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    ASSERT_TRUE(wc().locate("SF_JCKOD", "420"));
    notifier.answer(Answer::No);
    EXPECT_FALSE(session->deleteCurrentItem());
    EXPECT_TRUE(codes().contains("420"));
    ASSERT_TRUE(wc().locate("SF_JCKOD", "420"));
    notifier.clear();
    notifier.answer(Answer::Yes);
    ran.clear();
    EXPECT_TRUE(session->deleteCurrentItem());
    EXPECT_EQ(notifier.texts(), QStringList{"Valóban törölni szeretné a rekordot?"});
    EXPECT_FALSE(codes().contains("420"));
    EXPECT_EQ(session->changedCode(), "420");
    // A deduction reruns only the steps that always run: no discount.
    EXPECT_EQ(std::find(ran.begin(), ran.end(), "DiscountElderly"), ran.end());
    session->clearItems();
    notifier.clear();
    EXPECT_FALSE(session->deleteCurrentItem());
    EXPECT_EQ(notifier.texts(), QStringList{"Üres az adatbázis!"});
}

TEST_F(SessionTest, SaveReplacesTheStoredComputationAndDiscardKeepsIt) {
    addEmployee(kEmp1);
    storeRow(kEmp1, 3, Pay(), "104", 5000, {{"SF_SORSZAM", 1}});
    storeRow(kEmp1, 3, D(2016, 3, 10), "104", 1000, {{"SF_SORSZAM", 1}});
    // Discard: nothing stored changes.
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    session->clearItems();
    session->discard();
    EXPECT_FALSE(session->loaded());
    EXPECT_EQ(storedOf(kEmp1).size(), 2u);
    // Cleared and saved: the computation of that payment date is gone, the other stays.
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    session->clearItems();
    ASSERT_TRUE(session->save());
    std::vector<Record> rows = storedOf(kEmp1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date("SF_KIFIZDAT"), D(2016, 3, 10));
    // A computed month saved is stored numbered 1..n.
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    const int n = wc().recordCount();
    ASSERT_TRUE(session->save());
    rows = storedOf(kEmp1);
    EXPECT_EQ(static_cast<int>(rows.size()), n + 1);
}

TEST_F(SessionTest, TheGroupWalkSkipsThoseNotEmployedAndEndsWithNoMoreEmployees) {
    InsertRow(folder, "MHely_001", {{"MH_KOD", "000020"}, {"MH_NEV", "Üzem"}, {"MH_KHKOD", "000077"}});
    addEmployee("10000000001", {{"DG_MHKOD", "000020"}});
    addEmployee("10000000002", {{"DG_MHKOD", "000020"}, {"DG_KILEPDAT", D(2016, 2, 29)}});
    addEmployee("10000000003", {{"DG_MHKOD", "000020"}});
    addEmployee("10000000004", {{"DG_MHKOD", "000010"}});
    EXPECT_FALSE(session->startGroup("000099", 3, Pay()));
    EXPECT_EQ(notifier.texts(), QStringList{"Ilyen munkahely nem létezik!"});
    notifier.clear();
    InsertRow(folder, "MHely_001", {{"MH_KOD", "000030"}, {"MH_NEV", "Üres"}, {"MH_KHKOD", "000077"}});
    session->context().loadMasterData();
    EXPECT_FALSE(session->startGroup("000030", 3, Pay()));
    EXPECT_EQ(notifier.texts(), QStringList{"A munkahelyhez nem tartozik dolgozó!"});
    notifier.clear();

    ASSERT_TRUE(session->startGroup("000020", 3, Pay()));
    EXPECT_EQ(session->context().employee().text("DG_TORZSSZAM"), "10000000001");
    ASSERT_TRUE(session->save());
    ASSERT_TRUE(session->next());
    EXPECT_EQ(notifier.texts(), QStringList{"A dolgozó kilépett, egyedi számfejtésben számfejthető!"});
    EXPECT_EQ(session->context().employee().text("DG_TORZSSZAM"), "10000000003");
    session->discard();
    notifier.clear();
    EXPECT_FALSE(session->next());
    EXPECT_EQ(notifier.texts(), QStringList{"Nincs több dolgozó!"});
    EXPECT_FALSE(session->loaded());
    EXPECT_FALSE(storedOf("10000000001").empty());
    EXPECT_TRUE(storedOf("10000000003").empty());
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

TEST_F(SessionTest, AChainThatFailsOnAMistypedMethodLeavesNothingSaved) {
    addEmployee(kEmp1);
    UpdateRow(folder, "Jogcim_001", "JC_KOD", {QStringLiteral("100")}, {{"JC_SZAMKEP", QStringLiteral("1O")}});
    PayrollSession failing(*store, notifier);
    ASSERT_TRUE(failing.load(kEmp1, 3, Pay()));
    EXPECT_FALSE(failing.lastRunSucceeded());
    EXPECT_TRUE(notifier.texts().join("\n").contains("Hibás számítási képlet (\"1O\")"));
    notifier.clear();
    EXPECT_FALSE(failing.save());
    EXPECT_EQ(notifier.texts(), QStringList{kIncompleteComputationText});
    EXPECT_TRUE(storedOf(kEmp1).empty());
    // Emptied on purpose, the month may be saved: that stores nothing, as asked.
    failing.clearItems();
    EXPECT_TRUE(failing.save());
    EXPECT_TRUE(storedOf(kEmp1).empty());
}

TEST_F(SessionTest, TheLaterOfTwoSavesOfTheSameMonthIsRefusedAndTheFirstStays) {
    addEmployee(kEmp1);
    storeRow(kEmp1, 3, D(2016, 3, 10), "104", 1000, {{"SF_SORSZAM", 1}});
    // Two workstations: each its own store and session on the same company.
    PayrollStore otherStore(folder, "001");
    PayrollSession other(otherStore, notifier);
    for (const DateTime pay : {Pay(), D(2016, 3, 10)}) {
        SCOPED_TRACE(DateToTextOrEmpty(pay).toStdString());
        ASSERT_TRUE(session->load(kEmp1, 3, pay));
        ASSERT_TRUE(other.load(kEmp1, 3, pay));
        // The first workstation stores a change (a month saved as loaded writes nothing, and then
        // there is no save of its own for the second one to overwrite).
        MemTable& mine = session->workingCopy();
        mine.first();
        mine.edit();
        mine.fieldByName("SF_OSSZEG").setAsFloat(mine.fieldByName("SF_OSSZEG").asFloat() + 1);
        mine.post();
        ASSERT_TRUE(session->save());
        std::vector<Record> first;
        for (const Record& r : storedOf(kEmp1))
            if (r.date("SF_KIFIZDAT") == pay) first.push_back(r);
        ASSERT_FALSE(first.empty());
        notifier.clear();
        EXPECT_FALSE(other.save());
        EXPECT_EQ(notifier.texts(), QStringList{kSaveConflictText});
        std::vector<Record> after;
        for (const Record& r : storedOf(kEmp1))
            if (r.date("SF_KIFIZDAT") == pay) after.push_back(r);
        ASSERT_EQ(after.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(after[i].text("SF_JCKOD"), first[i].text("SF_JCKOD"));
        // Reloaded, the second workstation sees the first one's rows and may save again.
        other.discard();
        ASSERT_TRUE(other.load(kEmp1, 3, pay));
        EXPECT_TRUE(other.save());
    }
}

// Two workstations that save a stored month as they loaded it change nothing, so neither is refused.
TEST_F(SessionTest, AStoredMonthSavedUnchangedOnTwoWorkstationsStaysAsItWas) {
    addEmployee(kEmp1);
    const DateTime pay = D(2016, 3, 10);
    storeRow(kEmp1, 3, pay, "104", 1000, {{"SF_SORSZAM", 1}});
    PayrollStore otherStore(folder, "001");
    PayrollSession other(otherStore, notifier);
    ASSERT_TRUE(session->load(kEmp1, 3, pay));
    ASSERT_TRUE(other.load(kEmp1, 3, pay));
    notifier.clear();
    EXPECT_TRUE(session->save());
    EXPECT_TRUE(other.save());
    EXPECT_TRUE(notifier.texts().isEmpty());
    const std::vector<Record> rows = storedOf(kEmp1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("SF_JCKOD"), "104");
    EXPECT_DOUBLE_EQ(rows[0].number("SF_OSSZEG"), 1000);
}

}  // namespace
}  // namespace dv::test
