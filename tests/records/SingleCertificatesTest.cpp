#include <QLabel>
#include <QPushButton>

#include "RecordsFixture.h"
#include "core/Paths.h"
#include "listkit/QueryList.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"
#include "records/List_EKHOigazolas.h"
#include "records/List_MunkidoKedv.h"
#include "records/RecordWindows.h"

namespace dv::test {
namespace {

const QString kDateLine = QStringLiteral("......................... 2016. ............hó ......nap");

// Kiss Anna left on 2016.05.20. She had working-time allowance days in two months and EKHO income in
// January (paid on two dates) and February; Nagy Béla has neither.
class SingleCertificatesTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // The certificates of the window of leaving take this year; these two take the processing year.
        setValueSet("0", "04", QString(), QStringLiteral("2015"));
        addEmployee({{"DG_TORZSSZAM", "00000000001"},
                     {"DG_NEV", "Kiss Anna"},
                     {"DG_ADOAZ", "8111111111"},
                     {"DG_KILEPDAT", "2016-05-20"},
                     {"DG_FEOR", "4121"},
                     {"DG_VAROS", "Budapest"},
                     {"DG_KOZTER", "Fő"},
                     {"DG_KOZTERJEL", "utca"},
                     {"DG_HAZSZ", "12"},
                     {"DG_EPULET", "B"},
                     {"DG_LEPCSOHAZ", "3"},
                     {"DG_EMELET", "2"},
                     {"DG_AJTO", "5"},
                     {"DG_IRSZ", "1011"}});
        addEmployee({{"DG_TORZSSZAM", "00000000002"}, {"DG_NEV", "Nagy Béla"}, {"DG_ADOAZ", "8222222222"}});

        pay("00000000001", 2, "2016-02-10", "108", 0, 2);
        pay("00000000001", 4, "2016-04-10", "108", 0, 3);
        pay("00000000001", 4, "2016-05-02", "108", 0, 1);  // a second payment of April
        pay("00000000001", 4, "2016-04-10", "107", 0, 9);  // another element's days count for nothing
        pay("00000000002", 4, "2016-04-10", "107", 0, 4);

        pay("00000000001", 1, "2016-01-10", "282A", 100000.5);
        pay("00000000001", 1, "2016-01-25", "282A", 50000);  // the same month, another payment
        pay("00000000001", 2, "2016-02-10", "282A", 120000);
        pay("00000000001", 1, "2016-01-10", "320A", 9500);
        pay("00000000001", 1, "2016-01-10", "320B", 3000);
        pay("00000000001", 2, "2016-02-10", "320C", 2500);
        pay("00000000001", 2, "2016-02-10", "340C", 1110.25);
        pay("00000000001", 2, "2016-02-10", "320", 7777);  // plain income tax is no EKHO
        pay("00000000002", 2, "2016-02-10", "320", 1000);
    }
    void pay(const char* emp, int month, const char* paid, const char* code, double amount, int days = 0) {
        insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", emp},
                                   {"SF_HONAP", month},
                                   {"SF_KIFIZDAT", paid},
                                   {"SF_JCKOD", code},
                                   {"SF_OSSZEG", amount},
                                   {"SF_NAP", days}});
    }
    // The texts right of the item holding `text` on its line, left to right.
    static QStringList rightOf(const Page& page, const QString& text) {
        const DrawItem* found = nullptr;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && item.lines.join(' ') == text) found = &item;
        if (!found) return {"<no text>"};
        std::vector<const DrawItem*> line;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && std::abs(item.rect.top() - found->rect.top()) < 0.01 &&
                item.rect.left() > found->rect.left())
                line.push_back(&item);
        std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
        QStringList texts;
        for (const DrawItem* item : line)
            texts << item->lines.join(' ');
        return texts;
    }
    static int count(const Page& page, const QString& text) {
        return static_cast<int>(page.texts().count(text));
    }

    // The working-time allowance certificate of one employee, built in synchronous mode.
    std::vector<Page> allowancePage(const QString& employee) {
        ReadOnlyUse employees(dm->TableDolgozo), companies(dm->TableCegek);
        EXPECT_TRUE(dm->TableDolgozo.locate("DG_TORZSSZAM", employee));
        TList_MunkidoKedvQRForm report(*dm);
        std::vector<Page> pages;
        RunQueryList(dm->Query1, WorkingTimeAllowanceStatement(*dm, employee),
                     [&] { pages = report.QuickRep1.buildAll(); });
        return pages;
    }
    std::vector<Page> ekhoPage(const QString& employee) {
        ReadOnlyUse employees(dm->TableDolgozo), companies(dm->TableCegek);
        EXPECT_TRUE(dm->TableDolgozo.locate("DG_TORZSSZAM", employee));
        TList_EKHOigazolasQRForm report(*dm);
        return report.QuickRep1.buildAll();
    }
    MaskEdit* edit() { return window->findChild<MaskEdit*>("MaskEdit5"); }
    QPushButton* print() { return window->findChild<QPushButton*>("BitBtn1"); }
};

// ---- working-time allowance

TEST_F(SingleCertificatesTest, AllowanceDaysAreTheDaysOfEveryAllowanceRowOfTheYear) {
    struct Case {
        const char* employee;
        const char* name;
        const char* days;
    };
    const Case cases[] = {{"00000000001", "Kiss Anna", "6"}, {"00000000002", "Nagy Béla", "0"}};
    for (const Case& c : cases) {
        const std::vector<Page> pages = allowancePage(QString::fromLatin1(c.employee));
        ASSERT_EQ(pages.size(), 1u) << c.employee;
        const Page& p = pages[0];
        EXPECT_EQ(beside(p, "A kedvezményezett napok száma :"), c.days) << c.employee;
        EXPECT_TRUE(
            p.findText(QStringLiteral("Igazoljuk, hogy volt dolgozónk ") + QString::fromUtf8(c.name)));
        EXPECT_EQ(beside(p, "A dolgozó neve :"), QString::fromUtf8(c.name));
        EXPECT_EQ(beside(p, "Törzsszáma :"), c.employee);
    }
}

TEST_F(SingleCertificatesTest, AllowanceCertificateTextsHeaderAndSignatures) {
    const std::vector<Page> pages = allowancePage("00000000001");
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_TRUE(p.findText(ProgramTitle()));
    EXPECT_TRUE(p.findText(MakerLine()));
    EXPECT_TRUE(p.findText("Lapszám : 1"));
    EXPECT_EQ(beside(p, "Felhasználó :"), "Kiss Mária");
    EXPECT_EQ(beside(p, "Példa Kereskedelmi Kft."), "Munkaidő kedvezmény");
    EXPECT_EQ(beside(p, "Dátum :"), "2016.05.31");
    EXPECT_EQ(beside(p, "Adóazonosító jele :"), "8111111111");
    for (const char* text :
         {"vér szerinti (vagy örökbebogadott) gyermeke születése miatt a következő munkaidő "
          "kedvezményben részesült :",
          "A fenti igazolást volt dolhozónk kérésére adtuk ki.", "A nyilatkozatot átvettem."})
        EXPECT_TRUE(p.findText(QString::fromUtf8(text))) << text;
    // Both date lines carry the processing year, each with its signature place beside it.
    EXPECT_EQ(count(p, kDateLine), 2);
    EXPECT_EQ(below(p, "A fenti igazolást volt dolhozónk kérésére adtuk ki."), kDateLine);
    EXPECT_EQ(rightOf(p, kDateLine).size(), 1);
    EXPECT_EQ(below(p, "..................................."), "a munkáltató aláírása");
    EXPECT_TRUE(p.findText("a dolgozó aláírása"));
    expectNothingClipped(p);
    savePdf(pages, "List_MunkidoKedvQRForm");
}

// ---- EKHO

TEST_F(SingleCertificatesTest, EkhoFiguresAreTheSumsOfTheirCodesOverTheYear) {
    struct Case {
        const char* employee;
        QStringList row;  // income, 15 %, 11.1 %, 9.5 %
        const char* months;
        const char* incomeTax;
    };
    const Case cases[] = {
        // two "282A" rows of January count as one month; fractions with the decimal comma; "320A" counts in
        // the 15 % and in the tax part
        {"00000000001", {"270000,5", "15000", "1110,25", "0"}, "2", "9500"},
        {"00000000002", {"0", "0", "0", "0"}, "0", "0"},
    };
    for (const Case& c : cases) {
        const std::vector<Page> pages = ekhoPage(QString::fromLatin1(c.employee));
        ASSERT_EQ(pages.size(), 1u) << c.employee;
        const Page& p = pages[0];
        EXPECT_EQ(rightOf(p, "EKHO-s munkaviszonyból származó bevétel és levont adója"), c.row) << c.employee;
        EXPECT_EQ(beside(p, "Jogosultsági hónapok száma :"), c.months) << c.employee;
        EXPECT_EQ(beside(p, "A levont adóból 9,5% az SZJA összege : "), c.incomeTax) << c.employee;
    }
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

TEST_F(SingleCertificatesTest, EkhoCertificateNamesIssuerAndEmployee) {
    const std::vector<Page> pages = ekhoPage("00000000001");
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    // Its own header: no maker line, no company line, no date.
    EXPECT_TRUE(p.findText(ProgramTitle()));
    EXPECT_TRUE(p.findText("Lapszám : 1"));
    EXPECT_EQ(beside(p, "Felhasználó :"), "Kiss Mária");
    EXPECT_FALSE(p.findText(MakerLine()));
    EXPECT_FALSE(p.findText("Dátum :"));
    const QString title = QStringLiteral(
        "Igazolás a magánszemély részére a 2016 adóévben az egyszerüsített közteherviselési hozzájárulás "
        "szerint "
        "adózott bevételekről és a levont adóról, valamint a magánszemély által átvállalt "
        "kötelezettségekről");
    bool titleFound = false;
    for (const DrawItem& item : p.items())
        if (item.kind == DrawItem::Text && item.lines.join(' ') == title) titleFound = true;
    EXPECT_TRUE(titleFound);
    struct Case {
        const char* label;
        const char* value;
    };
    const Case cases[] = {
        {"Az igazolás kiállítójának neve :", "Példa Kereskedelmi Kft."},
        {"adószáma :", "12345678211"},
        {"A magánszemély neve", "Kiss Anna"},
        {"azonosító jele :", "8111111111"},
        {"FEOR száma :", "4121"},
        {"EKHO-ra jogosító értékhatár :", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(beside(p, QString::fromUtf8(c.label)), QString::fromUtf8(c.value)) << c.label;
    // The company's address has the staircase; the employee's has not, and ends in the postal code.
    EXPECT_EQ(beside(p, "címe :"), "9021 Győr Baross út 7 A II 3 12");
    EXPECT_EQ(beside(p, "címe :", 1), "Budapest   Fő utca 12 B 2 5   1011");
    for (const char* text :
         {"Bevétel", "A kifizető által levont EKHO", "15%", "11,1%", "9,5%",
          "Az igazolást az EKHO-ról szóló 2005. évi CXX törvény 13.§ (6) bekezdése alapján "
          "állítottuk ki.",
          "cégszerű aláírás"})
        EXPECT_TRUE(p.findText(QString::fromUtf8(text))) << text;
    EXPECT_EQ(count(p, kDateLine), 1);
    expectNothingClipped(p);
    savePdf(pages, "List_EKHOigazolasQRForm");
}

// ---- the windows

template <class F>
struct WindowCase {
    const char* caption;
    const char* reportTitle;
    const char* label;
    const char* value;
};

class SingleCertificateWindowTest : public SingleCertificatesTest {
protected:
    template <class F>
    void printsTheTypedEmployee(const WindowCase<F>& c, const QString& screenshot) {
        F& w = open<F>();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        // No preset: blank edit, print button off.
        EXPECT_EQ(edit()->value(), "");
        EXPECT_FALSE(print()->isEnabled());
        EXPECT_EQ(print()->text(), "Lekérdezés");
        EXPECT_TRUE(dm->TableDolgozo.readOnly());
        EXPECT_TRUE(dm->TableSzamfejt.readOnly());
        typeInto(edit(), "00000000001");
        EXPECT_TRUE(print()->isEnabled());
        // Enter on the only edit goes to the print button.
        edit()->setFocus();
        key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), print());
        EXPECT_EQ(w.Label9->text(), "Kiss Anna");
        shoot(screenshot);
        const Preview seen = capturePreview([&] { print()->click(); });
        ASSERT_EQ(seen.count, 1);
        EXPECT_EQ(seen.title, c.reportTitle);
        ASSERT_EQ(seen.pages.size(), 1u);
        EXPECT_EQ(beside(seen.pages[0], QString::fromUtf8(c.label)), c.value);
        EXPECT_TRUE(prompts.messageTexts().isEmpty());
        EXPECT_TRUE(print()->isEnabled());
        EXPECT_FALSE(dm->Query1.active());
        EXPECT_TRUE(dm->Query1.sql().isEmpty());
    }
    template <class F>
    void unknownEmployeePrintsNothing() {
        open<F>();
        typeInto(edit(), "00000000009");
        key(Qt::Key_Tab);
        EXPECT_EQ(prompts.messageTexts(), QStringList{"Ilyen törzsszám nem létezik!"});
        EXPECT_EQ(edit()->value(), "");
        EXPECT_FALSE(print()->isEnabled());
        // A number that got past the check (typed and printed without leaving the edit): no preview, no
        // message.
        prompts.clear();
        edit()->setValue("00000000009");
        ASSERT_TRUE(print()->isEnabled());
        const Preview seen = capturePreview([&] { print()->click(); });
        EXPECT_EQ(seen.count, 0);
        EXPECT_TRUE(prompts.messageTexts().isEmpty());
        EXPECT_FALSE(dm->Query1.active());
    }
    template <class F>
    void closingGivesTheTablesBack() {
        open<F>();
        window->findChild<QPushButton*>("BitBtn2")->click();
        for (Table* t : {&dm->TableDolgozo, &dm->TableSzamfejt, &dm->TableCegek}) {
            EXPECT_FALSE(t->active());
            EXPECT_FALSE(t->readOnly());
        }
    }
};

TEST_F(SingleCertificateWindowTest, AllowanceWindowPrintsTheTypedEmployee) {
    printsTheTypedEmployee(
        WindowCase<TList_MunkidoKedvForm>{"Eseti listák/Munkaidő kedvezmény", "List_MunkidoKedvQRForm",
                                          "A kedvezményezett napok száma :", "6"},
        "List_MunkidoKedvForm");
}

TEST_F(SingleCertificateWindowTest, EkhoWindowPrintsTheTypedEmployee) {
    printsTheTypedEmployee(
        WindowCase<TList_EKHOigazolasForm>{"Eseti listák/EKHO igazolás", "List_EKHOigazolasQRForm",
                                           "Jogosultsági hónapok száma :", "2"},
        "List_EKHOigazolasForm");
}

TEST_F(SingleCertificateWindowTest, UnknownEmployeeIsRefusedAndPrintsNothing) {
    unknownEmployeePrintsNothing<TList_MunkidoKedvForm>();
    delete window;
    window = nullptr;
    unknownEmployeePrintsNothing<TList_EKHOigazolasForm>();
}

TEST_F(SingleCertificateWindowTest, ClosingGivesTheTablesBackClosedAndWritable) {
    closingGivesTheTablesBack<TList_MunkidoKedvForm>();
    closingGivesTheTablesBack<TList_EKHOigazolasForm>();
}

TEST_F(SingleCertificateWindowTest, MenuEntriesOpenTheirWindows) {
    RegisterRecordWindows(*dm);
    auto& registry = WindowRegistry::instance();
    struct Case {
        const char* name;
        const char* caption;
    };
    const Case cases[] = {{"TList_MunkidoKedvForm", "Eseti listák/Munkaidő kedvezmény"},
                          {"TList_EKHOigazolasForm", "Eseti listák/EKHO igazolás"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(registry.has(QString::fromLatin1(c.name))) << c.name;
        QString shown;
        WhenModal<QDialog>([&](QDialog* d) {
            shown = QString::fromLatin1(d->metaObject()->className()) + QLatin1Char(' ') + d->windowTitle();
            d->reject();
        });
        registry.open(QString::fromLatin1(c.name));
        EXPECT_EQ(shown, QStringLiteral("dv::") + QString::fromLatin1(c.name) + QLatin1Char(' ') +
                             QString::fromUtf8(c.caption));
    }
    // The registry outlives the test's data module.
    for (const char* name : {"TList_TorzslapForm", "TList_NyilvTartVetQRForm", "TList_EgysMunkugyNyilvQRForm",
                             "TList_MunkidoKedvForm", "TList_EKHOigazolasForm"})
        registry.remove(QString::fromLatin1(name));
}

}  // namespace
}  // namespace dv::test
