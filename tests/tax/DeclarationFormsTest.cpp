#include <QLabel>
#include <QPushButton>

#include "TaxFixture.h"
#include "listkit/QueryList.h"
#include "platform/db/ReadOnlyUse.h"
#include "platform/ui/MaskEdit.h"
#include "tax/List_Nyilat.h"
#include "tax/List_NyilatQR.h"

namespace dv::test {
namespace {

class DeclarationFormsTest : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        db->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_ALKMIN = '1'"));
        db->exec(QStringLiteral(
                     "UPDATE Dolgozo_001 SET DG_LEANYKNEV = ?, DG_ANYJANEV = ?, DG_ADOAZ = ?, DG_SZULDAT = ?, "
                     "DG_SZULHELY = ?, DG_ALLAMP = ? WHERE DG_TORZSSZAM = '00000000001'"),
                 {QStringLiteral("Kovács Anna"), QStringLiteral("Tóth Ilona"), QStringLiteral("8123456789"),
                  QStringLiteral("1980-03-15"), QStringLiteral("Győr"), QStringLiteral("HU")});
    }

    // The form over the selection, built in synchronous mode through the form's own query.
    std::vector<Page> build(AssessmentDeclarationReport& report, const DeclarationSelection& s) {
        ReadOnlyUse companies(dm->TableCegek);
        std::vector<Page> pages;
        RunQueryList(report.Query1, DeclarationEmployeesStatement(QStringLiteral("Dolgozo_001"), s, report.year()),
                     [&] { pages = report.QuickRep1.buildAll(); });
        return pages;
    }
    static DeclarationSelection all() { return {"000000", "999999", "00000000000", "99999999999"}; }
    static QString employeeOn(const Page& p) { return beside(p, "neve :", 0); }
    static QStringList employees(const std::vector<Page>& pages) {
        QStringList names;
        for (const Page& p : pages) names << employeeOn(p);
        return names;
    }
    // Every text of the page in one list, for texts that must be there whole.
    static bool has(const Page& p, const QString& text) { return p.findText(text) != nullptr; }
};

TEST_F(DeclarationFormsTest, OnlyEmployedKindsNotLeftByTheYearsEndInBothRangesGetAForm) {
    struct Row {
        const char* number;
        const char* name;
        const char* kind;
        const char* workplace;
        const char* exit;  // nullptr: none
    };
    const Row rows[] = {
        {"00000000011", "Kind two", "2", "000001", nullptr},
        {"00000000012", "Kind three", "3", "000001", nullptr},
        {"00000000013", "Kind five", "5", "000001", nullptr},
        {"00000000014", "Kind six", "6", "000001", nullptr},
        {"00000000015", "Kind seven", "7", "000001", nullptr},
        {"00000000016", "Kind four", "4", "000001", nullptr},
        {"00000000017", "Left on Dec 31", "1", "000001", "2016-12-31"},
        {"00000000018", "Left on Dec 30", "1", "000001", "2016-12-30"},
        {"00000000019", "Leaves next year", "1", "000001", "2017-01-01"},
        {"00000000020", "Other workplace", "1", "000009", nullptr},
    };
    for (const Row& r : rows) {
        Values v{{"DG_TORZSSZAM", r.number}, {"DG_NEV", r.name}, {"DG_ALKMIN", r.kind}, {"DG_MHKOD", r.workplace}};
        if (r.exit) v["DG_KILEPDAT"] = r.exit;
        addEmployee(v);
    }
    TList_NyilatQRForm form(*dm);
    struct Case {
        const char* name;
        DeclarationSelection selection;
        QStringList expected;
    };
    const Case cases[] = {
        {"everyone",
         all(),
         {"Zsolt Anna", "Csonka Béla", "Cukor Éva", "Kind two", "Kind five", "Kind six", "Kind seven",
          "Leaves next year", "Other workplace"}},
        {"workplace range", {"000002", "000002", "00000000000", "99999999999"}, {"Csonka Béla", "Cukor Éva"}},
        {"employee range", {"000000", "999999", "00000000003", "00000000013"}, {"Cukor Éva", "Kind two", "Kind five"}},
        {"one employee", {"000001", "000009", "00000000020", "00000000020"}, {"Other workplace"}},
    };
    for (const Case& c : cases) EXPECT_EQ(employees(build(form, c.selection)), c.expected) << c.name;
}

TEST_F(DeclarationFormsTest, EmptySelectionAndQuotedBoundsGiveOneEmptyForm) {
    TList_NyilatQRForm form(*dm);
    const DeclarationSelection selections[] = {
        {"000000", "999999", "00000000090", "00000000099"},
        {"000000", "999999", "1' OR '1'='1", "99999999999"},
        {"999999' OR '1'='1", "999999", "00000000000", "99999999999"},
    };
    for (const DeclarationSelection& s : selections) {
        const std::vector<Page> pages = build(form, s);
        ASSERT_EQ(pages.size(), 1u) << s.employeeFrom.toStdString();
        EXPECT_EQ(employeeOn(pages[0]), "") << s.employeeFrom.toStdString();
        EXPECT_TRUE(has(pages[0], "Nyilatkozat"));
    }
}

TEST_F(DeclarationFormsTest, CombinedFormCarriesBothDeclarationsAndThePartiesData) {
    TList_NyilatQRForm form(*dm);
    const std::vector<Page> pages = build(form, {"000000", "999999", "00000000001", "00000000002"});
    ASSERT_EQ(pages.size(), 2u);
    const Page& p = pages[0];
    struct Case {
        const char* label;
        int occurrence;
        const char* value;
    };
    const Case cases[] = {
        {"neve :", 0, "Zsolt Anna"},
        {"törzsszáma :", 0, "00000000001"},
        {"születési neve :", 0, "Kovács Anna"},
        {"anyja neve :", 0, "Tóth Ilona"},
        {"adóazonosító jele :", 0, "8123456789"},
        {"születési ideje :", 0, "1980.03.15"},
        {"születési helye :", 0, "Győr"},
        {"címe :", 0, "Budapest   Fő utca 12 B 2 5   1011"},
        {"neve :", 1, "Példa Kereskedelmi Kft."},
        {"címe :", 1, "9021 Győr Baross út 7 A II 3 12"},
        {"adószáma :", 0, "12345678211"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(beside(p, QString::fromUtf8(c.label), c.occurrence), QString::fromUtf8(c.value)) << c.label;
    EXPECT_FALSE(has(p, "állampolgársága :"));
    EXPECT_FALSE(has(p, "azonosító jele :"));
    // The fixed texts, word for word with their double blanks.
    for (const char* text : {
             "Nyilatkozat", "A dolgozó", "A munkáltató", "16NY29", "16NY30 ",
             "Nyilatkozat a személyi jövedelemadó munkáltató által történő megállapításához",
             "A  nyilatkozat a BEVALLÁSSAL egyenértékű.", "* A nyilatkozatok közül csak az egyik írható alá!",
             "A nyilatkozatot átvettem :", "A munkáltató aláírása",
             "Felhívjuk a figyelmet, hogy a fenti felsorolás nem teljeskörű."})
        EXPECT_TRUE(has(p, QString::fromUtf8(text))) << text;
    const QString all = p.texts().join(QLatin1Char(' '));
    for (const char* text : {
             "Kijelentem, hogy 2016. évben csak olyan jövedelmem volt, amelyre nézve kérhetem a munkáltatómat",
             "- 2017. március 20-áig részére  átadom.  Tudomásul  veszem,  hogy a 2016. évre vonatkozó",
             "Kijelentem, hogy nem kérem a 2016. évi jövedelmeim utáni munkáltatói (az adóbevallással",
             "Figyelem: Ha a 2016. év végén a magánszemélynek felróható okból",
             "Nem  kérheti  a munkáltatói adómegállapítást az a magánszemély sem,  aki"})
        EXPECT_TRUE(all.simplified().contains(QString::fromUtf8(text).simplified())) << text;
    // Double blanks inside a line are printed as they are.
    for (const char* text : {"részére  átadom.  Tudomásul  veszem,", "a munkáltatónak  a  fennálló  körülmények",
                             "Nem  kérheti  a munkáltatói"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
    // Two signatures of the employee, one of the employer; three date lines naming the next year.
    int employeeSignatures = 0, dateLines = 0;
    for (const QString& t : p.texts()) {
        employeeSignatures += t == QStringLiteral("A munkavállaló aláírása");
        dateLines += t == QStringLiteral("......................... 2017. ............hó ......nap");
    }
    EXPECT_EQ(employeeSignatures, 2);
    EXPECT_EQ(dateLines, 3);
    EXPECT_TRUE(all.contains(QStringLiteral("másolati példányt a magánszemélynek 2022. december 31-éig")));
    // The next employee's page carries the next employee's data and the same receipt.
    EXPECT_EQ(employeeOn(pages[1]), "Csonka Béla");
    EXPECT_EQ(beside(pages[1], "címe :"), "Győr   Baross út 7      9021");
    EXPECT_TRUE(has(pages[1], "A nyilatkozatot átvettem :"));
    for (const Page& page : pages) expectNothingClipped(page);
    savePdf(pages, "List_NyilatQRForm");
}

TEST_F(DeclarationFormsTest, SeparateFormsComputeEveryYearFromTheProcessingYear) {
    struct Case {
        int year;
        const char* ny29Title;
        const char* acknowledgement;
        const char* row602;
        const char* ny30Title;
        const char* ny30Statement;
        const char* dateLine;
        const char* retention;
    };
    const Case cases[] = {
        {2016, "Nyilatkozat/2016", "szükséges igazolásokat 2017. február 20-áig a munkáltatómnak átadom.",
         "602. Ingatlan bérbeadásból származó 2016 évi összes bevételemre", "NY 30/2016",
         "Kijelentem, hogy nem kérem a (az) 2016. évi jövedelmeim utáni munkáltatói (azzal egyenértékű) "
         "adóelszámolást.",
         "......................... 2017. ............hó ......nap", "2022. december 31-éig"},
        {2019, "Nyilatkozat/2019", "szükséges igazolásokat 2020. február 20-áig a munkáltatómnak átadom.",
         "602. Ingatlan bérbeadásból származó 2019 évi összes bevételemre", "NY 30/2019",
         "Kijelentem, hogy nem kérem a (az) 2019. évi jövedelmeim utáni munkáltatói (azzal egyenértékű) "
         "adóelszámolást.",
         "......................... 2020. ............hó ......nap", "2025. december 31-éig"},
    };
    for (const Case& c : cases) {
        TList_NY29QRForm ny29(*dm);
        TList_NY30QRForm ny30(*dm);
        ny29.setYear(c.year);
        ny30.setYear(c.year);
        const DeclarationSelection one{"000000", "999999", "00000000001", "00000000001"};
        const std::vector<Page> p29 = build(ny29, one);
        const std::vector<Page> p30 = build(ny30, one);
        ASSERT_EQ(p29.size(), 1u) << c.year;
        ASSERT_EQ(p30.size(), 1u) << c.year;
        const QString t29 = p29[0].texts().join(QLatin1Char(' ')).simplified();
        const QString t30 = p30[0].texts().join(QLatin1Char(' ')).simplified();
        EXPECT_TRUE(has(p29[0], c.ny29Title)) << c.year;
        EXPECT_TRUE(has(p29[0], QStringLiteral("Nyilatkozat a %1. évi személyi jövedelemadó munkáltató által történő "
                                               "megállapításhoz")
                                    .arg(c.year)))
            << c.year;
        EXPECT_TRUE(t29.contains(QString::fromUtf8(c.acknowledgement))) << c.year;
        EXPECT_TRUE(t29.contains(QString::fromUtf8(c.row602))) << c.year;
        EXPECT_TRUE(t29.contains(QStringLiteral("Kijelentem, hogy %1. évben csak olyan jövedelmem volt").arg(c.year)));
        EXPECT_TRUE(has(p30[0], c.ny30Title)) << c.year;
        EXPECT_TRUE(has(p30[0], QStringLiteral("Nyilatkozat a %1. évi személyi jövedelemadó bevalláshoz").arg(c.year)));
        EXPECT_TRUE(t30.contains(QString::fromUtf8(c.ny30Statement))) << c.year;
        for (const Page* p : {&p29[0], &p30[0]}) {
            EXPECT_TRUE(has(*p, c.dateLine)) << c.year;
            EXPECT_TRUE(p->texts().join(' ').contains(QString::fromUtf8(c.retention))) << c.year;
            // The separate forms label the tax id shorter and print the citizenship.
            EXPECT_EQ(beside(*p, "azonosító jele :"), "8123456789");
            EXPECT_EQ(beside(*p, "állampolgársága :"), "HU");
            EXPECT_TRUE(has(*p, "A dolgozó aláírása"));
            EXPECT_TRUE(has(*p, "A munkáltató aláírása"));
            EXPECT_TRUE(has(*p, "A nyilatkozatot átvettem :"));
            expectNothingClipped(*p);
        }
        // The NY29 form's fixed sections.
        for (const char* text :
             {"Nyilatkozat a Családi kedvezmény érvényesítéséről", "620. A családi kedvezményt én kívánom érvényesíteni",
              "154. A várandóság orvosi igazolás alapján", "A házastárs aláírása",
              "Nyilatkozat adózási mód választásáról", "jövedelemre vonatkozó rendelkezések alkalmazását választom.",
              "Nyilatkozat a lakáscélú hiteltörlesztés kedvezményének megosztásához"})
            EXPECT_TRUE(has(p29[0], QString::fromUtf8(text))) << text;
        EXPECT_EQ(t29.count(QStringLiteral("(Az erre szolgáló üres négyzetben X-el jelölöm.)")), 3);
        EXPECT_FALSE(t30.contains(QStringLiteral("Családi kedvezmény")));
        if (c.year == 2016) {
            savePdf(p29, "List_NY29QRForm");
            savePdf(p30, "List_NY30QRForm");
        }
    }
}

// ---- the selection window

class DeclarationSelectionTest : public DeclarationFormsTest {
protected:
    void SetUp() override {
        DeclarationFormsTest::SetUp();
        db->exec("INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000001', 'Iroda', '01')");
        db->exec("INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000002', 'Raktár', '01')");
    }
    TList_NyilatForm& openWindow() { return open<TList_NyilatForm>(); }
    MaskEdit* edit(const char* name) { return window->findChild<MaskEdit*>(name); }
    QPushButton* print() { return window->findChild<QPushButton*>("BitBtn1"); }
};

TEST_F(DeclarationSelectionTest, OpensWithTheEmployeesTablesLowestAndHighestCodes) {
    addEmployee({{"DG_TORZSSZAM", "00000000007"}, {"DG_NEV", "Hetedik Ágnes"}, {"DG_ALKMIN", "1"},
                 {"DG_MHKOD", "000002"}});
    TList_NyilatForm& w = openWindow();
    EXPECT_EQ(w.windowTitle(), "Ado/Nyilatkozat");
    EXPECT_EQ(edit("MaskEdit1")->value(), "000001");
    EXPECT_EQ(edit("MaskEdit2")->value(), "000002");
    EXPECT_EQ(edit("MaskEdit5")->value(), "00000000001");
    EXPECT_EQ(edit("MaskEdit6")->value(), "00000000007");
    EXPECT_EQ(window->findChild<QLabel*>("Label5")->text(), "Iroda");
    EXPECT_EQ(window->findChild<QLabel*>("Label10")->text(), "Hetedik Ágnes");
    EXPECT_EQ(print()->text(), "Nyilatkozat");
    EXPECT_TRUE(print()->isVisible());
    EXPECT_TRUE(print()->isEnabled());
    EXPECT_FALSE(w.BitBtnNY29->isVisible());
    EXPECT_FALSE(w.BitBtnNY30->isVisible());
    EXPECT_EQ(w.BitBtnNY29->text(), "NY29");
    EXPECT_EQ(w.BitBtnNY30->text(), "NY30");
    for (Table* t : {&dm->TableMhely, &dm->TableJogcim, &dm->TableDolgozo, &dm->TableSzamfejt, &dm->TableCegek})
        EXPECT_TRUE(t->readOnly()) << t->tableName().toStdString();
    EXPECT_FALSE(dm->Query1.active());
    shoot("List_NyilatForm");
}

TEST_F(DeclarationSelectionTest, UnknownCodesAreRefusedAndThePrintWaitsForAllFourEdits) {
    openWindow();
    typeInto(edit("MaskEdit2"), "000007");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ilyen munkahely nem létezik!"});
    EXPECT_EQ(edit("MaskEdit2")->value(), "");
    EXPECT_FALSE(print()->isEnabled());
    typeInto(edit("MaskEdit2"), "000002");
    typeInto(edit("MaskEdit5"), "00000000008");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts().back(), "Ilyen törzsszám nem létezik!");
    EXPECT_FALSE(print()->isEnabled());
    typeInto(edit("MaskEdit5"), "00000000002");
    EXPECT_TRUE(print()->isEnabled());
}

TEST_F(DeclarationSelectionTest, PrintPreviewsTheCombinedFormOfTheRangesAndHiddenButtonsTheSeparateOnes) {
    TList_NyilatForm& w = openWindow();
    typeInto(edit("MaskEdit1"), "000002");
    const Preview combined = capturePreview([&] { print()->click(); });
    ASSERT_EQ(combined.count, 1);
    EXPECT_EQ(combined.title, "List_NyilatQRForm");
    EXPECT_EQ(employees(combined.pages), (QStringList{"Csonka Béla", "Cukor Éva"}));
    EXPECT_FALSE(w.report(3)->Query1.active());
    EXPECT_TRUE(w.report(3)->Query1.sql().isEmpty());
    EXPECT_TRUE(print()->isEnabled());
    const struct {
        QPushButton* button;
        const char* title;
        const char* heading;
    } hidden[] = {{w.BitBtnNY29, "List_NY29QRForm", "Nyilatkozat/2016"}, {w.BitBtnNY30, "List_NY30QRForm", "NY 30/2016"}};
    for (const auto& h : hidden) {
        const Preview seen = capturePreview([&] { h.button->click(); });
        ASSERT_EQ(seen.count, 1) << h.title;
        EXPECT_EQ(seen.title, h.title);
        ASSERT_EQ(seen.pages.size(), 2u) << h.title;
        EXPECT_TRUE(seen.pages[0].findText(h.heading)) << h.title;
    }
}

TEST_F(DeclarationSelectionTest, PrintButtonComesBackAfterAFailedRun) {
    TList_NyilatForm& w = openWindow();
    // The employees table is gone when the print starts.
    dm->TableDolgozo.close();
    dm->TableDolgozo.setTableName(QStringLiteral("Dolgozo_009"));
    EXPECT_ANY_THROW(print()->click());
    EXPECT_TRUE(print()->isEnabled());
    EXPECT_EQ(print()->text(), "Nyilatkozat");
    EXPECT_FALSE(w.report(3)->Query1.active());
    EXPECT_TRUE(w.report(3)->Query1.sql().isEmpty());
    dm->TableDolgozo.setTableName(QStringLiteral("Dolgozo_001"));
}

TEST_F(DeclarationSelectionTest, ClosingGivesTheTablesBackClosedAndWritable) {
    openWindow();
    window->findChild<QPushButton*>("BitBtn2")->click();
    for (Table* t : {&dm->TableMhely, &dm->TableJogcim, &dm->TableDolgozo, &dm->TableSzamfejt, &dm->TableCegek}) {
        EXPECT_FALSE(t->active()) << t->tableName().toStdString();
        EXPECT_FALSE(t->readOnly()) << t->tableName().toStdString();
    }
}

}  // namespace
}  // namespace dv::test
