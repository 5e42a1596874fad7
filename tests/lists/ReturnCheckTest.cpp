// The return check and the items to transfer by collection account: the cumulative thousand-forint
// rounding, the work table's rows against independent sums of the stored payroll rows in both modes, the
// sole trader's lines, the pages and the window.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "RecordsFixture.h"
#include "core/EngineSetup.h"
#include "lists/ListWindows.h"
#include "lists/List_BevEll.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"

#include "support/DatedChange.h"

namespace dv::test {
namespace {

TEST(CumulativeThousandRounding, EachMonthRoundsTheRunningSumLessTheMonthsBefore) {
    struct Case {
        const char* name;
        std::array<double, 12> months;
        std::array<std::int64_t, 13> expected;
    };
    const Case cases[] = {
        {"halves carried over", {1499, 1499, 2}, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
        {"plain amounts", {123456, 234567, 345678}, {123, 235, 346, 0, 0, 0, 0, 0, 0, 0, 0, 0, 704}},
        {"a lone half alternates", {500}, {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 0}},
        {"negative halves away from zero", {-1500}, {-2, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1}},
        {"forint fractions count", {499.6, 0.5}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CumulativeThousandRounding(c.months), c.expected) << c.name;
}

constexpr const char* kSoleTrader = "99999999999";

class ReturnCheckTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        db->exec("UPDATE Cegek SET CG_EVADOAZ = '8123456789' WHERE CG_KOD = '001'");
        for (const char* code : {"000100", "000900"})
            insertRow("MHely_001", {{"MH_KOD", code}, {"MH_NEV", code[3] == '1' ? "Műhely" : "Raktár"}});
        employee("11111111111", "Kovács Péter", "000100", "81111111111");
        employee("22222222222", "Szabó Anna", "000100", "82222222222");
        employee(kSoleTrader, "Vállalkozó Viktor", "000100", "8123456789");
        employee("33333333333", "Tóth Béla", "000900", "83333333333");  // now elsewhere
        const Row rows[] = {
            {"11111111111", 1, "320", 1499},       {"11111111111", 2, "320", 1499},
            {"11111111111", 3, "320", 2},          {"11111111111", 1, "300", 123456, 900000},
            {"11111111111", 2, "301", 234567},     {"11111111111", 3, "300", 345678},
            {"11111111111", 1, "415", 111},        {"11111111111", 1, "520", 222},
            {"11111111111", 1, "328A", 200},       {"11111111111", 1, "328L", 100},
            {"11111111111", 4, "416", 4000},       {"11111111111", 2, "300A", 650},
            {"22222222222", 1, "330", 500, 1851.85}, {"22222222222", 1, "328B", 50},
            {"22222222222", 1, "306", 800, 20000}, {"22222222222", 1, "307", 600},
            {"22222222222", 1, "304", 200},        {"22222222222", 1, "334", 1500},
            {"22222222222", 1, "334A", 100},       {"22222222222", 1, "341", 900},
            {"22222222222", 1, "351", 150},        {"22222222222", 2, "342", 4000},
            {"22222222222", 3, "360", 700},        {"22222222222", 3, "281B", 1000},
            {kSoleTrader, 1, "320", 10000},        {kSoleTrader, 1, "330", 2000},
            {kSoleTrader, 1, "306", 1000},         {kSoleTrader, 1, "307", 700},
            {kSoleTrader, 1, "304", 300},          {kSoleTrader, 2, "342", 400},
            {kSoleTrader, 2, "300", 5000},         {kSoleTrader, 1, "328C", 30},
            {"33333333333", 1, "320", 77777},      {"33333333333", 1, "328A", 9000},
        };
        for (const Row& r : rows) addRow(r);
    }

    struct Row {
        const char* emp;
        int month;
        const char* code;
        double amount;
        double base = 0;
    };
    void employee(const char* number, const char* name, const char* workplace, const char* taxId) {
        insertRow("Dolgozo_001", {{"DG_TORZSSZAM", number},
                                  {"DG_NEV", QString::fromUtf8(name)},
                                  {"DG_MHKOD", workplace},
                                  {"DG_ADOAZ", taxId}});
    }
    void addRow(const Row& r) {
        insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", r.emp},
                                   {"SF_HONAP", r.month},
                                   {"SF_KIFIZDAT", QStringLiteral("2016-%1-10").arg(r.month, 2, 10, QLatin1Char('0'))},
                                   {"SF_JCKOD", r.code},
                                   {"SF_OSSZEG", r.amount},
                                   {"SF_JARALAP", r.base},
                                   {"SF_DGMHKOD", "000100"},
                                   {"SF_SORSZAM", ++sequence_}});
    }

    TList_BevEllForm& openWindow(std::initializer_list<int> months = {}, bool withoutSoleTrader = false) {
        auto& w = open<TList_BevEllForm>();
        w.MaskEdit1->setValue("000100");
        w.MaskEdit2->setValue("000100");
        w.MaskEdit5->setValue("11111111111");
        w.MaskEdit6->setValue("99999999999");
        for (int m : months) w.cbHo[m - 1]->setChecked(true);
        w.CheckBoxEVNelkul->setChecked(withoutSoleTrader);
        return w;
    }
    std::vector<Page> build(TList_BevEllForm& w) {
        std::vector<Page> pages;
        EXPECT_TRUE(w.run([&](TList_BevEllQRForm& r) { pages = r.QuickRep1.buildAll(); }));
        return pages;
    }

    // Whose rows an expected sum takes.
    enum Whose { Others, Sole, Everybody };
    // Month m's sum of a field over the codes, from the stored rows of the employees now in 000100.
    double stored(const QStringList& codes, Whose whose, int month, const char* field = "SF_OSSZEG") {
        QString who = whose == Others ? QStringLiteral(" AND s.SF_DGTORZSSZAM <> '%1'").arg(kSoleTrader)
                      : whose == Sole ? QStringLiteral(" AND s.SF_DGTORZSSZAM = '%1'").arg(kSoleTrader)
                                      : QString();
        return scalar(QStringLiteral("SELECT TOTAL(s.%1) FROM Szamfejt_001 s JOIN Dolgozo_001 d ON d.DG_TORZSSZAM = "
                                     "s.SF_DGTORZSSZAM WHERE d.DG_MHKOD = '000100' AND s.SF_HONAP = %2 AND "
                                     "s.SF_JCKOD IN ('%3')%4")
                          .arg(QString::fromLatin1(field))
                          .arg(month)
                          .arg(codes.join("','"), who))
            .toDouble();
    }
    // A work-table row's field.
    QVariant cell(const char* blokk, const char* sor, const QString& field) {
        auto st = db->prepare(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE BLOKK = ? AND SOR = ?")
                                  .arg(field, WorkTableName(QStringLiteral("List_BevEll"))));
        st.bind(1, QString::fromLatin1(blokk));
        st.bind(2, QString::fromLatin1(sor));
        return st.step() ? st.value(0) : QVariant(QStringLiteral("<no row>"));
    }
    std::array<double, 12> monthsOf(const char* blokk, const char* sor) {
        std::array<double, 12> m{};
        for (int i = 0; i < 12; ++i) m[i] = cell(blokk, sor, QStringLiteral("%1_OSSZEG").arg(i + 1)).toDouble();
        return m;
    }
    int workRows(const char* blokk) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE BLOKK = '%2'")
                          .arg(WorkTableName(QStringLiteral("List_BevEll")), QString::fromLatin1(blokk)))
            .toInt();
    }

    // An expected row: its parts' stored sums added, month by month, less an allowance given by hand.
    struct Part {
        QStringList codes;
        Whose whose;
    };
    std::array<double, 12> expected(std::initializer_list<Part> parts, std::array<double, 12> allowance = {}) {
        std::array<double, 12> m{};
        for (int i = 0; i < 12; ++i) {
            for (const Part& p : parts) m[i] += stored(p.codes, p.whose, i + 1);
            m[i] -= allowance[i];
        }
        return m;
    }
    static void expectNear(const std::array<double, 12>& got, const std::array<double, 12>& want, const char* row) {
        for (int i = 0; i < 12; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << row << " month " << i + 1;
    }


private:
    int sequence_ = 0;
};

const QStringList kIncomeTax = {"320", "321", "322", "415", "520"};

TEST_F(ReturnCheckTest, ReturnCheckRowsEqualTheStoredRowsByTaxTypeAndByAccount) {
    auto& w = openWindow();
    EXPECT_EQ(w.EditEV->text(), kSoleTrader);
    const std::vector<Page> pages = build(w);

    // Block B001: 29 rows and the end line; block B002: the heading, 17 accounts and the end line.
    EXPECT_EQ(workRows("B001"), 30);
    EXPECT_EQ(workRows("B002"), 19);
    expectNear(monthsOf("B001", "IR_001"), expected({{kIncomeTax, Others}}), "SZJA");
    expectNear(monthsOf("B001", "IR_002"), expected({{kIncomeTax, Sole}}), "SZJA EV");
    expectNear(monthsOf("B001", "IR_004"), expected({{{"300", "301"}, Others}}), "NYJ");
    expectNear(monthsOf("B001", "IR_005"), expected({{{"300", "301"}, Sole}}), "NYJ EV");
    expectNear(monthsOf("B001", "IR_017"), expected({{{"330"}, Others}}), "SZHA");
    // The allowance of the month, sole trader included: Kovács max(200, 100), Szabó 50, the sole trader 30;
    // Tóth's 9000 is outside the workplace range.
    expectNear(monthsOf("B001", "IR_018"), {-280}, "SZHA kedv");
    expectNear(monthsOf("B001", "IR_019"), expected({{{"330"}, Sole}}), "SZHA EV");
    expectNear(monthsOf("B001", "IR_029"), expected({{{"300A"}, Others}}), "Felsz 15%");
    // Block B002 by collection account, each account's parts added.
    expectNear(monthsOf("B002", "IR_001"), expected({{{"334"}, Others}, {kIncomeTax, Sole}}), "B002 SZJA");
    expectNear(monthsOf("B002", "IR_003"), expected({{{"342"}, Others}, {{"342"}, Sole}}), "B002 EÜ szolg");
    expectNear(monthsOf("B002", "IR_004"), expected({{{"300", "301"}, Sole}, {{"300A"}, Others}}), "B002 NYJ EV");
    expectNear(monthsOf("B002", "IR_005"), expected({{{"334A", "334B", "341", "326"}, Others}}), "B002 EHO");
    expectNear(monthsOf("B002", "IR_008"), expected({{{"306", "307", "304"}, Sole}}), "B002 EB MPJ EV");
    expectNear(monthsOf("B002", "IR_010"), expected({{{"330"}, Everybody}}, {280}), "B002 SZHA");
    expectNear(monthsOf("B002", "IR_011"), expected({{kIncomeTax, Others}}), "B002 SZJA 290");
    expectNear(monthsOf("B002", "IR_013"), expected({{{"306", "307", "304"}, Others}}), "B002 EB MPJ");
    expectNear(monthsOf("B002", "IR_015"), expected({{{"416"}, Others}}), "B002 Különadó");
    // The year's sums and the bases.
    EXPECT_NEAR(cell("B002", "IR_011", "SUM_OSSZEG").toDouble(), 1499 + 1499 + 2 + 111 + 222, 1e-6);
    EXPECT_NEAR(cell("B001", "IR_004", "1_JARALAP").toDouble(), stored({"300", "301"}, Others, 1, "SF_JARALAP"), 1e-6);
    EXPECT_EQ(cell("B001", "IR_018", "1_JARALAP"), QVariant());  // only the allowance reached it
    EXPECT_EQ(cell("B002", "FEJ", "NEV").toString(), "Mindösszesen");
    EXPECT_EQ(cell("B002", "FEJ", "1_OSSZEG"), QVariant());
    // The account is stored only for the items to transfer.
    EXPECT_EQ(cell("B002", "IR_011", "BANKSZLA"), QVariant());

    // The pages: the title, block B002 on a page of its own, no "Utalandó" caption, every column.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].findText("Bevallás ellenőrző"));
    EXPECT_TRUE(pages[0].findText("SZHA kedv"));
    EXPECT_FALSE(pages[0].findText("Mindösszesen"));
    EXPECT_TRUE(pages[1].findText("Mindösszesen"));
    EXPECT_FALSE(pages[1].findText("Utalandó"));
    EXPECT_TRUE(pages[1].findText("ezer Ft"));
    EXPECT_TRUE(pages[1].findText("Dec."));
    EXPECT_TRUE(pages[1].findText("Összesen"));
    // The NYJ account's thousands: 123, 235, 346 and 704 in all.
    const double nyj = topOf(pages[1], "291");
    QStringList thousands;
    for (const DrawItem& item : pages[1].items())
        if (item.kind == DrawItem::Text && std::abs(item.rect.top() - nyj - 4) < 0.01 && item.rect.left() > 34)
            thousands << item.lines.join('\n');
    EXPECT_EQ(thousands.mid(0, 3), (QStringList{"123", "235", "346"}));
    EXPECT_EQ(thousands.last(), "704");
    for (const Page& p : pages) expectNothingClipped(p, 5);
    savePdf(pages, "List_BevEllQRForm");
}

// Tóth Béla worked at workplace 000100 in January and moved to 000900 by a change dated 1 February: his
// January counts for 000100. Income tax of January: Kovács's 1,499 (320), 111 (415) and 222 (520) and
// Tóth's 77,777 = 79,609; of February Kovács's 1,499 alone. The allowance of January: Kovács 200, Szabó 50, the sole trader 30 and Tóth's
// 9,000: -9,280.
TEST_F(ReturnCheckTest, AMoveDatedAfterAMonthLeavesTheMonthAtItsWorkplace) {
    db->exec("UPDATE Dolgozo_001 SET DG_MHKOD = '000100' WHERE DG_TORZSSZAM = '33333333333'");
    SaveDatedChange(dm->TableSzamfejt.databaseName(), QStringLiteral("001"), QStringLiteral("33333333333"),
                    EncodeDate(2016, 2, 1), {{"DG_MHKOD", "000900"}});
    auto& w = openWindow();
    build(w);
    const std::array<double, 12> tax = monthsOf("B001", "IR_001");
    EXPECT_NEAR(tax[0], 79609, 1e-6);
    EXPECT_NEAR(tax[1], 1499, 1e-6);
    EXPECT_NEAR(monthsOf("B001", "IR_018")[0], -9280, 1e-6);
}

// A father paid 240,000 in May with his five days (108) of 26,667: the payroll charged 330 of 27 %, 64,800,
// and 351 of 1.5 %, 3,600, on the wage; on the days 390, 26,667 * 0.27 = 7,200.09 -> 7,200, and 394,
// 26,667 * 0.015 = 400.005 -> 400. The tax is paid as 72,000 and the training contribution as 4,000, as the 08
// declares them. A 390 of the sole trader's own rows stays his.
TEST_F(ReturnCheckTest, TheFathersDaysChargesArePaidWithTheMonths) {
    employee("44444444444", "Apa Ádám", "000100", "84444444444");
    const Row rows[] = {
        {"44444444444", 5, "100", 240000, 240000}, {"44444444444", 5, "108", 26667, 26667},
        {"44444444444", 5, "330", 64800, 240000},  {"44444444444", 5, "351", 3600, 240000},
        {"44444444444", 5, "390", 7200, 26667},    {"44444444444", 5, "394", 400, 26667},
        {kSoleTrader, 5, "390", 270, 1000},
    };
    for (const Row& r : rows) addRow(r);
    const std::vector<Page> pages = build(openWindow());

    auto upToApril = [](std::array<double, 12> m) {
        for (int i = 4; i < 12; ++i) m[i] = 0;
        return m;
    };
    // May by hand; every month against the stored rows of both codes.
    EXPECT_NEAR(cell("B001", "IR_017", "5_OSSZEG").toDouble(), 72000, 1e-6);
    EXPECT_NEAR(cell("B001", "IR_019", "5_OSSZEG").toDouble(), 270, 1e-6);
    EXPECT_NEAR(cell("B001", "IR_022", "5_OSSZEG").toDouble(), 4000, 1e-6);
    EXPECT_NEAR(cell("B002", "IR_006", "5_OSSZEG").toDouble(), 4000, 1e-6);
    EXPECT_NEAR(cell("B002", "IR_010", "5_OSSZEG").toDouble(), 72270, 1e-6);
    expectNear(monthsOf("B001", "IR_017"), expected({{{"330", "390"}, Others}}), "SZHA");
    expectNear(monthsOf("B001", "IR_019"), expected({{{"330", "390"}, Sole}}), "SZHA EV");
    expectNear(monthsOf("B001", "IR_022"), expected({{{"351", "394"}, Others}}), "Szakkép");
    expectNear(monthsOf("B002", "IR_006"), expected({{{"351", "394"}, Others}}), "B002 Szakkép");
    expectNear(monthsOf("B002", "IR_010"), expected({{{"330", "390"}, Everybody}}, {280}), "B002 SZHA");
    // The months before keep their figures.
    expectNear(upToApril(monthsOf("B001", "IR_017")), upToApril(expected({{{"330"}, Others}})), "SZHA before May");
    EXPECT_NEAR(cell("B001", "IR_017", "SUM_OSSZEG").toDouble(), 500 + 72000, 1e-6);
    EXPECT_NEAR(cell("B001", "IR_022", "SUM_OSSZEG").toDouble(), 150 + 4000, 1e-6);

    // On the pages: May's column of the tax rows and the year's total.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(lineOf(pages[0], "SZHA"), (QStringList{"SZHA", "258", "500", "0", "0", "0", "72000", "0", "0", "0",
                                                      "0", "0", "0", "0", "72500"}));
    EXPECT_EQ(lineOf(pages[0], "Szakkép"), (QStringList{"Szakkép", "182", "150", "0", "0", "0", "4000", "0", "0",
                                                         "0", "0", "0", "0", "0", "4150"}));
    // The account: January 500 + the sole trader's 2,000 less the allowance 280, May 72,000 + his 270; to
    // transfer 2,220 / 1,000 -> 2 thousand, then 74,490 / 1,000 - 2 = 72.49 -> 72, 74 in all.
    EXPECT_EQ(lineOf(pages[1], "SZHA"), (QStringList{"SZHA", "258", "2220", "0", "0", "0", "72270", "0", "0", "0",
                                                      "0", "0", "0", "0", "74490"}));
    const double account = topOf(pages[1], "SZHA");
    QStringList thousands;
    for (const DrawItem& item : pages[1].items())
        if (item.kind == DrawItem::Text && std::abs(item.rect.top() - account - 4) < 0.01 && item.rect.left() > 34)
            thousands << item.lines.join('\n');
    EXPECT_EQ(thousands, (QStringList{"2", "0", "0", "0", "72", "0", "0", "0", "0", "0", "0", "0", "74"}));
    for (const Page& p : pages) expectNothingClipped(p, 5);
    savePdf(pages, "List_BevEllQRForm_Apa");
}

// A row named by its rate prints the rate its items were computed with: the setting of the value sets
// (the 2016 ones as delivered, then changed in the company's database) or the line of the table.
TEST_F(ReturnCheckTest, RowsNamedByARatePrintTheRateOfTheirSetting) {
    struct Case {
        const char* blokk;
        const char* sor;
        const char* delivered;  // with the 2016 settings
        const char* changed;    // after the change below
    };
    const Case cases[] = {
        {"B001", "IR_015", "BKJ EHO 27", "BKJ EHO 20"},  // "59", the figure without its sign
        {"B001", "IR_016", "BKJ EHO 14", "BKJ EHO 9"},   // "60"
        {"B001", "IR_020", "EHO 27%", "EHO 22%"},        // "26"
        {"B001", "IR_021", "EHO 14%", "EHO 12,5%"},      // "52"
        {"B001", "IR_026", "EKHO 20%", "EKHO 20%"},      // the table: 1.2 % + 18.8 %
        {"B001", "IR_027", "EKHO 11,1%", "EKHO 11,1%"},
        {"B001", "IR_028", "EKHO 15%", "EKHO 15%"},      // 9.5 % + 3.9 % + 1.6 %
        {"B001", "IR_029", "Felsz 15%", "Felsz 15%"},
        {"B001", "IR_017", "SZHA", "SZHA"},
    };
    build(openWindow());
    for (const Case& c : cases) EXPECT_EQ(cell(c.blokk, c.sor, "NEV").toString(), QString::fromUtf8(c.delivered)) << c.sor;
    delete window;
    window = nullptr;

    for (const auto& [key, percent] : {std::pair{"59", 20.0}, {"60", 9.0}, {"26", 22.0}, {"52", 12.5}})
        db->exec(QStringLiteral("INSERT OR REPLACE INTO Ertekkeszlet_001 (EK_TIPUS, EK_ERTEK, EK_ERTEKNUM) VALUES ('0', ?, ?)"),
                 {QString::fromLatin1(key), percent});
    const std::vector<Page> pages = build(openWindow());
    for (const Case& c : cases) EXPECT_EQ(cell(c.blokk, c.sor, "NEV").toString(), QString::fromUtf8(c.changed)) << c.sor;
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages[0].findText("EHO 12,5%"));
    // The collection accounts' EKHO rows are named by the table's rates too.
    EXPECT_EQ(cell("B002", "IR_017", "NEV").toString(), "EKHO 11,1%");
}

TEST_F(ReturnCheckTest, ItemsToTransferShowTheTickedMonthsWithAccountsAndThousands) {
    auto& w = openWindow({1, 2, 3});
    const std::vector<Page> pages = build(w);
    EXPECT_EQ(workRows("B001"), 0);
    EXPECT_EQ(cell("B002", "IR_011", "BANKSZLA").toString(), "10032000-06055950");
    EXPECT_EQ(cell("B002", "IR_011", "SZOVEG").toString(), "NAV Személyi jövedelemadó beszedési számla");
    expectNear(monthsOf("B002", "IR_011"), expected({{kIncomeTax, Others}}), "B002 SZJA 290");

    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_TRUE(p.findText("Utalandó tételek"));
    EXPECT_FALSE(p.findText("Bevallás ellenőrző"));
    EXPECT_TRUE(p.findText("Március"));
    EXPECT_FALSE(p.findText("Április"));
    EXPECT_FALSE(p.findText("Összesen"));
    EXPECT_TRUE(p.findText("Utalandó"));
    EXPECT_TRUE(p.findText("NAV Személyi jövedelemadó beszedési számla"));
    // SZJA 290: 1832, 1499, 2 forints give 2, 1, 0 thousands; no total is shown.
    const double szja = topOf(p, "290");
    QStringList thousands;
    for (const DrawItem& item : p.items())
        if (item.kind == DrawItem::Text && std::abs(item.rect.top() - szja - 4) < 0.01 && item.rect.left() > 34)
            thousands << item.lines.join('\n');
    EXPECT_EQ(thousands, (QStringList{"2", "1", "0"}));
    expectNothingClipped(p, 5);
    savePdf(pages, "List_BevEllQRForm_Utalando");
}

TEST_F(ReturnCheckTest, SoleTraderLinesByTheBoxAndByWhetherHeWasFound) {
    struct Case {
        const char* name;
        bool found;
        bool without;
        double szjaOthersJan;    // B001 IR_001, January
        double szjaSoleJan;      // B001 IR_002
        double allowanceJan;     // B001 IR_018
    };
    const double others = 1499 + 111 + 222;
    const Case cases[] = {
        {"found, his rows apart", true, false, others, 10000, -280},
        {"found and left out", true, true, others, 0, -250},
        {"not found: his rows count with the others", false, false, others + 10000, 0, -280},
        {"not found, box ticked", false, true, others + 10000, 0, -280},
    };
    for (const Case& c : cases) {
        db->exec(QStringLiteral("UPDATE Cegek SET CG_EVADOAZ = %1 WHERE CG_KOD = '001'")
                     .arg(c.found ? "'8123456789'" : "NULL"));
        prompts.clear();
        auto& w = openWindow({}, c.without);
        EXPECT_EQ(w.EditEV->text(), c.found ? kSoleTrader : "") << c.name;
        EXPECT_EQ(w.findChild<QLabel*>("LabelEVNev")->text(), c.found ? "Vállalkozó Viktor" : "") << c.name;
        EXPECT_EQ(w.ListBox1->count(), c.found ? 0 : 1) << c.name;
        if (!c.found) {
            EXPECT_EQ(w.ListBox1->item(0)->text(), "Nem található egyéni vállalkozó a számfejtésben.");
        }
        build(w);
        EXPECT_NEAR(cell("B001", "IR_001", "1_OSSZEG").toDouble(), c.szjaOthersJan, 1e-6) << c.name;
        EXPECT_NEAR(cell("B001", "IR_002", "1_OSSZEG").toDouble(), c.szjaSoleJan, 1e-6) << c.name;
        EXPECT_NEAR(cell("B001", "IR_018", "1_OSSZEG").toDouble(), c.allowanceJan, 1e-6) << c.name;
        EXPECT_NEAR(cell("B001", "IR_007", "SUM_OSSZEG").toDouble(), c.found && !c.without ? 1000 : 0, 1e-6) << c.name;
        delete window;
        window = nullptr;
    }
}

TEST_F(ReturnCheckTest, AQuoteInTheSoleTradersTaxIdentifierIsAValue) {
    // Values reach the statements bound: a tax identifier with a quote finds nobody and breaks nothing.
    db->exec("UPDATE Cegek SET CG_EVADOAZ = '1'' OR ''1' WHERE CG_KOD = '001'");
    auto& w = openWindow();
    EXPECT_EQ(w.EditEV->text(), "");
    build(w);
    EXPECT_NEAR(cell("B001", "IR_001", "1_OSSZEG").toDouble(), 1499 + 111 + 222 + 10000, 1e-6);
}

TEST_F(ReturnCheckTest, WindowFromTheMenuFindsTheSoleTraderAndPresetsTheRanges) {
    RegisterListWindows(*dm);
    EXPECT_EQ(titleOpenedAs<TList_BevEllForm>("TList_BevEllForm"), "Összesítő listák/Bevallás ellenőrző - Utalandó tételek");

    auto& w = open<TList_BevEllForm>();
    EXPECT_EQ(w.MaskEdit1->value(), "000100");
    EXPECT_EQ(w.MaskEdit2->value(), "000100");
    EXPECT_EQ(w.MaskEdit5->value(), "11111111111");
    EXPECT_EQ(w.MaskEdit6->value(), "99999999999");
    EXPECT_EQ(w.EditEV->text(), kSoleTrader);
    EXPECT_EQ(w.EditEVAdoazon->text(), "8123456789");
    for (QCheckBox* box : w.cbHo) EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(w.BitBtn1->text(), "Lista");
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    shoot("List_BevEllForm");
    w.MaskEdit6->setValue("");
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    w.MaskEdit6->setValue("99999999999");
    w.MaskEdit6->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.BitBtn1);
    const Preview seen = capturePreview([&] { w.BitBtn1->click(); });
    EXPECT_EQ(seen.title, "List_BevEllQRForm");
    EXPECT_EQ(seen.pages.size(), 2u);
}

}  // namespace
}  // namespace dv::test
