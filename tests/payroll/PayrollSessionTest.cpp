#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <tuple>

#include "SessionFixture.h"
#include "payroll/PayItemModel.h"
#include "payroll/PayrollErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/ProgramVfs.h"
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
        // A day below 20 is in the following month: December's goes to January of the next year, but
        // never after 10 January, the last day whose payments are still the year's income.
        {"5", 12, D(2017, 1, 5)},
        {"10", 12, D(2017, 1, 10)},
        {"15", 12, D(2017, 1, 10)},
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
        // March 2016 in schedule 1: workdays 1-5, 7-11, 16-18, 21-25, 29-31 (21), paid holidays the 15th
        // and the 28th. From the 14th: 16-18, 21-25, 29-31 = 11 workdays (88 hours of 8) and both
        // holidays (16 hours); to the 15th: 1-5, 7-11 = 10 workdays (80 hours) and the 15th (8 hours).
        {"entered in the month",
         {{"DG_BELEPDAT", D(2016, 3, 14)}},
         0,
         {"A dolgozó belépés dátuma : 2016.03.14",
          "Minta Anna belépett 2016.03.14-én: 11 munkanap, 88 óra, 2 fizetett ünnep, 16 óra (a hónap 21 "
          "munkanapjából). Az alapbér tételeire ennyit javasol a program; a napok és az órák a tételben "
          "módosíthatók."}},
        {"left before the payment",
         {{"DG_KILEPDAT", D(2016, 3, 15)}},
         0,
         {"A dolgozó kilépett!",
          "Minta Anna kilépett 2016.03.15-én: 10 munkanap, 80 óra, 1 fizetett ünnep, 8 óra (a hónap 21 "
          "munkanapjából). Az alapbér tételeire ennyit javasol a program; a napok és az órák a tételben "
          "módosíthatók."}},
        // March lies before the employment: said with the entry, not as an exit, and no wage proposed.
        {"enters after the month",
         {{"DG_BELEPDAT", D(2016, 4, 2)}},
         0,
         {"Minta Anna 2016.04.02-án lép be: a 2016. március hónapban még nem áll munkaviszonyban, ezért a "
          "program alapbért nem javasol."}},
        {"left before the month",
         {{"DG_KILEPDAT", D(2016, 2, 10)}},
         0,
         {"Minta Anna kilépett 2016.02.10-én: a 2016. március hónapban nem állt munkaviszonyban, ezért a "
          "program alapbért nem javasol. A kilépése után kifizetett jövedelme (például jutalom) tételként "
          "felvihető."}},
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

// A month the employment begins or ends inside proposes the workdays and paid holidays of the calendar
// (schedule 1) that fall within it, at the whole month's daily rate (the wage over the month's paid
// days); the hours are the days times the daily 8.
// - October 2016: workdays 3-7, 10-14, the 15th (a Saturday worked for the 31st), 17-21, 24-28: 21; no
//   paid holiday on a weekday (the 23rd is a Sunday). Leaving on the 20th: 3-7, 10-15, 17-20 = 15
//   days, 120 hours, 100 = 15 x 220,000 / 21 = 157,142.86 -> 157,143 (formerly 21 days and 220,000).
// - Entering on the 15th and leaving on the 20th, paid 1,500 an hour: the 15th and 17-20 = 5 days, 40
//   hours, 101 = 40 x 1,500 = 60,000.
// - March 2016 (21 workdays, paid holidays the 15th and 28th: 23 paid days), entering on the 14th, on
//   200,000: 11 workdays, 100 = 11 x 200,000 / 23 = 95,652.17 -> 95,652; both holidays, 102 = 2 x
//   200,000 / 23 = 17,391.30 -> 17,391.
// - Entering on the 1st of March is a whole month: 100 = 21 x 200,000 / 23 = 182,608.70 -> 182,609, 102
//   = 2 x 200,000 / 23 -> 17,391.
TEST_F(SessionTest, AnEntryOrExitMonthProposesTheDaysOfTheEmployment) {
    struct Item {
        const char* code;
        int days;
        double hours;
        double amount;
    };
    struct Case {
        const char* name;
        Values employee;
        int month;
        DateTime paid;
        std::vector<Item> items;
    };
    const Case cases[] = {
        {"leaves on 20 October",
         {{"DG_ALAPBER", 220000.0}, {"DG_KILEPDAT", D(2016, 10, 20)}},
         10,
         D(2016, 10, 20),
         {{"100", 15, 120, 157143}}},
        {"hourly, enters on the 15th and leaves on the 20th",
         {{"DG_BERFORM", "2"}, {"DG_ALAPBER", 1500.0}, {"DG_BELEPDAT", D(2016, 10, 15)}, {"DG_KILEPDAT", D(2016, 10, 20)}},
         10,
         D(2016, 10, 20),
         {{"101", 5, 40, 60000}}},
        {"enters on 14 March",
         {{"DG_BELEPDAT", D(2016, 3, 14)}},
         3,
         D(2016, 3, 31),
         {{"100", 11, 88, 95652}, {"102", 2, 16, 17391}}},
        {"enters on 1 March",
         {{"DG_BELEPDAT", D(2016, 3, 1)}},
         3,
         D(2016, 3, 31),
         {{"100", 21, 168, 182609}, {"102", 2, 16, 17391}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString emp = QStringLiteral("2000000%1").arg(++n, 4, 10, QLatin1Char('0'));
        addEmployee(emp, c.employee);
        ASSERT_TRUE(session->load(emp, c.month, c.paid));
        std::vector<std::tuple<QString, int, double, double>> got;
        for (wc().first(); !wc().eof(); wc().next()) {
            const QString code = wc().fieldByName("SF_JCKOD").asString();
            if (code == QLatin1String("100") || code == QLatin1String("101") || code.startsWith(QLatin1String("102")))
                got.emplace_back(code, wc().fieldByName("SF_NAP").asInteger(), wc().fieldByName("SF_ORA").asFloat(),
                                 wc().fieldByName("SF_OSSZEG").asFloat());
        }
        std::vector<std::tuple<QString, int, double, double>> want;
        for (const Item& i : c.items) want.emplace_back(QString::fromLatin1(i.code), i.days, i.hours, i.amount);
        EXPECT_EQ(got, want);
        session->discard();
    }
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

// Income paid after 10 January of the next year is that year's, which this year's database does not
// keep: such a payment date is refused before anything is loaded, in single and in group mode. The 10th
// itself is still the year's.
TEST_F(SessionTest, APaymentAfterTenJanuaryOfTheNextYearIsRefused) {
    addEmployee(kEmp1);
    const QString refusal = QStringLiteral(
        "A kifizetés dátuma (2017.01.16) későbbi, mint 2017.01.10: az ekkor kifizetett jövedelem a 2017. év "
        "jövedelme, azt pedig a 2016. év adatbázisa nem tartja nyilván. A 2016. évi számfejtés kifizetési dátuma "
        "legfeljebb 2017.01.10 lehet.");
    EXPECT_EQ(PaymentDateRefusal(D(2017, 1, 16), 2016), refusal);
    EXPECT_EQ(PaymentDateRefusal(D(2017, 1, 10), 2016), "");
    EXPECT_EQ(PaymentDateRefusal(D(2016, 12, 31), 2016), "");
    EXPECT_TRUE(PaymentDateRefusal(D(2017, 1, 11), 2016).startsWith("A kifizetés dátuma (2017.01.11) későbbi, mint"));

    EXPECT_FALSE(session->load(kEmp1, 12, D(2017, 1, 16)));
    EXPECT_EQ(notifier.texts(), QStringList{refusal});
    EXPECT_FALSE(session->loaded());
    EXPECT_FALSE(session->startGroup(QStringLiteral("000010"), 12, D(2017, 1, 16)));
    EXPECT_FALSE(session->loaded());
    notifier.clear();
    ASSERT_TRUE(session->load(kEmp1, 12, D(2017, 1, 10)));
    ASSERT_TRUE(session->save());
    EXPECT_FALSE(storedOf(kEmp1).empty());
}

// Income paid before 1 January is last year's, kept in last year's database (and refused by a restore of
// this year's): such a payment date is refused too, in single and in group mode; the 1st itself is the year's.
TEST_F(SessionTest, APaymentBeforeTheYearIsRefused) {
    addEmployee(kEmp1);
    const QString refusal = QStringLiteral(
        "A kifizetés dátuma (2015.12.31) korábbi, mint 2016.01.01: az ekkor kifizetett jövedelem a 2015. év "
        "jövedelme, azt pedig a 2016. év adatbázisa nem tartja nyilván. A 2016. évi számfejtés kifizetési dátuma "
        "legalább 2016.01.01 lehet.");
    EXPECT_EQ(PaymentDateRefusal(D(2015, 12, 31), 2016), refusal);
    EXPECT_EQ(PaymentDateRefusal(D(2016, 1, 1), 2016), "");
    EXPECT_TRUE(PaymentDateRefusal(D(2015, 3, 31), 2016).startsWith("A kifizetés dátuma (2015.03.31) korábbi, mint"));

    EXPECT_FALSE(session->load(kEmp1, 1, D(2015, 12, 31)));
    EXPECT_EQ(notifier.texts(), QStringList{refusal});
    EXPECT_FALSE(session->loaded());
    EXPECT_FALSE(session->startGroup(QStringLiteral("000010"), 1, D(2015, 12, 31)));
    EXPECT_FALSE(session->loaded());
    notifier.clear();
    ASSERT_TRUE(session->load(kEmp1, 1, D(2016, 1, 1)));
    ASSERT_TRUE(session->save());
    EXPECT_FALSE(storedOf(kEmp1).empty());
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
    EXPECT_DOUBLE_EQ(session->context().totals().pensionLiableAmount, 7000);
    session->discard();
    ASSERT_TRUE(session->load(kEmp2, 3, Pay()));
    EXPECT_DOUBLE_EQ(session->context().totals().pensionLiableAmount, 0);
}

// Every row a computation writes carries the header of that computation: its employee, month and
// payment date, whatever the session computed before it.
TEST_F(SessionTest, EveryComputedRowCarriesTheHeaderOfItsOwnComputation) {
    InsertRow(folder, "KifHely_001", {{"KH_KOD", "000088"}, {"KH_NEV", "Telephelyi pénztár"}});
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
    // Cleared and saved (the question answered Yes): the computation of that payment date is gone, the
    // other stays.
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    session->clearItems();
    notifier.answer(Answer::Yes);
    ASSERT_TRUE(session->save());
    std::vector<Record> rows = storedOf(kEmp1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date("SF_KIFIZDAT"), D(2016, 3, 10));
    // A later payment of the month with nothing stored shows nothing until it is computed; saved as it
    // is, it is computed then and stored numbered 1..n.
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    EXPECT_EQ(wc().recordCount(), 0);
    ASSERT_TRUE(session->save());
    rows = storedOf(kEmp1);
    QList<qint64> numbers;
    bool net = false;
    for (const Record& r : rows) {
        if (r.date("SF_KIFIZDAT") != Pay()) continue;
        numbers << r.integer("SF_SORSZAM");
        net = net || r.text("SF_JCKOD") == QLatin1String("750");
    }
    std::sort(numbers.begin(), numbers.end());
    ASSERT_GT(numbers.size(), 1);
    for (int i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], i + 1);
    EXPECT_TRUE(net);
    EXPECT_EQ(static_cast<int>(rows.size()), numbers.size() + 1);
}

bool AddItem(PayrollSession& s, const QString& code, double amount);

// A premium paid apart from the wage is computed once: the later payment's load computes nothing, its
// first item computes it in full, every step once, to the very rows a computation at load followed by
// the same item gives (the group walk still computes at load). An employee with a recurring element
// has it brought in at load, as before.
TEST_F(SessionTest, ALaterPaymentIsComputedOnceWhenItsFirstItemIsTaken) {
    InsertRow(folder, "MHely_001", {{"MH_KOD", "000020"}, {"MH_NEV", "Üzem"}, {"MH_KHKOD", "000077"}});
    addEmployee(kEmp1);
    addEmployee(kEmp2, {{"DG_MHKOD", "000020"}});
    session->context().loadMasterData();
    for (const QString& emp : {kEmp1, kEmp2}) {
        ASSERT_TRUE(session->load(emp, 3, D(2016, 3, 10)));
        ASSERT_TRUE(session->save());
    }
    // The amounts, bases and days of a payment's rows by code.
    const auto rowsOf = [&] {
        QStringList out;
        for (wc().first(); !wc().eof(); wc().next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(wc().fieldByName("SF_JCKOD").asString(), wc().fieldByName("SF_OSSZEG").asString(),
                            wc().fieldByName("SF_JARALAP").asString(), wc().fieldByName("SF_NAP").asString());
        out.sort();
        return out;
    };

    ran.clear();
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    EXPECT_EQ(ran, std::vector<QString>{"ShowPayrollTotals"});
    EXPECT_EQ(wc().recordCount(), 0);
    ran.clear();
    ASSERT_TRUE(AddItem(*session, QStringLiteral("120"), 100000));
    EXPECT_TRUE(session->lastRunSucceeded());
    for (const char* step : {"AccumulateYearTotals", "ComputeIncomeTaxAdvance", "ComputeSummaryItems",
                                "ShowPayrollTotals"})
        EXPECT_EQ(std::count(ran.begin(), ran.end(), QString::fromLatin1(step)), 1) << step;
    EXPECT_EQ(std::count(ran.begin(), ran.end(), QStringLiteral("DefaultWageItems")), 0);
    const QStringList once = rowsOf();
    // The fixture's 120 bears the income tax alone (15 %: 15,000) and the employer's training
    // contribution (1.5 %: 1,500); the net is paid out.
    EXPECT_DOUBLE_EQ(amountOf("309"), 15000);
    EXPECT_DOUBLE_EQ(amountOf("351"), 1500);
    EXPECT_DOUBLE_EQ(amountOf("750"), 85000);
    ASSERT_TRUE(session->save());

    ASSERT_TRUE(session->startGroup(QStringLiteral("000020"), 3, Pay()));
    EXPECT_GT(wc().recordCount(), 0);
    ASSERT_TRUE(AddItem(*session, QStringLiteral("120"), 100000));
    EXPECT_EQ(rowsOf(), once);
    session->discard();

    InsertRow(folder, "RJogcim_001",
              {{"RJ_DGTORZSSZAM", kEmp1}, {"RJ_JCKOD", "420"}, {"RJ_SORSZAM", 1}, {"RJ_DGNEV", "Minta Anna"},
               {"RJ_OSSZEG", 5000.0}, {"RJ_SZAZ", 0.0}});
    session->context().loadMasterData();
    ASSERT_TRUE(session->load(kEmp1, 3, D(2016, 3, 20)));
    EXPECT_TRUE(codes().contains("420"));
    // The payment pays nothing yet: its garnishment base is 0, so the garnishment of 5,000 takes half of
    // it, 0, until pay is entered.
    EXPECT_DOUBLE_EQ(amountOf("420"), 0);
    ASSERT_TRUE(AddItem(*session, QStringLiteral("120"), 100000));
    // 100,000 less its tax advance of 15,000: a base of 85,000, of which the 5,000 fits; the net 80,000.
    EXPECT_DOUBLE_EQ(amountOf("420"), 5000);
    EXPECT_DOUBLE_EQ(amountOf("750"), 80000);
}

// What the loads of one month keep from one payment to the next (the employee's master rows, the
// year's totals of the payment) is read again once anything else changed: here another workstation,
// with a connection of its own, renames the employee and changes the month's other payment.
TEST_F(SessionTest, WhatTheLoadsKeepIsReadAgainAfterAnotherWorkstationsChange) {
    addEmployee(kEmp1);
    storeRow(kEmp1, 3, D(2016, 3, 10), "120", 50000, {{"SF_SORSZAM", 1}, {"SF_ADOALAP", 50000.0}});
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    EXPECT_DOUBLE_EQ(session->context().totals().monthOtherTaxBase, 50000);
    const QString name = session->context().employee().text("DG_NEV");
    {
        sqlite3* other = nullptr;
        const QByteArray file = Database::open(folder)->filePath().toUtf8();
        ASSERT_EQ(sqlite3_open_v2(file.constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const char* sql = "UPDATE Dolgozo_001 SET DG_NEV = 'Másik Név'; "
                          "UPDATE Szamfejt_001 SET SF_OSSZEG = 70000, SF_ADOALAP = 70000;";
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    ASSERT_NE(name, QStringLiteral("Másik Név"));
    ASSERT_TRUE(session->recompute());
    EXPECT_DOUBLE_EQ(session->context().totals().monthOtherTaxBase, 70000);
    session->discard();
    ASSERT_TRUE(session->load(kEmp1, 3, D(2016, 3, 20)));
    EXPECT_EQ(session->context().employee().text("DG_NEV"), QStringLiteral("Másik Név"));
    EXPECT_DOUBLE_EQ(session->context().totals().monthOtherTaxBase, 70000);
}

// March paid on the 15th to one who enters on the 21st: he has not left, and both windows say so. March
// 2016 in schedule 1 from the 21st: 21-25 and 29-31, 8 workdays (64 hours of 8), and the paid holiday
// of the 28th (8 hours).
TEST_F(SessionTest, OneEnteringAfterThePaymentDateIsNotSaidToHaveLeft) {
    InsertRow(folder, "MHely_001", {{"MH_KOD", "000020"}, {"MH_NEV", "Üzem"}, {"MH_KHKOD", "000077"}});
    addEmployee("10000000001", {{"DG_MHKOD", "000020"}, {"DG_BELEPDAT", D(2016, 3, 21)}});
    session->context().loadMasterData();
    const QString proposal =
        "Minta Anna belépett 2016.03.21-én: 8 munkanap, 64 óra, 1 fizetett ünnep, 8 óra (a hónap 21 munkanapjából). "
        "Az alapbér tételeire ennyit javasol a program; a napok és az órák a tételben módosíthatók.";
    EXPECT_FALSE(session->startGroup("000020", 3, D(2016, 3, 15)));
    EXPECT_EQ(notifier.texts(),
              (QStringList{"A dolgozó a kifizetés napján még nem lépett be, egyedi számfejtésben számfejthető!\n" +
                               proposal,
                           "Nincs több dolgozó!"}))
        << notifier.texts().join('|').toStdString();
    notifier.clear();
    ASSERT_TRUE(session->load("10000000001", 3, D(2016, 3, 15)));
    EXPECT_EQ(notifier.texts(), (QStringList{"A dolgozó belépés dátuma : 2016.03.21",
                                             "A dolgozó a kifizetés napján még nem lépett be!", proposal}))
        << notifier.texts().join('|').toStdString();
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
    EXPECT_EQ(notifier.texts(),
              QStringList{"Minta Anna kilépett 2016.02.29-én: a 2016. március hónapban nem állt munkaviszonyban, "
                          "ezért a csoportos számfejtés kihagyja. A kilépése után kifizetett jövedelme (például "
                          "jutalom) a „Számfejtés/Egyedi” ablakban számfejthető."});
    EXPECT_EQ(session->context().employee().text("DG_TORZSSZAM"), "10000000003");
    session->discard();
    notifier.clear();
    EXPECT_FALSE(session->next());
    EXPECT_EQ(notifier.texts(), QStringList{"Nincs több dolgozó!"});
    EXPECT_FALSE(session->loaded());
    EXPECT_FALSE(storedOf("10000000001").empty());
    EXPECT_TRUE(storedOf("10000000003").empty());
}

// Another workstation keeps the write lock past the wait (shortened here from half a minute) while the
// group walk saves its second employee: the refusal names the lock, then which of the workplace's
// employees the walk has saved and which not; the month stays loaded and saves once the lock is free.
TEST_F(SessionTest, AGroupSaveRefusedForAnotherWorkstationsLockSaysWhoIsSavedAndWhoIsNot) {
    InsertRow(folder, "MHely_001", {{"MH_KOD", "000020"}, {"MH_NEV", "Üzem"}, {"MH_KHKOD", "000077"}});
    addEmployee("10000000001", {{"DG_MHKOD", "000020"}, {"DG_NEV", "Kiss Anna"}});
    addEmployee("10000000002", {{"DG_MHKOD", "000020"}, {"DG_NEV", "Nagy Béla"}, {"DG_KILEPDAT", D(2016, 2, 29)}});
    addEmployee("10000000003", {{"DG_MHKOD", "000020"}, {"DG_NEV", "Szabó Cecil"}});
    addEmployee("10000000004", {{"DG_MHKOD", "000020"}, {"DG_NEV", "Tóth Dóra"}});
    session->context().loadMasterData();
    ASSERT_TRUE(session->startGroup("000020", 3, Pay()));
    ASSERT_TRUE(session->save());
    ASSERT_TRUE(session->next());  // the leaver skipped, Szabó Cecil loaded
    notifier.clear();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Database::open(folder)->filePath().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; CREATE TABLE MasikMunkaallomas (x INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    SetLockWaitLimit(300);
    EXPECT_FALSE(session->save());
    SetLockWaitLimit(kLockWaitLimitMs);
    EXPECT_EQ(notifier.texts(),
              QStringList{QStringLiteral(
                  "Az adatbázist egy másik munkaállomás zárolja.\n\n"
                  "A csoportos számfejtésből rögzítve: 10000000001 Kiss Anna.\n"
                  "Nincs rögzítve: 10000000002 Nagy Béla, 10000000003 Szabó Cecil (betöltve maradt: a „Rögzítés” "
                  "újra megpróbálja), 10000000004 Tóth Dóra.")});
    EXPECT_TRUE(session->loaded());
    EXPECT_TRUE(storedOf("10000000003").empty());

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(session->save());
    EXPECT_FALSE(storedOf("10000000003").empty());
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
    EXPECT_EQ(notifier.texts(), QStringList{kStoppedComputationText});
    EXPECT_TRUE(storedOf(kEmp1).empty());
    // Emptied on purpose, the month may be saved: that stores nothing, as asked.
    failing.clearItems();
    EXPECT_TRUE(failing.save());
    EXPECT_TRUE(storedOf(kEmp1).empty());
}

// A calendar without March, as a restore or an edit from outside the program could leave it: every
// computation of March stops before its first step with the calendar's message, whichever way it is
// reached (an employee's new payment, the group walk, the recomputation after an item of a stored
// payment is deleted), and none of them can be saved; the stored payment stays, and April computes.
TEST_F(SessionTest, AMonthWithoutCalendarDaysStopsEveryComputationOfIt) {
    addEmployee(kEmp1);
    storeRow(kEmp1, 3, D(2016, 3, 10), "104", 5000, {{"SF_SORSZAM", 1}});
    Database::open(folder)->exec(QStringLiteral("DELETE FROM Naptar WHERE NT_HONAP = 3"));
    session->context().loadMasterData();
    const QString told = QStringLiteral(
        "A naptárban nincs nap a(z) 3. hónapban, ezért a hónap nem számfejthető! A naptár a Szerviz/Naptár "
        "ablakban építhető újra („Törlés”, majd „Feltöltés”).");
    // A full computation that stopped is refused by its own text (only a new load computes it in full
    // again); a recomputation that stopped, by the general one.
    const auto refusedToSave = [&](const char* road, const QString& refusal = kStoppedComputationText) {
        EXPECT_FALSE(session->lastRunSucceeded()) << road;
        EXPECT_TRUE(notifier.texts().contains(told)) << road << ": " << notifier.texts().join(" | ").toStdString();
        notifier.clear();
        EXPECT_FALSE(session->save()) << road;
        EXPECT_EQ(notifier.texts(), QStringList{refusal}) << road;
        notifier.clear();
        session->discard();
    };

    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    // A later payment of the month is computed when it is saved: not one step ran at load (which
    // shows the totals), and the computation stops at the save, which is refused.
    EXPECT_EQ(ran, std::vector<QString>{"ShowPayrollTotals"});
    EXPECT_EQ(wc().recordCount(), 0);
    notifier.clear();
    EXPECT_FALSE(session->save());
    EXPECT_EQ(notifier.texts(), (QStringList{told, kStoppedComputationText}));
    EXPECT_FALSE(session->lastRunSucceeded());
    notifier.clear();
    session->discard();

    ASSERT_TRUE(session->startGroup("000010", 3, Pay()));
    refusedToSave("the group walk");

    // The stored payment loads as it is stored; the recomputation after a change of it stops.
    ASSERT_TRUE(session->load(kEmp1, 3, D(2016, 3, 10)));
    EXPECT_TRUE(session->lastRunSucceeded());
    EXPECT_EQ(codes(), QStringList{"104"});
    notifier.clear();
    notifier.answer(Answer::Yes);
    EXPECT_FALSE(session->deleteCurrentItem());
    refusedToSave("the recomputation", kIncompleteComputationText);
    ASSERT_EQ(storedOf(kEmp1).size(), 1u);
    EXPECT_EQ(storedOf(kEmp1)[0].text("SF_JCKOD"), "104");

    ASSERT_TRUE(session->load(kEmp1, 4, D(2016, 4, 29)));
    EXPECT_TRUE(session->lastRunSucceeded());
    EXPECT_TRUE(codes().contains("100"));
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

// Adds an item through the pay item model, as the dialog does, and commits it.
bool AddItem(PayrollSession& s, const QString& code, double amount) {
    PayItemModel model(s.context());
    model.UjJogcimBeallit(PayItemModel::Mode::New);
    if (!model.codeEntered(code)) return false;
    s.workingCopy().fieldByName("SF_OSSZEG").setAsFloat(amount);
    model.amountEntered();
    return s.commitItem();
}

// A full computation that stopped half-way (the wage's method is mistyped) keeps the month from being
// saved until a full computation runs to its end. A deduction added afterwards reruns only the steps
// that always run; that recomputation ends, but the steps after the failure were never run, so the
// month is still not saved.
TEST_F(SessionTest, AFailedComputationIsNotMadeWholeByADeductionAddedAfterIt) {
    addEmployee(kEmp1);
    UpdateRow(folder, "Jogcim_001", "JC_KOD", {QStringLiteral("100")}, {{"JC_SZAMKEP", QStringLiteral("1O")}});
    {
        PayrollSession failing(*store, notifier);
        ASSERT_TRUE(failing.load(kEmp1, 3, Pay()));
        ASSERT_FALSE(failing.lastRunSucceeded());
        EXPECT_TRUE(failing.unfinished());
        ASSERT_TRUE(AddItem(failing, QStringLiteral("420"), 10000));
        EXPECT_TRUE(failing.lastRunSucceeded());  // the recomputation itself ran to its end
        EXPECT_TRUE(failing.unfinished());
        notifier.clear();
        EXPECT_FALSE(failing.save());
        EXPECT_EQ(notifier.texts(), QStringList{kStoppedComputationText});
        EXPECT_TRUE(failing.loaded());
        // Neither does deleting the deduction again.
        ASSERT_TRUE(failing.workingCopy().locate("SF_JCKOD", "420"));
        notifier.answer(Answer::Yes);
        ASSERT_TRUE(failing.deleteCurrentItem());
        notifier.clear();
        EXPECT_FALSE(failing.save());
        EXPECT_EQ(notifier.texts(), QStringList{kStoppedComputationText});
        EXPECT_TRUE(storedOf(kEmp1).empty());
        failing.discard();
    }
    // Mended and loaded again: the full computation ends, and the month with its deduction is saved.
    UpdateRow(folder, "Jogcim_001", "JC_KOD", {QStringLiteral("100")}, {{"JC_SZAMKEP", QStringLiteral("01")}});
    PayrollSession mended(*store, notifier);
    ASSERT_TRUE(mended.load(kEmp1, 3, Pay()));
    EXPECT_FALSE(mended.unfinished()) << notifier.texts().join("|").toStdString();
    ASSERT_TRUE(AddItem(mended, QStringLiteral("420"), 10000));
    EXPECT_TRUE(mended.save()) << notifier.texts().join("|").toStdString();
    QStringList stored;
    for (const Record& r : storedOf(kEmp1)) stored << r.text("SF_JCKOD");
    EXPECT_TRUE(stored.contains("100") && stored.contains("420") && stored.contains("320")) << stored.join(",").toStdString();
}

// A recomputation that stopped (the income-tax step fails once) is replaced only by a later one that
// reruns every step it had to: a deduction added next does not rerun the tax ("420" is not below "300"),
// the bonus changed again does.
TEST_F(SessionTest, AStoppedRecomputationStandsUntilALaterOneRerunsItsSteps) {
    addEmployee(kEmp1);
    storeRow(kEmp1, 3, Pay(), "104", 5000, {{"SF_SORSZAM", 1}});
    bool broken = false;
    StepRoutines routines = DefaultStepRoutines();
    const StepRoutine tax = routines["ComputeIncomeTaxAdvance"];
    routines["ComputeIncomeTaxAdvance"] = [&broken, tax](PayrollContext& c, ChainMode m, const QString& code) {
        if (broken) throw PayrollError(QStringLiteral("Az adóelőleg most nem számítható."));
        tax(c, m, code);
    };
    PayrollSession s(*store, notifier, routines);
    ASSERT_TRUE(s.load(kEmp1, 3, Pay()));
    EXPECT_FALSE(s.unfinished());
    broken = true;
    EXPECT_FALSE(AddItem(s, QStringLiteral("120"), 50000));
    EXPECT_TRUE(s.unfinished());
    broken = false;
    ASSERT_TRUE(AddItem(s, QStringLiteral("420"), 10000));
    EXPECT_TRUE(s.unfinished());
    notifier.clear();
    EXPECT_FALSE(s.save());
    EXPECT_EQ(notifier.texts(), QStringList{kIncompleteComputationText});
    // The bonus changed to 60,000: "120" reruns every step a change of "120" runs.
    ASSERT_TRUE(s.workingCopy().locate("SF_JCKOD", "120"));
    {
        PayItemModel model(s.context());
        model.UjJogcimBeallit(PayItemModel::Mode::Modify);
        s.workingCopy().fieldByName("SF_OSSZEG").setAsFloat(60000);
        model.amountEntered();
        ASSERT_TRUE(s.commitItem());
    }
    EXPECT_FALSE(s.unfinished());
    EXPECT_TRUE(s.save()) << notifier.texts().join("|").toStdString();
    bool taxed = false;
    for (const Record& r : storedOf(kEmp1)) taxed = taxed || (r.text("SF_JCKOD") == "320" && r.number("SF_OSSZEG") > 0);
    EXPECT_TRUE(taxed);
}

// "Számf. törlés" then "Rögzítés" deletes the stored month: asked first, No being the default; the
// totals go with the rows.
TEST_F(SessionTest, SavingAnEmptiedMonthAsksBeforeItDeletesTheStoredRows) {
    addEmployee(kEmp1, {{"DG_NEV", "Kovács Ádám"}});
    storeRow(kEmp1, 3, Pay(), "104", 5000, {{"SF_SORSZAM", 1}});
    storeRow(kEmp1, 3, Pay(), "750", 5000, {{"SF_SORSZAM", 2}});
    QStringList labels;
    session->setTotalLabel = [&labels](const QString& label, const QString& text) { labels << label + "=" + text; };
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    EXPECT_EQ(session->totals().payable, 5000);
    labels.clear();
    session->clearItems();
    EXPECT_EQ(session->totals().payable, 0);
    EXPECT_EQ(session->totals().income, 0);
    EXPECT_EQ(labels, (QStringList{"Label16=", "Label17=", "Label18=", "Label19=", "Label20=", "Label21=",
                                   "Label22=", "Label23=", "Label24="}));
    const QString question = QStringLiteral(
        "Kovács Ádám 2016.03 havi számfejtésének (kifizetés dátuma: 2016.03.31) minden tétele törlődik. Valóban törli?");
    struct Case {
        std::optional<Answer> answer;  // none: the box closed on its default
        bool deleted;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{Answer::No, false}, Case{Answer::Yes, true}}) {
        notifier.clear();
        if (c.answer) notifier.answer(*c.answer);
        EXPECT_EQ(session->save(), c.deleted);
        ASSERT_EQ(notifier.entries().size(), 1u);
        const RecordingNotifier::Entry& asked = notifier.entries().front();
        ASSERT_TRUE(asked.question.has_value());
        EXPECT_EQ(asked.text, question);
        EXPECT_EQ(asked.caption, QStringLiteral("Üzenet"));
        EXPECT_EQ(asked.question->defaultAnswer, Answer::No);
        EXPECT_EQ(session->loaded(), !c.deleted);
        EXPECT_EQ(storedOf(kEmp1).size(), c.deleted ? 0u : 2u);
    }
    // Nothing stored any more: the emptied month is saved without a question.
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    session->clearItems();
    notifier.clear();
    EXPECT_TRUE(session->save());
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join("|").toStdString();
}

// The question names the employee as stored: a name holding "%1" or "%2" is not taken for a place of the
// year or the month.
TEST_F(SessionTest, TheDeleteQuestionKeepsAPercentSignInTheName) {
    addEmployee(kEmp1, {{"DG_NEV", "Kiss %1 %2 Éva"}});
    storeRow(kEmp1, 3, Pay(), "104", 5000, {{"SF_SORSZAM", 1}});
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    session->clearItems();
    notifier.clear();
    EXPECT_FALSE(session->save());
    ASSERT_EQ(notifier.entries().size(), 1u);
    EXPECT_EQ(notifier.entries().front().text,
              QStringLiteral("Kiss %1 %2 Éva 2016.03 havi számfejtésének (kifizetés dátuma: 2016.03.31) minden "
                             "tétele törlődik. Valóban törli?"));
}

// The net payable of a month computed before the employee's recurring "750" element existed is taken
// over by the element when the month is recomputed, with the element's account: one "750", not a
// second one to be paid twice.
TEST_F(SessionTest, ARecurringNetPayableMadeAfterTheMonthTakesItsRowOver) {
    addEmployee(kEmp1);
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    const double net = amountOf("750");
    ASSERT_GT(net, 0);
    ASSERT_TRUE(session->save());
    InsertRow(folder, "RJogcim_001",
              {{"RJ_DGTORZSSZAM", kEmp1}, {"RJ_JCKOD", "750"}, {"RJ_SORSZAM", 0}, {"RJ_DGNEV", "Minta Anna"},
               {"RJ_OSSZEG", 0.0}, {"RJ_SZAZ", 0.0}, {"RJ_KEDVSZAMLASZ", "11773016-98765432-00000000"}});
    session->context().loadMasterData();
    ASSERT_TRUE(session->load(kEmp1, 3, Pay()));
    // A deduction of 10,000 lowers the net payable by as much (a multiple of 5 stays one).
    ASSERT_TRUE(AddItem(*session, QStringLiteral("420"), 10000));
    int rows = 0;
    for (wc().first(); !wc().eof(); wc().next()) {
        if (wc().fieldByName("SF_JCKOD").asString() != "750") continue;
        ++rows;
        EXPECT_EQ(wc().fieldByName("SF_RJSORSZAM").asInteger(), 0);
        EXPECT_EQ(wc().fieldByName("SF_SZAMLA").asString(), "11773016-98765432-00000000");
        EXPECT_DOUBLE_EQ(wc().fieldByName("SF_OSSZEG").asFloat(), net - 10000);
    }
    EXPECT_EQ(rows, 1);
}

}  // namespace
}  // namespace dv::test
