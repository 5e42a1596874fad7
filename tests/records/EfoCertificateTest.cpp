#include <QCheckBox>
#include <QPushButton>

#include "RecordsFixture.h"
#include "core/Paths.h"
#include "listkit/QueryList.h"
#include "platform/base/Dates.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"
#include "records/List_EFOigazolas.h"

namespace dv::test {
namespace {

TEST(EntitlementDays, BothEndsCounted) {
    struct Case {
        DateTime from, to;
        long long days;
    };
    const Case cases[] = {
        {EncodeDate(2016, 3, 1), EncodeDate(2016, 3, 1), 1},
        {EncodeDate(2016, 3, 1), EncodeDate(2016, 3, 5), 5},
        {EncodeDate(2016, 2, 28), EncodeDate(2016, 3, 1), 3},  // leap day
        {EncodeDate(2016, 3, 1) + 0.5, EncodeDate(2016, 3, 5) + 0.25, 4},  // day numbers rounded half away
    };
    for (const Case& c : cases) EXPECT_EQ(EntitlementDays(c.from, c.to), c.days) << c.from << " " << c.to;
}

// Two namesakes "Kiss Anna" (employee 1 without an occupation code, employee 3 with "9..."), Bíró Ádám
// (occupation "5...", left in March) and payments of "281A" and of other elements.
class EfoCertificateTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        db->exec(QStringLiteral("DELETE FROM Jogcim_001 WHERE JC_KOD IN ('281A','750')"));
        insertRow("Jogcim_001", {{"JC_KOD", "281A"}, {"JC_NEV", "EFO bér"}});
        insertRow("Jogcim_001", {{"JC_KOD", "750"}, {"JC_NEV", "Nettó"}});
        insertRow("MHely_001", {{"MH_KOD", "000001"}, {"MH_NEV", "Központ"}});
        insertRow("KifHely_001", {{"KH_KOD", "000001"}, {"KH_NEV", "Pénztár"}});
        addEmployee({{"DG_TORZSSZAM", "10000000001"}, {"DG_NEV", "Kiss Anna"}, {"DG_ADOAZ", "8123456789"},
                     {"DG_IRSZ", "1111"}, {"DG_VAROS", "Budapest"}, {"DG_KOZTER", "Fő"}, {"DG_KOZTERJEL", "utca"},
                     {"DG_HAZSZ", "1"}, {"DG_FEOR", ""}, {"DG_MHKOD", "000001"}});
        addEmployee({{"DG_TORZSSZAM", "10000000002"}, {"DG_NEV", "Bíró Ádám"}, {"DG_ADOAZ", "8222222222"},
                     {"DG_FEOR", "5111"}, {"DG_KILEPDAT", "2016-03-31"}, {"DG_MHKOD", "000001"}});
        addEmployee({{"DG_TORZSSZAM", "10000000003"}, {"DG_NEV", "Kiss Anna"}, {"DG_ADOAZ", "8333333333"},
                     {"DG_FEOR", "9111"}, {"DG_MHKOD", "000001"}});
        pay("10000000001", "Kiss Anna", 3, "2016-03-10", "2016-03-01", "2016-03-01", 5110);
        pay("10000000001", "Kiss Anna", 3, "2016-03-20", "2016-03-14", "2016-03-18", 25550);
        pay("10000000001", "Kiss Anna", 6, "2016-06-10", "2016-06-01", "2016-06-02", 10220);  // outside 3..5
        pay("10000000001", "Kiss Anna", 3, "2016-03-10", "2016-03-01", "2016-03-31", 99999, "750");
        pay("10000000002", "Bíró Ádám", 2, "2016-02-10", "2016-02-01", "2016-02-03", 17820);
        pay("10000000003", "Kiss Anna", 4, "2016-04-10", "2016-04-04", "2016-04-04", 5110);
    }
    void pay(const char* emp, const char* name, int month, const char* paid, const char* from, const char* to,
             double amount, const char* code = "281A") {
        insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", emp}, {"SF_DGNEV", QString::fromUtf8(name)}, {"SF_HONAP", month},
                                   {"SF_KIFIZDAT", paid}, {"SF_TOL", from}, {"SF_IG", to}, {"SF_JCKOD", code},
                                   {"SF_OSSZEG", amount}, {"SF_DGMHKOD", "000001"}, {"SF_DGKHKOD", "000001"}});
    }
    std::vector<Page> build(TList_EFOigazolasForm& w) {
        std::vector<Page> pages;
        RunQueryList(dm->Query1, w.statement(), [&] { pages = w.report()->QuickRep1.buildAll(); });
        return pages;
    }
    static QStringList lineOf(const Page& page, const QString& first, int occurrence = 0) {
        const DrawItem* found = nullptr;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && item.lines.join('\n') == first && occurrence-- == 0) {
                found = &item;
                break;
            }
        if (!found) return {"<no text>"};
        std::vector<const DrawItem*> line;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && std::abs(item.rect.top() - found->rect.top()) < 0.01 &&
                item.rect.left() >= found->rect.left())
                line.push_back(&item);
        std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
        QStringList texts;
        for (const DrawItem* item : line) texts << item->lines.join('\n');
        return texts;
    }
    static bool hasTextStarting(const Page& page, const QString& start) {
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && item.lines.join(' ').startsWith(start)) return true;
        return false;
    }
};

TEST_F(EfoCertificateTest, OneCertificatePerEmployeeWithDaysTotalsAndTheWageBasis) {
    auto& w = open<TList_EFOigazolasForm>();
    EXPECT_EQ(w.windowTitle(), "Eseti listák/EFO igazolás");
    EXPECT_EQ(w.CurrencyEdit1->value(), "01");
    EXPECT_EQ(w.CurrencyEdit2->value(), "12");
    EXPECT_EQ(w.DateEdit1->valueText(), ProcessingYear() + ".01.01");
    EXPECT_EQ(w.DateEdit2->valueText(), ProcessingYear() + ".12.31");
    EXPECT_EQ(w.MaskEdit7->value(), "281A");
    EXPECT_EQ(w.MaskEdit5->value(), "10000000001");
    EXPECT_EQ(w.MaskEdit6->value(), "10000000003");
    EXPECT_TRUE(w.findChild<QPushButton*>("BitBtn1")->isEnabled());
    w.CurrencyEdit1->setValue("03");
    w.CurrencyEdit2->setValue("05");

    const std::vector<Page> pages = build(w);
    // Bíró (February) is outside the months; the namesakes get a certificate each, by number.
    ASSERT_EQ(pages.size(), 2u);
    const Page& first = pages[0];
    EXPECT_EQ(beside(first, "A magánszemély neve"), "Kiss Anna");
    EXPECT_EQ(beside(first, "azonosító jele :"), "8123456789");
    // Empty building, floor and door still leave their blanks.
    EXPECT_EQ(beside(first, "címe :", 1), "Budapest   Fő utca 1      1111");
    EXPECT_EQ(beside(first, "Az igazolás kiállítójának neve :"), "Példa Kereskedelmi Kft.");
    EXPECT_EQ(beside(first, "címe :", 0), "9021 Győr Baross út 7 A II 3 12");
    EXPECT_EQ(beside(first, "adószáma :"), "12345678211");
    EXPECT_EQ(lineOf(first, "2016.03.10"), (QStringList{"2016.03.10", "03", "2016.03.01", "2016.03.01", "1", "5110"}));
    EXPECT_EQ(lineOf(first, "2016.03.20"), (QStringList{"2016.03.20", "03", "2016.03.14", "2016.03.18", "5", "25550"}));
    EXPECT_FALSE(first.findText("99999"));  // another pay element
    EXPECT_FALSE(first.findText("2016.06.10"));
    EXPECT_EQ(lineOf(first, "összesen:"), (QStringList{"összesen:", "6", "30660"}));
    // No occupation code: the guaranteed minimum; "9...": the minimum wage.
    EXPECT_TRUE(hasTextStarting(first, "A magánszemély egyszerűsített foglalkoztatás keretében végzett tevékenysége legalább"));
    const Page& second = pages[1];
    EXPECT_EQ(beside(second, "azonosító jele :"), "8333333333");
    EXPECT_EQ(lineOf(second, "összesen:"), (QStringList{"összesen:", "1", "5110"}));
    EXPECT_TRUE(hasTextStarting(second, "A magánszemély egyszerűsített foglalkoztatás keretében végzett tevékenysége nem"));
    for (const Page& p : pages) {
        EXPECT_TRUE(p.findText("Igazolás"));
        EXPECT_TRUE(p.findText("a 2016. évi SZJA bevalláshoz"));
        EXPECT_TRUE(p.findText("Az igazolást a 2016. évi adóbevalláshoz állítottuk ki."));
        EXPECT_TRUE(p.findText("......................... 2017. ............hó ......nap"));
        EXPECT_TRUE(p.findText("Az igazolást a magánszemélynek 2022. XII. 31-éig kell megőriznie."));
        EXPECT_TRUE(p.findText("cégszerű aláírás"));
        EXPECT_TRUE(hasTextStarting(p, "Mentesített keretösszeg számítása:"));
        EXPECT_FALSE(p.findText("Felhasználó :"));
        expectNothingClipped(p);
    }
    savePdf(pages, "List_EFOigazolasQRForm");
}

TEST_F(EfoCertificateTest, LeaversLeftOutOnRequestAndAnEmptySelectionGivesTheHeaderOnly) {
    auto& w = open<TList_EFOigazolasForm>();
    std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(beside(pages[0], "A magánszemély neve"), "Bíró Ádám");  // by name: Bíró before Kiss
    EXPECT_TRUE(hasTextStarting(pages[0], "A magánszemély egyszerűsített foglalkoztatás keretében végzett tevékenysége legalább"));
    // A leaver gets no certificate, even for payments before the exit.
    w.CheckBox1->setChecked(true);
    pages = build(w);
    ASSERT_EQ(pages.size(), 2u);
    for (const Page& p : pages) EXPECT_NE(beside(p, "A magánszemély neve"), "Bíró Ádám");

    w.MaskEdit7->setValue("750");
    w.MaskEdit5->setValue("10000000002");
    w.MaskEdit6->setValue("10000000002");
    pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].findText("Igazolás"));
    EXPECT_FALSE(pages[0].findText("összesen:"));
    EXPECT_FALSE(dm->Query1.active());
}

}  // namespace
}  // namespace dv::test
