// A change of the employee's record saved without moving "Rekord érvényesség kezdete", from the clerk's
// seat: a fresh home with a company and an employee, the program wired as main wires it, every window
// reached through the main menu's own handler and every box answered by the recording prompter.
// Such a save corrects the record for every month it covers, so when it changes a field the computed
// months read, the clerk is told which months were computed with the old value and may go back to date
// the change instead. A save of a record no computed month read asks nothing more.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTest>
#include <functional>

#include "ModalSteps.h"
#include "ProgramFixture.h"
#include "UiTestSupport.h"
#include "masterdata/TorzskezDolgozo.h"
#include "payroll/PayrollSession.h"
#include "payroll/Szamfejt.h"
#include "payroll/UjJogcim.h"
#include "platform/ui/DbGrid.h"
#include "platform/db/Database.h"
#include "platform/ui/MasterDataForm.h"

namespace dv::test {
namespace {

const QString kDora = QStringLiteral("00000000201");

// The question of a save that dates nothing, as the clerk reads it, for a change of the base wage.
QString WageQuestion(const QString& months) {
    return QStringLiteral(
               "A módosítás dátum nélküli javítás (a „Rekord érvényesség kezdete” nem változott): a rekord minden "
               "hónapjára érvényes.\nMegváltozott: „Alapbér”.\nA %1 havi számfejtés a régi értékkel készült, "
               "újraszámfejtéskor az új értéket kapja: a hónap bármely tételének felvitele, módosítása vagy törlése "
               "után a program a bérből számolt tételeket (alapbér, túlóra, távollét, pótlék) az új értékkel "
               "számolja újra, a kézzel beírt összeget megtartja, és megnevezi, melyik változott és melyik "
               "maradt; a hónap minden tételét a „Számf. törlés” után számfejti újra.\n\n"
               "Dátumozza inkább a változást a „Rekord érvényesség kezdete” mezőben?\n(Nem: javításként menti.)")
        .arg(months);
}

class UndatedChange : public ProgramAtCompanyTest {
protected:
    void addData() override {
        // As the company window makes a company: overtime of a monthly wage by the month's paid hours.
        AddCompanyWithWorkplace({{"CG_POTLSZAMFIX", "N"}});
        if (HasFailure()) return;
        Append(QStringLiteral("Dolgozo_001"),
               MonthlyPaidEmployee(kDora, "Dér Dóra", "8123456710", 200000.0,
                                   {{"DG_ERDEKTAGD", "N"},
                                    {"DG_ALKMINADATSZ", "20"},
                                    {"DG_JSORSZADATSZ", 1},
                                    {"DG_FEOR", "4112"},
                                    {"DG_BELEPDAT", EncodeDate(2012, 3, 1)},
                                    {"DG_ERVENYKEZD", EncodeDate(2016, 1, 1)}}));
    }

    // Types `text` over the field of the employee window (its page shown first) and leaves it with Tab.
    static void typeField(TTorzskezDolgozoForm* f, const char* field, const QString& text) {
        ValueLineEdit* edit = f->edit(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr) << field;
        for (int i = 0; i < f->pages()->count(); ++i)
            if (f->pages()->widget(i)->isAncestorOf(edit)) f->pages()->setCurrentIndex(i);
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);  // the field emptied
        else
            TypeText(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // "Törzskezelés/Dolgozó": "Módosítás" (F12), the base wage typed over and "Mentés"; `then` on the
    // window after the save (the boxes it asked are in `prompts`), before it is left.
    void changeWage(const QString& wage, const std::vector<MsgButton>& answers,
                    const std::function<void(TTorzskezDolgozoForm*)>& then = {}) {
        changeField("DG_ALAPBER", wage, answers, then);
    }
    // The same with any field of her record typed over.
    void changeField(const char* field, const QString& text, const std::vector<MsgButton>& answers,
                     const std::function<void(TTorzskezDolgozoForm*)>& then = {}) {
        InModal<TTorzskezDolgozoForm>([&](TTorzskezDolgozoForm* f) {
            ASSERT_EQ(f->edit(QStringLiteral("DG_TORZSSZAM"))->valueText(), kDora);
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == f ? focus : f, Qt::Key_F12);
            ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying) << prompts.messageTexts().join('|').toStdString();
            typeField(f, field, text);
            prompts.clear();
            for (MsgButton a : answers) prompts.answerMessage(a);
            f->button(11)->click();
            QApplication::processEvents();
            if (then) then(f);
            if (f->EditMode() != MasterDataForm::Browsing) {
                prompts.answerMessage(MbYes);  // leaving the editing: the changes are given up
                f->button(9)->click();
            }
            leave(f, [f] { f->button(10)->click(); });
        });
        trigger(QStringLiteral("MNU_Torzsk_DG"));
    }

    // Her stored month deleted ("Számf. törlés", "Rögzítés" answered Yes) and computed anew.
    void recompute(int month) {
        computeMonth(kDora, month, QString(), [&](TSzamfejtForm* w) {
            Click(w, "BitBtn12");
            prompts.answerMessage(MbYes);
        });
        ASSERT_EQ(wageOf(month), QStringList());
        computeMonth(kDora, month);
    }
    // Her stored base wage (pay element 100) of a month, in whole forints.
    static QStringList wageOf(int month) {
        return Fields(QStringLiteral("Szamfejt_001"), QStringLiteral("CAST(ROUND(SF_OSSZEG) AS INTEGER)"),
                      QStringLiteral("SF_DGTORZSSZAM = ? AND SF_HONAP = ? AND SF_JCKOD = '100'"), {kDora, month});
    }
    // Her stored amounts of a pay element in a month, in whole forints.
    static QStringList items(int month, const char* code) {
        return Fields(QStringLiteral("Szamfejt_001"), QStringLiteral("CAST(ROUND(SF_OSSZEG) AS INTEGER)"),
                      QStringLiteral("SF_DGTORZSSZAM = ? AND SF_HONAP = ? AND SF_JCKOD = ?"),
                      {kDora, month, QString::fromLatin1(code)});
    }
    // Her item of the code in the grid, "Módosít" (F2), `fill` on the pay item dialog, then "OK".
    static void modify(TSzamfejtForm* w, const char* code, const std::function<void(TUjJogcimForm*)>& fill) {
        ASSERT_TRUE(w->session().workingCopy().locate(QStringLiteral("SF_JCKOD"), QString::fromLatin1(code)));
        InModal<TUjJogcimForm>([fill](TUjJogcimForm* d) {
            fill(d);
            Click(d, "BitBtn1");
        });
        auto* grid = Child<DbGrid>(w, "DBGrid1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
    }
    // A field of the pay item dialog typed over and left with Tab.
    static void typeAndTab(TUjJogcimForm* d, const char* field, const QString& text) {
        auto* e = Child<QLineEdit>(d, field);
        TypeOver(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    static QStringList history() {
        return Fields(QStringLiteral("DolgRegi_001"),
                      QStringLiteral("DG_ALAPBER || '|' || IFNULL(DG_ERVENYKEZD, '-') || '|' || DG_ERVENYVEG"),
                      QStringLiteral("DG_TORZSSZAM = ?"), {kDora});
    }
    static QStringList wageNow() {
        return Fields(QStringLiteral("Dolgozo_001"), QStringLiteral("DG_ALAPBER || '|' || DG_ERVENYKEZD"),
                      QStringLiteral("DG_TORZSSZAM = ?"), {kDora});
    }
};

// Her base wage item is the wage for the working days: March 2016 has 23 weekdays, two of them paid
// holidays (15 March, Easter Monday 28 March) paid apart, so 210,000 x 21 / 23 = 191,739.13: 191,739;
// July has 21 weekdays and no holiday, so the whole wage.
// Before any month is computed a change of the wage corrects nothing computed: only the save's own
// question is asked. With January to March computed at 210,000, a raise to 230,000 saved in July without
// a date names those three months; "Igen" keeps the window editing at "Rekord érvényesség kezdete", and
// the raise dated 1 July is kept as a version: March computed again is still 210,000. A further undated
// change then concerns only the months from July (none computed yet: nothing asked); with July computed,
// it names July alone, and "Nem" saves it as a correction: July computed again takes 240,000 while March
// keeps 210,000.
TEST_F(UndatedChange, ASaveThatCorrectsComputedMonthsNamesThemAndOffersToDateTheChange) {
    const QString modifyQuestion = QStringLiteral("Valóban módosítani szeretné a rekordot?");
    const QString exitQuestion = QStringLiteral("Valóban kilép a törzskezelésből?");
    changeWage(QStringLiteral("210000"), {MbYes});
    EXPECT_EQ(prompts.messageTexts(), (QStringList{modifyQuestion, exitQuestion}));
    ASSERT_EQ(wageNow(), QStringList{"210000.0|2016-01-01"});

    for (int m = 1; m <= 3; ++m) computeMonth(kDora, m);
    ASSERT_EQ(wageOf(3), QStringList{"191739"});

    changeWage(QStringLiteral("230000"), {MbYes, MbYes}, [&](TTorzskezDolgozoForm* f) {
        EXPECT_EQ(prompts.messageTexts(),
                  (QStringList{modifyQuestion, WageQuestion(QStringLiteral("2016. 01., 2016. 02., 2016. 03."))}))
            << prompts.messageTexts().join('|').toStdString();
        // Back to the record, the date to be given.
        ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying);
        EXPECT_EQ(QApplication::focusWidget(), f->edit(QStringLiteral("DG_ERVENYKEZD")));
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        f->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/undated-change-back-to-date.png"));
        prompts.clear();
        typeField(f, "DG_ERVENYKEZD", QStringLiteral("2016.07.01"));
        prompts.answerMessage(MbYes);
        f->button(11)->click();
        QApplication::processEvents();
        EXPECT_EQ(prompts.messageTexts(), QStringList{modifyQuestion});
        EXPECT_EQ(f->EditMode(), MasterDataForm::Browsing);
    });
    EXPECT_EQ(wageNow(), QStringList{"230000.0|2016-07-01"});
    EXPECT_EQ(history(), QStringList{"210000.0|2016-01-01|2016-06-30"});
    recompute(3);
    EXPECT_EQ(wageOf(3), QStringList{"191739"});

    // Only the months from July read the record now: none of them computed.
    changeWage(QStringLiteral("235000"), {MbYes});
    EXPECT_EQ(prompts.messageTexts(), (QStringList{modifyQuestion, exitQuestion}));

    computeMonth(kDora, 7);
    ASSERT_EQ(wageOf(7), QStringList{"235000"});
    changeWage(QStringLiteral("240000"), {MbYes, MbNo});
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{modifyQuestion, WageQuestion(QStringLiteral("2016. 07.")), exitQuestion}));
    EXPECT_EQ(wageNow(), QStringList{"240000.0|2016-07-01"});
    EXPECT_EQ(history(), QStringList{"210000.0|2016-01-01|2016-06-30"});
    recompute(7);
    EXPECT_EQ(wageOf(7), QStringList{"240000"});
    recompute(3);
    EXPECT_EQ(wageOf(3), QStringList{"191739"});
}

// Her wage corrected from 400,000 to 410,000 without a date ("Nem": a correction of every month) after
// January, March and May were computed. Each month computed again after a change of one of its items takes
// the corrected wage in every base wage item, and the computation names each item it priced again. The
// base wage items by the calendar of 2016 (workdays + paid holidays):
//   March: 21 + 2 (15 March, Easter Monday): 100 = 410,000 x 21 / 23 = 374,347.83 -> 374,348,
//          102 = 410,000 x 2 / 23 = 35,652.17 -> 35,652; together 410,000
//          (on the old wage 365,217.39 -> 365,217 and 34,782.61 -> 34,783)
//   May:   21 + 1 (Whit Monday): 100 = 410,000 x 21 / 22 = 391,363.64 -> 391,364,
//          102 = 410,000 / 22 = 18,636.36 -> 18,636 (old 381,818 and 18,182)
//   January: 20 + 1 (1 January): 100 = 410,000 x 20 / 21 = 390,476.19 -> 390,476 (old 380,952.38 -> 380,952)
// - March, item 100 changed ("Módosít", its 21 days left as they are): 102 follows, 410,000 in all
//   (formerly 374,348 + 34,783 = 409,131, and nothing said);
// - May, a 10,000 bonus (120) added: 100 and 102 both follow: 420,000 in all;
// - January, 102 given by hand at 20,000: it stays, 100 follows: 410,476 in all.
// The contributions follow the pay: 10 % + 4 % + 3 % + 1.5 % and the 15 % tax advance, each rounded:
//   410,000: 41,000 + 16,400 + 12,300 + 6,150 + 61,500 = 137,350, net 272,650; 330 = 410,000 x 27 % = 110,700
//   420,000: 42,000 + 16,800 + 12,600 + 6,300 + 63,000 = 140,700, net 279,300; 330 = 113,400
//   410,476: 41,048 + 16,419 + 12,314 + 6,157 + 61,571 = 137,509, net 272,967; 330 = 110,829 (110,828.52)
// (the net is item 755; the payable 750 is it rounded to 5 forints)
TEST_F(UndatedChange, AMonthComputedAgainAfterAWageCorrectionTakesTheCorrectedWageInEveryBaseWageItem) {
    changeWage(QStringLiteral("400000"), {MbYes});
    for (int m : {1, 3, 5}) computeMonth(kDora, m);
    ASSERT_EQ(items(3, "100"), QStringList{"365217"});
    ASSERT_EQ(items(3, "102"), QStringList{"34783"});
    changeWage(QStringLiteral("410000"), {MbYes, MbNo});
    ASSERT_EQ(wageNow(), QStringList{"410000.0|2016-01-01"});

    const QString told = QStringLiteral("Dér Dóra (%1): a számítás a hónap alábbi tételeit a számításukhoz "
                                        "használt adatok (a dolgozó törzsadatai, a jogcím, a cég beállítása, a "
                                        "naptár, a távolléti díj átlaga) mostani értékével számolta újra:\n")
                             .arg(kDora);
    struct Case {
        const char* name;
        int month;
        std::function<void(TSzamfejtForm*)> change;
        QString notice;
        const char *wage, *holiday, *net, *tax;
    };
    const Case cases[] = {
        {"March, item 100 changed", 3,
         [&](TSzamfejtForm* w) {
             modify(w, "100", [&](TUjJogcimForm* d) { typeAndTab(d, "DBEdit3", QStringLiteral("21")); });
         },
         told + QStringLiteral("102 Fizetett ünnep: 34783 Ft helyett 35652 Ft"), "374348", "35652", "272650",
         "110700"},
        {"May, a bonus added", 5,
         [&](TSzamfejtForm* w) {
             enterItem(w, {{"MaskEdit1", QStringLiteral("120")}, {"DBEdit2", QStringLiteral("10000")}});
         },
         told + QStringLiteral("100 Alapbér: 381818 Ft helyett 391364 Ft\n102 Fizetett ünnep: 18182 Ft helyett "
                               "18636 Ft"),
         "391364", "18636", "279300", "113400"},
        {"January, 102 given by hand", 1,
         [&](TSzamfejtForm* w) {
             modify(w, "102", [&](TUjJogcimForm* d) { typeAndTab(d, "DBEdit2", QStringLiteral("20000")); });
         },
         told + QStringLiteral("100 Alapbér: 380952 Ft helyett 390476 Ft"), "390476", "20000", "272967", "110829"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        computeMonth(kDora, c.month, QString(), c.change);
        EXPECT_EQ(prompts.messageTexts().filter(QStringLiteral("számolta újra")), QStringList{c.notice})
            << prompts.messageTexts().join('|').toStdString();
        EXPECT_EQ(items(c.month, "100"), QStringList{QString::fromLatin1(c.wage)});
        EXPECT_EQ(items(c.month, "102"), QStringList{QString::fromLatin1(c.holiday)});
        EXPECT_EQ(items(c.month, "755"), QStringList{QString::fromLatin1(c.net)});
        EXPECT_EQ(items(c.month, "330"), QStringList{QString::fromLatin1(c.tax)});
    }
    // Computed again once more with nothing corrected since: nothing to price again, nothing said.
    prompts.clear();
    computeMonth(kDora, 3, QString(), [&](TSzamfejtForm* w) {
        enterItem(w, {{"MaskEdit1", QStringLiteral("120")}, {"DBEdit2", QStringLiteral("10000")}});
    });
    EXPECT_EQ(prompts.messageTexts().filter(QStringLiteral("számolta újra")), QStringList());
    EXPECT_EQ(items(3, "100"), QStringList{"374348"});
    EXPECT_EQ(items(3, "102"), QStringList{"35652"});
}

// What the clerk typed stays. January 2016 has 20 workdays and 1 paid holiday: at 400,000 a month item
// 100 is 400,000 x 20 / 21 = 380,952.38 -> 380,952 and item 102 400,000 / 21 = 19,047.62 -> 19,048. She
// types 20,000 over 102 and 350,000 over 100 and saves; a 1,000 bonus (120) added to January later keeps
// both (formerly 102 became 19,048 and 100 380,952 again, each named as priced again). Her pay: 371,000;
// contributions 10 % 37,100, 4 % 14,840, 3 % 11,130, 1.5 % 5,565, tax advance 15 % 55,650: net 246,715.
TEST_F(UndatedChange, AmountsTheClerkTypedSurviveALaterBonusInTheMonth) {
    changeWage(QStringLiteral("400000"), {MbYes});
    computeMonth(kDora, 1, QString(), [&](TSzamfejtForm* w) {
        modify(w, "102", [&](TUjJogcimForm* d) { typeAndTab(d, "DBEdit2", QStringLiteral("20000")); });
        modify(w, "100", [&](TUjJogcimForm* d) { typeAndTab(d, "DBEdit2", QStringLiteral("350000")); });
    });
    ASSERT_EQ(items(1, "102"), QStringList{"20000"});
    ASSERT_EQ(items(1, "100"), QStringList{"350000"});
    prompts.clear();
    computeMonth(kDora, 1, QString(), [&](TSzamfejtForm* w) {
        enterItem(w, {{"MaskEdit1", QStringLiteral("120")}, {"DBEdit2", QStringLiteral("1000")}});
    });
    EXPECT_EQ(items(1, "102"), QStringList{"20000"});
    EXPECT_EQ(items(1, "100"), QStringList{"350000"});
    EXPECT_EQ(items(1, "755"), QStringList{"246715"});
    EXPECT_EQ(prompts.messageTexts().filter(QStringLiteral("Dér Dóra (")), QStringList())
        << prompts.messageTexts().join('|').toStdString();
}

// Passing through the pay item dialog gives nothing. January 2016 at 400,000: 20 workdays and 1 paid
// holiday, so item 102 is priced 400,000 / 21 = 19,047.62 -> 19,048. She types 20,000 over it and saves.
// Opening the item again ("Módosít", the focus on "Nap :") and leaving it with OK at once, or with Tab
// through "Nap :", "Óra :", "Százalék :" and "Összeg :" unchanged, keeps her 20,000 (formerly leaving
// "Nap :" priced it again: 19,048). Giving the day again (typing "1" over "1") prices it: 19,048.
TEST_F(UndatedChange, PassingThroughThePayItemDialogKeepsATypedAmount) {
    changeWage(QStringLiteral("400000"), {MbYes});
    struct Case {
        const char* name;
        std::function<void(TUjJogcimForm*)> pass;
        const char* holiday;
    };
    const Case cases[] = {
        {"OK at once",
         [](TUjJogcimForm* d) { EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(d, "DBEdit3")); }, "20000"},
        {"Tab through the fields",
         [](TUjJogcimForm* d) {
             EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(d, "DBEdit3"));
             for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(d, "DBEdit1"));
         },
         "20000"},
        {"the day given again", [](TUjJogcimForm* d) { typeAndTab(d, "DBEdit3", QStringLiteral("1")); }, "19048"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        computeMonth(kDora, 1, QString(), [&](TSzamfejtForm* w) {
            modify(w, "102", [&](TUjJogcimForm* d) { typeAndTab(d, "DBEdit2", QStringLiteral("20000")); });
        });
        ASSERT_EQ(items(1, "102"), QStringList{"20000"});
        computeMonth(kDora, 1, QString(), [&](TSzamfejtForm* w) { modify(w, "102", c.pass); });
        EXPECT_EQ(items(1, "102"), QStringList{QString::fromLatin1(c.holiday)});
    }
}

// A corrected wage reaches every item priced from it. Her wage is 300,000 a month; March 2016 has 21
// workdays and 2 paid holidays (15 March, Easter Monday): 23 paid days, 184 paid hours of 8. March holds
// item 100 for 19 days, 102 for the holidays, two days of leave (111: the absence fee; nothing is stored
// before March, so no correction) and 10 hours of overtime (110: 150 % of the hours' wage by the month's
// paid hours). In May the wage is corrected to 310,000 without a date ("Nem"), March is computed again by
// adding a 5,000 bonus; then to 320,000, and March again by changing the bonus to 6,000. By hand:
//   300,000: 100 = 300,000 x 19 / 23 = 247,826.09 -> 247,826; 102 = 111 = 300,000 x 2 / 23 = 26,086.96
//            -> 26,087; 110 = 10 x 300,000 / 184 x 1.5 = 24,456.52 -> 24,457
//   310,000: 256,086.96 -> 256,087; 26,956.52 -> 26,957; 10 x 310,000 / 184 x 1.5 = 25,271.74 -> 25,272
//            (110 and 111 were left at 24,457 and 26,087: 1,685 short, and nothing named them)
//   320,000: 264,347.83 -> 264,348; 27,826.09 -> 27,826; 4,800,000 / 184 = 26,086.96 -> 26,087
// The net pay (755) follows: the gross less 10 % + 4 % + 3 % + 1.5 % and the 15 % tax advance, each
// rounded:
//   310,000: 256,087 + 26,957 + 25,272 + 26,957 + 5,000 = 340,273; 34,027 + 13,611 + 10,208 + 5,104
//            + 51,041 = 113,991: 226,282
//   320,000: 264,348 + 27,826 + 26,087 + 27,826 + 6,000 = 352,087; 35,209 + 14,083 + 10,563 + 5,281
//            + 52,813 = 117,949: 234,138
TEST_F(UndatedChange, ACorrectedWageReachesOvertimeAndLeaveOfAMonthComputedAgain) {
    changeWage(QStringLiteral("300000"), {MbYes});
    computeMonth(kDora, 3, QString(), [&](TSzamfejtForm* w) {
        modify(w, "100", [&](TUjJogcimForm* d) { typeAndTab(d, "DBEdit3", QStringLiteral("19")); });
        enterItem(w, {{"MaskEdit1", QStringLiteral("111")}, {"DBEdit3", QStringLiteral("2")}});
        enterItem(w, {{"MaskEdit1", QStringLiteral("110")}, {"DBEdit4", QStringLiteral("10")}});
    });
    const auto month = [] {
        return QStringList{items(3, "100").join(','), items(3, "102").join(','), items(3, "110").join(','),
                           items(3, "111").join(',')};
    };
    ASSERT_EQ(month(), (QStringList{"247826", "26087", "24457", "26087"}));

    const QString told = QStringLiteral("Dér Dóra (%1): a számítás a hónap alábbi tételeit a számításukhoz "
                                        "használt adatok (a dolgozó törzsadatai, a jogcím, a cég beállítása, a "
                                        "naptár, a távolléti díj átlaga) mostani értékével számolta újra:\n")
                             .arg(kDora);
    struct Round {
        const char* wage;
        std::function<void(TSzamfejtForm*)> change;
        QStringList amounts;
        QString notice;
        const char* net;
    };
    const Round rounds[] = {
        {"310000",
         [](TSzamfejtForm* w) {
             enterItem(w, {{"MaskEdit1", QStringLiteral("120")}, {"DBEdit2", QStringLiteral("5000")}});
         },
         {"256087", "26957", "25272", "26957"},
         told + QStringLiteral("100 Alapbér: 247826 Ft helyett 256087 Ft\n"
                               "102 Fizetett ünnep: 26087 Ft helyett 26957 Ft\n"
                               "110 Túlóra: 24457 Ft helyett 25272 Ft\n"
                               "111 Szabadság: 26087 Ft helyett 26957 Ft"),
         "226282"},
        {"320000",
         [](TSzamfejtForm* w) {
             modify(w, "120", [](TUjJogcimForm* d) { typeAndTab(d, "DBEdit2", QStringLiteral("6000")); });
         },
         {"264348", "27826", "26087", "27826"},
         told + QStringLiteral("100 Alapbér: 256087 Ft helyett 264348 Ft\n"
                               "102 Fizetett ünnep: 26957 Ft helyett 27826 Ft\n"
                               "110 Túlóra: 25272 Ft helyett 26087 Ft\n"
                               "111 Szabadság: 26957 Ft helyett 27826 Ft"),
         "234138"},
    };
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.wage);
        changeWage(QString::fromLatin1(r.wage), {MbYes, MbNo});
        EXPECT_TRUE(prompts.messageTexts().contains(WageQuestion(QStringLiteral("2016. 03."))))
            << prompts.messageTexts().join('|').toStdString();
        prompts.clear();
        computeMonth(kDora, 3, QString(), r.change);
        EXPECT_EQ(prompts.messageTexts().filter(QStringLiteral("számolta újra")), QStringList{r.notice})
            << prompts.messageTexts().join('|').toStdString();
        EXPECT_EQ(month(), r.amounts);
        EXPECT_EQ(items(3, "755"), QStringList{QString::fromLatin1(r.net)});
    }
}

// The early-retirement contribution (339, 13 %) is due while the "SZHA" box is ticked and a job with early
// retirement age is given. March computed with the job code "12345" charges 13 % of 200,000 = 26,000; the
// code emptied without a date ("Nem") and March computed again by adding a bonus, the contribution goes,
// and the clerk is told it went and why.
TEST_F(UndatedChange, AnEarlyRetirementContributionNoLongerDueLeavesTheMonthComputedAgain) {
    changeField("DG_KORKEDVMKORKOD", QStringLiteral("12345"), {MbYes});
    computeMonth(kDora, 3);
    ASSERT_EQ(items(3, "339"), QStringList{"26000"});
    changeField("DG_KORKEDVMKORKOD", QString(), {MbYes, MbNo});
    ASSERT_EQ(Fields(QStringLiteral("Dolgozo_001"), QStringLiteral("IFNULL(DG_KORKEDVMKORKOD, '-')"),
                     QStringLiteral("DG_TORZSSZAM = ?"), {kDora}),
              QStringList{"-"})
        << prompts.messageTexts().join('|').toStdString();
    prompts.clear();
    computeMonth(kDora, 3, QString(), [](TSzamfejtForm* w) {
        enterItem(w, {{"MaskEdit1", QStringLiteral("120")}, {"DBEdit2", QStringLiteral("5000")}});
    });
    EXPECT_EQ(items(3, "339"), QStringList());
    EXPECT_TRUE(prompts.messageTexts().contains(
        QStringLiteral("A(z) 00000000201 törzsszámú dolgozó (Dér Dóra) után a korkedvezmény-biztosítási járulék "
                       "nem fizetendő, mert a dolgozónál nincs kitöltve a \"Korkedv. munkakör\" mező. Ezért a "
                       "számítás törölte a hónap korábban számfejtett tételét: 339 (26000 Ft).")))
        << prompts.messageTexts().join('|').toStdString();
}

// Dóra's months January to July computed; in September her exit on 20 October is typed without a date
// ("Kilépés dátuma", the validity start left): the window proposes her year's leave for the part of the
// year employed (20 a year, 294 days: 20 × 294 / 366 = 16.07 → 16, "Szabadság keret" 16). No month
// computed reads either: an exit concerns only the months from it on (October to December, none computed)
// and the leave allowance is read only by the computation's check of the days taken, which changes no
// amount. Nothing is asked (formerly both were named with January to July). With October computed, the
// exit moved to 31 October (20 × 305 / 366 = 16.67 → 17) together with a raise to 210,000 names the raise
// for every computed month and the exit for October alone.
TEST_F(UndatedChange, AnExitIsNamedOnlyForTheMonthsFromItAndTheLeaveAllowanceForNone) {
    const QString modifyQuestion = QStringLiteral("Valóban módosítani szeretné a rekordot?");
    const QString exitQuestion = QStringLiteral("Valóban kilép a törzskezelésből?");
    const auto allowance = [] {
        return Fields(QStringLiteral("Dolgozo_001"), QStringLiteral("DG_SZABKER || '|' || IFNULL(DG_KILEPDAT, '-')"),
                      QStringLiteral("DG_TORZSSZAM = ?"), {kDora});
    };
    // "Módosítás", the fields typed in turn and "Mentés" with `answers` given to its boxes.
    const auto change = [&](const std::vector<std::pair<const char*, QString>>& fields,
                            const std::vector<MsgButton>& answers) {
        InModal<TTorzskezDolgozoForm>([&](TTorzskezDolgozoForm* f) {
            ASSERT_EQ(f->edit(QStringLiteral("DG_TORZSSZAM"))->valueText(), kDora);
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == f ? focus : f, Qt::Key_F12);
            ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying);
            prompts.clear();
            for (const auto& [field, text] : fields) typeField(f, field, text);
            for (MsgButton a : answers) prompts.answerMessage(a);
            f->button(11)->click();
            QApplication::processEvents();
            EXPECT_EQ(f->EditMode(), MasterDataForm::Browsing) << prompts.messageTexts().join('|').toStdString();
            leave(f, [f] { f->button(10)->click(); });
        });
        trigger(QStringLiteral("MNU_Torzsk_DG"));
    };
    for (int m = 1; m <= 7; ++m) computeMonth(kDora, m);

    change({{"DG_KILEPDAT", QStringLiteral("2016.10.20")}}, {MbYes});
    EXPECT_EQ(prompts.messageTexts(), (QStringList{modifyQuestion, exitQuestion}));
    EXPECT_EQ(allowance(), QStringList{"16.0|2016-10-20"});

    computeMonth(kDora, 10);
    change({{"DG_KILEPDAT", QStringLiteral("2016.10.31")}, {"DG_ALAPBER", QStringLiteral("210000")}},
           {MbYes, MbNo});
    const QString question = QStringLiteral(
        "A módosítás dátum nélküli javítás (a „Rekord érvényesség kezdete” nem változott): a rekord minden "
        "hónapjára érvényes.\nMegváltozott: „Alapbér”, „Kilépés dátuma” (2016. 10.).\nA 2016. 01., 2016. 02., "
        "2016. 03., 2016. 04., 2016. 05., 2016. 06., 2016. 07., 2016. 10. havi számfejtés a régi értékkel "
        "készült, újraszámfejtéskor az új értéket kapja: a hónap bármely tételének felvitele, módosítása vagy "
        "törlése után a program a bérből számolt tételeket (alapbér, túlóra, távollét, pótlék) az új értékkel "
        "számolja újra, a kézzel beírt összeget megtartja, és megnevezi, melyik változott és melyik maradt; a "
        "hónap minden tételét a „Számf. törlés” után számfejti újra.\n\n"
        "Dátumozza inkább a változást a „Rekord érvényesség kezdete” mezőben?\n(Nem: javításként menti.)");
    EXPECT_EQ(prompts.messageTexts().filter(QStringLiteral("dátum nélküli javítás")), QStringList{question})
        << prompts.messageTexts().join('|').toStdString();
    EXPECT_EQ(allowance(), QStringList{"17.0|2016-10-31"});
    EXPECT_EQ(wageNow(), QStringList{"210000.0|2016-01-01"});
}

// February of her 300,000 as a database computed before the payroll noted what each item was priced with
// holds it: no note beside any row. February 2016 has 21 workdays and no holiday (168 hours): 100 for 21
// days = 300,000; overtime 110 for 10 hours = 10 x 300,000 / 168 x 1.5 = 26,785.71 -> 26,786; two days of
// leave 111 = 2 x 300,000 / 21 = 28,571.43 -> 28,571 (January holds nothing, so no absence-fee correction).
class UndatedChangeOfAnOldMonth : public UndatedChange {
protected:
    void storeFebruary() {
        struct Row {
            int number;
            const char *code, *name;
            double amount;
            QVariant days, hours;
        };
        const Row rows[] = {{1, "100", "Alapbér", 300000.0, 21, 168.0},
                            {2, "110", "Túlóra", 26786.0, QVariant(), 10.0},
                            {3, "111", "Szabadság", 28571.0, 2, 16.0}};
        for (const Row& r : rows)
            Append(QStringLiteral("Szamfejt_001"),
                   {{"SF_DGTORZSSZAM", kDora},      {"SF_HONAP", 2},
                    {"SF_KIFIZDAT", EncodeDate(2016, 2, 29)}, {"SF_JCKOD", r.code},
                    {"SF_SORSZAM", r.number},       {"SF_DGNEV", "Dér Dóra"},
                    {"SF_JCNEV", QString::fromUtf8(r.name)}, {"SF_JCTIPUS", "1"},
                    {"SF_OSSZEG", r.amount},        {"SF_NAP", r.days},
                    {"SF_ORA", r.hours},            {"SF_ADOALAP", r.amount},
                    {"SF_JARALAP", r.amount},       {"SF_MHKOD", "000010"},
                    {"SF_DGMHKOD", "000010"},       {"SF_DGKHKOD", "000077"},
                    {"SF_DGALKMIN", "1"}});
    }
    static QStringList notes() {
        return Fields(QStringLiteral("Szamfejt_001"), QStringLiteral("SF_JCKOD || ':' || IFNULL(SF_TSTR1, '-')"),
                      QStringLiteral("SF_DGTORZSSZAM = ? AND SF_HONAP = 2"), {kDora});
    }
};

// Her wage corrected to 310,000 without a date ("Nem"): while the save still holds her record as it was,
// the rows it priced are noted so, and February computed again (a 5,000 bonus added) takes the corrected
// wage in all three, naming each: 100 = 310,000; 110 = 10 x 310,000 / 168 x 1.5 = 27,678.57 -> 27,679;
// 111 = 2 x 310,000 / 21 = 29,523.81 -> 29,524. Formerly all three stayed (300,000 / 26,786 / 28,571,
// 11,846 short), named as amounts perhaps typed, and were kept so for good.
TEST_F(UndatedChangeOfAnOldMonth, TheFirstUndatedCorrectionReachesItsRows) {
    changeWage(QStringLiteral("300000"), {MbYes});
    storeFebruary();
    changeWage(QStringLiteral("310000"), {MbYes, MbNo});
    ASSERT_EQ(wageNow(), QStringList{"310000.0|2016-01-01"});
    prompts.clear();
    computeMonth(kDora, 2, QStringLiteral("20160229"), [&](TSzamfejtForm* w) {
        enterItem(w, {{"MaskEdit1", QStringLiteral("120")}, {"DBEdit2", QStringLiteral("5000")}});
    });
    EXPECT_EQ(items(2, "100"), QStringList{"310000"});
    EXPECT_EQ(items(2, "110"), QStringList{"27679"});
    EXPECT_EQ(items(2, "111"), QStringList{"29524"});
    EXPECT_EQ(prompts.messageTexts().filter(QStringLiteral("Dér Dóra (")),
              QStringList{QStringLiteral("Dér Dóra (%1): a számítás a hónap alábbi tételeit a számításukhoz használt "
                                         "adatok (a dolgozó törzsadatai, a jogcím, a cég beállítása, a naptár, a "
                                         "távolléti díj átlaga) mostani értékével számolta újra:\n"
                                         "100 Alapbér: 300000 Ft helyett 310000 Ft\n"
                                         "110 Túlóra: 26786 Ft helyett 27679 Ft\n"
                                         "111 Szabadság: 28571 Ft helyett 29524 Ft")
                              .arg(kDora)})
        << prompts.messageTexts().join('|').toStdString();
}

// The notes and the corrected record are saved together or not at all: with the payroll table refusing
// every change, the save says why, the window stays editing with the wage typed, and neither her record nor
// any note is stored.
TEST_F(UndatedChangeOfAnOldMonth, NotesThatCannotBeWrittenKeepTheCorrectionUnsaved) {
    changeWage(QStringLiteral("300000"), {MbYes});
    storeFebruary();
    Database::open(YearFolder())
        ->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Szamfejt_001 "
                              "BEGIN SELECT RAISE(ABORT, 'lemezhiba'); END"));
    changeWage(QStringLiteral("310000"), {MbYes, MbNo}, [&](TTorzskezDolgozoForm* f) {
        ASSERT_FALSE(prompts.messageTexts().isEmpty());
        // The engine's own words for a refused write follow.
        EXPECT_EQ(prompts.messageTexts().last(),
                  QStringLiteral("HIBA történt a számfejtett hónapok tételeinek olvasásakor vagy írásakor, a "
                                 "módosítás nincs elmentve! \nAz adat sérti az adatbázis szabályait."));
        EXPECT_EQ(f->EditMode(), MasterDataForm::Modifying);
        EXPECT_EQ(f->edit(QStringLiteral("DG_ALAPBER"))->valueText().remove(' '), QStringLiteral("310000"));
        EXPECT_EQ(wageNow(), QStringList{"300000.0|2016-01-01"});
        EXPECT_EQ(notes(), (QStringList{"100:-", "110:-", "111:-"}));
    });
    EXPECT_EQ(wageNow(), QStringList{"300000.0|2016-01-01"});
}

// A supplement on the wage brought every month by a recurring element: the company's own pay element 115
// "Műszakpótlék" (method 04: the row's percent of the monthly wage), 20 % for her.
class UndatedChangeWithSupplement : public UndatedChange {
protected:
    void addData() override {
        UndatedChange::addData();
        if (HasFailure()) return;
        // The element as the company makes it in its pay element window: the flags of overtime (110).
        Table elements;
        elements.setDatabaseName(YearFolder());
        elements.setTableName(QStringLiteral("Jogcim_001"));
        elements.open();
        ASSERT_TRUE(elements.locate(QStringLiteral("JC_KOD"), QStringLiteral("110")));
        Values supplement;
        for (int i = 0; i < elements.fieldCount(); ++i)
            supplement.emplace_back(elements.field(i).fieldName(), elements.field(i).value());
        elements.close();
        supplement = Overridden(supplement, {{"JC_KOD", "115"},
                                             {"JC_NEV", "Műszakpótlék"},
                                             {"JC_SZAMKEP", "04"},
                                             {"JC_SZAZ", 100.0}});
        Append(QStringLiteral("Jogcim_001"), supplement);
        Append(QStringLiteral("RJogcim_001"), {{"RJ_DGTORZSSZAM", kDora},
                                               {"RJ_JCKOD", "115"},
                                               {"RJ_SORSZAM", 1},
                                               {"RJ_DGNEV", "Dér Dóra"},
                                               {"RJ_OSSZEG", 0.0},
                                               {"RJ_SZAZ", 20.0}});
    }
};

// A corrected wage reaches the recurring supplement, whatever the code of the item changed and whether an
// item below it was priced again. Her wage is 300,000; March 2016 has 21 workdays and 2 paid holidays
// (23 paid days): 100 = 300,000 x 21 / 23, 102 = 300,000 x 2 / 23, 115 = 20 % of the wage = 60,000.
// - 310,000 without a date, March computed again by adding a 5,000 bonus (120): 100 = 283,043.48 ->
//   283,043, 102 = 26,956.52 -> 26,957, 115 = 62,000; gross 377,000; 10 % + 4 % + 3 % + 1.5 % + 15 % tax
//   advance: 37,700 + 15,080 + 11,310 + 5,655 + 56,550 = 126,295; net 250,705.
// - she types 250,000 over 100 and 25,000 over 102 and saves; 320,000 without a date, March computed
//   again by changing the bonus to 6,000: 100 and 102 stay (typed), so no item below the bonus is priced
//   again, and 115 = 64,000 (formerly it stayed 62,000: its pass reached only the codes above 120);
//   gross 250,000 + 25,000 + 64,000 + 6,000 = 345,000; 34,500 + 13,800 + 10,350 + 5,175 + 51,750 =
//   115,575; net 229,425.
// Each time the supplement is named with the items priced again (formerly it was not).
TEST_F(UndatedChangeWithSupplement, ACorrectedWageReachesARecurringSupplementOfAMonthComputedAgain) {
    changeWage(QStringLiteral("300000"), {MbYes});
    computeMonth(kDora, 3);
    ASSERT_EQ(items(3, "115"), QStringList{"60000"});
    struct Round {
        const char* wage;
        std::function<void(TSzamfejtForm*)> before;  // what she does to March before the correction
        std::function<void(TSzamfejtForm*)> change;
        const char *supplement, *line, *net;
    };
    const Round rounds[] = {
        {"310000", {},
         [](TSzamfejtForm* w) {
             enterItem(w, {{"MaskEdit1", QStringLiteral("120")}, {"DBEdit2", QStringLiteral("5000")}});
         },
         "62000", "115 Műszakpótlék: 60000 Ft helyett 62000 Ft", "250705"},
        {"320000",
         [](TSzamfejtForm* w) {
             modify(w, "100", [](TUjJogcimForm* d) { typeAndTab(d, "DBEdit2", QStringLiteral("250000")); });
             modify(w, "102", [](TUjJogcimForm* d) { typeAndTab(d, "DBEdit2", QStringLiteral("25000")); });
         },
         [](TSzamfejtForm* w) {
             modify(w, "120", [](TUjJogcimForm* d) { typeAndTab(d, "DBEdit2", QStringLiteral("6000")); });
         },
         "64000", "115 Műszakpótlék: 62000 Ft helyett 64000 Ft", "229425"},
    };
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.wage);
        if (r.before) computeMonth(kDora, 3, QString(), r.before);
        changeWage(QString::fromLatin1(r.wage), {MbYes, MbNo});
        prompts.clear();
        computeMonth(kDora, 3, QString(), r.change);
        EXPECT_EQ(items(3, "115"), QStringList{QString::fromLatin1(r.supplement)});
        EXPECT_EQ(items(3, "755"), QStringList{QString::fromLatin1(r.net)});
        EXPECT_EQ(prompts.messageTexts().filter(QString::fromUtf8(r.line)).size(), 1)
            << prompts.messageTexts().join('|').toStdString();
    }
}

// An amount she typed over the recurring supplement is hers too. Her wage is 300,000: 115 = 60,000 in
// March; she types 50,000 over it. March computed again after item 100 is given its 21 days again (the
// recurring payments above 100 are brought in again): 115 stays 50,000 (formerly 60,000 again). Her wage
// corrected to 310,000 without a date and March computed again by adding a bonus: 115 stays 50,000 and is
// named with what the record gives now, 20 % of 310,000 = 62,000.
TEST_F(UndatedChangeWithSupplement, ASupplementTypedOverStaysWhenItsRecurringElementIsBroughtInAgain) {
    changeWage(QStringLiteral("300000"), {MbYes});
    computeMonth(kDora, 3, QString(), [](TSzamfejtForm* w) {
        modify(w, "115", [](TUjJogcimForm* d) { typeAndTab(d, "DBEdit2", QStringLiteral("50000")); });
    });
    ASSERT_EQ(items(3, "115"), QStringList{"50000"});
    computeMonth(kDora, 3, QString(), [](TSzamfejtForm* w) {
        modify(w, "100", [](TUjJogcimForm* d) { typeAndTab(d, "DBEdit3", QStringLiteral("21")); });
    });
    EXPECT_EQ(items(3, "115"), QStringList{"50000"});

    changeWage(QStringLiteral("310000"), {MbYes, MbNo});
    prompts.clear();
    computeMonth(kDora, 3, QString(), [](TSzamfejtForm* w) {
        enterItem(w, {{"MaskEdit1", QStringLiteral("120")}, {"DBEdit2", QStringLiteral("5000")}});
    });
    EXPECT_EQ(items(3, "115"), QStringList{"50000"});
    EXPECT_EQ(prompts.messageTexts()
                  .filter(QString::fromUtf8("115 Műszakpótlék: 50000 Ft maradt (a mostani értékkel 62000 Ft)"))
                  .size(),
              1)
        << prompts.messageTexts().join('|').toStdString();
}

// A fee earner (pay element 137, "Megbízási díj") whose income stays under the insurance threshold of
// 2016 (30 % of the 111,000 minimum wage: 33,300) from January to May and goes over it in June: his
// contribution boxes are unticked at first, and ticked by a save dated 2016.06.01 in the employee window.
// The clerk types his fee and, as its tax base, the income after the 10 % cost ratio: 30,000 gives 27,000,
// 40,000 gives 36,000.
class FeeEarnerInsuredFromJune : public UndatedChange {
protected:
    void addData() override {
        AddCompanyWithWorkplace();
        if (HasFailure()) return;
        Append(QStringLiteral("Dolgozo_001"),
               MonthlyPaidEmployee(kFeeEarner, "Fodor Ferenc", "8234567812", 0.0,
                                   {{"DG_NAPIATL", 0.0},
                                    {"DG_NYUGJAR", "N"},
                                    {"DG_EGBIZJARTERM", "N"},
                                    {"DG_EGBIZJARPENZ", "N"},
                                    {"DG_MPJDOLG", "N"},
                                    {"DG_ERDEKTAGD", "N"},
                                    {"DG_ALKMINADATSZ", "20"},
                                    {"DG_JSORSZADATSZ", 1},
                                    {"DG_FEOR", "2422"},
                                    {"DG_BELEPDAT", EncodeDate(2016, 1, 1)},
                                    {"DG_ERVENYKEZD", EncodeDate(2016, 1, 1)}}));
    }
    static inline const QString kFeeEarner = QStringLiteral("00000000301");

    // His month through "Számfejtés/Egyedi": the fee as item 137 with the income typed as its tax base.
    void computeFee(int month, const QString& fee, const QString& income) {
        computeMonth(kFeeEarner, month, QString(), [&](TSzamfejtForm* w) {
            enterItem(w, {{"MaskEdit1", QStringLiteral("137")},
                          {"DBEdit2", fee},
                          {"DBEdit11", income}});
        });
    }
    // An item of his stored month as "amount on base" in whole forints; empty without one.
    static QStringList item(int month, const char* code) {
        return Fields(QStringLiteral("Szamfejt_001"),
                      QStringLiteral("CAST(ROUND(SF_OSSZEG) AS INTEGER) || ' on ' || "
                                     "CAST(ROUND(IFNULL(SF_JARALAP, 0)) AS INTEGER)"),
                      QStringLiteral("SF_DGTORZSSZAM = ? AND SF_HONAP = ? AND SF_JCKOD = ?"),
                      {kFeeEarner, month, QString::fromLatin1(code)});
    }
};

// By hand, 2016 rates: pension contribution 10 %, health contribution 4 % in kind and 3 % in cash, labour
// market contribution 1.5 %, income tax 15 %, each on the income (the fee less its 10 % cost).
// January to May he owes no contribution (boxes unticked): no pension item, and his 08 declares no pension
// base for those months. June, insured: pension 36,000 x 10 % = 3,600 on 36,000 alone; health
// 36,000 x 4 % = 1,440 and x 3 % = 1,080; labour market 36,000 x 1.5 % = 540; income tax 36,000 x 15 % =
// 5,400. Net: 40,000 - 5,400 - 3,600 - 1,440 - 1,080 - 540 = 27,940. Counting the uninsured months in the
// year's pension base would charge June (5 x 27,000 + 36,000) x 10 % = 171,000 x 10 % = 17,100 and pay
// 27,940 - 13,500 = 14,440.
TEST_F(FeeEarnerInsuredFromJune, InsuredFromJuneHePaysThePensionOnJunesIncomeAlone) {
    for (int m = 1; m <= 5; ++m) computeFee(m, QStringLiteral("30000"), QStringLiteral("27000"));
    ASSERT_EQ(item(5, "137"), QStringList{"30000 on 27000"});
    EXPECT_EQ(item(5, "700A"), QStringList());
    EXPECT_EQ(item(5, "300"), QStringList());

    // "Törzskezelés/Dolgozó": "Módosítás", the four contribution boxes ticked, the change dated 1 June.
    InModal<TTorzskezDolgozoForm>([&](TTorzskezDolgozoForm* f) {
        ASSERT_EQ(f->edit(QStringLiteral("DG_TORZSSZAM"))->valueText(), kFeeEarner);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == f ? focus : f, Qt::Key_F12);
        ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying) << prompts.messageTexts().join('|').toStdString();
        for (const char* name : {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG"}) {
            auto* box = qobject_cast<QCheckBox*>(f->control(QString::fromLatin1(name)));
            ASSERT_NE(box, nullptr) << name;
            for (int i = 0; i < f->pages()->count(); ++i)
                if (f->pages()->widget(i)->isAncestorOf(box)) f->pages()->setCurrentIndex(i);
            ASSERT_FALSE(box->isChecked()) << name;
            QApplication::processEvents();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            ASSERT_TRUE(box->isChecked()) << name;
        }
        typeField(f, "DG_ERVENYKEZD", QStringLiteral("2016.06.01"));
        prompts.clear();
        prompts.answerMessage(MbYes);
        f->button(11)->click();
        QApplication::processEvents();
        EXPECT_EQ(prompts.messageTexts(), QStringList{"Valóban módosítani szeretné a rekordot?"});
        EXPECT_EQ(f->EditMode(), MasterDataForm::Browsing);
        leave(f, [f] { f->button(10)->click(); });
    });
    trigger(QStringLiteral("MNU_Torzsk_DG"));
    ASSERT_EQ(Fields(QStringLiteral("DolgRegi_001"), QStringLiteral("DG_NYUGJAR || '|' || DG_ERVENYVEG"),
                     QStringLiteral("DG_TORZSSZAM = ?"), {kFeeEarner}),
              QStringList{"N|2016-05-31"});

    computeFee(6, QStringLiteral("40000"), QStringLiteral("36000"));
    EXPECT_EQ(item(6, "700A"), QStringList{"3600 on 36000"});
    EXPECT_EQ(item(6, "706A"), QStringList{"1440 on 36000"});
    EXPECT_EQ(item(6, "707A"), QStringList{"1080 on 36000"});
    EXPECT_EQ(item(6, "304").value(0).section(' ', 0, 0), QStringLiteral("540"));
    EXPECT_EQ(item(6, "755").value(0).section(' ', 0, 0), QStringLiteral("27940"));

    // The 08 of May (not liable) declares no pension base; June's declares his 36,000.
    for (int m : {5, 6}) compileReturn(m);
    const auto pensionBase = [&](int month) {
        return Fields(QStringLiteral("MAB09_001"), QStringLiteral("S574C"),
                      QStringLiteral("TORZSSZAM = ? AND HONAP = ? AND JELLEG = 'E' AND IFNULL(S574C, 0) <> 0"),
                      {kFeeEarner, month});
    };
    EXPECT_EQ(pensionBase(5), QStringList());
    EXPECT_EQ(pensionBase(6), QStringList{"36000"});
}

}  // namespace
}  // namespace dv::test
