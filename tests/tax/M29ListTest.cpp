/*
 * Tests the TList_M29Form selection window and the report sheets it prints over the fixture year.
 * openList fills all four range fields and the kind, then calls NyomtatasMehet, which sets the
 * print buttons. build runs the chosen sheet's statement on Query1 through RunQueryList and builds
 * its pages synchronously, while buildDependants captures the preview that the dependants button
 * opens. Pages are read through label lookups such as beside, below, topOf and lineOf, and layout
 * is checked with expectNothingClipped.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "M29Fixture.h"
#include "listkit/QueryList.h"
#include "platform/ui/MaskEdit.h"
#include "tax/List_M29.h"
#include "tax/List_M29QR.h"
#include "tax/TaxWindows.h"

namespace dv::test {
namespace {

class M29ListTest : public M29SheetsTest {
protected:
    void SetUp() override {
        M29SheetsTest::SetUp();
        addYear();
    }
    // The selection window with every range open and the kind chosen.
    TList_M29Form& openList(const QString& kind = QStringLiteral("E")) {
        auto& w = open<TList_M29Form>();
        // These are the widest ranges, all zeros to all nines for the six-digit workplace codes
        // and the eleven-digit employee numbers.
        w.MaskEdit1->setValue(QStringLiteral("000000"));
        w.MaskEdit2->setValue(QStringLiteral("999999"));
        w.MaskEdit5->setValue(QStringLiteral("00000000000"));
        w.MaskEdit6->setValue(QStringLiteral("99999999999"));
        w.ComboBox1->setCurrentText(kind);
        // The print buttons follow the range fields only when NyomtatasMehet runs, as the button
        // test shows, so it must come after the edits.
        w.NyomtatasMehet();
        return w;
    }
    // A sheet built in synchronous mode over the window's selection.
    std::vector<Page> build(TList_M29Form& w, M29Sheet sheet) {
        std::vector<Page> pages;
        // Any sheet other than Main and DispositionsI falls to the dispositions II report.
        ListReportForm* report = sheet == M29Sheet::Main ? static_cast<ListReportForm*>(w.mainSheet())
                                 : sheet == M29Sheet::DispositionsI
                                     ? static_cast<ListReportForm*>(w.dispositionsISheet())
                                     : static_cast<ListReportForm*>(w.dispositionsIISheet());
        // The pages are built inside the callback while Query1 holds the statement's rows, and are
        // copied out through the captured reference.
        RunQueryList(dm->Query1, M29SheetStatement(*dm, sheet, w.selection()),
                     [&] { pages = report->QuickRep1.buildAll(); });
        return pages;
    }
    std::vector<Page> buildDependants(TList_M29Form& w) {
        // The dependants sheet is reached through its button's preview rather than through build.
        return capturePreview([&] { w.BitBtn4->click(); }).pages;
    }
    static QStringList employees(const std::vector<Page>& pages, size_t step) {
        QStringList names;
        // step is the number of pages per employee: 3 on the main sheet (a cover and two sheets)
        // and 1 on the others.
        for (size_t i = 0; i < pages.size(); i += step) names << beside(pages[i], "A dolgozó neve:");
        return names;
    }
    // The texts of the row whose caption is given, left to right.
    static QStringList row(const Page& p, const char* caption) {
        QStringList texts = lineOf(p, QString::fromUtf8(caption));
        // Wrapped captions are compared as one line.
        for (QString& t : texts) t.replace('\n', ' ');
        return texts;
    }
};

TEST_F(M29ListTest, MainSheetPrintsCoverAndTwoSheetsPerPersonOfTheKind) {
    auto& w = openList();
    const std::vector<Page> pages = build(w, M29Sheet::Main);
    // Three employees with three pages each; unlike the form file, the list also prints employee
    // 3, who has no declaration.
    ASSERT_EQ(pages.size(), 9u);
    EXPECT_EQ(employees(pages, 3), (QStringList{"Zsolt Anna", "Csonka Béla", "Cukor Éva"}));
    // Pages 0, 3 and 6 are the covers of employees 1, 2 and 3.
    const Page& cover = pages[0];
    EXPECT_TRUE(cover.findText("Magánszemélyenkénti összesítő"));
    EXPECT_EQ(beside(cover, "Sorszám:"), "1");
    EXPECT_EQ(beside(cover, "A munkáltató neve:"), "Példa Kereskedelmi Kft.");
    EXPECT_EQ(beside(cover, "címe:"), "9021 Győr Baross út 7 A II 3 12");
    EXPECT_EQ(beside(cover, "címe:", 1), "Budapest   Fő utca 12 B 2 5   1011");
    EXPECT_EQ(beside(cover, "adóazonosító jele:"), "8111111111");
    EXPECT_EQ(beside(cover, "születési ideje:"), "1980.02.03");
    EXPECT_EQ(beside(cover, "Korábbi munkáltatótól, kifizetőtől származó jövedelem is szerepel az igazolásban :"),
              "Igen");
    // Employee 2's assessment has no M29_HOZOTTJOV, so it prints "Nem".
    EXPECT_EQ(beside(pages[3], "Korábbi munkáltatótól, kifizetőtől származó jövedelem is szerepel az igazolásban :"),
              "Nem");
    EXPECT_EQ(beside(cover, "Az adatszolgáltatás jellege :"), "E");
    // The attached sheets: three dependants fill one sheet, the declaration asks for sheets 03 and 04.
    struct Case {
        size_t page;
        const char* sheet;
        const char* count;
    };
    const Case attached[] = {
        {0, "16M29M-01-01 :", "1"}, {0, "16M29M-02 :", "1"}, {0, "16M29M-03 :", "1"}, {0, "16M29M-04 :", "1"},
        {0, "16M29M-05 :", "0"},    {3, "16M29M-02 :", "0"}, {3, "16M29M-03 :", "0"}, {3, "16M29M-04 :", "0"},
        {6, "16M29M-02 :", "1"} /* a dependant, no declaration */, {6, "16M29M-03 :", "0"},
    };
    for (const Case& c : attached) EXPECT_EQ(beside(pages[c.page], c.sheet), c.count) << c.page << c.sheet;

    // "16M29M-01-01": amounts in the column of their letter, a blank amount as "0", numbers at both ends.
    const Page& first = pages[1];
    EXPECT_TRUE(first.findText("16M29M-01-01"));
    EXPECT_EQ(beside(first, "A dolgozó adóazonosító jele:"), "8111111111");
    EXPECT_EQ(row(first, "Munkaviszonyból származó bérjövedelem érdekképv. tagdij nélkül"),
              (QStringList{"1", "Munkaviszonyból származó bérjövedelem érdekképv. tagdij nélkül", "3000000", "1"}));
    EXPECT_EQ(row(first, "Munkaviszonnyal kapcsolatos költségtérités"), (QStringList{"2", "Munkaviszonnyal kapcsolatos költségtérités", "0", "0", "0", "2"}));
    EXPECT_EQ(row(first, "Családi kedvezmény törvény szerinti összege"), (QStringList{"22", "Családi kedvezmény törvény szerinti összege", "2640000", "22"}));
    // These two checks fix the order from top to bottom: the first-marriage allowance, then the
    // family allowance derivation, then the legal amount.
    EXPECT_LT(topOf(first, "Családi kedvezmény levezetése"), topOf(first, "Családi kedvezmény törvény szerinti összege"));
    EXPECT_LT(topOf(first, "Első házasok kedvezménye"), topOf(first, "Családi kedvezmény levezetése"));
    const Page& second = pages[2];
    EXPECT_TRUE(second.findText("16M29M-01-02"));
    EXPECT_LT(topOf(second, "16M29M-01-02"), topOf(second, "16M29M-01-03"));
    EXPECT_EQ(row(second, "Az osztalék és adója"), (QStringList{"167", "Az osztalék és adója", "10000", "1500", "167"}));
    // 28000 is 101500 at 76c less 73500 at 61c.
    EXPECT_EQ(row(second, "Visszaigényelhető adó, adóelőleg (76c - 61c)"), (QStringList{"80", "Visszaigényelhető adó, adóelőleg (76c - 61c)", "28000", "80"}));
    EXPECT_TRUE(second.findText("A munkáltató aláírása"));
    // Only employee 1's three pages are checked for clipping and saved as the PDF.
    for (size_t i = 0; i < 3; ++i) expectNothingClipped(pages[i]);
    savePdf({pages[0], pages[1], pages[2]}, QStringLiteral("List_M29QRForm"));
}

TEST_F(M29ListTest, OnlyTheChosenKindAndTheRangesPrint) {
    // A sheet whose kind was left empty.
    addAssessment({{"M29_DGADOAZ", "8111111111"}, {"M29_DGTORZSSZAM", "00000000001"}, {"M29_SORSZAM", 9}});
    struct Case {
        const char* name;
        const char* kind;
        const char* workplaceTo;
        const char* employeeTo;
        QStringList expected;
    };
    // Kind "P" finds only employee 2's "P" row, and an empty kind finds only the row added above.
    // An upper workplace bound of 000001 keeps employee 1 alone, and an upper employee bound of
    // 00000000002 drops employee 3.
    const Case cases[] = {
        {"kind P", "P", "999999", "99999999999", {"Csonka Béla"}},
        {"blank kind", "", "999999", "99999999999", {"Zsolt Anna"}},
        {"workplace of the employee", "E", "000001", "99999999999", {"Zsolt Anna"}},
        {"employee range", "E", "999999", "00000000002", {"Zsolt Anna", "Csonka Béla"}},
    };
    for (const Case& c : cases) {
        auto& w = openList(QString::fromLatin1(c.kind));
        w.MaskEdit2->setValue(QString::fromLatin1(c.workplaceTo));
        w.MaskEdit6->setValue(QString::fromLatin1(c.employeeTo));
        const std::vector<Page> pages = build(w, M29Sheet::Main);
        EXPECT_EQ(employees(pages, 3), c.expected) << c.name;
        // Each case gets a new window, since openList opens one.
        delete window;
        window = nullptr;
    }
    // As SQL text these would admit everyone; as values they match nothing.
    auto& w = openList();
    std::vector<Page> pages;
    // The upper employee bound and the kind hold quoted SQL. They are bound as values, so no row
    // matches.
    const M29Selection injected{{"000000", "999999", "00000000000", "0' OR '1'='1"}, "E' OR 'x'='x"};
    RunQueryList(dm->Query1, M29SheetStatement(*dm, M29Sheet::Main, injected),
                 [&] { pages = w.mainSheet()->QuickRep1.buildAll(); });
    // The report still yields one page, with no employee on it.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].findText("A dolgozó neve:"));
}

TEST_F(M29ListTest, AttachedDependantSheetsCountThreeToASheetOrOneForASpouse) {
    struct Case {
        const char* name;
        int dependants;
        bool declaration;
        const char* spouse;
        const char* partner;
        int sheets;
    };
    // The sheet count is the number of dependants divided by three and rounded up, so 4 gives 2
    // and 7 gives 3. A spouse or partner id alone gives one sheet, while a spouse made of one
    // space counts as none. Neither counts without a declaration row, and a spouse adds nothing
    // once dependants already fill a sheet.
    const Case cases[] = {
        {"none", 0, true, "", "", 0},
        {"three", 3, true, "", "", 1},
        {"four", 4, true, "", "", 2},
        {"seven", 7, true, "", "", 3},
        {"spouse only", 0, true, "8222222222", "", 1},
        {"partner only", 0, true, " ", "8222222222", 1},
        {"spouse without a declaration row", 0, false, "8222222222", "", 0},
        {"four and a spouse", 4, true, "8222222222", "", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountM29Attachments(c.dependants, c.declaration, QString::fromLatin1(c.spouse),
                                      QString::fromLatin1(c.partner), {}, {}, {}, {})
                      .dependantSheets,
                  c.sheets)
            << c.name;
    // A value in the last argument alone asks for dispositions II but not I.
    const M29Attachments only149 = CountM29Attachments(0, true, {}, {}, {}, {}, {}, QStringLiteral("300"));
    EXPECT_TRUE(only149.dispositionsII);
    EXPECT_FALSE(only149.dispositionsI);
    EXPECT_FALSE(CountM29Attachments(0, false, {}, {}, QStringLiteral("5"), QStringLiteral("5"), {}, {}).dispositionsI);
}

TEST_F(M29ListTest, DeclarationSheetsListOnlyThePersonsWithSuchDeclarations) {
    // Employee 2 gets an amount at 149, which asks for dispositions II only.
    db->exec(QStringLiteral("UPDATE Nyilat_001 SET NY_S149 = 300 WHERE NY_DGTORZSSZAM = '00000000002'"));
    auto& w = openList();
    const std::vector<Page> first = build(w, M29Sheet::DispositionsI);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(employees(first, 1), QStringList{"Zsolt Anna"});
    const Page& p = first[0];
    EXPECT_TRUE(p.findText("Rendelkező nyilatkozatok az adóról I."));
    EXPECT_EQ(beside(p, "126. Az összevont adóalap utáni adó terhére utalandó összeg:"), "5000");
    EXPECT_EQ(beside(p, "125. A MNYP által 2016. évben az ÖKNYP-ba átutalt tagi kifizetés 20%-a:"), "")
        << "a blank stays blank";
    EXPECT_EQ(beside(p, "Pénztár neve:"), "Példa & Társa Pénztár");
    // The declaration's "I" prints as an X.
    EXPECT_EQ(beside(p, "128. Nem tagja az önkéntes kölcsönös nyugdíjpénztárnak:"), "X");
    EXPECT_EQ(beside(p, "Sorszám:"), "1");
    EXPECT_TRUE(p.findText("Az elszámolást átvettem."));
    expectNothingClipped(p);
    savePdf(first, QStringLiteral("List_M294QRForm"));

    const std::vector<Page> second = build(w, M29Sheet::DispositionsII);
    EXPECT_EQ(employees(second, 1), (QStringList{"Zsolt Anna", "Csonka Béla"}));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(beside(second[0], "136.  Utalandó összeg:"), "7000");
    // The account is beside the third "Bankszla:" label and prints whole, unlike the form file's
    // eight-digit parts.
    EXPECT_EQ(beside(second[0], "Bankszla:", 2), "117730161111111122222222");
    EXPECT_EQ(beside(second[1], "149.  Összevont adóalap utáni adó terhére utalandó összeg :"), "300");
    EXPECT_EQ(beside(second[1], "138. Nem tagja az önkéntes kölcsönös biztosító pénztárnak:"), "");
    for (const Page& page : second) expectNothingClipped(page);
    savePdf({second[0]}, QStringLiteral("List_M295QRForm"));
}

TEST_F(M29ListTest, DependantsSheetPutsThreeDependantsOnAPage) {
    // Four more dependants without numbers make seven for employee 1, three to a page.
    for (const char* name : {"Dani", "Emil", "Feri", "Gabi"})
        addDependant({{"M292_DGTORZSSZAM", "00000000001"}, {"M292_VEZETEK", "Zsolt"}, {"M292_KERESZT", name}});
    // A spouse's tax id alone lists the person; without a declaration nobody is listed.
    db->exec(QStringLiteral("UPDATE Nyilat_001 SET NY_S151HADOAZ = '8777777777', NY_S151HNEV = 'Csonka Ildikó' "
                            "WHERE NY_DGTORZSSZAM = '00000000002'"));
    auto& w = openList();
    const std::vector<Page> pages = buildDependants(w);
    ASSERT_EQ(pages.size(), 4u);
    // Employee 1 gets three pages and employee 2 one, from the spouse id alone. Employee 3 has a
    // dependant but no declaration, so gets no page.
    EXPECT_EQ(employees(pages, 1), (QStringList{"Zsolt Anna", "Zsolt Anna", "Zsolt Anna", "Csonka Béla"}));
    auto names = [](const Page& p) {
        QStringList out;
        for (int i = 0; i < 3; ++i) {
            const QString n = beside(p, "születési neve:", i);
            // beside gives "<no label>" past the last label, so a page with fewer than three
            // dependants yields a shorter list.
            if (n != "<no label>") out << n;
        }
        return out;
    };
    // The third fixture dependant has no given name, hence the trailing space.
    EXPECT_EQ(names(pages[0]), (QStringList{"Zsolt Bence", "Zsolt Kata", "Zsolt "}));
    EXPECT_EQ(names(pages[1]), (QStringList{"Zsolt Dani", "Zsolt Emil", "Zsolt Feri"}));
    EXPECT_EQ(names(pages[2]), QStringList{"Zsolt Gabi"});
    EXPECT_EQ(names(pages[3]), QStringList{});
    // The first page: the spouse block before the dependants, their month codes, the shared allowance last.
    const Page& p = pages[0];
    EXPECT_EQ(beside(p, "Házastárs adóazonosító jele:"), "8222222222");
    EXPECT_LT(topOf(p, "A magánszemély első házasok kedvezményéről tett nyilatkozatának adatai"),
              topOf(p, "A magánszemély családi kedvezményről tett nyilatkozat adatai"));
    // This comes from the spouse's month codes, where March is "0".
    EXPECT_EQ(below(p, "Márc."), "0");
    EXPECT_EQ(beside(p, "Gyermek után családi pótlék:"), "X");
    EXPECT_EQ(beside(p, "tól:"), "");
    // The dependant with JOGCIM4 and a start date is the third on the page, so its items are the
    // third occurrences of their labels.
    EXPECT_EQ(beside(p, "tól:", 2), "2016.03.01");
    EXPECT_EQ(beside(p, "Várandós:", 2), "X");
    EXPECT_FALSE(p.findText("Tudomásul vette, hogy a megosztás nem alkalmazható azon hónapokra, amelyekre a "
                            "gyermeket nevelő egyedülálló családi pótlékát igénybe vette, vagy amelyben a kedvezményt "
                            "más jogosulttal közösen érvényesítette."))
        << "the shared allowance follows the last dependant";
    // The shared allowance follows the last dependant, on employee 1's last page: KOZOSERV "I"
    // prints as X and MEGOSZT "N" as blank.
    EXPECT_EQ(beside(pages[2], "közösen érv.:"), "X");
    EXPECT_EQ(beside(pages[2], "megoszt.:"), "");
    EXPECT_EQ(beside(pages[2], "adóazonosító:"), "8222222222");
    EXPECT_LT(topOf(pages[2], "születési neve:"), topOf(pages[2], "közösen érv.:"));
    EXPECT_EQ(beside(pages[3], "Házastárs adóazonosító jele:"), "8777777777");
    for (const Page& page : pages) {
        EXPECT_TRUE(page.findText("16M29M-02"));
        EXPECT_TRUE(page.findText("Az elszámolást átvettem."));
        expectNothingClipped(page);
    }
    savePdf({pages[0]}, QStringLiteral("List_M293QRForm"));
}

TEST_F(M29ListTest, PrintButtonsWaitForAllFourRanges) {
    auto& w = openList();
    shoot("List_M29Form");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Adó/M29 lista"));
    // Two buttons are kept but hidden.
    EXPECT_TRUE(w.BitBtn3->isHidden());
    EXPECT_TRUE(w.BitBtn7->isHidden());
    EXPECT_EQ(w.BitBtn3->text(), QStringLiteral("nem haszn."));
    QStringList kinds;
    for (int i = 0; i < w.ComboBox1->count(); ++i) kinds << w.ComboBox1->itemText(i);
    // There are twelve kinds, then an empty one last.
    EXPECT_EQ(kinds, (QStringList{"E", "P", "H", "H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8", "H9", ""}));
    for (QPushButton* b : {w.BitBtn1, w.BitBtn4, w.BitBtn5, w.BitBtn6}) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    // Emptying any one of the four range fields, followed by NyomtatasMehet, disables all four
    // print buttons, and restoring the value enables them again.
    for (MaskEdit* e : {w.MaskEdit1, w.MaskEdit2, w.MaskEdit5, w.MaskEdit6}) {
        const QString kept = e->value();
        e->setValue(QString());
        w.NyomtatasMehet();
        for (QPushButton* b : {w.BitBtn1, w.BitBtn4, w.BitBtn5, w.BitBtn6})
            EXPECT_FALSE(b->isEnabled()) << e->objectName().toStdString() << b->text().toStdString();
        e->setValue(kept);
        w.NyomtatasMehet();
    }
    EXPECT_TRUE(w.BitBtn6->isEnabled());
    // The button previews the main sheet.
    const Preview seen = capturePreview([&] { w.BitBtn1->click(); });
    EXPECT_EQ(seen.title, QStringLiteral("List_M29QRForm"));
    EXPECT_EQ(seen.pages.size(), 9u);
    // After the preview the query's statement is empty.
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

TEST_F(M29ListTest, OpensFromTheMenuWithThePayrollsCodesAndRefusesUnknownOnes) {
    // Two workplaces and one payroll row per employee give the window its default ranges.
    db->exec("INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000001', 'Iroda', '01')");
    db->exec("INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000002', 'Raktár', '01')");
    for (const auto& [number, workplace] : {std::pair{"00000000001", "000001"}, std::pair{"00000000002", "000002"}})
        InsertRow(*db, QStringLiteral("Szamfejt_001"),
                  {{"SF_DGTORZSSZAM", number}, {"SF_DGMHKOD", workplace}, {"SF_HONAP", 1}, {"SF_JCKOD", "100"},
                   {"SF_KIFIZDAT", "2016-02-05"}, {"SF_SORSZAM", 1}});
    RegisterTaxWindows(*dm);
    EXPECT_EQ(titleOpenedAs<TList_M29Form>("TList_M29Form"), "Adó/M29 lista");
    auto& w = open<TList_M29Form>();
    // The defaults are the lowest and highest workplace and employee numbers found on the payroll,
    // and the labels show the names that belong to the upper bounds.
    EXPECT_EQ(w.MaskEdit1->value(), "000001");
    EXPECT_EQ(w.MaskEdit2->value(), "000002");
    EXPECT_EQ(w.MaskEdit5->value(), "00000000001");
    EXPECT_EQ(w.MaskEdit6->value(), "00000000002");
    EXPECT_EQ(window->findChild<QLabel*>("Label6")->text(), "Raktár");
    EXPECT_EQ(window->findChild<QLabel*>("Label10")->text(), "Csonka Béla");
    EXPECT_EQ(w.ComboBox1->currentText(), "E");
    EXPECT_TRUE(w.BitBtn6->isEnabled());

    // An unknown number is refused when focus leaves the field: a message appears, the field is
    // cleared and the print button is disabled.
    typeInto(w.MaskEdit6, "00000000009");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ilyen törzsszám nem létezik!"});
    EXPECT_EQ(w.MaskEdit6->value(), "");
    EXPECT_FALSE(w.BitBtn6->isEnabled());
    // Enter on the kind goes to "M29".
    typeInto(w.MaskEdit6, "00000000003");
    w.ComboBox1->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.BitBtn1);
}

}  // namespace
}  // namespace dv::test
