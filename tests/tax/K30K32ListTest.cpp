// The K30 and K32 print-outs, built in synchronous mode over the compiled fixture year and read off
// the page; one page of each is rendered to an image for looking at.

#include <QFile>
#include <QProcess>
#include <QPushButton>

#include "K30K32Fixture.h"
#include "listkit/QueryList.h"
#include "platform/db/ReadOnlyUse.h"
#include "platform/ui/MaskEdit.h"
#include "tax/List_K30.h"
#include "tax/List_K30QR.h"

namespace dv::test {
namespace {

// Compiles the fixture year in SetUp, so each test prints from the stored K30 and K32 records.
class KListTest : public KFormsTest {
protected:
    void SetUp() override {
        KFormsTest::SetUp();
        compileTheYear();
    }
    std::vector<Page> build(KReportForm& form, const char* kind, const RangeSelection& s) {
        // Both guards live until build returns, so they span the whole query run and page build.
        ReadOnlyUse companies(dm->TableCegek);
        ReadOnlyUse employees(dm->TableDolgozo);
        std::vector<Page> pages;
        // RunQueryList runs the K statement on Query1 and calls the lambda while it is open. The
        // lambda writes the pages through a reference capture.
        RunQueryList(dm->Query1,
                     KFormsStatement(QString::fromLatin1(kind), QString::fromLatin1(kind) + "_001",
                                     QStringLiteral("Dolgozo_001"), s),
                     [&] { pages = form.QuickRep1.buildAll(); });
        return pages;
    }
    // The widest workplace and employee bounds, so only the compiled records decide who prints.
    static RangeSelection everyone() { return {"000000", "999999", "00000000000", "99999999999"}; }
    // Renders one page of the pages to a PNG under the build folder's screenshots/.
    static void render(const std::vector<Page>& pages, const QString& name, int page) {
        const QString pdf = savePdf(pages, name);
        // With -singlefile, pdftoppm writes png plus ".png", so the existence check adds that
        // suffix. Pages are counted from 1.
        const QString png = QStringLiteral(DV_SCREENSHOT_DIR "/") + name + QStringLiteral("_page%1").arg(page);
        EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), pdf, png}),
                  0);
        EXPECT_TRUE(QFile::exists(png + QStringLiteral(".png")));
    }
};

// Digits are grouped by three from the right and the sign is kept, so "-100" stays as it is. A
// date text with dots passes through unchanged.
TEST(KFormsMask, AmountsInGroupsOfThree) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"", ""},           {"0", "0"},           {"999", "999"},         {"1000", "1 000"},
                          {"108000", "108 000"}, {"2397000", "2 397 000"}, {"-1003", "-1 003"}, {"-100", "-100"},
                          {"2016.01.01", "2016.01.01"}};
    for (const Case& c : cases) EXPECT_EQ(AmountMaskText(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// Three employees have K30 records, and each gets two pages: the even index carries K30 and K30-A,
// the odd one K30-B. Lapszám counts across the whole run, i + 1.
TEST_F(KListTest, K30PrintsThreeSheetsOnTwoPagesPerEmployee) {
    TList_K30QRForm form(*dm);
    const std::vector<Page> pages = build(form, "K30", everyone());
    ASSERT_EQ(pages.size(), 6u);
    const QStringList names{"Kovács Anna", "Tóth Tamás", "Szabó Péter"};
    for (size_t i = 0; i < pages.size(); ++i) {
        const Page& p = pages[i];
        // Every page carries the header of its employee.
        EXPECT_EQ(beside(p, "A kifizető adóazonosító száma:"), "12345678211") << i;
        EXPECT_EQ(beside(p, "A dolgozó neve:"), names[int(i / 2)]) << i;
        EXPECT_NE(p.findText(QStringLiteral("Lapszám: %1").arg(i + 1)), nullptr) << i;
        EXPECT_EQ(p.findText("K30/2004") != nullptr, i % 2 == 0) << i;
        EXPECT_EQ(p.findText("K30-A/2004") != nullptr, i % 2 == 0) << i;
        EXPECT_EQ(p.findText("K30-B/2004") != nullptr, i % 2 == 1) << i;
        expectNothingClipped(p);
    }
    // Row 1: 2 400 000 − 3 000 union fee = 2 397 000. Row 2 is the sum of the 110 and 115 rows.
    const Page& first = pages[0];
    EXPECT_EQ(beside(first, "Törzsszáma:"), "00000000001");
    EXPECT_EQ(beside(first, "Adóazonosító jele:"), "8111111111");
    EXPECT_EQ(beside(first, "Születési ideje:"), "1970.04.05");
    for (const char* t : {"Bevétel", "Költség", "Adóalap", "Sor.", "Megnevezés",
                          "Nem önálló tevékenységből származó jövedelmek", "Egyéb jövedelmek",
                          "Elkülönülten adózó jövedelmek adója", "2004. évben részben levont adóelöleg"})
        EXPECT_NE(first.findText(QString::fromUtf8(t)), nullptr) << t;
    // Number, caption, the row's values in their columns, the number again.
    EXPECT_EQ(lineOf(first, "Munkaviszony bérjövedeleme érdekképviseleti tagdij nélkül"),
              (QStringList{"1", "Munkaviszony bérjövedeleme érdekképviseleti tagdij nélkül", "2 397 000", "1"}));
    EXPECT_EQ(lineOf(first, "Munkaviszonnyal kapcsolatos költségtérités"),
              (QStringList{"2", "Munkaviszonnyal kapcsolatos költségtérités", "20 000", "6 000", "19 000", "2"}));
    // Three severance months from the 131 row, and 1 003 from rounding 1002.5.
    EXPECT_EQ(lineOf(first, "A 2004-re fizetett törvényi végkielégités   Hónapszám:"),
              (QStringList{"7", "A 2004-re fizetett törvényi végkielégités   Hónapszám:", "3", "1 003", "7"}));
    // Row 13's column a has no field: it prints nothing.
    EXPECT_EQ(lineOf(first, "Egyéb jogcimen juttatott jövedelem"),
              (QStringList{"13", "Egyéb jogcimen juttatott jövedelem", "13"}));
    // Rows 16 to 28 receive nothing in the fixture, so all three columns of row 29 print 0.
    EXPECT_EQ(lineOf(first, "A 16 - 28. sorokban feltüntetett összegek együttesen"),
              (QStringList{"29", "A 16 - 28. sorokban feltüntetett összegek együttesen", "0", "0", "0", "29"}));

    const Page& second = pages[1];
    // 201 is a fifth of 1002.5, that is 200.5, rounded away from zero.
    EXPECT_EQ(lineOf(second, "Törvényi végkielégités 2004 évre vonatkozó adóelőlege"),
              (QStringList{"40", "Törvényi végkielégités 2004 évre vonatkozó adóelőlege", "201", "40"}));
    // Twelve months with wages, the most that row 48 holds.
    EXPECT_EQ(lineOf(second, "Adóróváírás hónapszám"), (QStringList{"48", "Adóróváírás hónapszám", "12", "48"}));
    EXPECT_EQ(lineOf(second, "Adójóváírás összege (108000 Ft)"),
              (QStringList{"49", "Adójóváírás összege (108000 Ft)", "108 000", "49"}));
    EXPECT_EQ(lineOf(second, "Adójóváírás összege (114480 Ft)"),
              (QStringList{"50", "Adójóváírás összege (114480 Ft)", "0", "50"}));
    // Row 51: a) to f) on the left, g) to l) on the right, each with its first and last day.
    EXPECT_EQ(lineOf(second, "a)"), (QStringList{"a)", "2016.01.01", "2016.03.09", "g)"}));
    EXPECT_EQ(lineOf(second, "b)"), (QStringList{"b)", "2016.05.03", "2016.12.31", "h)"}));
    // Period f) is unused, so only its labels are on the line.
    EXPECT_EQ(lineOf(second, "f)"), (QStringList{"f)", "l)"}));
    EXPECT_EQ(lineOf(pages[3], "Munkaviszony megszünésének időpontja"),
              (QStringList{"36", "Munkaviszony megszünésének időpontja", "2016.06.30", "36"}));
    render(pages, QStringLiteral("List_K30QRForm"), 1);
    render(pages, QStringLiteral("List_K30QRForm"), 2);
}

// 04's payroll rows stay at 000002, so the cases show that selection uses the employee's present
// workplace, not the payroll's.
TEST_F(KListTest, TheWorkplaceRangeIsTheEmployeesPresentWorkplace) {
    // 04 was paid at 000002 and has moved to 000001 since.
    db->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_MHKOD = '000001' WHERE DG_TORZSSZAM = '00000000004'"));
    TList_K30QRForm form(*dm);
    struct Case {
        const char* name;
        RangeSelection selection;
        QStringList expected;
    };
    const Case cases[] = {
        {"present workplace", {"000001", "000001", "00000000000", "99999999999"},
         {"Kovács Anna", "Tóth Tamás", "Szabó Péter"}},
        {"not the payroll's", {"000002", "000002", "00000000000", "99999999999"}, {}},
        {"employee range", {"000000", "999999", "00000000002", "00000000004"}, {"Tóth Tamás", "Szabó Péter"}},
    };
    for (const Case& c : cases) {
        const std::vector<Page> pages = build(form, "K30", c.selection);
        QStringList names;
        // Stepping by two reads only the first page of each employee. Blank names are skipped, so
        // a selection that prints nothing compares as an empty list.
        for (size_t i = 0; i < pages.size(); i += 2)
            if (const QString n = beside(pages[i], "A dolgozó neve:"); !n.isEmpty()) names << n;
        EXPECT_EQ(names, c.expected) << c.name;
    }
}

TEST_F(KListTest, K32PrintsOnePagePerEmployee) {
    TList_K32QRForm form(*dm);
    const std::vector<Page> pages = build(form, "K32", everyone());
    // Employee 04 is of kind 8, so only three employees get a K32 page. The third page belongs to
    // Nagy Éva.
    ASSERT_EQ(pages.size(), 3u);
    const Page& p = pages[0];
    for (const Page& page : pages) {
        EXPECT_NE(page.findText("K32/2004"), nullptr);
        expectNothingClipped(page);
    }
    EXPECT_EQ(beside(p, "A dolgozó neve:"), "Kovács Anna");
    EXPECT_EQ(beside(pages[2], "A dolgozó neve:"), "Nagy Éva");
    EXPECT_NE(p.findText("A munkáltató adatszolgáltatása a magánszemélyektöl 2004. évben levont járulékokról"), nullptr);
    // 12 × 200 000 from code 100, plus 10 000 from code 160.
    EXPECT_EQ(lineOf(p, "A járulékköteles jövedelem teljes összege:"),
              (QStringList{"I.", "1", "A járulékköteles jövedelem teljes összege:", "2 410 000"}));
    // (366 − 54 exempt days from March 10 to May 2) × 14 500 = 312 × 14 500 = 4 524 000.
    EXPECT_EQ(beside(p, "A foglalkoztatott által fizetendő nyugdíjjárulék éves felső határa:"), "4 524 000");
    EXPECT_EQ(lineOf(p, "Biztosít. idő"),
              (QStringList{"II.", "Biztosít. idő", "MNYP", "NYJ alap", "NYJ", "EBJ alap", "EBJ", "Elmarad"}));
    // NYJ alap 2 410 000 − 30 000 child-care base = 2 380 000. NYJ 12 000 − 450 = 11 550. EBJ 12 ×
    // 14 000 = 168 000.
    EXPECT_EQ(lineOf(p, "1.", 0), (QStringList{"1.", "2016.01.01", "-", "2016.12.31", "I", "2 380 000", "11 550",
                                               "2 400 000", "168 000", "4"}));
    EXPECT_EQ(lineOf(p, "GYES, GYED"), (QStringList{"IV.", "GYES, GYED", "MNYP", "NYJ alap", "NYJ", "Elmarad"}));
    // The third line starting with "1." is the child-care row: 1.5 % of 30 000 = 450, since 01 is
    // a fund member.
    EXPECT_EQ(lineOf(p, "1.", 2), (QStringList{"1.", "-", "30 000", "450"}));
    EXPECT_NE(p.findText("A járulékfizetési kötelezettség alól mentes időtartamok:"), nullptr);
    // The start of exempt period 1) stands beside its label, and the end stands below the start.
    EXPECT_EQ(beside(p, "1)"), "2016.03.10");
    EXPECT_EQ(below(p, "2016.03.10"), "2016.05.02");
    // Only one exempt period exists, so slot 10) is blank.
    EXPECT_EQ(beside(p, "10)"), "");
    render(pages, QStringLiteral("List_K32QRForm"), 1);
}

TEST_F(KListTest, SelectionWindowK30NeedsTheEditsWhileK32PrintsBetweenBlankBounds) {
    TList_K30Form& w = open<TList_K30Form>();
    EXPECT_EQ(w.windowTitle(), "Adó/K30,32 lista");
    EXPECT_EQ(w.BitBtn1->text(), "K30");
    EXPECT_EQ(w.BitBtn4->text(), "K32");
    // The employee edits open on the first and last employee numbers of the fixture.
    EXPECT_EQ(w.MaskEdit5->value(), "00000000001");
    EXPECT_EQ(w.MaskEdit6->value(), "00000000005");
    shoot("List_K30Form");
    const Preview k30 = capturePreview([&] { w.BitBtn1->click(); });
    EXPECT_EQ(k30.pages.size(), 6u);
    // Query1 is closed again once the K30 preview is done.
    EXPECT_FALSE(dm->Query1.active());
    for (MaskEdit* e : {w.MaskEdit1, w.MaskEdit2, w.MaskEdit5, w.MaskEdit6}) e->setValue(QString());
    // With all four bounds blank, K30 can no longer print, while K32 still can.
    w.NyomtatasMehet();
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    EXPECT_TRUE(w.BitBtn4->isEnabled());
    const Preview k32 = capturePreview([&] { w.BitBtn4->click(); });
    ASSERT_EQ(k32.count, 1);
    ASSERT_EQ(k32.pages.size(), 1u);
    // One page comes back but the first employee is not on it, so blank bounds do not widen into
    // everyone.
    EXPECT_EQ(k32.pages[0].findText("Kovács Anna"), nullptr);
    EXPECT_EQ(k32.title, "List_K32QRForm");
}

}  // namespace
}  // namespace dv::test
