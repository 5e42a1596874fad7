// The days of a month the employment begins or ends inside, from the clerk's seat: the payroll windows
// reached through the main menu's own handlers, every box answered by the recording prompter.
// October 2016 in schedule 1 has 21 workdays (3-7, 10-14, the 15th, a Saturday worked for the 31st,
// 17-21 and 24-28) and no paid holiday on a weekday (the 23rd is a Sunday).
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <tuple>
#include <vector>

#include "ModalSteps.h"
#include "ProgramFixture.h"
#include "UiTestSupport.h"
#include "payroll/PayrollSession.h"
#include "payroll/Szamfejt.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/ui/MaskEdit.h"

namespace dv::test {
namespace {

const QString kProposalTail = QStringLiteral(
    " (a hónap 21 munkanapjából). Az alapbér tételeire ennyit javasol a program; a napok és az órák a tételben "
    "módosíthatók.");

using Item = std::tuple<QString, int, double, double>;  // code, days, hours, amount

// The items of the payroll window's working copy that pay the time worked (100, 101, 102, 102F).
std::vector<Item> WageItems(TSzamfejtForm* w) {
    std::vector<Item> out;
    MemTable& copy = w->session().workingCopy();
    for (copy.first(); !copy.eof(); copy.next()) {
        const QString code = copy.fieldByName(QStringLiteral("SF_JCKOD")).asString();
        if (code == QLatin1String("100") || code == QLatin1String("101") || code.startsWith(QLatin1String("102")))
            out.emplace_back(code, copy.fieldByName(QStringLiteral("SF_NAP")).asInteger(),
                             copy.fieldByName(QStringLiteral("SF_ORA")).asFloat(),
                             copy.fieldByName(QStringLiteral("SF_OSSZEG")).asFloat());
    }
    return out;
}

// The stored items of the employee's month that pay the time worked.
std::vector<Item> StoredWageItems(const QString& number, int month) {
    std::shared_ptr<Database> db = Database::open(YearFolder());
    Statement st = db->prepare(QStringLiteral(
        "SELECT SF_JCKOD, SF_NAP, SF_ORA, SF_OSSZEG FROM Szamfejt_001 WHERE SF_DGTORZSSZAM = ? AND SF_HONAP = ? "
        "AND (SF_JCKOD IN ('100', '101') OR SF_JCKOD LIKE '102%') ORDER BY SF_JCKOD"));
    st.bind(1, number);
    st.bind(2, month);
    std::vector<Item> out;
    while (st.step())
        out.emplace_back(st.value(0).toString(), st.value(1).toInt(), st.value(2).toDouble(), st.value(3).toDouble());
    return out;
}

// The stored items of the employee's month as "code=amount", in code order.
// The stored pay and charge items (codes 1xx and 300 to 359) of the employee's month as "code=amount", in
// code order.
QStringList StoredItems(const QString& number, int month) {
    QStringList items = Fields(QStringLiteral("Szamfejt_001"),
                               QStringLiteral("SF_JCKOD || '=' || CAST(SF_OSSZEG AS INTEGER)"),
                               QStringLiteral("SF_DGTORZSSZAM = ? AND SF_HONAP = ?"), {number, month})
                            .filter(QRegularExpression(QStringLiteral("^(1|3[0-5])")));
    items.sort();
    return items;
}

// A field of each of the employee's rows of a per-person sheet table of the month's return ("E").
QStringList SheetField(const char* table, const QString& number, int month, const char* field) {
    return Fields(QString::fromLatin1(table) + QStringLiteral("_001"), QString::fromLatin1(field),
                  QStringLiteral("TORZSSZAM = ? AND HONAP = ? AND JELLEG = 'E'"), {number, month});
}

class EntryExitMonth : public ProgramAtCompanyTest {
protected:
    void addData() override { AddCompanyWithWorkplace(); }
    static void employee(const QString& number, const QString& name, double wage, const Values& more) {
        Append(QStringLiteral("Dolgozo_001"),
               MonthlyPaidEmployee(number, name, "81234567" + number.right(2), wage,
                                   Overridden({{"DG_BELEPDAT", EncodeDate(2012, 3, 1)}}, more)));
    }
    // "Számfejtés/Egyedi": October loaded for the employee, paid on `paid`; `look` on the loaded window,
    // then saved and left.
    void loadOctober(const QString& number, const QString& paid, const std::function<void(TSzamfejtForm*)>& look) {
        InModal<TSzamfejtForm>([&](TSzamfejtForm* w) {
            TypeAndEnter(Child<MaskEdit>(w, "CurrencyEdit1"), QStringLiteral("10"));
            TypeAndEnter(Child<QLineEdit>(w, "DateEdit1"), paid);
            TypeAndEnter(Child<MaskEdit>(w, "MaskEdit4"), number);
            ASSERT_TRUE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
            look(w);
            Click(w, "BitBtn11");
            EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
            leave(w, [&] { Click(w, "BitBtn10"); });
        });
        trigger(QStringLiteral("MNU_Szamf_Egyedi"));
    }
    // A worker of 250,000 a month who left on 20 May 2016, declared on the insured's sheets (code 20).
    static void mayLeaver(const QString& number, const QString& name) {
        employee(number, name, 250000,
                 {{"DG_KILEPDAT", EncodeDate(2016, 5, 20)},
                  {"DG_ERDEKTAGD", "N"},
                  {"DG_ALKMINADATSZ", "20"},
                  {"DG_JSORSZADATSZ", 1},
                  {"DG_FEOR", "4112"}});
    }
    // "Számfejtés/Egyedi": June loaded for the employee, paid on 30 June; `look` on the loaded window.
    void inJune(const QString& number, const std::function<void(TSzamfejtForm*)>& look) {
        prompts.clear();
        InModal<TSzamfejtForm>([&](TSzamfejtForm* w) {
            TypeAndEnter(Child<MaskEdit>(w, "CurrencyEdit1"), QStringLiteral("06"));
            TypeAndEnter(Child<QLineEdit>(w, "DateEdit1"), QStringLiteral("20160630"));
            TypeAndEnter(Child<MaskEdit>(w, "MaskEdit4"), number);
            ASSERT_TRUE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
            look(w);
            leave(w, [&] { Click(w, "BitBtn10"); });
        });
        trigger(QStringLiteral("MNU_Szamf_Egyedi"));
    }
};

// Kilépő Károly, on 220,000 a month, leaves on 20 October and is paid that day. He worked 3-7, 10-15
// and 17-20 October: 15 of the month's 21 workdays, 120 hours of 8; the base wage 100 = 15 x 220,000 /
// 21 = 157,142.86 -> 157,143 (formerly 21 days, 168 hours and the whole 220,000, with no word).
// The clerk can still change what is proposed: the days typed over as 14 in the pay item dialog give
// 14 x 220,000 / 21 = 146,666.67 -> 146,667 and 112 hours.
TEST_F(EntryExitMonth, AWorkerLeavingOnTheTwentiethIsProposedTheDaysHeWorked) {
    const QString karoly = QStringLiteral("00000000201");
    employee(karoly, QStringLiteral("Kilépő Károly"), 220000, {{"DG_KILEPDAT", EncodeDate(2016, 10, 20)}});
    loadOctober(karoly, QStringLiteral("20161020"), [&](TSzamfejtForm* w) {
        EXPECT_EQ(prompts.messageTexts().filter(QStringLiteral("munkanap")),
                  QStringList{QStringLiteral("Kilépő Károly kilépett 2016.10.20-án: 15 munkanap, 120 óra") + kProposalTail});
        EXPECT_EQ(WageItems(w), (std::vector<Item>{{"100", 15, 120, 157143}}));
        // The grid's first rows, the base wage among them, in the picture.
        Child<DbGrid>(w, "DBGrid1")->setFocus();
        QTest::keyClick(Child<DbGrid>(w, "DBGrid1"), Qt::Key_Home, Qt::ControlModifier);
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        EXPECT_TRUE(w->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/payroll_window_exit_month.png")));
        // "Módosít" on the base wage: 14 days typed over its proposal.
        auto* grid = Child<DbGrid>(w, "DBGrid1");
        w->session().workingCopy().locate(QStringLiteral("SF_JCKOD"), QStringLiteral("100"));
        InModal<TUjJogcimForm>([](TUjJogcimForm* d) {
            auto* days = Child<QLineEdit>(d, "DBEdit3");
            TypeOver(days, QStringLiteral("14"));
            QTest::keyClick(days, Qt::Key_Tab);
            Click(d, "BitBtn1");
        });
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        EXPECT_EQ(WageItems(w), (std::vector<Item>{{"100", 14, 112, 146667}}));
    });
    EXPECT_EQ(StoredWageItems(karoly, 10), (std::vector<Item>{{"100", 14, 112, 146667}}));
}

// Óra Olga, paid 1,500 an hour, enters on 15 October and leaves on the 20th of the same month: the 15th
// (a worked Saturday) and 17-20 October, 5 workdays, 40 hours; 101 = 40 x 1,500 = 60,000 (formerly 21
// days, 168 hours, 252,000).
TEST_F(EntryExitMonth, AnHourlyWorkerEnteringAndLeavingInOneMonthIsProposedHisHours) {
    const QString olga = QStringLiteral("00000000202");
    employee(olga, QStringLiteral("Óra Olga"), 1500,
             {{"DG_BERFORM", "2"},
              {"DG_NAPIATL", 12000.0},
              {"DG_BELEPDAT", EncodeDate(2016, 10, 15)},
              {"DG_KILEPDAT", EncodeDate(2016, 10, 20)}});
    loadOctober(olga, QStringLiteral("20161020"), [&](TSzamfejtForm* w) {
        EXPECT_EQ(prompts.messageTexts(),
                  (QStringList{QStringLiteral("A dolgozó belépés dátuma : 2016.10.15"),
                               QStringLiteral("Óra Olga belépett 2016.10.15-én és kilépett 2016.10.20-án: 5 munkanap, "
                                              "40 óra") +
                                   kProposalTail}));
        EXPECT_EQ(WageItems(w), (std::vector<Item>{{"101", 5, 40, 60000}}));
    });
    EXPECT_EQ(StoredWageItems(olga, 10), (std::vector<Item>{{"101", 5, 40, 60000}}));
}

// "Számfejtés/Csoportos" of October paid on the 31st: Kilépő Károly, gone since the 20th, is sent to the
// single window, and told what it will propose for him; the one who stays is computed whole (21 days,
// 240,000).
TEST_F(EntryExitMonth, TheGroupComputationSaysWhatTheSingleWindowWillPropose) {
    employee(QStringLiteral("00000000201"), QStringLiteral("Kilépő Károly"), 220000,
             {{"DG_KILEPDAT", EncodeDate(2016, 10, 20)}});
    employee(QStringLiteral("00000000203"), QStringLiteral("Maradó Mária"), 240000, {});
    QStringList computed;
    InModal<TSzamfejtForm>([&](TSzamfejtForm* w) {
        TypeAndEnter(Child<MaskEdit>(w, "CurrencyEdit1"), QStringLiteral("10"));
        TypeAndEnter(Child<QLineEdit>(w, "DateEdit1"), QStringLiteral("20161031"));
        TypeAndEnter(Child<MaskEdit>(w, "MaskEdit3"), QStringLiteral("000010"));
        ASSERT_TRUE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
        computed << Child<QLabel>(w, "Label6")->text();
        EXPECT_EQ(WageItems(w), (std::vector<Item>{{"100", 21, 168, 240000}}));
        Click(w, "BitBtn11");
        EXPECT_FALSE(w->loaded());
        leave(w, [&] { Click(w, "BitBtn10"); });
    });
    trigger(QStringLiteral("MNU_Szamf_Csop"));
    EXPECT_EQ(computed, QStringList{QStringLiteral("Maradó Mária")});
    EXPECT_EQ(prompts.messageTexts().filter(QStringLiteral("kilépett")),
              QStringList{QStringLiteral("A dolgozó kilépett, egyedi számfejtésben számfejthető!\nKilépő Károly "
                                         "kilépett 2016.10.20-án: 15 munkanap, 120 óra") +
                          kProposalTail});
    EXPECT_TRUE(StoredWageItems(QStringLiteral("00000000201"), 10).empty());
}

// Two workers of 250,000 who left on 20 May are each paid a bonus of 20,000 in June, the month after.
// "Számfejtés/Egyedi" for June names her exit and proposes no base wage (formerly item 100 of 22 days,
// 176 hours and 250,000, with "A dolgozó kilépett!" alone). The clerk pays Tünde the bonus as a premium
// (121) and Tímea as pay of an earlier period (136, dated 1–20 May, beside item 100 taken at the 0 days
// proposed). Both are charged alike, on 20,000 (2016):
//   pension 300 = 10 % = 2,000; health in kind 306 = 4 % = 800; in cash 307 = 3 % = 600;
//   labour market 304 = 1.5 % = 300; tax 309 = 15 % = 3,000, the advance 320 the same (no allowance);
//   social contribution tax 330 = 27 % = 5,400; training contribution 351 = 1.5 % = 300.
// June's 08 declares no insured day of June: each has one row of sheets 08 and 09 on her last days,
// 1–20 May, the bases beside their contributions: 574 pension base 20,000, 577 pension due 2,000 and 579
// withheld 2,000; 564 / 567 20,000 and 800; 568 / 571 20,000 and 600; 572 / 573 20,000 and 300.
// (Formerly Tünde's row was dated 1–30 June; Tímea had a second row 1–30 June carrying the 20,000
// pension base with no contribution, beside the May row carrying the contributions on a base of 0.)
TEST_F(EntryExitMonth, ABonusPaidAfterTheExitIsDeclaredOnTheLastDaysOfTheEmployment) {
    const QString tunde = QStringLiteral("00000000211"), timea = QStringLiteral("00000000212");
    mayLeaver(tunde, QStringLiteral("Távozó Tünde"));
    mayLeaver(timea, QStringLiteral("Távozó Tímea"));
    const auto told = [](const QString& name) {
        return QStringList{name + QStringLiteral(" kilépett 2016.05.20-án: a 2016. június hónapban nem állt "
                                                 "munkaviszonyban, ezért a program alapbért nem javasol. A kilépése "
                                                 "után kifizetett jövedelme (például jutalom) tételként felvihető.")};
    };

    inJune(tunde, [&](TSzamfejtForm* w) {
        EXPECT_EQ(prompts.messageTexts(), told(QStringLiteral("Távozó Tünde")));
        EXPECT_TRUE(WageItems(w).empty());
        enterItem(w, {{"MaskEdit1", QStringLiteral("121")}, {"DBEdit2", QStringLiteral("20000")}});
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        EXPECT_TRUE(w->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/payroll_window_bonus_after_exit.png")));
        Click(w, "BitBtn11");
        EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
    });
    inJune(timea, [&](TSzamfejtForm* w) {
        EXPECT_EQ(prompts.messageTexts(), told(QStringLiteral("Távozó Tímea")));
        enterItem(w, {{"MaskEdit1", QStringLiteral("100")}});
        EXPECT_EQ(WageItems(w), (std::vector<Item>{{"100", 0, 0, 0}}));
        enterItem(w, {{"MaskEdit1", QStringLiteral("136")},
                       {"DBEdit2", QStringLiteral("20000")},
                       {"DBDateEdit1", QStringLiteral("20160501")},
                       {"DBDateEdit2", QStringLiteral("20160520")}});
        Click(w, "BitBtn11");
        EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
    });
    const QStringList charges = {"300=2000", "304=300", "306=800",  "307=600",
                                 "309=3000", "320=3000", "330=5400", "351=300"};
    EXPECT_EQ(StoredItems(tunde, 6), QStringList{"121=20000"} + charges);
    EXPECT_EQ(StoredItems(timea, 6), (QStringList{"100=0", "136=20000"} + charges));

    compileReturn(6);
    for (const QString& number : {tunde, timea}) {
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(SheetField("MAB08", number, 6, "BIZTOL"), QStringList{"2016-05-01"});
        EXPECT_EQ(SheetField("MAB08", number, 6, "BIZIG"), QStringList{"2016-05-20"});
        EXPECT_EQ(SheetField("MAB08", number, 6, "S543B"), QStringList{""});
        EXPECT_EQ(SheetField("MAB09", number, 6, "BIZTOL"), QStringList{"2016-05-01"});
        EXPECT_EQ(SheetField("MAB09", number, 6, "BIZIG"), QStringList{"2016-05-20"});
        const std::vector<std::pair<const char*, const char*>> bases = {
            {"S574C", "20000"}, {"S577C", "2000"}, {"S579C", "2000"}, {"S564C", "20000"}, {"S567C", "800"},
            {"S568C", "20000"}, {"S571C", "600"},  {"S572C", "20000"}, {"S573C", "300"}};
        for (const auto& [field, amount] : bases)
            EXPECT_EQ(SheetField("MAB09", number, 6, field), QStringList{QString::fromLatin1(amount)}) << field;
    }
}

// "Számfejtés/Csoportos" of June paid on the 30th: Távozó Tünde, gone since 20 May, and Belépő Béla, who
// enters on 1 September, are left out with their dates and what can be paid (formerly both were told
// "A dolgozó kilépett, egyedi számfejtésben számfejthető!"); Maradó Mária is computed. "Egyedi" for Béla
// says when he enters and proposes no base wage.
TEST_F(EntryExitMonth, TheGroupComputationNamesTheDatesOfThoseOutsideTheirEmployment) {
    mayLeaver(QStringLiteral("00000000211"), QStringLiteral("Távozó Tünde"));
    employee(QStringLiteral("00000000213"), QStringLiteral("Belépő Béla"), 230000,
             {{"DG_BELEPDAT", EncodeDate(2016, 9, 1)}});
    employee(QStringLiteral("00000000214"), QStringLiteral("Maradó Mária"), 240000, {});
    QStringList computed;
    InModal<TSzamfejtForm>([&](TSzamfejtForm* w) {
        TypeAndEnter(Child<MaskEdit>(w, "CurrencyEdit1"), QStringLiteral("06"));
        TypeAndEnter(Child<QLineEdit>(w, "DateEdit1"), QStringLiteral("20160630"));
        TypeAndEnter(Child<MaskEdit>(w, "MaskEdit3"), QStringLiteral("000010"));
        ASSERT_TRUE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
        computed << Child<QLabel>(w, "Label6")->text();
        Click(w, "BitBtn9");
        EXPECT_FALSE(w->loaded());
        leave(w, [&] { Click(w, "BitBtn10"); });
    });
    trigger(QStringLiteral("MNU_Szamf_Csop"));
    EXPECT_EQ(computed, QStringList{QStringLiteral("Maradó Mária")});
    EXPECT_EQ(prompts.messageTexts().filter(QStringLiteral("hónapban")),
              (QStringList{QStringLiteral("Távozó Tünde kilépett 2016.05.20-án: a 2016. június hónapban nem állt "
                                          "munkaviszonyban, ezért a csoportos számfejtés kihagyja. A kilépése után "
                                          "kifizetett jövedelme (például jutalom) a „Számfejtés/Egyedi” ablakban "
                                          "számfejthető."),
                           QStringLiteral("Belépő Béla 2016.09.01-jén lép be: a 2016. június hónapban még nem áll "
                                          "munkaviszonyban, ezért a csoportos számfejtés kihagyja; a belépése "
                                          "hónapjától számfejthető.")}));
    EXPECT_TRUE(prompts.messageTexts().filter(QStringLiteral("kilépett,")).isEmpty());

    inJune(QStringLiteral("00000000213"), [&](TSzamfejtForm* w) {
        EXPECT_EQ(prompts.messageTexts(),
                  QStringList{QStringLiteral("Belépő Béla 2016.09.01-jén lép be: a 2016. június hónapban még nem áll "
                                             "munkaviszonyban, ezért a program alapbért nem javasol.")});
        EXPECT_TRUE(WageItems(w).empty());
    });
}

}  // namespace
}  // namespace dv::test
