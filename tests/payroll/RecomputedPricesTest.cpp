// A stored month computed again after one of its items changed, through the session on the delivered
// pay elements and the calendar of 2016: an item is priced again only when something it was priced with
// changed since (the employee's record, the pay element's method or percent, the company's hourly basis,
// the month's calendar, the absence fee's average of the months before), every item priced from the wage
// follows such a correction, and an amount the clerk typed is never priced over. Each item is given as
// the pay item dialog gives it.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDate>
#include <functional>

#include "SessionFixture.h"
#include "payroll/CorrectionNotes.h"
#include "payroll/PayItemModel.h"
#include "platform/db/Field.h"

namespace dv::test {
namespace {

class RecomputedPrices : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        addCompanyRow();
        // Overtime of a monthly wage by the month's actual paid hours.
        UpdateRow(folder, "Cegek", "CG_KOD", {"001"}, {{"CG_POTLSZAMFIX", "N"}});
    }
    // A full-time employee (8 hours a day) paying every contribution and the social contribution tax.
    void employee(const char* form, double wage) {
        addEmployee(emp, {{"DG_BERFORM", form},      {"DG_ALAPBER", wage},     {"DG_NYUGJAR", "I"},
                            {"DG_EGBIZJARTERM", "I"},  {"DG_EGBIZJARPENZ", "I"}, {"DG_MPJDOLG", "I"},
                            {"DG_SZHA", "I"},          {"DG_ERDEKTAGD", "N"},    {"DG_MNYP", QVariant()},
                            {"DG_SZABKER", 20.0},      {"DG_BETEGSZABKER", 15.0}});
    }
    // The wage corrected on the record itself, as a save without a date corrects it.
    void correctWage(double wage) {
        UpdateRow(folder, "Dolgozo_001", "DG_TORZSSZAM", {emp}, {{"DG_ALAPBER", wage}});
    }
    bool load(int month) {
        return session->load(emp, month, D(2016, month, QDate(2016, month, 1).daysInMonth()));
    }
    // The payroll window opened anew: it reads the pay elements and the calendar as they now stand.
    void reopen() { session = std::make_unique<PayrollSession>(*store, notifier, DefaultStepRoutines()); }

    // The dialog on the item of that code ("Módosít") or on a new one of it ("Felvitel"); `give` fills it
    // the way the clerk does; then "OK".
    bool modify(const QString& code, const std::function<void(PayItemModel&)>& give) {
        if (amountOf(code) < 0) return false;  // the item's row is current
        PayItemModel model(session->context());
        model.UjJogcimBeallit(PayItemModel::Mode::Modify);
        give(model);
        return session->commitItem();
    }
    bool add(const QString& code, const std::function<void(PayItemModel&)>& give) {
        PayItemModel model(session->context());
        model.UjJogcimBeallit(PayItemModel::Mode::New);
        if (!model.codeEntered(code)) return false;
        give(model);
        return session->commitItem();
    }
    // What the clerk does in the dialog: days typed (the hours follow), hours typed, an amount typed.
    std::function<void(PayItemModel&)> days(double n) {
        return [this, n](PayItemModel& m) {
            wc().fieldByName("SF_NAP").setAsFloat(n);
            m.daysEntered();
        };
    }
    std::function<void(PayItemModel&)> hours(double n) {
        return [this, n](PayItemModel& m) {
            wc().fieldByName("SF_ORA").setAsFloat(n);
            m.hoursOrPercentEntered();
        };
    }
    std::function<void(PayItemModel&)> amount(double n) {
        return [this, n](PayItemModel& m) {
            wc().fieldByName("SF_OSSZEG").setAsFloat(n);
            m.amountEntered();
        };
    }
    // The notices of the pricing since the last clear.
    QStringList pricingNotices() const {
        QStringList out;
        for (const QString& t : notifier.texts())
            if (t.startsWith(who())) out << t;
        return out;
    }
    QString who() const { return QStringLiteral("Minta Anna (%1): ").arg(emp); }
    QString priced(const QString& lines) const {
        return who() +
               QStringLiteral("a számítás a hónap alábbi tételeit a számításukhoz használt adatok (a dolgozó "
                              "törzsadatai, a jogcím, a cég beállítása, a naptár, a távolléti díj átlaga) "
                              "mostani értékével számolta újra:\n") +
               lines;
    }
    QString kept(const QString& lines) const {
        return QStringLiteral("a hónap alábbi tételeinek kézzel megadott összegét a számítás megtartotta, bár a "
                              "számításukhoz használt adatok mostani értékével más adódna:\n") +
               lines;
    }
    static QString howToPrice() {
        return QStringLiteral("\n\nA megtartott összeget a tétel napjainak, óráinak vagy százalékának újbóli "
                              "megadása (Módosít) számolja a mostani értékkel.");
    }

    QString emp = kEmp1;
};

// January 2016 has 20 workdays and 1 paid holiday (1 January): at 400,000 a month item 100 is
// 400,000 x 20 / 21 = 380,952.38 -> 380,952 and item 102 is 400,000 / 21 = 19,047.62 -> 19,048.
// The clerk types 102 at 20,000 and 100 at 350,000 and saves; a 1,000 bonus (120) added later keeps
// both (formerly 102 became 19,048 and 100 380,952 again), and nothing is said priced again. The pay:
// 350,000 + 20,000 + 1,000 = 371,000; contributions 10 % 37,100, 4 % 14,840, 3 % 11,130, 1.5 % 5,565 and
// the 15 % tax advance 55,650: 124,285; net 246,715.
// The wage then corrected to 410,000 (410,000 x 20 / 21 = 390,476.19 -> 390,476; 410,000 / 21
// = 19,523.81 -> 19,524): the typed amounts stay and are named, once, with what the record gives now;
// 102's days given again in the dialog (he asks) price it at 19,524, which stays.
TEST_F(RecomputedPrices, AnAmountTheClerkTypedSurvivesEveryLaterChangeOfTheMonth) {
    employee("1", 400000);
    ASSERT_TRUE(load(1));
    ASSERT_DOUBLE_EQ(amountOf("100"), 380952);
    ASSERT_DOUBLE_EQ(amountOf("102"), 19048);
    ASSERT_TRUE(modify("102", amount(20000)));
    ASSERT_TRUE(modify("100", amount(350000)));
    EXPECT_DOUBLE_EQ(amountOf("102"), 20000);
    ASSERT_TRUE(session->save());

    notifier.clear();
    ASSERT_TRUE(load(1));
    ASSERT_TRUE(add("120", amount(1000)));
    EXPECT_DOUBLE_EQ(amountOf("100"), 350000);
    EXPECT_DOUBLE_EQ(amountOf("102"), 20000);
    EXPECT_DOUBLE_EQ(amountOf("755"), 246715);
    EXPECT_EQ(pricingNotices(), QStringList());
    ASSERT_TRUE(session->save());

    correctWage(410000);
    notifier.clear();
    ASSERT_TRUE(load(1));
    ASSERT_TRUE(modify("120", amount(2000)));
    EXPECT_DOUBLE_EQ(amountOf("100"), 350000);
    EXPECT_DOUBLE_EQ(amountOf("102"), 20000);
    EXPECT_EQ(pricingNotices(),
              QStringList{who() +
                          QStringLiteral("a hónap alábbi tételeinek kézzel megadott összegét a számítás "
                                         "megtartotta, bár a számításukhoz használt adatok mostani értékével "
                                         "más adódna:\n100 Alapbér: 350000 Ft maradt (a mostani értékkel 390476 Ft)\n"
                                         "102 Fizetett ünnep: 20000 Ft maradt (a mostani értékkel 19524 Ft)") +
                          howToPrice()});
    notifier.clear();
    ASSERT_TRUE(modify("120", amount(3000)));
    EXPECT_EQ(pricingNotices(), QStringList());
    ASSERT_TRUE(modify("102", days(1)));
    EXPECT_DOUBLE_EQ(amountOf("102"), 19524);
    ASSERT_TRUE(modify("120", amount(1000)));
    EXPECT_DOUBLE_EQ(amountOf("102"), 19524);
    EXPECT_DOUBLE_EQ(amountOf("100"), 350000);
}

// March 2016 has 21 workdays and 2 paid holidays (15 March, Easter Monday): 23 paid days, 184 paid
// hours of 8. The month holds item 100 for 19 days, 102 for the 2 holidays, two days of leave (111, the
// absence fee: nothing is stored before March, so no correction) and overtime (110, 150 % of the hours'
// wage by the month's paid hours). Saved, the wage is corrected twice; each time March computed again
// after a bonus (120) is added or changed takes the corrected wage in every one of those items and names
// each. By hand:
//   monthly   300,000: 100 = 300,000 x 19 / 23 = 247,826.09 -> 247,826; 102 and 111 = 300,000 x 2 / 23
//                      = 26,086.96 -> 26,087; 110 (10 h) = 10 x 300,000 / 184 x 1.5 = 24,456.52 -> 24,457
//             310,000: 256,086.96 -> 256,087; 26,956.52 -> 26,957; 10 x 310,000 / 184 x 1.5 = 25,271.74
//                      -> 25,272
//             320,000: 264,347.83 -> 264,348; 27,826.09 -> 27,826; 4,800,000 / 184 = 26,086.96 -> 26,087
//   hourly    1,000 an hour: 101 (19 days, 152 h) 152,000; 102F and 111 (16 h) 16,000 each; 110 (8 h)
//                      8 x 1,000 x 1.5 = 12,000
//             1,100: 167,200; 17,600; 13,200 (110 and 111 kept would be 2,800 short)
//             1,200: 182,400; 19,200; 14,400
// The net pay (755) follows: gross less 10 % + 4 % + 3 % + 1.5 % and the 15 % tax advance, each rounded:
//   310,000 with a 5,000 bonus: 256,087 + 26,957 + 25,272 + 26,957 + 5,000 = 340,273; 34,027 + 13,611
//     + 10,208 + 5,104 + 51,041 = 113,991: 226,282
//   320,000 with a 6,000 bonus: 264,348 + 27,826 + 26,087 + 27,826 + 6,000 = 352,087; 35,209 + 14,083
//     + 10,563 + 5,281 + 52,813 = 117,949: 234,138
//   1,100 with 5,000: 167,200 + 17,600 + 13,200 + 17,600 + 5,000 = 220,600; 22,060 + 8,824 + 6,618
//     + 3,309 + 33,090 = 73,901: 146,699
//   1,200 with 6,000: 182,400 + 19,200 + 14,400 + 19,200 + 6,000 = 241,200; 24,120 + 9,648 + 7,236
//     + 3,618 + 36,180 = 80,802: 160,398
TEST_F(RecomputedPrices, ACorrectedWageReachesEveryItemPricedFromItAndIsNamed) {
    struct Round {
        double wage, bonus;
        const char *time, *holiday, *overtime, *leave;  // the amounts of the four items after the round
        const char* net;
    };
    struct Case {
        const char* name;
        const char* form;
        const char *timeCode, *holidayCode;
        QString timeName, holidayName;
        double wage, overtimeHours;
        const char *time, *holiday, *overtime, *leave;  // as first computed
        Round rounds[2];
    };
    const Case cases[] = {
        {"monthly",
         "1",
         "100",
         "102",
         "Alapbér",
         "Fizetett ünnep",
         300000,
         10,
         "247826",
         "26087",
         "24457",
         "26087",
         {{310000, 5000, "256087", "26957", "25272", "26957", "226282"},
          {320000, 6000, "264348", "27826", "26087", "27826", "234138"}}},
        {"hourly",
         "2",
         "101",
         "102F",
         "Órabér",
         "Fizetett ünnep (órabéres)",
         1000,
         8,
         "152000",
         "16000",
         "12000",
         "16000",
         {{1100, 5000, "167200", "17600", "13200", "17600", "146699"},
          {1200, 6000, "182400", "19200", "14400", "19200", "160398"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emp = QStringLiteral("2000000000%1").arg(++n);  // each case its own employee
        employee(c.form, c.wage);
        const QString time = QString::fromLatin1(c.timeCode), holiday = QString::fromLatin1(c.holidayCode);
        ASSERT_TRUE(load(3));
        ASSERT_TRUE(modify(time, days(19)));
        ASSERT_TRUE(add("111", days(2)));
        ASSERT_TRUE(add("110", hours(c.overtimeHours)));
        const auto amounts = [&] {
            QStringList out;
            for (const QString& code : {time, holiday, QStringLiteral("110"), QStringLiteral("111")})
                out << QString::number(amountOf(code), 'f', 0);
            return out;
        };
        ASSERT_EQ(amounts(), (QStringList{c.time, c.holiday, c.overtime, c.leave}));
        ASSERT_TRUE(session->save());

        QStringList was = {c.time, c.holiday, c.overtime, c.leave};
        for (const Round& r : c.rounds) {
            correctWage(r.wage);
            notifier.clear();
            ASSERT_TRUE(load(3));
            if (amountOf("120") < 0)
                ASSERT_TRUE(add("120", amount(r.bonus)));
            else
                ASSERT_TRUE(modify("120", amount(r.bonus)));
            const QStringList now = {r.time, r.holiday, r.overtime, r.leave};
            EXPECT_EQ(amounts(), now);
            EXPECT_EQ(QString::number(amountOf("755"), 'f', 0), QString::fromLatin1(r.net));
            const QString line = QStringLiteral("%1 %2: %3 Ft helyett %4 Ft");
            const QStringList lines = {
                line.arg(time, c.timeName, was[0], now[0]),
                line.arg(holiday, c.holidayName, was[1], now[1]),
                line.arg(QStringLiteral("110"), QStringLiteral("Túlóra"), was[2], now[2]),
                line.arg(QStringLiteral("111"), QStringLiteral("Szabadság"), was[3], now[3]),
            };
            EXPECT_EQ(pricingNotices(), QStringList{priced(lines.join('\n'))});
            // Nothing corrected since: the next change prices nothing again and says nothing.
            notifier.clear();
            ASSERT_TRUE(modify("120", amount(r.bonus)));
            EXPECT_EQ(pricingNotices(), QStringList());
            EXPECT_EQ(amounts(), now);
            ASSERT_TRUE(session->save());
            was = now;
        }
    }
}

// Rows stored before the program kept what each item was priced with carry no such note (nor does a row
// whose spare column holds a text of another program). A row whose amount is what the record prices now
// is taken as priced, silently; one whose amount differs may have been typed, so it stays and is named,
// and the clerk's giving its days again prices it; one left as it was is his from then on. March, a
// monthly wage corrected to 310,000 after March was stored at 300,000:
//   100, 21 days: stored 300,000 x 21 / 23 = 273,913.04 -> 273,913, now 310,000 x 21 / 23 = 283,043.48
//        -> 283,043; its days given again price it
//   102, 2 days: stored 26,957, which 310,000 gives (310,000 x 2 / 23 = 26,956.52)
//   111, 2 days of leave (the absence fee, nothing stored before March): stored 300,000 x 2 / 23
//        = 26,087, now 26,957; its column holds "Pénztár 12"
// After a second correction to 320,000, 100 and 102 follow as priced: 320,000 x 21 / 23 = 292,173.91
// -> 292,174 and 320,000 x 2 / 23 = 27,826.09 -> 27,826; 111 stays 26,087, named with its 27,826.
TEST_F(RecomputedPrices, ARowStoredWithoutItsNoteIsNeverPricedOverUnseen) {
    employee("1", 310000);
    const DateTime paid = D(2016, 3, 31);
    storeRow(emp, 3, paid, "100", 273913, {{"SF_NAP", 21}, {"SF_ORA", 168.0}, {"SF_SORSZAM", 1}});
    storeRow(emp, 3, paid, "102", 26957, {{"SF_NAP", 2}, {"SF_ORA", 16.0}, {"SF_SORSZAM", 2}});
    storeRow(emp, 3, paid, "111", 26087,
             {{"SF_NAP", 2}, {"SF_ORA", 16.0}, {"SF_SORSZAM", 3}, {"SF_TSTR1", QStringLiteral("Pénztár 12")}});
    ASSERT_TRUE(load(3));
    ASSERT_TRUE(add("120", amount(1000)));
    EXPECT_DOUBLE_EQ(amountOf("100"), 273913);
    EXPECT_DOUBLE_EQ(amountOf("102"), 26957);
    EXPECT_DOUBLE_EQ(amountOf("111"), 26087);
    EXPECT_EQ(pricingNotices(),
              QStringList{who() +
                          QStringLiteral("a hónap alábbi tételeinek korábban rögzített összegét a számítás "
                                         "megtartotta, mert nem tudható, hogy a program számolta-e vagy kézzel "
                                         "adták meg, és a számításukhoz használt adatok mostani értékével más "
                                         "adódna:\n100 Alapbér: 273913 Ft maradt (a mostani értékkel 283043 Ft)\n"
                                         "111 Szabadság: 26087 Ft maradt (a mostani értékkel 26957 Ft)") +
                          howToPrice()});
    ASSERT_TRUE(modify("100", days(21)));
    EXPECT_DOUBLE_EQ(amountOf("100"), 283043);
    ASSERT_TRUE(session->save());

    correctWage(320000);
    notifier.clear();
    ASSERT_TRUE(load(3));
    ASSERT_TRUE(modify("120", amount(2000)));
    EXPECT_DOUBLE_EQ(amountOf("100"), 292174);
    EXPECT_DOUBLE_EQ(amountOf("102"), 27826);
    EXPECT_DOUBLE_EQ(amountOf("111"), 26087);
    EXPECT_EQ(pricingNotices(),
              QStringList{priced(QStringLiteral("100 Alapbér: 283043 Ft helyett 292174 Ft\n"
                                                "102 Fizetett ünnep: 26957 Ft helyett 27826 Ft\n\n")) +
                          QStringLiteral("A hónap alábbi tételeinek kézzel megadott összegét a számítás "
                                         "megtartotta, bár a számításukhoz használt adatok mostani értékével "
                                         "más adódna:\n111 Szabadság: 26087 Ft maradt (a mostani értékkel 27826 Ft)") +
                          howToPrice()});
}

// March 2016 (21 workdays and 2 paid holidays, 23 paid days; 184 paid hours of 8) at a monthly 300,000:
// 100 for 19 days, 102 for the 2 holidays, 2 days of leave (111, the absence fee: nothing is stored
// before March, so no correction) and 10 hours of overtime (110, 150 % of the hours' wage by the month's
// paid hours), saved. Then one thing the record does not hold is changed, March loaded again (in a
// window opened anew) and a 5,000 bonus added. By hand, as saved: 100 = 300,000 x 19 / 23 = 247,826.09
// -> 247,826; 102 and 111 = 300,000 x 2 / 23 = 26,086.96 -> 26,087; 110 = 10 x 300,000 / 184 x 1.5 =
// 24,456.52 -> 24,457. After the change:
//   the company's "Pótlék számítás - 174" ticked: 110 by a fixed month of 174 hours of 8:
//     10 x 300,000 / (8 x 174 / 8) x 1.5 = 25,862.07 -> 25,862; the others priced by days read no hours
//   overtime's percent (JC_SZAZ) 150 -> 200: 110 = 10 x 300,000 / 184 x 2 = 32,608.70 -> 32,609
//   leave's method (JC_SZAMKEP) 02 -> 03, the wage with the daily average (her DG_NAPIATL 9,000):
//     111 = 2 x 300,000 / 23 + 9,000 x 2 = 26,086.96 + 18,000 = 44,086.96 -> 44,087
//   31 March (a Thursday) made a rest day in her schedule (NT_ERTEK1): 22 paid days, 176 hours:
//     100 = 300,000 x 19 / 22 = 259,090.91 -> 259,091; 102 and 111 = 300,000 x 2 / 22 = 27,272.73
//     -> 27,273; 110 = 10 x 300,000 / 176 x 1.5 = 25,568.18 -> 25,568
// Each item changed is priced again and named (formerly none was: the record had not changed). When the
// clerk had typed 20,000 over the item the change is about, it stays and is named with its new price.
TEST_F(RecomputedPrices, EveryInputOfAPriceIsFollowedAndATypedAmountIsNamed) {
    struct Case {
        const char* name;
        std::function<void(bool undo)> change;
        const char* item;        // the item the change is about, typed over in the second round
        const char* after[4];    // 100, 102, 110, 111 after the change, all priced
        QStringList changed;     // the codes priced again
    };
    const auto element = [this](const char* code, const Values& values) {
        UpdateRow(folder, "Jogcim_001", "JC_KOD", {QString::fromLatin1(code)}, values);
    };
    const Case cases[] = {
        {"the company's 174-hour box",
         [&](bool undo) { UpdateRow(folder, "Cegek", "CG_KOD", {"001"}, {{"CG_POTLSZAMFIX", undo ? "N" : "I"}}); },
         "110",
         {"247826", "26087", "25862", "26087"},
         {"110"}},
        {"overtime's percent",
         [&](bool undo) { element("110", {{"JC_SZAZ", undo ? 150.0 : 200.0}}); },
         "110",
         {"247826", "26087", "32609", "26087"},
         {"110"}},
        {"leave's method",
         [&](bool undo) { element("111", {{"JC_SZAMKEP", undo ? "02" : "03"}}); },
         "111",
         {"247826", "26087", "24457", "44087"},
         {"111"}},
        {"a calendar day",
         [&](bool undo) {
             UpdateRow(folder, "Naptar", "NT_HONAP;NT_NAP", {3, 31}, {{"NT_ERTEK1", undo ? "1" : "0"}});
         },
         "110",
         {"259091", "27273", "25568", "27273"},
         {"100", "102", "110", "111"}},
    };
    const QStringList codes = {"100", "102", "110", "111"};
    const QStringList names = {"Alapbér", "Fizetett ünnep", "Túlóra", "Szabadság"};
    const QStringList saved = {"247826", "26087", "24457", "26087"};
    int n = 0;
    for (const Case& c : cases) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (typed ? ", typed" : ", priced"));
            emp = QStringLiteral("3000000000%1").arg(++n);
            employee("1", 300000);
            reopen();
            ASSERT_TRUE(load(3));
            ASSERT_TRUE(modify("100", days(19)));
            ASSERT_TRUE(add("111", days(2)));
            ASSERT_TRUE(add("110", hours(10)));
            if (typed) {
                ASSERT_TRUE(modify(QString::fromLatin1(c.item), amount(20000)));
            }
            ASSERT_TRUE(session->save());

            c.change(false);
            reopen();
            notifier.clear();
            ASSERT_TRUE(load(3));
            ASSERT_TRUE(add("120", amount(5000)));
            QStringList amounts, pricedLines, keptLines;
            for (int i = 0; i < codes.size(); ++i) {
                amounts << QString::number(amountOf(codes[i]), 'f', 0);
                if (!c.changed.contains(codes[i])) continue;
                const QString after = QString::fromLatin1(c.after[i]);
                if (typed && codes[i] == QLatin1String(c.item))
                    keptLines << QStringLiteral("%1 %2: 20000 Ft maradt (a mostani értékkel %3 Ft)")
                                     .arg(codes[i], names[i], after);
                else
                    pricedLines << QStringLiteral("%1 %2: %3 Ft helyett %4 Ft").arg(codes[i], names[i], saved[i], after);
            }
            QStringList expected;
            for (int i = 0; i < codes.size(); ++i)
                expected << (typed && codes[i] == QLatin1String(c.item) ? QStringLiteral("20000")
                                                                         : QString::fromLatin1(c.after[i]));
            EXPECT_EQ(amounts, expected);
            QString notice;
            if (!pricedLines.isEmpty()) notice = priced(pricedLines.join('\n'));
            if (!keptLines.isEmpty()) {
                QString k = kept(keptLines.join('\n'));
                if (notice.isEmpty())
                    notice = who() + k;
                else
                    notice += QStringLiteral("\n\n") + k.replace(0, 1, QStringLiteral("A"));
                notice += howToPrice();
            }
            EXPECT_EQ(pricingNotices(), QStringList{notice});
            c.change(true);
        }
    }
}

// The absence fee's correction is the supplements of the months before over their worked hours, so a
// month corrected later changes it. February 2016 has 21 workdays and no holiday (168 hours); March 23
// paid days. At 300,000: February 100 = 300,000 (21 days, 168 hours) and 110 (10 hours) = 10 x 300,000 /
// 168 x 1.5 = 26,785.71 -> 26,786, of which the supplement counts: a third; March 100 for 19 days, 102, and
// 2 days of leave (111) at 2 x (wage / 23 + correction x 8), the correction being February's
// 26,786 / 3 over 168 + 10 = 178 hours = 26,786 / 534 = 50.1610 an hour (x 8 = 401.2884):
//   at 300,000: 2 x (13,043.4783 + 401.2884) = 26,889.53 -> 26,890
// The wage corrected to 310,000 without a date; March computed again first (a bonus added): February
// still holds 26,786, so 111 = 2 x (13,478.2609 + 401.2884) = 27,759.10 -> 27,759; then February (a bonus
// added): 100 = 310,000, 110 = 10 x 310,000 / 168 x 1.5 = 27,678.57 -> 27,679; then March touched again
// (the bonus changed): the correction is now 27,679 / 534 = 51.8333 (x 8 = 414.6667), so 111 =
// 2 x (13,478.2609 + 414.6667) = 27,785.86 -> 27,786, named (formerly it stayed 27,759 without a word,
// its record being the same). Had the clerk typed 26,000 over March's leave, it stays and is named with
// the 27,786 it would be now.
TEST_F(RecomputedPrices, AnEarlierMonthComputedAgainReachesTheAbsenceFeeOfALaterOne) {
    struct Case {
        const char* name;
        bool typed;
        const char* leave;  // 111 at the end
        std::function<QString()> notice;
    };
    const Case cases[] = {
        {"priced", false, "27786", [&] { return priced(QStringLiteral("111 Szabadság: 27759 Ft helyett 27786 Ft")); }},
        {"typed", true, "26000",
         [&] {
             return who() + kept(QStringLiteral("111 Szabadság: 26000 Ft maradt (a mostani értékkel 27786 Ft)")) +
                    howToPrice();
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emp = QStringLiteral("4000000000%1").arg(++n);
        employee("1", 300000);
        ASSERT_TRUE(load(2));
        ASSERT_TRUE(add("110", hours(10)));
        ASSERT_DOUBLE_EQ(amountOf("100"), 300000);
        ASSERT_DOUBLE_EQ(amountOf("110"), 26786);
        ASSERT_TRUE(session->save());
        ASSERT_TRUE(load(3));
        ASSERT_TRUE(modify("100", days(19)));
        ASSERT_TRUE(add("111", days(2)));
        ASSERT_DOUBLE_EQ(amountOf("111"), 26890);
        if (c.typed) {
            ASSERT_TRUE(modify("111", amount(26000)));
        }
        ASSERT_TRUE(session->save());

        correctWage(310000);
        ASSERT_TRUE(load(3));
        ASSERT_TRUE(add("120", amount(5000)));
        ASSERT_DOUBLE_EQ(amountOf("111"), c.typed ? 26000 : 27759);
        ASSERT_TRUE(session->save());
        ASSERT_TRUE(load(2));
        ASSERT_TRUE(add("120", amount(5000)));
        ASSERT_DOUBLE_EQ(amountOf("100"), 310000);
        ASSERT_DOUBLE_EQ(amountOf("110"), 27679);
        ASSERT_TRUE(session->save());

        notifier.clear();
        ASSERT_TRUE(load(3));
        ASSERT_TRUE(modify("120", amount(6000)));
        EXPECT_EQ(QString::number(amountOf("111"), 'f', 0), QString::fromLatin1(c.leave));
        EXPECT_DOUBLE_EQ(amountOf("100"), 256087);  // 310,000 x 19 / 23 = 256,086.96, priced before
        EXPECT_EQ(pricingNotices(), QStringList{c.notice()});
    }
}

// The note a row got before notes held more than the record: a mark and the first 12 bytes of the SHA-1
// of the record's wage form, wage, daily hours, daily average, fixed absence-fee correction and schedule.
QString RecordOnlyNote(char mark, const char* record) {
    return QLatin1Char(mark) +
           QString::fromLatin1(QCryptographicHash::hash(QByteArray(record), QCryptographicHash::Sha1).left(12).toHex());
}

// March stored with notes of the record alone, her record as it is (300,000, 8 hours, daily average
// 9,000, schedule 1): 100 (19 days) and 110 (10 hours under the month's paid hours) priced, 247,826 and
// 24,457; 102 typed at 25,000; 111 typed at 20,000 when her wage was 290,000. The company then ticks the
// 174-hour box. A bonus added: a price noted with the record alone may stand on what changed since, so it
// is priced again: 100 is the same (not named), 110 = 10 x 300,000 / 174 x 1.5 = 25,862.07 -> 25,862
// (named); 102 was typed with the record as it is: it stays, unnamed; 111 was typed with another record:
// it stays, named with 2 x 300,000 / 23 = 26,087. Each note now holds every input: the paid holiday's
// percent (JC_SZAZ of 102) raised to 200 names 102 with 2 x 300,000 / 23 x 2 = 52,173.91 -> 52,174.
TEST_F(RecomputedPrices, ANoteOfTheRecordAloneKeepsWhatItSaid) {
    employee("1", 300000);
    const char* record = "R|1|300000|8|9000|0|1";
    const char* before = "R|1|290000|8|9000|0|1";
    const DateTime paid = D(2016, 3, 31);
    storeRow(emp, 3, paid, "100", 247826,
             {{"SF_NAP", 19}, {"SF_ORA", 152.0}, {"SF_SORSZAM", 1}, {"SF_TSTR1", RecordOnlyNote('P', record)}});
    storeRow(emp, 3, paid, "102", 25000,
             {{"SF_NAP", 2}, {"SF_ORA", 16.0}, {"SF_SORSZAM", 2}, {"SF_TSTR1", RecordOnlyNote('K', record)}});
    storeRow(emp, 3, paid, "110", 24457, {{"SF_ORA", 10.0}, {"SF_SORSZAM", 3}, {"SF_TSTR1", RecordOnlyNote('P', record)}});
    storeRow(emp, 3, paid, "111", 20000,
             {{"SF_NAP", 2}, {"SF_ORA", 16.0}, {"SF_SORSZAM", 4}, {"SF_TSTR1", RecordOnlyNote('K', before)}});
    UpdateRow(folder, "Cegek", "CG_KOD", {"001"}, {{"CG_POTLSZAMFIX", "I"}});

    ASSERT_TRUE(load(3));
    ASSERT_TRUE(add("120", amount(1000)));
    EXPECT_DOUBLE_EQ(amountOf("100"), 247826);
    EXPECT_DOUBLE_EQ(amountOf("102"), 25000);
    EXPECT_DOUBLE_EQ(amountOf("110"), 25862);
    EXPECT_DOUBLE_EQ(amountOf("111"), 20000);
    EXPECT_EQ(pricingNotices(),
              QStringList{priced(QStringLiteral("110 Túlóra: 24457 Ft helyett 25862 Ft\n\n")) +
                          kept(QStringLiteral("111 Szabadság: 20000 Ft maradt (a mostani értékkel 26087 Ft)"))
                              .replace(0, 1, QStringLiteral("A")) +
                          howToPrice()});
    ASSERT_TRUE(session->save());

    UpdateRow(folder, "Jogcim_001", "JC_KOD", {"102"}, {{"JC_SZAZ", 200.0}});
    reopen();
    notifier.clear();
    ASSERT_TRUE(load(3));
    ASSERT_TRUE(modify("120", amount(2000)));
    EXPECT_DOUBLE_EQ(amountOf("102"), 25000);
    EXPECT_EQ(pricingNotices(),
              QStringList{who() + kept(QStringLiteral("102 Fizetett ünnep: 25000 Ft maradt (a mostani értékkel 52174 Ft)")) +
                          howToPrice()});
}

// A database computed before notes were kept: February stored without any, at her wage of 300,000 (21
// workdays, 168 hours): 100 = 300,000, 110 (10 hours) = 10 x 300,000 / 168 x 1.5 = 26,785.71 -> 26,786,
// and 111 (2 days) typed at 25,000 where 300,000 x 2 / 21 = 28,571.43 -> 28,571 is the price; another
// employee's 100 beside them. Before her wage is corrected without a date, her rows are noted: 100 and
// 110, whose amounts her record gives, as priced; 111 and the other employee's row stay without a note.
// February computed again at 310,000 (a bonus added): 100 = 310,000, 110 = 10 x 310,000 / 168 x 1.5 =
// 27,678.57 -> 27,679, both named as priced again (formerly both stayed, named as perhaps typed, and were
// the clerk's for good); 111 stays 25,000, named as of unknown origin with 310,000 x 2 / 21 = 29,523.81
// -> 29,524.
TEST_F(RecomputedPrices, RowsStoredWithoutNotesAreNotedBeforeAnUndatedCorrection) {
    employee("1", 300000);
    addEmployee(kEmp2, {{"DG_ALAPBER", 300000.0}});
    const DateTime paid = D(2016, 2, 29);
    storeRow(emp, 2, paid, "100", 300000, {{"SF_NAP", 21}, {"SF_ORA", 168.0}, {"SF_SORSZAM", 1}});
    storeRow(emp, 2, paid, "110", 26786, {{"SF_ORA", 10.0}, {"SF_SORSZAM", 2}});
    storeRow(emp, 2, paid, "111", 25000, {{"SF_NAP", 2}, {"SF_ORA", 16.0}, {"SF_SORSZAM", 3}});
    storeRow(kEmp2, 2, paid, "100", 300000, {{"SF_NAP", 21}, {"SF_ORA", 168.0}, {"SF_SORSZAM", 1}});

    EXPECT_EQ(NoteRowsBeforeCorrection(Database::open(folder), QStringLiteral("001"), emp), 2);
    QStringList notes;
    for (const Record& r : ReadRows(folder, "Szamfejt_001"))
        notes << r.text("SF_DGTORZSSZAM") + ' ' + r.text("SF_JCKOD") + ' ' + r.text("SF_TSTR1").left(1) + ' ' +
                     QString::number(r.text("SF_TSTR1").size());
    EXPECT_EQ(notes, (QStringList{emp + " 100 P 29", emp + " 110 P 29", emp + " 111  0", kEmp2 + " 100  0"}));

    correctWage(310000);
    ASSERT_TRUE(load(2));
    ASSERT_TRUE(add("120", amount(5000)));
    EXPECT_DOUBLE_EQ(amountOf("100"), 310000);
    EXPECT_DOUBLE_EQ(amountOf("110"), 27679);
    EXPECT_DOUBLE_EQ(amountOf("111"), 25000);
    EXPECT_EQ(pricingNotices(),
              QStringList{priced(QStringLiteral("100 Alapbér: 300000 Ft helyett 310000 Ft\n"
                                                "110 Túlóra: 26786 Ft helyett 27679 Ft\n\n")) +
                          QStringLiteral("A hónap alábbi tételeinek korábban rögzített összegét a számítás "
                                         "megtartotta, mert nem tudható, hogy a program számolta-e vagy kézzel "
                                         "adták meg, és a számításukhoz használt adatok mostani értékével más "
                                         "adódna:\n111 Szabadság: 25000 Ft maradt (a mostani értékkel 29524 Ft)") +
                          howToPrice()});
}

}  // namespace
}  // namespace dv::test
