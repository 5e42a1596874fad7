// The items to transfer: every item's amount recomputed from the payroll and stored, linked items by the
// employee's current master record with the value bound, failures reported; the list grouped by bank
// account with the total and the amount to transfer in thousands.
#include <QPushButton>

#include "RecordsFixture.h"
#include "lists/ListWindows.h"
#include "lists/List_UtalTetel.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"
#include "support/DatedChange.h"

namespace dv::test {
namespace {

TEST(TransferAmount, ThousandsRoundedHalfAwayFromZero) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {14346, 14000}, {2500, 3000}, {2499, 2000}, {0, 0}, {-1500, -2000}, {999999999999, 1000000000000}};
    for (const auto& [total, expected] : cases) EXPECT_EQ(TransferAmount(total), expected) << total;
}

class TransferItemsTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        db->exec("DELETE FROM Jogcim_001 WHERE JC_KOD IN ('301','302','304','306','320','333')");
        const char* elements[][2] = {{"301", "Magánnyugdíjpénztári tagdíj"}, {"302", "Kiegészítő tagdíj"},
                                     {"304", "Munkaerő-piaci járulék"},      {"306", "Természetbeni eb. járulék"},
                                     {"320", "SZJA előleg"},                 {"333", "Munkáltatói kiegészítés"}};
        for (const auto& e : elements) insertRow("Jogcim_001", {{"JC_KOD", e[0]}, {"JC_NEV", QString::fromUtf8(e[1])}});
        insertRow("NyugP", {{"NP_KOD", "0001"}, {"NP_NEV", "Aranykor Nyugdíjpénztár"}, {"NP_RNEV", "Aranykor"}});
        insertRow("NyugP", {{"NP_KOD", "0002"}, {"NP_NEV", "Horizont Nyugdíjpénztár"}, {"NP_RNEV", "Horizont"}});
        for (const char* code : {"000100", "000900"})
            insertRow("MHely_001", {{"MH_KOD", code}, {"MH_NEV", code[3] == '1' ? "Műhely" : "Raktár"}});
        employee("11111111111", "Kovács Péter", "0001");
        employee("22222222222", "Szabó Anna", "0002");
        employee("33333333333", "Tóth Béla", "0001");
        const Row rows[] = {
            {"11111111111", 1, "320", 10000.4},         {"11111111111", 2, "320", 2345},
            {"11111111111", 3, "320", 500, "000900"},   {"22222222222", 4, "320", 7000},
            {"22222222222", 1, "306", 2000.6},          {"11111111111", 1, "301", 3000},
            {"22222222222", 1, "301", 4000},            {"33333333333", 2, "301", 1500},
            {"11111111111", 1, "304", 2499.6},          {"11111111111", 1, "333", 700},
            {"11111111111", 1, "302", 250},
        };
        for (const Row& r : rows) addRow(r);
        item("320", "", "", "11111111-22222222");
        item("306", "", "", "11111111-22222222");
        item("301", "0001", "DG_MNYP", "33333333-44444444");
        item("304", "", "", "55555555-66666666");
        item("302", "0001", "DG_NINCS", "77777777-88888888", 999);            // no such employee field
        item("333", "0001' OR '1'='1", "DG_MNYP", "77777777-88888888");       // a quote in the value
    }

    struct Row {
        const char* emp;
        int month;
        const char* code;
        double amount;
        const char* workplace = "000100";
    };
    void employee(const char* number, const char* name, const char* fund) {
        insertRow("Dolgozo_001", {{"DG_TORZSSZAM", number}, {"DG_NEV", QString::fromUtf8(name)}, {"DG_MNYP", fund}});
    }
    void addRow(const Row& r) {
        insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", r.emp},
                                   {"SF_HONAP", r.month},
                                   {"SF_KIFIZDAT", QStringLiteral("2016-%1-10").arg(r.month, 2, 10, QLatin1Char('0'))},
                                   {"SF_JCKOD", r.code},
                                   {"SF_OSSZEG", r.amount},
                                   {"SF_DGMHKOD", r.workplace},
                                   {"SF_SORSZAM", ++sequence_}});
    }
    void item(const char* code, const char* id, const char* link, const char* account,
              std::optional<double> amount = std::nullopt) {
        insertRow("Utal_001", {{"UT_JCKOD", code},
                               {"UT_AZON", *id ? QVariant(QString::fromLatin1(id)) : QVariant()},
                               {"UT_DOLGKAPCS", *link ? QVariant(link) : QVariant()},
                               {"UT_SZAMLA", account},
                               {"UT_OSSZEG", amount ? QVariant(*amount) : QVariant()}});
    }
    QVariant stored(const char* code) {
        auto st = db->prepare("SELECT UT_OSSZEG FROM Utal_001 WHERE UT_JCKOD = ?");
        st.bind(1, QString::fromLatin1(code));
        return st.step() ? st.value(0) : QVariant(QStringLiteral("<no item>"));
    }
    // Independently of the list: the code's rows of months 1 to 3 stored with workplace 000100, of the
    // employees whose fund is `fund` now (any employee when empty).
    double expected(const char* code, const char* fund = "") {
        return scalar(QStringLiteral("SELECT TOTAL(s.SF_OSSZEG) FROM Szamfejt_001 s LEFT JOIN Dolgozo_001 d ON "
                                     "d.DG_TORZSSZAM = s.SF_DGTORZSSZAM WHERE s.SF_JCKOD = '%1' AND s.SF_HONAP "
                                     "BETWEEN 1 AND 3 AND s.SF_DGMHKOD = '000100'%2")
                          .arg(QString::fromLatin1(code),
                               *fund ? QStringLiteral(" AND d.DG_MNYP = '%1'").arg(QString::fromLatin1(fund)) : QString()))
            .toDouble();
    }
    TList_UtalTetelForm& openWindow() {
        auto& w = open<TList_UtalTetelForm>();
        w.CurrencyEdit1->setValue("01");
        w.CurrencyEdit2->setValue("03");
        w.MaskEdit1->setValue("000100");
        w.MaskEdit2->setValue("000100");
        return w;
    }
    std::vector<Page> build(TList_UtalTetelForm& w) {
        std::vector<Page> pages;
        w.run([&] { pages = w.report()->QuickRep1.buildAll(); });
        return pages;
    }
    static int count(const Page& page, const QString& text) {
        int n = 0;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && item.lines.join('\n') == text) ++n;
        return n;
    }

private:
    int sequence_ = 0;
};

TEST_F(TransferItemsTest, AmountsAreStoredFromThePayrollEachRowOnce) {
    auto& w = openWindow();
    build(w);
    EXPECT_NEAR(stored("320").toDouble(), expected("320"), 1e-6);
    EXPECT_NEAR(stored("320").toDouble(), 12345.4, 1e-6);
    EXPECT_NEAR(stored("306").toDouble(), expected("306"), 1e-6);
    // The fund's fee: only the employees who belong to fund 0001 now.
    EXPECT_NEAR(stored("301").toDouble(), expected("301", "0001"), 1e-6);
    EXPECT_NEAR(stored("301").toDouble(), 4500, 1e-6);
    // A quote in the identifier is a value that no employee holds, not a condition.
    EXPECT_EQ(stored("333"), QVariant(0.0));
    // A link to a field the employee table lacks is reported, and the item keeps no amount (not the old one).
    EXPECT_TRUE(stored("302").isNull());
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_EQ(prompts.messageTexts()[0], "A(z) 302 jogcímű utalandó tétel összege nem számítható ki!\r"
                                         "A dolgozói tábla nem tartalmaz \"DG_NINCS\" nevű mezőt.");
    EXPECT_EQ(prompts.lastMessage()->caption, "Üzenetkezelő");

    // A second run over other months replaces every amount.
    w.CurrencyEdit1->setValue("04");
    w.CurrencyEdit2->setValue("04");
    build(w);
    EXPECT_NEAR(stored("320").toDouble(), 7000, 1e-6);
    EXPECT_EQ(stored("301"), QVariant(0.0));
}

// Szabó Anna belonged to fund 0001 in January and moved to fund 0002 by a change dated 1 February: her
// January fee of 4,000 is fund 0001's. The fund's fees of January to March: Kovács 3,000 (January), Tóth
// 1,500 (February), Szabó 4,000 (January) = 8,500; the other fund's item would take none of January.
TEST_F(TransferItemsTest, AFundsFeesOfAMonthGoToTheFundOfThatMonth) {
    db->exec("UPDATE Dolgozo_001 SET DG_MNYP = '0001' WHERE DG_TORZSSZAM = '22222222222'");
    SaveDatedChange(dm->TableSzamfejt.databaseName(), QStringLiteral("001"), QStringLiteral("22222222222"),
                    EncodeDate(2016, 2, 1), {{"DG_MNYP", "0002"}});
    auto& w = openWindow();
    build(w);
    EXPECT_NEAR(stored("301").toDouble(), 8500, 1e-6);
}

TEST_F(TransferItemsTest, ListGroupsByAccountWithTotalAndAmountToTransfer) {
    auto& w = openWindow();
    const std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_TRUE(p.findText("Utalandó tételek"));
    EXPECT_EQ(lineOf(p, "Munkahely:"), (QStringList{"Munkahely:", "000100 - 000100", "Hónap:", "01 - 03"}));
    EXPECT_EQ(lineOf(p, "Jogcím"), (QStringList{"Jogcím", "Jogcím neve", "Azonosító", "Számlaszám", "Összeg"}));

    // By account, then code; the zero and the failed items are not listed.
    EXPECT_EQ(lineOf(p, "306"), (QStringList{"306", "Természetbeni eb. járulék", "11111111-22222222", "2000,6"}));
    EXPECT_EQ(lineOf(p, "320"), (QStringList{"320", "SZJA előleg", "11111111-22222222", "12345,4"}));
    EXPECT_EQ(lineOf(p, "301"),
              (QStringList{"301", "Magánnyugdíjpénztári tagdíj", "0001", "Aranykor", "33333333-44444444", "4500"}));
    EXPECT_EQ(lineOf(p, "304"), (QStringList{"304", "Munkaerő-piaci járulék", "55555555-66666666", "2499,6"}));
    EXPECT_FALSE(p.findText("302"));
    EXPECT_FALSE(p.findText("333"));

    // 12345.4 and 2000.6: the total unrounded, the transfer from the forint-rounded items in thousands.
    EXPECT_EQ(count(p, "Összesen :"), 3);
    EXPECT_EQ(lineOf(p, "Összesen :", 0), (QStringList{"Összesen :", "14346"}));
    EXPECT_EQ(lineOf(p, "Utalandó :", 0), (QStringList{"Utalandó :", "14000"}));
    // The fund's account has no amount to transfer; 2499.6 is 2500 forints, 3 thousands.
    EXPECT_EQ(lineOf(p, "Összesen :", 1), (QStringList{"Összesen :", "4500"}));
    EXPECT_EQ(count(p, "Utalandó :"), 2);
    EXPECT_EQ(lineOf(p, "Összesen :", 2), (QStringList{"Összesen :", "2499,6"}));
    EXPECT_EQ(lineOf(p, "Utalandó :", 1), (QStringList{"Utalandó :", "3000"}));
    expectNothingClipped(p);
    savePdf(pages, "List_UtalTetelQRForm");
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

TEST_F(TransferItemsTest, HiddenEntryOpensThroughTheRegistryWithPresets) {
    // Hidden in the main menu, but registered.
    RegisterListWindows(*dm);
    EXPECT_EQ(titleOpenedAs<TList_UtalTetelForm>("TList_UtalTetelForm"), "Összesítő listák/Utalandó tételek");

    auto& w = open<TList_UtalTetelForm>();
    EXPECT_EQ(w.CurrencyEdit1->value(), "04");
    EXPECT_EQ(w.CurrencyEdit2->value(), "04");
    EXPECT_EQ(w.MaskEdit1->value(), "000100");
    EXPECT_EQ(w.MaskEdit2->value(), "000900");
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    shoot("List_UtalTetelForm");
    w.CurrencyEdit2->setValue("");
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    w.CurrencyEdit2->setValue("04");
    w.MaskEdit2->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.BitBtn1);
    const Preview seen = capturePreview([&] { w.BitBtn1->click(); });
    EXPECT_EQ(seen.title, "List_UtalTetelQRForm");
    ASSERT_EQ(seen.pages.size(), 1u);
    EXPECT_EQ(lineOf(seen.pages[0], "320"), (QStringList{"320", "SZJA előleg", "11111111-22222222", "7000"}));
}

}  // namespace
}  // namespace dv::test
