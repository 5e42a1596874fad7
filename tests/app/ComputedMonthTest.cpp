// A computed month from the clerk's seat: a fresh home with a company and an employee, the program wired
// as main wires it and started from a folder outside the home, every window reached through the main
// menu's own handler and every box answered by the recording prompter.
// - A bank account entered after the month was computed reaches the bank file without computing the
//   month again: whether the employee's recurring "750" element was made after the computation or
//   filled in after it. The file says where the account came from; the stored month stays as it was.
// - "Számf. törlés" empties the grid and the totals; "Rögzítés" then deletes the stored month only
//   after the question, whose default is "Nem".
// - A computation that stopped half-way is not made saveable by a deduction added after it.
// - A member on minimum bases is charged his month with sick pay on the days insured, the items entered
//   in the pay item dialog one after the other.
// - A month the calendar holds no day of is not computed, and cannot be saved.
// - A month of a service charge and of an early-retirement insurance contribution, computed in
//   "Számfejtés/Csoportos" and "Számfejtés/Egyedi", reaches the monthly return's rows whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "ElsewhereFixture.h"
#include "ModalSteps.h"
#include "ProgramFixture.h"
#include "UiTestSupport.h"
#include "app/ProgramWiring.h"
#include "core/Paths.h"
#include "dataservice/BankiUt.h"
#include "masterdata/CompanyServices.h"
#include "masterdata/CompanyTables.h"
#include "masterdata/TorzskezDolgozo.h"
#include "masterdata/TorzskezRJogcim.h"
#include "payroll/PayrollSession.h"
#include "payroll/Szamfejt.h"
#include "payroll/UjJogcim.h"
#include "platform/base/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MaskEdit.h"
#include "support/RecordingPrompter.h"
#include "monthly/MABOSZosszesites.h"
#include "monthly/MABosszesites.h"

namespace dv::test {
namespace {

// Every stored payroll row as "code=amount=account", in the table's order.
QStringList StoredMonth() {
    Table t;
    t.setDatabaseName(YearFolder());
    t.setTableName(QStringLiteral("Szamfejt_001"));
    t.open();
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.fieldByName(QStringLiteral("SF_JCKOD")).asString() + QLatin1Char('=') +
                   t.fieldByName(QStringLiteral("SF_OSSZEG")).asString() + QLatin1Char('=') +
                   t.fieldByName(QStringLiteral("SF_SZAMLA")).asString();
    return out;
}

QByteArray Sp(int n) { return QByteArray(n, ' '); }

// The OTP file of the January payment, written out by hand from the record layout: file date
// 2016.01.31, transfer date 2016.02.01, company account 11773016-12345678, one item of Kovács Éva's net
// pay to the account of 24 digits. Code page 852: á A0, é 82, É 90, ő 8B.
//
// Her January: 240,000 wage (100: 20 of the 21 days, 102: the paid holiday of 1 January); contributions
// 10 % + 4 % + 3 % + 1.5 % = 18.5 % of 240,000 = 44,400 (24,000 + 9,600 + 7,200 + 3,600); income-tax
// advance 15 % of 240,000 = 36,000; no allowance. Net 240,000 − 44,400 − 36,000 = 159,600, a multiple
// of 5: payable 159,600.
QByteArray ExpectedJanuaryOtpFile(const QByteArray& account = "117730169876543200000000") {
    const QByteArray crlf = "\r\n";
    QByteArray f;
    // Header: "80201", company account (16), file date, "01", 18 blanks, transfer date, 121 blanks.
    f += "80201" "1177301612345678" "20160131" "01" + Sp(18) + "20160201" + Sp(121) + crlf;
    // Item: "88000", sequence (7), amount (14), "000", "HUF ", 29 blanks, account (24), name and address
    // (32), 60 blanks.
    f += "88000" "0000001" "00000000159600" "000" "HUF " + Sp(29) + account +
         "Kov\xA0" "cs \x90va Budapest F\x8B utca 1." + Sp(2) + Sp(60) + crlf;
    // Trailer: "88888", company account, file date, "01", 42 blanks, count (7), total (14), "000", 81 blanks.
    f += "88888" "1177301612345678" "20160131" "01" + Sp(42) + "0000001" "00000000159600" "000" + Sp(81) + crlf;
    return f;
}

const QString kDone = QStringLiteral(
    "A küldés befejeződött!\n\n"
    "A havi számfejtés tételén nincs bankszámlaszám, ezért a dolgozó ismétlődő jogcíménél "
    "(Törzskezelés/Rendszeres jogcím) most megadott számlára utal:\n"
    "00000000101 Kovács Éva: 11773016-98765432-00000000");

class ComputedMonth : public ProgramAtCompanyTest {
protected:
    void addData() override {
        AddCompanyWithWorkplace({{"CG_BANKSZLA", "11773016-12345678"}});
        if (HasFailure()) return;
        Append("Dolgozo_001", MonthlyPaidEmployee(kEmployee, "Kovács Éva", "8123456780", 240000.0,
                                                  {{"DG_VAROS", "Budapest"},
                                                   {"DG_KOZTER", "Fő utca"},
                                                   {"DG_HAZSZ", "1."},
                                                   {"DG_BELEPDAT", EncodeDate(2012, 3, 1)},
                                                   {"DG_ERDEKTAGD", "N"}}));
    }

    // "Számfejtés/Egyedi": the month of the employee loaded (typed and confirmed with Enter, paid on the
    // month's last day as proposed), then `work` on the loaded month; the window is left afterwards.
    void inMonth(const QString& number, int monthNumber, const std::function<void(TSzamfejtForm*)>& work) {
        InModal<TSzamfejtForm>([&](TSzamfejtForm* w) {
            auto* month = Child<MaskEdit>(w, "CurrencyEdit1");
            TypeOver(month, QStringLiteral("%1").arg(monthNumber, 2, 10, QLatin1Char('0')));
            QTest::keyClick(month, Qt::Key_Return);
            EXPECT_EQ(Child<DateEdit>(w, "DateEdit1")->date().value_or(0),
                      EncodeDate(2016, monthNumber, DaysInMonth(2016, monthNumber)));
            auto* employee = Child<MaskEdit>(w, "MaskEdit4");
            TypeOver(employee, number);
            QTest::keyClick(employee, Qt::Key_Return);
            ASSERT_TRUE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
            work(w);
            leave(w, [&] { Click(w, "BitBtn10"); });
        });
        trigger(QStringLiteral("MNU_Szamf_Egyedi"));
    }
    void inJanuary(const std::function<void(TSzamfejtForm*)>& work) { inMonth(kEmployee, 1, work); }
    void computeAndSaveJanuary() {
        inJanuary([&](TSzamfejtForm* w) {
            Click(w, "BitBtn11");
            EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
        });
        ASSERT_FALSE(StoredMonth().isEmpty());
    }
    // "Törzskezelés/Rendszeres jogcím": `work` on the window, then left.
    void inRecurringElements(const std::function<void(TTorzskezRJogcimForm*)>& work) {
        InModal<TTorzskezRJogcimForm>([&](TTorzskezRJogcimForm* f) {
            work(f);
            leave(f, [f] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f,
                                           Qt::Key_Escape); });
        });
        trigger(QStringLiteral("MNU_Torzsk_RJ"));
    }
    // The account typed on the "Kedvezményezett" page and the row saved (the question answered Yes).
    void enterAccountAndSave(TTorzskezRJogcimForm* f, const QString& digits = QStringLiteral("117730169876543200000000")) {
        f->pages()->setCurrentIndex(1);
        ValueLineEdit* account = f->edit(QStringLiteral("RJ_KEDVSZAMLASZ"));
        ASSERT_NE(account, nullptr);
        account->setFocus();
        account->selectAll();
        TypeText(account, digits);
        prompts.answerMessage(MbYes);
        ASSERT_TRUE(f->button(11)->isEnabled());
        f->button(11)->click();
        ASSERT_EQ(f->EditMode(), MasterDataForm::Browsing) << prompts.messageTexts().join('|').toStdString();
    }
    // "Szerviz/Banki utalás - OTP": the January payment of "750" sent into `path`.
    void sendOtpFile(const QString& path) {
        InModal<BankTransferForm>([&](BankTransferForm* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Szerviz/Banki utalás - OTP"));
            const auto type = [&](const char* name, const QString& text) {
                auto* field = Child<QLineEdit>(w, name);
                TypeOver(field, text);
                QTest::keyClick(field, Qt::Key_Return);
            };
            type("MaskEdit7", QStringLiteral("750"));
            type("DateEdit3", QStringLiteral("20160131"));
            type("DateEdit1", QStringLiteral("20160131"));
            type("DateEdit2", QStringLiteral("20160201"));
            prompts.answerFile(path);
            ASSERT_TRUE(w->BitBtn1->isEnabled());
            Click(w, "BitBtn1");
            leave(w, [&] { Click(w, "BitBtn2"); });
        });
        trigger(QStringLiteral("MNU_Szerviz_BankiUt"));
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    QString target() {
        QDir().mkpath(home.path() + QStringLiteral("/out"));
        return home.path() + QStringLiteral("/out/M1234567.311");
    }

    // Rész Réka: 4 hours a day (20 a week, kind of employment 2) for 80,000 a month, insured in employment.
    void hirePartTimer() {
        Append("Dolgozo_001", MonthlyPaidEmployee(kPartTimer, "Rész Réka", "8123456808", 80000.0,
                                                  {{"DG_BELEPDAT", EncodeDate(2012, 3, 1)},
                                                   {"DG_ALKMIN", "2"},
                                                   {"DG_NAPIKOTORA", 4.0},
                                                   {"DG_HETIKOTORA", 20.0},
                                                   {"DG_ERDEKTAGD", "N"},
                                                   {"DG_ALKMINADATSZ", "20"},
                                                   {"DG_JSORSZADATSZ", 1}}));
    }
    // A field of a sheet of the part-timer's January return of that kind.
    QString sheetOfJanuary(const char* table, const char* field, const char* kind = "E") {
        const auto db = Database::open(YearFolder());
        Statement st = db->prepare(QStringLiteral("SELECT %1 FROM %2_001 WHERE TORZSSZAM = ? AND HONAP = 1 AND JELLEG = ?")
                                       .arg(QLatin1String(field), QLatin1String(table)));
        st.bindAll({kPartTimer, QString::fromLatin1(kind)});
        return st.step() ? st.value(0).toString() : QStringLiteral("(none)");
    }

    static inline const QString kEmployee = QStringLiteral("00000000101");
    static inline const QString kPartTimer = QStringLiteral("00000000105");
};

// The recurring "750" element is made after the month was computed: the month's net payable has no
// element and no account. Made with the account, the element pays the file's item; nothing is
// computed again and the stored month is unchanged.
TEST_F(ComputedMonth, AnElementMadeAfterTheComputationPaysItsAccount) {
    computeAndSaveJanuary();
    const QStringList stored = StoredMonth();
    ASSERT_TRUE(stored.contains(QStringLiteral("750=159600="))) << stored.join(',').toStdString();

    inRecurringElements([&](TTorzskezRJogcimForm* f) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Insert);
        ASSERT_EQ(f->EditMode(), MasterDataForm::Adding) << prompts.messageTexts().join('|').toStdString();
        TypeOver(f->edit(QStringLiteral("RJ_DGTORZSSZAM")), kEmployee);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        TypeOver(f->edit(QStringLiteral("RJ_JCKOD")), QStringLiteral("750"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(f->elementName()->text(), QStringLiteral("Kifizetendő"));
        enterAccountAndSave(f);
    });
    EXPECT_EQ(Column(QStringLiteral("RJogcim_001"), QStringLiteral("RJ_KEDVSZAMLASZ")),
              QStringList{QStringLiteral("11773016-98765432-00000000")});

    prompts.clear();
    const QString path = target();
    sendOtpFile(path);
    EXPECT_EQ(read(path), ExpectedJanuaryOtpFile());
    EXPECT_EQ(prompts.messageTexts(), QStringList{kDone});
    EXPECT_EQ(StoredMonth(), stored);
}

// The recurring "750" element was there at the computation without an account: the net payable came
// from it with an empty account. Filled in afterwards, the element's account pays the file's item.
TEST_F(ComputedMonth, AnAccountFilledInAfterTheComputationPaysTheItem) {
    Append("RJogcim_001", {{"RJ_DGTORZSSZAM", kEmployee},
                           {"RJ_JCKOD", "750"},
                           {"RJ_SORSZAM", 0},
                           {"RJ_DGNEV", "Kovács Éva"},
                           {"RJ_OSSZEG", 0.0},
                           {"RJ_SZAZ", 0.0}});
    computeAndSaveJanuary();
    const QStringList stored = StoredMonth();
    ASSERT_TRUE(stored.contains(QStringLiteral("750=159600="))) << stored.join(',').toStdString();

    // Before the account is given the file is refused, saying where it is given.
    prompts.clear();
    const QString path = target();
    sendOtpFile(path);
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("Az átutalási fájl nem készült el:\n"
                                         "00000000101 Kovács Éva: nincs megadva a bankszámlaszám. Az ismétlődő "
                                         "jogcímnél adható meg: Törzskezelés/Rendszeres jogcím, „Kedvezményezett” "
                                         "lap, „Bankszámla száma :” mező.")});
    EXPECT_FALSE(QFile::exists(path));

    inRecurringElements([&](TTorzskezRJogcimForm* f) {
        ASSERT_EQ(f->edit(QStringLiteral("RJ_JCKOD"))->valueText().trimmed(), QStringLiteral("750"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_F12);
        ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying);
        enterAccountAndSave(f);
    });

    prompts.clear();
    sendOtpFile(path);
    EXPECT_EQ(read(path), ExpectedJanuaryOtpFile());
    EXPECT_EQ(prompts.messageTexts(), QStringList{kDone});
    EXPECT_EQ(StoredMonth(), stored);
}

// The employee changed accounts after the month was computed: the item keeps the account the month
// took, and the closing message says the element now holds another. The item takes the new one when it
// is changed with "Módosít" and OK in the payroll window and the month saved.
TEST_F(ComputedMonth, AnItemKeepsItsAccountUntilChangedInThePayrollWindow) {
    Append("RJogcim_001", {{"RJ_DGTORZSSZAM", kEmployee},
                           {"RJ_JCKOD", "750"},
                           {"RJ_SORSZAM", 0},
                           {"RJ_DGNEV", "Kovács Éva"},
                           {"RJ_OSSZEG", 0.0},
                           {"RJ_SZAZ", 0.0},
                           {"RJ_KEDVSZAMLASZ", "11773016-98765432-00000000"}});
    computeAndSaveJanuary();
    ASSERT_TRUE(StoredMonth().contains(QStringLiteral("750=159600=11773016-98765432-00000000")))
        << StoredMonth().join(',').toStdString();
    inRecurringElements([&](TTorzskezRJogcimForm* f) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_F12);
        ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying);
        enterAccountAndSave(f, QStringLiteral("117730165555555500000000"));
    });

    prompts.clear();
    const QString path = target();
    sendOtpFile(path);
    EXPECT_EQ(read(path), ExpectedJanuaryOtpFile());
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("A küldés befejeződött!\n\n"
                                         "A havi számfejtés tételén álló számlára utal, bár az ismétlődő jogcímnél "
                                         "azóta más számla áll:\n"
                                         "00000000101 Kovács Éva: 11773016-98765432-00000000 (ismétlődő jogcím: "
                                         "11773016-55555555-00000000)\n"
                                         "Az új számlára így utalhat: Számfejtés/Egyedi, a hónap betöltése, a 750 "
                                         "tételen „Módosít”, OK, majd „Rögzítés”, és készítse el újra a fájlt.")});

    inJanuary([&](TSzamfejtForm* w) {
        ASSERT_TRUE(w->session().workingCopy().locate(QStringLiteral("SF_JCKOD"), QStringLiteral("750")));
        InModal<TUjJogcimForm>([&](TUjJogcimForm* d) { Click(d, "BitBtn1"); });
        auto* grid = Child<DbGrid>(w, "DBGrid1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        Click(w, "BitBtn11");
        EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
    });
    EXPECT_TRUE(StoredMonth().contains(QStringLiteral("750=159600=11773016-55555555-00000000")))
        << StoredMonth().join(',').toStdString();
    // The route the message gave, followed: the file made again over the first one, when asked.
    prompts.clear();
    prompts.answerMessage(MbYes);
    sendOtpFile(path);
    EXPECT_EQ(read(path), ExpectedJanuaryOtpFile("117730165555555500000000"));
    const QStringList texts = prompts.messageTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("Felülírja?"))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("A küldés befejeződött!"));
}

// "Számf. törlés" empties the grid and the totals; "Rögzítés" asks before it deletes the stored month,
// with "Nem" as the default: the box closed on it keeps the month, Yes deletes it.
TEST_F(ComputedMonth, SavingAnEmptiedMonthAsksBeforeDeletingIt) {
    computeAndSaveJanuary();
    const QStringList stored = StoredMonth();
    inJanuary([&](TSzamfejtForm* w) {
        auto* grid = Child<DbGrid>(w, "DBGrid1");
        EXPECT_GT(grid->rowCountShown(), 0);
        EXPECT_EQ(Child<QLabel>(w, "Label24")->text(), QStringLiteral("159600"));
        Click(w, "BitBtn12");
        EXPECT_EQ(grid->rowCountShown(), 0);
        for (int i = 16; i <= 24; ++i)
            EXPECT_EQ(Child<QLabel>(w, QStringLiteral("Label%1").arg(i).toLatin1().constData())->text(), QString())
                << i;
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        EXPECT_TRUE(w->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/payroll_window_emptied.png")));

        // Closed on its default: nothing deleted, the month stays loaded.
        prompts.clear();
        Click(w, "BitBtn11");
        const MessageRequest* asked = prompts.lastMessage();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->text, QStringLiteral("Kovács Éva 2016.01 havi számfejtésének (kifizetés dátuma: "
                                              "2016.01.31) minden tétele törlődik. Valóban törli?"));
        EXPECT_EQ(asked->caption, QStringLiteral("Üzenet"));
        EXPECT_EQ(asked->icon, MsgIcon::Question);
        EXPECT_EQ(asked->buttons, MbYes | MbNo);
        EXPECT_EQ(asked->defaultButton, MbNo);
        EXPECT_TRUE(w->loaded());
        EXPECT_EQ(StoredMonth(), stored);

        prompts.answerMessage(MbYes);
        Click(w, "BitBtn11");
        EXPECT_FALSE(w->loaded());
        EXPECT_EQ(StoredMonth(), QStringList());
    });
}

// The wage's method mistyped: January's computation stops. A deduction added afterwards recomputes only
// the steps that always run; the month is still refused, and nothing is stored.
TEST_F(ComputedMonth, AStoppedComputationIsNotSavedAfterAnAddedDeduction) {
    {
        Table t;
        t.setDatabaseName(YearFolder());
        t.setTableName(QStringLiteral("Jogcim_001"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("JC_KOD"), QStringLiteral("100")));
        t.edit();
        t.fieldByName(QStringLiteral("JC_SZAMKEP")).setValue(QStringLiteral("1O"));
        t.post();
    }
    inJanuary([&](TSzamfejtForm* w) {
        EXPECT_TRUE(prompts.messageTexts().join('\n').contains(QStringLiteral("Hibás számítási képlet")))
            << prompts.messageTexts().join('|').toStdString();
        enterItem(w, {{"MaskEdit1", QStringLiteral("420")}, {"DBEdit2", QStringLiteral("10000")}});
        ASSERT_TRUE(w->session().workingCopy().locate(QStringLiteral("SF_JCKOD"), QStringLiteral("420")));
        prompts.clear();
        Click(w, "BitBtn11");
        // Only leaving the month and loading it again computes it in full: the message says so.
        EXPECT_EQ(prompts.messageTexts(), QStringList{kStoppedComputationText});
        EXPECT_TRUE(w->loaded());
    });
    EXPECT_EQ(StoredMonth(), QStringList());
}

// A member of the company on minimum bases (wage form "0", category "6", training code "30", declared
// 111,000, the minimum wage) whose May is entered in "Számfejtés/Egyedi": other income 161 of 50,000,
// then sick pay 200 for the 14 days from 9 to 22 May, 42,000, each through "Felvitel" and the pay item
// dialog, and the month saved. The days on sick pay are not insured for the minimum: 31 - 14 = 17 days,
// 111,000 / 30 x 17 = 62,900, and the sick pay bears its own pension beside it:
//   pension 62,900 + 42,000 = 104,900 -> 10,490; health on 94,350: 3,774 + 2,831; labour market 1,415;
//   social contribution tax on 70,762.5: 19,106; training 1,061
// (formerly 161 kept the lift to the whole month's 111,000 the dialog gave it before the sick pay
// existed: 11,100, 4,440 + 3,330, 1,665, 29,970, 1,665). 161 bears the 62,900 charged, the sick pay its
// 42,000. The totals panel: "Vállalati terhek :" 19,106 + 1,061 = 20,167 (no allowance).
TEST_F(ComputedMonth, AMembersMonthWithSickPayIsChargedOnTheDaysInsured) {
    const QString member = QStringLiteral("00000000102");
    Append("Dolgozo_001", {{"DG_TORZSSZAM", member},          {"DG_NEV", "Tag Tamás"},
                           {"DG_BELEPDAT", EncodeDate(2012, 3, 1)}, {"DG_ADOAZ", "8123456781"},
                           {"DG_MHKOD", "000010"},            {"DG_BERFORM", "0"},
                           {"DG_ALKMIN", "6"},                {"DG_ALKMINADATSZ", "30"},
                           {"DG_VALLALKMINBER", 111000.0},    {"DG_ALAPBER", 111000.0},
                           {"DG_NAPIATL", 111000.0 / 21.75},  {"DG_NAPIKOTORA", 8.0},
                           {"DG_HETIKOTORA", 40.0},           {"DG_MUNKAREND", "1"},
                           {"DG_NYUGJAR", "I"},               {"DG_EGBIZJARTERM", "I"},
                           {"DG_EGBIZJARPENZ", "I"},          {"DG_MPJDOLG", "I"},
                           {"DG_SZHA", "I"},                  {"DG_ERDEKTAGD", "N"},
                           {"DG_SZABKER", 25.0},              {"DG_BETEGSZABKER", 15.0}});
    inMonth(member, 5, [&](TSzamfejtForm* w) {
        enterItem(w, {{"MaskEdit1", QStringLiteral("161")}, {"DBEdit2", QStringLiteral("50000")}});
        enterItem(w, {{"MaskEdit1", QStringLiteral("200")},
                      {"DBEdit3", QStringLiteral("14")},
                      {"DBDateEdit1", QStringLiteral("20160509")},
                      {"DBDateEdit2", QStringLiteral("20160522")},
                      {"DBEdit2", QStringLiteral("42000")}});
        EXPECT_EQ(Child<QLabel>(w, "Label22")->text(), QStringLiteral("20167"));
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        EXPECT_TRUE(w->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/payroll_window_member_sick_pay.png")));
        Click(w, "BitBtn11");
        EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
    });

    Table t;
    t.setDatabaseName(YearFolder());
    t.setTableName(QStringLiteral("Szamfejt_001"));
    t.open();
    std::map<QString, std::pair<double, double>> month;  // code -> amount, contribution base
    for (t.first(); !t.eof(); t.next()) {
        if (t.fieldByName(QStringLiteral("SF_DGTORZSSZAM")).asString() != member) continue;
        auto& [amount, base] = month[t.fieldByName(QStringLiteral("SF_JCKOD")).asString()];
        amount += t.fieldByName(QStringLiteral("SF_OSSZEG")).asFloat();
        base += t.fieldByName(QStringLiteral("SF_JARALAP")).asFloat();
    }
    const std::map<QString, std::pair<double, double>> want = {
        {"161", {50000, 62900}}, {"200", {42000, 42000}}, {"700A", {10490, 104900}}, {"706A", {3774, 94350}},
        {"707A", {2831, 94350}}, {"304", {1415, 94350}},  {"330", {19106, 70763}},   {"351", {1061, 70763}}};
    for (const auto& [code, values] : want) {
        EXPECT_DOUBLE_EQ(month[code].first, values.first) << code.toStdString();
        EXPECT_DOUBLE_EQ(month[code].second, values.second) << code.toStdString();
    }
}

// The calendar lost January (a restore or an edit from outside the program left it so): the computation
// of January stops before its first step with the calendar's message, the grid stays empty, "Rögzítés"
// refuses the month, and nothing is stored.
TEST_F(ComputedMonth, AMonthWithoutCalendarDaysIsNeitherComputedNorSaved) {
    Database::open(YearFolder())->exec(QStringLiteral("DELETE FROM Naptar WHERE NT_HONAP = 1"));
    inJanuary([&](TSzamfejtForm* w) {
        EXPECT_TRUE(prompts.messageTexts().contains(QStringLiteral(
            "A naptárban nincs nap a(z) 1. hónapban, ezért a hónap nem számfejthető! A naptár a Szerviz/Naptár "
            "ablakban építhető újra („Törlés”, majd „Feltöltés”).")))
            << prompts.messageTexts().join('|').toStdString();
        EXPECT_EQ(Child<DbGrid>(w, "DBGrid1")->rowCountShown(), 0);
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        EXPECT_TRUE(w->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/payroll_window_no_calendar_days.png")));
        prompts.clear();
        Click(w, "BitBtn11");
        EXPECT_EQ(prompts.messageTexts(), QStringList{kStoppedComputationText});
        EXPECT_TRUE(w->loaded());
    });
    EXPECT_EQ(StoredMonth(), QStringList());
}

// A company month from the clerk's seat, by the 2016 law. January is computed for the workplace in
// "Számfejtés/Csoportos"; then Szolgál Sára's month is loaded in "Számfejtés/Egyedi" and her service charge
// of 40,000 (220A) entered through "Felvitel" and the month saved; then "1608M összesítés" and
// "1608A összesítés" compile the return (the first opening refreshes the pay elements' return rows from the
// year's reference table).
// - Szolgál Sára, monthly wage 150,000 (100 and 102 of the holiday: 142,857 + 7,143) and the service charge:
//   income 150,000 + 40,000 = 190,000, taxed at 15 %: 28,500 (320), with no allowance; the service charge
//   bears the 15 % pension contribution only, 40,000 x 15 % = 6,000 (300A); the wage bears the pension
//   contribution 150,000 x 10 % = 15,000 (300) and the social contribution tax 150,000 x 27 % = 40,500 (330).
//   Sheet 04: rows 300, 312 and 315 hold 190,000, row 340 the tax computed, 190,000 x 15 % = 28,500, and row
//   341 the tax withheld, 28,500. Sheet 09: the service charge in row 558 and its contribution in row 559.
// - Kor Károly, monthly wage 270,000 in a job of early retirement: the early-retirement insurance
//   contribution 270,000 x 13 % = 35,100 (339) in sheet 09 row 557, its base in row 556.
// - The employer sheet: row 124 the early-retirement contributions, 35,100; row 125 the service charges'
//   pension contributions, 6,000. Nothing is left to the compilation's list.
TEST_F(ComputedMonth, AServiceChargeAndAnEarlyRetirementContributionReachTheReturn) {
    const QString sara = QStringLiteral("00000000103"), karoly = QStringLiteral("00000000104");
    const auto hire = [&](const QString& number, const char* name, const char* taxId, double wage,
                          const Values& more) {
        Values v = {{"DG_TORZSSZAM", number},     {"DG_NEV", name},
                    {"DG_BELEPDAT", EncodeDate(2012, 3, 1)}, {"DG_ADOAZ", taxId},
                    {"DG_MHKOD", "000010"},       {"DG_BERFORM", "1"},
                    {"DG_ALKMIN", "1"},           {"DG_ALAPBER", wage},
                    {"DG_NAPIKOTORA", 8.0},       {"DG_HETIKOTORA", 40.0},
                    {"DG_MUNKAREND", "1"},        {"DG_NAPIATL", wage / 21.75},
                    {"DG_NYUGJAR", "I"},          {"DG_EGBIZJARTERM", "I"},
                    {"DG_EGBIZJARPENZ", "I"},     {"DG_MPJDOLG", "I"},
                    {"DG_SZHA", "I"},             {"DG_ERDEKTAGD", "N"},
                    {"DG_SZABKER", 25.0},         {"DG_BETEGSZABKER", 15.0},
                    {"DG_ALKMINADATSZ", "20"},    {"DG_JSORSZADATSZ", 1}};
        v.insert(v.end(), more.begin(), more.end());
        Append("Dolgozo_001", v);
    };
    hire(sara, "Szolgál Sára", "8123456794", 150000.0, {});
    hire(karoly, "Kor Károly", "8123456778", 270000.0, {{"DG_KORKEDVMKORKOD", "12345"}});
    // Kovács Éva of the fixture is insured in employment too, so that the return takes her as well.
    Database::open(YearFolder())
        ->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_ALKMINADATSZ = '20', DG_JSORSZADATSZ = 1 "
                              "WHERE DG_TORZSSZAM = ?"),
               {kEmployee});

    // "Számfejtés/Csoportos": January for the workplace, each employee computed in turn and saved.
    const QStringList computed = computeWorkplaceMonth(QStringLiteral("01"), QStringLiteral("000010"));
    EXPECT_EQ(computed, (QStringList{"Kovács Éva", "Szolgál Sára", "Kor Károly"})) << prompts.messageTexts().join('|').toStdString();

    // "Számfejtés/Egyedi": her service charge entered in the pay item dialog, the month saved.
    inMonth(sara, 1, [&](TSzamfejtForm* w) {
        enterItem(w, {{"MaskEdit1", QStringLiteral("220A")}, {"DBEdit2", QStringLiteral("40000")}});
        Click(w, "BitBtn11");
        EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
    });

    const auto db = Database::open(YearFolder());
    const auto figure = [&](const QString& sql, const QString& number) {
        Statement st = db->prepare(sql);
        st.bind(1, number);
        return st.step() ? st.value(0).toString() : QStringLiteral("(none)");
    };
    const auto stored = [&](const QString& number, const char* code) {
        return figure(QStringLiteral("SELECT CAST(TOTAL(SF_OSSZEG) AS INTEGER) FROM Szamfejt_001 WHERE "
                                     "SF_DGTORZSSZAM = ? AND SF_HONAP = 1 AND SF_JCKOD = '%1'")
                          .arg(QLatin1String(code)),
                      number);
    };
    EXPECT_EQ(stored(sara, "220A"), QStringLiteral("40000"));
    EXPECT_EQ(stored(sara, "320"), QStringLiteral("28500"));
    EXPECT_EQ(stored(sara, "300A"), QStringLiteral("6000"));
    EXPECT_EQ(stored(karoly, "339"), QStringLiteral("35100"));

    // "1608M összesítés" and "1608A összesítés".
    compileReturn(1, QStringLiteral("E"), MonthEntry::Proposed, [&](TMABosszesitesForm* w) {
        QStringList listed;
        for (int i = 0; i < w->ListBox1->count(); ++i)
            listed << w->ListBox1->item(i)->text();
        EXPECT_EQ(listed, QStringList()) << "left to the list";
    });
    compileEmployerSheets(1, QStringLiteral("E"), MonthEntry::Proposed);

    const auto sheet = [&](const char* table, const char* field, const QString& number) {
        return figure(QStringLiteral("SELECT %1 FROM %2_001 WHERE TORZSSZAM = ? AND HONAP = 1")
                          .arg(QLatin1String(field), QLatin1String(table)),
                      number);
    };
    struct Expected {
        const char* table;
        const char* field;
        QString number;
        const char* value;
    };
    const Expected rows[] = {
        {"MAB04", "S300D", sara, "190000"},  {"MAB04", "S312D", sara, "190000"}, {"MAB04", "S315D", sara, "190000"},
        {"MAB04", "S340B", sara, "28500"},   {"MAB04", "S341B", sara, "28500"},  {"MAB05", "S385C", sara, "150000"},
        {"MAB05", "S386C", sara, "40500"},   {"MAB09", "S574C", sara, "150000"}, {"MAB09", "S579C", sara, "15000"},
        {"MAB09", "S558C", sara, "40000"},   {"MAB09", "S559C", sara, "6000"},   {"MAB09", "S556C", karoly, "270000"},
        {"MAB09", "S557C", karoly, "35100"}, {"MAB09", "S557C", sara, ""},       {"MAB09", "S559C", karoly, ""},
    };
    for (const Expected& e : rows)
        EXPECT_EQ(sheet(e.table, e.field, e.number), QLatin1String(e.value))
            << e.table << " " << e.field << " " << e.number.toStdString();
    const auto employer = [&](const char* field) {
        Statement st = db->prepare(
            QStringLiteral("SELECT %1 FROM MABOSZ02b_001 WHERE HONAP = 1 AND JELLEG = 'E'").arg(QLatin1String(field)));
        return st.step() ? st.value(0).toString() : QStringLiteral("(none)");
    };
    EXPECT_EQ(employer("S124C"), QStringLiteral("35100"));
    EXPECT_EQ(employer("S125C"), QStringLiteral("6000"));
}

// A part-timer's service days, from the clerk's seat. Rész Réka works 4 hours a day (20 a week, kind of
// employment 2) for 80,000 a month; her January is computed and saved in "Számfejtés/Egyedi" and the return
// compiled in "1608M összesítés". Her base is below the minimum wage of 111,000, so sheet 08 credits her
// only the days it buys toward her pension:
//   80 000 / (111 000 × 12 / 366 × 31) × 31 = 29 280 000 / 1 332 000 = 21.98…; + 0.5 = 22.48… → 22 days
// of January's 31 (formerly 5 000 was added, and the whole 31 days were declared).
TEST_F(ComputedMonth, APartTimersSheet08CreditsTheDaysHerBaseBuys) {
    hirePartTimer();
    inMonth(kPartTimer, 1, [&](TSzamfejtForm* w) {
        Click(w, "BitBtn11");
        EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
    });
    compileReturn(1, QStringLiteral("E"), MonthEntry::Proposed);
    EXPECT_EQ(sheetOfJanuary("MAB08", "S542B"), QStringLiteral("22"));
    EXPECT_EQ(sheetOfJanuary("MAB08", "S523A"), QStringLiteral("20"));  // her weekly hours
    EXPECT_EQ(sheetOfJanuary("MAB08", "BIZTOL"), QStringLiteral("2016-01-01"));
    EXPECT_EQ(sheetOfJanuary("MAB08", "BIZIG"), QStringLiteral("2016-01-31"));
}

// A wage raised as of August, from the clerk's seat. Rész Réka's January is computed and declared; then
// "Törzskezelés/Dolgozó" raises her wage to 160,000 with "Rekord érvényesség kezdete" 2016.08.01. January
// computed again in "Számfejtés/Egyedi" ("Számf. törlés" and "Rögzítés" answered Yes, then computed and
// saved anew) and declared again as a self-revision ("1608M összesítés", kind "O") is the January she
// worked for 80,000: the wage items 100 and 102 sum to 80,000, the social contribution tax 27 % is 21,600,
// sheet 08 credits 22 days; August is computed on 160,000 (its tax 160,000 × 27 % = 43,200).
TEST_F(ComputedMonth, AWageRaisedAsOfAugustLeavesJanuaryComputedAndDeclaredAgainAsItWas) {
    hirePartTimer();
    const auto computeAndSave = [&](int month) {
        inMonth(kPartTimer, month, [&](TSzamfejtForm* w) {
            Click(w, "BitBtn11");
            EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
        });
    };
    const auto stored = [&](int month, const char* codes) {
        const auto db = Database::open(YearFolder());
        Statement st = db->prepare(QStringLiteral("SELECT CAST(TOTAL(SF_OSSZEG) AS INTEGER) FROM Szamfejt_001 WHERE "
                                                  "SF_DGTORZSSZAM = ? AND SF_HONAP = ? AND SF_JCKOD IN (%1)")
                                       .arg(QLatin1String(codes)));
        st.bindAll({kPartTimer, month});
        return st.step() ? st.value(0).toLongLong() : -1;
    };
    computeAndSave(1);
    ASSERT_EQ(stored(1, "'100', '102'"), 80000);
    ASSERT_EQ(stored(1, "'330'"), 21600);
    compileReturn(1, QStringLiteral("E"), MonthEntry::Proposed);
    ASSERT_EQ(sheetOfJanuary("MAB08", "S542B"), QStringLiteral("22"));

    InModal<TTorzskezDolgozoForm>([&](TTorzskezDolgozoForm* f) {
        f->button(4)->click();  // the last record: hers
        ASSERT_EQ(f->edit(QStringLiteral("DG_TORZSSZAM"))->valueText(), kPartTimer);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_F12);
        ASSERT_EQ(f->EditMode(), MasterDataForm::Modifying);
        for (const auto& [field, text] : {std::pair{"DG_ERVENYKEZD", "2016.08.01"}, std::pair{"DG_ALAPBER", "160000"}}) {
            ValueLineEdit* edit = f->edit(QString::fromLatin1(field));
            ASSERT_NE(edit, nullptr) << field;
            for (int i = 0; i < f->pages()->count(); ++i)
                if (f->pages()->widget(i)->isAncestorOf(edit)) f->pages()->setCurrentIndex(i);
            TypeOver(edit, QString::fromLatin1(text));
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        prompts.answerMessage(MbYes);
        f->button(11)->click();
        ASSERT_EQ(f->EditMode(), MasterDataForm::Browsing) << prompts.messageTexts().join('|').toStdString();
        leave(f, [f] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Escape); });
    });
    trigger(QStringLiteral("MNU_Torzsk_DG"));
    {
        // The record as it was is kept in the change history, valid to 31 July.
        const auto db = Database::open(YearFolder());
        Statement kept = db->prepare(QStringLiteral("SELECT DG_ALAPBER FROM DolgRegi_001 WHERE DG_TORZSSZAM = ? AND "
                                                      "DG_ERVENYVEG = '2016-07-31'"));
        kept.bind(1, kPartTimer);
        ASSERT_TRUE(kept.step());
        EXPECT_EQ(kept.value(0).toDouble(), 80000.0);
    }

    // January's stored computation deleted and January computed anew.
    inMonth(kPartTimer, 1, [&](TSzamfejtForm* w) {
        Click(w, "BitBtn12");
        prompts.answerMessage(MbYes);
        Click(w, "BitBtn11");
        EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
    });
    ASSERT_EQ(stored(1, "'100', '102', '330'"), 0);
    computeAndSave(1);
    EXPECT_EQ(stored(1, "'100', '102'"), 80000);
    EXPECT_EQ(stored(1, "'330'"), 21600);
    compileReturn(1, QStringLiteral("O"), MonthEntry::Proposed);
    EXPECT_EQ(sheetOfJanuary("MAB08", "S542B", "O"), QStringLiteral("22"));
    EXPECT_EQ(sheetOfJanuary("MAB08", "S542B", "E"), QStringLiteral("22"));

    computeAndSave(8);
    EXPECT_EQ(stored(8, "'330'"), 43200);
}

// A premium paid apart from the wage, through "Számfejtés/Egyedi": January saved with its wage, then the
// month loaded again for 15 January. Nothing is stored for that date and she has no recurring element:
// the window shows no rows until the premium is entered, and the premium's entry computes the payment:
//   120 premium 100,000; contributions 10 % + 4 % + 3 % + 1.5 % = 18,500 (10,000 + 4,000 + 3,000 +
//   1,500); income-tax advance 15 % = 15,000; net 100,000 - 18,500 - 15,000 = 66,500;
//   the employer's social contribution tax 27 % = 27,000 and training contribution 1.5 % = 1,500:
//   "Vállalati terhek :" 28,500.
// Saved, both payments are stored, the wage's as it was.
TEST_F(ComputedMonth, APremiumPaidApartIsComputedWhenItIsEntered) {
    computeAndSaveJanuary();
    const QStringList wage = StoredMonth();
    ASSERT_TRUE(wage.contains(QStringLiteral("750=159600="))) << wage.join(',').toStdString();
    InModal<TSzamfejtForm>([&](TSzamfejtForm* w) {
        auto* month = Child<MaskEdit>(w, "CurrencyEdit1");
        TypeOver(month, QStringLiteral("01"));
        QTest::keyClick(month, Qt::Key_Return);
        auto* date = Child<QLineEdit>(w, "DateEdit1");
        TypeOver(date, QStringLiteral("20160115"));
        QTest::keyClick(date, Qt::Key_Return);
        auto* employee = Child<MaskEdit>(w, "MaskEdit4");
        TypeOver(employee, kEmployee);
        QTest::keyClick(employee, Qt::Key_Return);
        ASSERT_TRUE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
        EXPECT_EQ(w->session().workingCopy().recordCount(), 0);
        QDir().mkpath(QStringLiteral(DV_SCREENSHOT_DIR));
        EXPECT_TRUE(w->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/payroll_window_later_payment_loaded.png")));

        enterItem(w, {{"MaskEdit1", QStringLiteral("120")}, {"DBEdit2", QStringLiteral("100000")}});
        MemTable& copy = w->session().workingCopy();
        const auto amount = [&](const char* code) {
            return copy.locate(QStringLiteral("SF_JCKOD"), QString::fromLatin1(code))
                       ? copy.fieldByName(QStringLiteral("SF_OSSZEG")).asFloat()
                       : -1.0;
        };
        EXPECT_DOUBLE_EQ(amount("120"), 100000);
        EXPECT_DOUBLE_EQ(amount("309"), 15000);
        EXPECT_DOUBLE_EQ(amount("750"), 66500);
        EXPECT_EQ(Child<QLabel>(w, "Label22")->text(), QStringLiteral("28500"));
        EXPECT_TRUE(w->grab().save(QStringLiteral(DV_SCREENSHOT_DIR "/payroll_window_later_payment_computed.png")));
        Click(w, "BitBtn11");
        EXPECT_FALSE(w->loaded()) << prompts.messageTexts().join('|').toStdString();
        leave(w, [&] { Click(w, "BitBtn10"); });
    });
    trigger(QStringLiteral("MNU_Szamf_Egyedi"));
    const QStringList both = StoredMonth();
    for (const QString& row : wage) EXPECT_TRUE(both.contains(row)) << row.toStdString();
    EXPECT_TRUE(both.contains(QStringLiteral("120=100000="))) << both.join(',').toStdString();
    EXPECT_TRUE(both.contains(QStringLiteral("750=66500="))) << both.join(',').toStdString();
}

}  // namespace
}  // namespace dv::test
