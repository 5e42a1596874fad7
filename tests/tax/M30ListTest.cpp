#include <QLabel>
#include <QPushButton>

#include "M30Fixture.h"
#include "listkit/QueryList.h"
#include "platform/db/ReadOnlyUse.h"
#include "platform/ui/MaskEdit.h"
#include "tax/List_M30.h"
#include "tax/List_M30QR.h"
#include "tax/TaxWindows.h"

namespace dv::test {
namespace {

// The three employees of the tax fixture are of kind "1".
class M30ListTest : public M30Test {
protected:
    void SetUp() override {
        M30Test::SetUp();
        db->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_ALKMIN = '1'"));
    }

    // The print-out over the selection, built in synchronous mode through the shared query.
    std::vector<Page> build(TList_M30QRForm& form, const M30Selection& s) {
        ReadOnlyUse companies(dm->TableCegek);
        ReadOnlyUse employees(dm->TableDolgozo);
        std::vector<Page> pages;
        RunQueryList(dm->Query1, M30CertificatesStatement(QStringLiteral("M30_001"), QStringLiteral("Dolgozo_001"), s, 2016),
                     [&] { pages = form.QuickRep1.buildAll(); });
        return pages;
    }
    static M30Selection all() { return {"000000", "999999", "00000000000", "99999999999"}; }
    // The employee named on each certificate's first page.
    static QStringList employees(const std::vector<Page>& pages) {
        QStringList names;
        for (size_t i = 0; i < pages.size(); i += 2) names << beside(pages[i], "A dolgozó neve:");
        return names;
    }
    // A text on the page, also when it wraps over lines in its box.
    static bool has(const Page& p, const QString& text) {
        for (const DrawItem& item : p.items())
            if (item.kind == DrawItem::Text && item.lines.join(' ') == text) return true;
        return false;
    }
    // The texts of a row, left to right, a wrapped caption read as one line.
    static QStringList rowOf(const Page& p, const QString& first) {
        QStringList texts = lineOf(p, first);
        for (QString& t : texts) t.replace('\n', ' ');
        return texts;
    }
};

TEST_F(M30ListTest, CertificatesOfTheRangesStillEmployedAtTheYearsEndPrintTwoPagesEach) {
    addEmployee({{"DG_TORZSSZAM", "00000000004"}, {"DG_NEV", "Left Dec 30"}, {"DG_ALKMIN", "1"},
                 {"DG_MHKOD", "000001"}, {"DG_KILEPDAT", "2016-12-30"}});
    addEmployee({{"DG_TORZSSZAM", "00000000005"}, {"DG_NEV", "Left Dec 31"}, {"DG_ALKMIN", "1"},
                 {"DG_MHKOD", "000001"}, {"DG_KILEPDAT", "2016-12-31"}, {"DG_ADOAZ", "8555555555"}});
    for (const char* number : {"00000000001", "00000000002", "00000000003", "00000000004", "00000000005",
                               "00000000006" /* no such employee */})
        addCertificate({{"M30_DGTORZSSZAM", number}});
    TList_M30QRForm form(*dm);
    struct Case {
        const char* name;
        M30Selection selection;
        QStringList expected;
    };
    const Case cases[] = {
        {"everyone", all(), {"Zsolt Anna", "Csonka Béla", "Cukor Éva", "Left Dec 31"}},
        {"workplace of the employee today", {"000002", "000002", "00000000000", "99999999999"}, {"Csonka Béla", "Cukor Éva"}},
        {"employee range", {"000000", "999999", "00000000002", "00000000006"}, {"Csonka Béla", "Cukor Éva", "Left Dec 31"}},
    };
    for (const Case& c : cases) {
        const std::vector<Page> pages = build(form, c.selection);
        ASSERT_EQ(pages.size(), 2 * c.expected.size()) << c.name;
        EXPECT_EQ(employees(pages), c.expected) << c.name;
        // Each certificate starts on a new page; its second page carries its own tax id and the form code.
        for (size_t i = 1; i < pages.size(); i += 2) {
            EXPECT_TRUE(has(pages[i], "IV. Családi járulékkedvezménnyel kapcsolatos tájékoztatás")) << c.name;
            EXPECT_EQ(beside(pages[i], "A dolgozó adóazonosító jele:"), beside(pages[i - 1], "adóazonosító jele:"))
                << c.name;
            EXPECT_FALSE(has(pages[i], "I. Összevont adóalapba tartozó jövedelmek (bevételek)")) << c.name;
        }
    }
    EXPECT_EQ(beside(build(form, all())[7], "A dolgozó adóazonosító jele:"), "8555555555");
}

TEST_F(M30ListTest, EmptySelectionAndQuotedBoundsGiveOneEmptyPage) {
    addCertificate({{"M30_DGTORZSSZAM", "00000000001"}});
    TList_M30QRForm form(*dm);
    const M30Selection selections[] = {
        {"000000", "999999", "00000000090", "00000000099"},
        {"000000", "999999", "1' OR '1'='1", "99999999999"},
        {"999999' OR '1'='1", "999999", "00000000000", "99999999999"},
    };
    for (const M30Selection& s : selections) {
        const std::vector<Page> pages = build(form, s);
        ASSERT_EQ(pages.size(), 1u) << s.employeeFrom.toStdString();
        EXPECT_TRUE(pages[0].texts().isEmpty()) << pages[0].texts().join('|').toStdString();
    }
}

TEST_F(M30ListTest, BothPagesShowThePartiesAndEveryFieldWithNullsAsZero) {
    db->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_LEANYKNEV = ?, DG_ANYJANEV = ?, DG_ADOAZ = ?, DG_SZULDAT = ?, "
                            "DG_SZULHELY = ?, DG_ALLAMP = ? WHERE DG_TORZSSZAM = '00000000001'"),
             {QStringLiteral("Kovács Anna"), QStringLiteral("Tóth Ilona"), QStringLiteral("8123456789"),
              QStringLiteral("1980-03-15"), QStringLiteral("Győr"), QStringLiteral("HUN")});
    addCertificate({{"M30_DGTORZSSZAM", "00000000001"}, {"M30_S0A", "I"}, {"M30_S1D", 1200000}, {"M30_S2B", 1000},
                    {"M30_S2C", 200}, {"M30_S2D", 800}, {"M30_S18D", 1200800}, {"M30_S65B", 180000},
                    {"M30_S167B", 10001}, {"M30_S167C", 10001}, {"M30_S167D", 1500}, {"M30_S167E", 1500},
                    {"M30_S175M", "Kamat"}, {"M30_S175B", 2000}, {"M30_S175C", 2000}, {"M30_S175D", 300},
                    {"M30_S175E", 300}, {"M30_S176B", 12001}, {"M30_S176C", 12001}, {"M30_S176D", 1800},
                    {"M30_S176E", 1800}, {"M30_S67E", 1800}, {"M30_S610B", 5000}, {"M30_S55B", 12000},
                    {"M30_S56B", 100}, {"M30_S56A", 15}, {"M30_S901A", 100000}, {"M30_S901B", 18500},
                    {"M30_S901C", 3000}, {"M30_S901D", 15500}, {"M30_S913A", 100000}, {"M30_S913B", 18500},
                    {"M30_S913C", 3000}, {"M30_S913D", 15500}});
    TList_M30QRForm form(*dm);
    const std::vector<Page> pages = build(form, all());
    ASSERT_EQ(pages.size(), 2u);
    const Page& p1 = pages[0];
    const Page& p2 = pages[1];

    EXPECT_TRUE(has(p1, "M30/2016"));
    EXPECT_TRUE(has(p1, "A munkáltató, kifizető összesített igazolása a 2016. évi"));
    EXPECT_TRUE(has(p1, "személyi jövedelemadó bevalláshoz"));
    struct Party {
        const char* label;
        const char* value;
    };
    const Party parties[] = {
        {"A munkáltató neve:", "Példa Kereskedelmi Kft."},
        {"címe", "9021 Győr Baross út 7 A II 3 12"},
        {"* adószáma :", "12345678-2-11"},
        {"A dolgozó neve:", "Zsolt Anna"},
        {"Törzsszáma:", "00000000001"},
        {"születési neve:", "Kovács Anna"},
        {"anyja születési neve:", "Tóth Ilona"},
        {"adóazonosító jele:", "8123456789"},
        {"születési ideje:", "1980.03.15"},
        {"születési helye:", "Győr"},
        {"állampolgársága :", "HUN"},
        {"címe:", "Budapest   Fő utca 12 B 2 5   1011"},
        {"Korábbi munkáltatótól, kifizetőtől származó jövedelem is szerepel az igazolásban", "Igen"},
    };
    for (const Party& p : parties) EXPECT_EQ(beside(p1, QString::fromUtf8(p.label)), QString::fromUtf8(p.value)) << p.label;

    // Each row: its number, the caption, the values of its columns, the number again.
    struct Row {
        const Page* page;
        const char* number;
        QStringList line;
    };
    const Row rows[] = {
        {&p1, "1", {"1", "Munkaviszonyból származó bérjövedelem érdekképviseleti tagdij nélkül", "1200000", "1"}},
        {&p1, "2", {"2", "Munkaviszonnyal kapcsolatos költségtérités", "1000", "200", "800", "2"}},
        {&p1, "3", {"3", "Külszolgálatért kapott jövedelem", "0", "0", "0", "3"}},
        {&p1, "4", {"4", "Más bérjövedelem", "0", "4"}},
        {&p1, "18", {"18", "Az összevont adóalapba tartozó jövedelmek összege", "1200800", "18"}},
        {&p1, "65", {"65", "A levont adóelöleg összege", "180000", "65"}},
        {&p1, "167", {"167", "Osztalék", "10001", "10001", "1500", "1500", "167"}},
        {&p1, "175", {"175", "Egyéb forrásadós jövedelmek", "2000", "2000", "300", "300", "175"}},
        {&p1, "176", {"176", "Az adó megállapításánál figyelembe vett különadózó jövedelem", "12001", "12001", "1800",
                      "1800", "176"}},
        {&p1, "67", {"67", "Levont adó összesen", "1800", "67"}},
        {&p1, "A jövedelem megnevezése", {"A jövedelem megnevezése", "Kamat"}},
        {&p2, "610", {"610", "Az adóelőleg megállapításánál figyelembe vett családi kedvezmény összege", "5000", "610"}},
        {&p2, "45", {"45", "Az adóelőleg megállapításánál figyelembe vett fogyatékos kedvezmény", "0", "45"}},
        {&p2, "56", {"56", "A 2016-ban felvett osztalékelöleg", "100", "56"}},
        {&p2, "Levont adó", {"Levont adó", "15"}},
        {&p2, "1. Január", {"1. Január", "100000", "18500", "3000", "15500"}},
        {&p2, "2. Február", {"2. Február", "0", "0", "0", "0"}},
        {&p2, "13. Összesen:", {"13. Összesen:", "100000", "18500", "3000", "15500"}},
    };
    for (const Row& r : rows) EXPECT_EQ(rowOf(*r.page, QString::fromUtf8(r.number)), r.line) << r.number;

    EXPECT_TRUE(has(p1, "* A 16SZJA bevalláson a munkáltató adószámát nem szabad feltüntetni."));
    EXPECT_TRUE(has(p2, "M30/2016-01"));
    EXPECT_EQ(beside(p2, "A munkáltató adóazonosító száma:"), "12345678211");
    EXPECT_EQ(beside(p2, "A dolgozó adóazonosító jele:"), "8123456789");
    for (const char* text : {"III. Egyéb adatok", "V. Adóbevallási tervezet készítésével kapcsolatos tájékoztatás",
                             "Az igazolást átvettem.", "A munkáltató aláírása", "A munkáltató/kifizető aláírása",
                             "A munkavállaló aláírása", "Megjegyzés:", "Levont    EBJ és NYJ összege"})
        EXPECT_TRUE(has(p2, QString::fromUtf8(text))) << text;
    int dateLines = 0, stamps = 0;
    for (const QString& t : p2.texts()) {
        dateLines += t == QStringLiteral("2017. ............hó ......nap");
        stamps += t == QStringLiteral("P.H.");
    }
    EXPECT_EQ(dateLines, 2);
    EXPECT_EQ(stamps, 2);
    for (const Page& page : pages) expectNothingClipped(page);
    savePdf(pages, "List_M30QRForm");
}

TEST_F(M30ListTest, PayersKindsGetThePayersTitleAndNoFormCode) {
    addCertificate({{"M30_DGTORZSSZAM", "00000000001"}});
    TList_M30QRForm form(*dm);
    struct Case {
        const char* kind;
        bool payer;
    };
    const Case cases[] = {{"1", false}, {"2", false}, {"6", true}, {"9", true}};
    for (const Case& c : cases) {
        db->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_ALKMIN = ?"), {QString::fromLatin1(c.kind)});
        const std::vector<Page> pages = build(form, all());
        ASSERT_EQ(pages.size(), 2u) << c.kind;
        EXPECT_EQ(has(pages[0], "M30/2016"), !c.payer) << c.kind;
        EXPECT_EQ(has(pages[0], "A kifizető által kiadott igazolás,"), c.payer) << c.kind;
        EXPECT_EQ(has(pages[0], "a 2016. évi személyi jövedelemadó bevallásához"), c.payer) << c.kind;
        EXPECT_EQ(has(pages[0], "A munkáltató, kifizető összesített igazolása a 2016. évi"), !c.payer) << c.kind;
        EXPECT_EQ(has(pages[1], "M30/2016-01"), !c.payer) << c.kind;
    }
}

TEST(M30EmployerTaxNumber, PrintsWithTheMaskOfTheForm) {
    struct Case {
        const char* stored;
        const char* printed;
    };
    const Case cases[] = {
        {"12345678211", "12345678-2-11"},
        {"12345678-2-11", "12345678-2-11"},
        {"1234567", "1234567*-*-**"},
        {"", "********-*-**"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatEmployerTaxNumber(QString::fromLatin1(c.stored)), QString::fromLatin1(c.printed)) << c.stored;
}

// ---- the selection window

class M30SelectionTest : public M30ListTest {
protected:
    void SetUp() override {
        M30ListTest::SetUp();
        db->exec("INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000001', 'Iroda', '01')");
        db->exec("INSERT INTO MHely_001 (MH_KOD, MH_NEV, MH_KHKOD) VALUES ('000002', 'Raktár', '01')");
        // The presets come from the payroll: employee 3 has no payroll row.
        for (const auto& [number, workplace] : {std::pair{"00000000001", "000001"}, std::pair{"00000000002", "000002"}})
            InsertRow(*db, QStringLiteral("Szamfejt_001"),
                      {{"SF_DGTORZSSZAM", number}, {"SF_DGMHKOD", workplace}, {"SF_HONAP", 1}, {"SF_JCKOD", "100"},
                       {"SF_KIFIZDAT", "2016-02-05"}, {"SF_SORSZAM", 1}});
        for (const char* number : {"00000000001", "00000000002", "00000000003"})
            addCertificate({{"M30_DGTORZSSZAM", number}});
    }
    MaskEdit* edit(const char* name) { return window->findChild<MaskEdit*>(name); }
    QPushButton* print() { return window->findChild<QPushButton*>("BitBtn1"); }
};

TEST_F(M30SelectionTest, OpensFromTheMenuWithThePayrollsFirstAndLastCodes) {
    RegisterTaxWindows(*dm);
    EXPECT_EQ(titleOpenedAs<TList_M30Form>("TList_M30Form"), "Adó/M30 lista");
    TList_M30Form& w = open<TList_M30Form>();
    EXPECT_EQ(w.MaskEdit1->value(), "000001");
    EXPECT_EQ(w.MaskEdit2->value(), "000002");
    EXPECT_EQ(w.MaskEdit5->value(), "00000000001");
    EXPECT_EQ(w.MaskEdit6->value(), "00000000002");
    EXPECT_EQ(window->findChild<QLabel*>("Label5")->text(), "Iroda");
    EXPECT_EQ(window->findChild<QLabel*>("Label10")->text(), "Csonka Béla");
    EXPECT_EQ(print()->text(), "Lekérdezés");
    EXPECT_TRUE(print()->isEnabled());
    for (Table* t : {&dm->TableMhely, &dm->TableDolgozo, &dm->TableCegek})
        EXPECT_TRUE(t->readOnly()) << t->tableName().toStdString();
    shoot("List_M30Form");
}

TEST_F(M30SelectionTest, PrintPreviewsTheCertificatesOfTheRangesAndLeavesTheSharedQueryEmpty) {
    open<TList_M30Form>();
    typeInto(edit("MaskEdit6"), "00000000003");
    typeInto(edit("MaskEdit1"), "000002");
    const Preview seen = capturePreview([&] { print()->click(); });
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "List_M30QRForm");
    EXPECT_EQ(employees(seen.pages), (QStringList{"Csonka Béla", "Cukor Éva"}));
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

}  // namespace
}  // namespace dv::test
