#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "RecordsFixture.h"
#include "core/EngineSetup.h"
#include "lists/FilteredPayrollList.h"
#include "lists/ListConditions.h"
#include "lists/ListLayout.h"
#include "lists/ListWindows.h"
#include "lists/List_Cimletjegyz.h"
#include "lists/List_Kifiz.h"
#include "lists/SocialTaxAllowance.h"
#include "lists/WorkTableList.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"

namespace dv::test {
namespace {

// ---- the allowance rule

TEST(SocialTaxAllowance, LargerOfTheExclusiveGroupsPlusTheRest) {
    struct Case {
        const char* name;
        std::vector<AllowanceRow> rows;
        double expected;
    };
    const Case cases[] = {
        {"no rows", {}, 0},
        {"A smaller", {{"328A", 10000}, {"328L", 15000}, {"328J", 2000}}, 17000},
        {"A larger", {{"328B", 15000}, {"328M", 10000}, {"3284", 2000}}, 17000},
        {"equal groups counted once", {{"328C", 8000}, {"328R", 8000}}, 8000},
        {"other codes change nothing", {{"327A", 99999}, {"328Z", 500}, {"750", 1}, {"328A", 100}}, 100},
        {"several rows of a group add", {{"328A", 100}, {"328D", 200}, {"328P", 250}, {"328E", 0.5}}, 300.5},
        {"a lower-case code is no code", {{"328a", 100}}, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(EffectiveSocialTaxAllowance(c.rows), c.expected) << c.name;
}

TEST(SocialTaxAllowance, EachEmployeeMonthOnItsOwn) {
    // January group A 5000, February group B 8000: by month 13000, over the whole year 8000.
    const std::vector<GroupedAllowanceRow> rows = {{"1", 2, "328L", 8000}, {"1", 1, "328A", 5000}};
    EXPECT_DOUBLE_EQ(EffectiveSocialTaxAllowanceByEmployeeMonth(rows), 13000);
    EXPECT_DOUBLE_EQ(EffectiveSocialTaxAllowance({{"328A", 5000}, {"328L", 8000}}), 8000);
    // Two employees in one month are two groups as well.
    EXPECT_DOUBLE_EQ(EffectiveSocialTaxAllowanceByEmployeeMonth({{"1", 1, "328A", 100}, {"2", 1, "328L", 300}}), 400);
}

// ---- the denomination split

TEST(CashDenominations, SplitOfAnAmount) {
    struct Case {
        const char* name;
        double amount;
        DenominationCounts expected;  // 20000 10000 5000 2000 1000 500 200 100 50 20 10 5 2 1
    };
    const Case cases[] = {
        {"fraction below half", 34567.4, {1, 1, 0, 2, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0}},
        {"a half rounds away", 0.5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"every note once", 38888, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"negative amount", -7500, {0, 0, -1, -1, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"half at a step", 2.5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"zero", 0, {}},
    };
    for (const Case& c : cases) {
        DenominationCounts counts{};
        SplitIntoDenominations(c.amount, counts);
        EXPECT_EQ(counts, c.expected) << c.name;
    }
}

// ---- the lists on the page

class PayrollListsTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        insertRow("KifHely_001", {{"KH_KOD", "000001"}, {"KH_NEV", "Központ"}});
        insertRow("KifHely_001", {{"KH_KOD", "000002"}, {"KH_NEV", "Telephely"}});
        // Place 000003 has rows but no master row; 000004 has rows on the date but no net payable.
        addPay("11111111111", "Kovács Péter", "000001", "750", 150000);
        addPay("11111111111", "Kovács Péter", "000001", "270", 200000);
        addPay("22222222222", "Szabó Anna", "000001", "750", 34567.4);
        addPay("33333333333", "Tóth Béla", "000002", "750", 98765);
        addPay("33333333333", "Tóth Béla", "000002", "750", 1000, "2016-04-08");  // another date
        addPay("44444444444", "Nagy Éva", "000003", "750", 50000);
        addPay("55555555555", "Kis Ádám", "000004", "271", 12345);
    }
    void addPay(const char* emp, const char* name, const char* place, const char* code, double amount,
                const char* date = "2016-05-10") {
        insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", emp}, {"SF_DGNEV", QString::fromUtf8(name)},
                                   {"SF_HONAP", 5}, {"SF_KIFIZDAT", date}, {"SF_JCKOD", code},
                                   {"SF_OSSZEG", amount}, {"SF_DGKHKOD", place}, {"SF_DGMHKOD", "000001"}});
    }
    double storedSum(const QString& where) {
        return scalar("SELECT TOTAL(SF_OSSZEG) FROM Szamfejt_001 WHERE " + where).toDouble();
    }
    template <class F>
    std::vector<Page> build(F& w, TDM1::FilterMethod filter) {
        std::vector<Page> pages;
        RunFilteredPayrollList(*dm, w.statement(), filter, [&] { pages = w.report()->QuickRep1.buildAll(); });
        return pages;
    }
    // The texts right of the label (its n-th occurrence), `down` mm lower, left to right.
    static QStringList lineRightOf(const Page& page, const QString& label, int occurrence, double down = 0) {
        const DrawItem* found = nullptr;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && item.lines.join('\n') == label && occurrence-- == 0) {
                found = &item;
                break;
            }
        if (!found) return {"<no label>"};
        std::vector<const DrawItem*> line;
        for (const DrawItem& item : page.items())
            if (item.kind == DrawItem::Text && std::abs(item.rect.top() - found->rect.top() - down) < 0.01 &&
                item.rect.left() > found->rect.left())
                line.push_back(&item);
        std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
        QStringList texts;
        for (const DrawItem* item : line) texts << item->lines.join('\n');
        return texts;
    }
    MaskEdit* edit(const char* name) { return window->findChild<MaskEdit*>(name); }
    DateEdit* date(const char* name) { return window->findChild<DateEdit*>(name); }
    QPushButton* print() { return window->findChild<QPushButton*>("BitBtn1"); }
};

TEST_F(PayrollListsTest, PaymentListOnePagePerPlaceWithItsTotal) {
    auto& w = open<TList_KifizForm>();
    EXPECT_EQ(w.windowTitle(), "Kifizetési listák/Kifizetési lista");
    EXPECT_EQ(date("DateEdit1")->valueText(), "2016.05.10");
    EXPECT_EQ(edit("MaskEdit3")->value(), "000001");
    EXPECT_EQ(edit("MaskEdit4")->value(), "000004");
    EXPECT_EQ(w.Label7->text(), "Központ");
    EXPECT_TRUE(print()->isEnabled());
    shoot("List_KifizForm");

    const std::vector<Page> pages = build(w, &TDM1::List_KifizFilter);
    ASSERT_EQ(pages.size(), 4u);
    const char* places[] = {"Központ", "Telephely", "", ""};
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(beside(pages[i], "Kifizető hely :"), QString::fromUtf8(places[i])) << i;
        EXPECT_TRUE(pages[i].findText("Kifizetési lista")) << i;
        EXPECT_TRUE(pages[i].findText(QStringLiteral("Lapszám : %1").arg(i + 1))) << i;
        expectNothingClipped(pages[i]);
    }
    // Page 1: the two employees with a net payable, in the table's order, and the place's total.
    EXPECT_EQ(beside(pages[0], "11111111111"), "Kovács Péter");
    EXPECT_EQ(beside(pages[0], "Kovács Péter"), "2016.05.10");
    EXPECT_EQ(beside(pages[0], "2016.05.10"), "150000");
    EXPECT_EQ(beside(pages[0], "Szabó Anna"), "2016.05.10");
    EXPECT_TRUE(pages[0].findText("34567,4"));  // lines and total print amounts alike
    EXPECT_FALSE(pages[0].findText("200000"));  // not a net payable
    EXPECT_EQ(beside(pages[0], "Kifizetőhely összesen :"),
              FloatText(storedSum("SF_DGKHKOD='000001' AND SF_JCKOD='750' AND SF_KIFIZDAT='2016-05-10'")));
    EXPECT_EQ(beside(pages[0], "Kifizetőhely összesen :"), "184567,4");
    // Page 2: only the row of the chosen date.
    EXPECT_EQ(beside(pages[1], "Kifizetőhely összesen :"), "98765");
    EXPECT_FALSE(pages[1].findText("1000"));
    // Page 3: a place missing from the master table prints with an empty name.
    EXPECT_EQ(beside(pages[2], "Kifizetőhely összesen :"), "50000");
    // Page 4: rows on the date but no net payable: the header alone, no total line.
    EXPECT_FALSE(pages[3].findText("Kifizetőhely összesen :"));
    EXPECT_FALSE(pages[3].findText("Kis Ádám"));
    savePdf(pages, "List_KifizQRForm");

    // After the run the payroll handle is unfiltered and the shared query empty.
    EXPECT_FALSE(dm->TableSzamfejt.filtered());
    EXPECT_FALSE(dm->TableSzamfejt.hasFilterRecord());
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

TEST_F(PayrollListsTest, PaymentListSameTotalsOnASecondRunAndHeaderAloneWhenNothingMatches) {
    auto& w = open<TList_KifizForm>();
    const std::vector<Page> first = build(w, &TDM1::List_KifizFilter);
    const std::vector<Page> second = build(w, &TDM1::List_KifizFilter);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(beside(second[0], "Kifizetőhely összesen :"), beside(first[0], "Kifizetőhely összesen :"));

    // A quote in a bound is a value like any other: no rows, one page with the header.
    for (const char* from : {"000009", "1' OR '1'='1"}) {
        edit("MaskEdit3")->setValue(QString::fromLatin1(from));
        const std::vector<Page> pages = build(w, &TDM1::List_KifizFilter);
        ASSERT_EQ(pages.size(), 1u) << from;
        EXPECT_TRUE(pages[0].findText("Kifizetési lista"));
        EXPECT_FALSE(pages[0].findText("Kifizetőhely összesen :"));
    }
}

TEST_F(PayrollListsTest, FilterAndQueryAreRestoredWhenThePreviewFails) {
    auto& w = open<TList_KifizForm>();
    EXPECT_THROW(RunFilteredPayrollList(*dm, w.statement(), &TDM1::List_KifizFilter,
                                        [] { throw std::runtime_error("preview failed"); }),
                 std::runtime_error);
    EXPECT_FALSE(dm->TableSzamfejt.filtered());
    EXPECT_FALSE(dm->TableSzamfejt.hasFilterRecord());
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

TEST_F(PayrollListsTest, CashDenominationsPerPlaceAndInTotal) {
    auto& w = open<TList_CimletjegyzForm>();
    EXPECT_EQ(w.windowTitle(), "Kifizetési listák/Címletjegyzék");
    edit("MaskEdit4")->setValue("000002");
    const std::vector<Page> pages = build(w, &TDM1::List_CimletjegyzFilter);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_EQ(beside(p, "Kifiz. dat. :"), "2016.05.10");
    EXPECT_EQ(beside(p, "Kifiz. hely :"), "000001 - 000002");
    // Two places and the total, each with its amount; the total equals the stored net payables.
    EXPECT_EQ(beside(p, "Kifizetőhely :", 0), "000001");
    EXPECT_EQ(beside(p, "Kifizetőhely :", 1), "000002");
    EXPECT_EQ(beside(p, "Összesen :"),
              FloatText(storedSum("SF_DGKHKOD IN ('000001','000002') AND SF_JCKOD='750' AND SF_KIFIZDAT='2016-05-10'")));
    // The 2 and 1 forint coins are not printed; the rest of the headings are.
    const QStringList headings = {"20000", "10000", "5000", "2000", "1000", "500", "200", "100", "50", "20", "10", "5"};
    for (int band = 0; band < 3; ++band) {
        EXPECT_EQ(lineRightOf(p, "Címlet :", band), headings) << band;
        EXPECT_EQ(lineRightOf(p, "Címlet :", band, kListLine).size(), headings.size()) << band;
    }
    expectNothingClipped(p);
    savePdf(pages, "List_CimletjegyzQRForm");
}

TEST_F(PayrollListsTest, CashDenominationCountsOnThePage) {
    auto& w = open<TList_CimletjegyzForm>();
    const std::vector<Page> pages = build(w, &TDM1::List_CimletjegyzFilter);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    // Counts under the headings, per place and in total (2 and 1 forint not printed).
    const QStringList zero = QString("0,0,0,0,0,0,0,0,0,0,0,0").split(',');
    // 000001: 150000 and 34567.4
    EXPECT_EQ(lineRightOf(p, "Címlet :", 0, kListLine), QString("8,2,0,2,0,1,0,0,1,0,1,1").split(','));
    // 000002: 98765
    EXPECT_EQ(lineRightOf(p, "Címlet :", 1, kListLine), QString("4,1,1,1,1,1,1,0,1,0,1,1").split(','));
    // 000004: no net payable: amount 0 and zero counts.
    EXPECT_EQ(beside(p, "Kifizetőhely :", 3), "000004");
    EXPECT_EQ(lineRightOf(p, "Címlet :", 3, kListLine), zero);
    // The total is the sum of the places' counts.
    EXPECT_EQ(lineRightOf(p, "Címlet :", 4, kListLine), QString("14,4,1,3,1,2,1,0,2,0,2,2").split(','));
}

TEST_F(PayrollListsTest, SelectionWindowChecksCodesAndDates) {
    open<TList_KifizForm>();
    edit("MaskEdit4")->setValue("000002");  // the preset 000004 has no master row
    typeInto(edit("MaskEdit3"), "000007");
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ilyen kifizető hely nem létezik!"});
    EXPECT_EQ(edit("MaskEdit3")->value(), "");
    EXPECT_EQ(QApplication::focusWidget(), edit("MaskEdit3")) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_FALSE(print()->isEnabled());

    typeInto(edit("MaskEdit3"), "000002");
    typeInto(date("DateEdit1"), "20210105");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts().last(), "Ellenőrizze le helyesen írta-e be a dátumot!");
    EXPECT_EQ(date("DateEdit1")->valueText(), "2021.01.05");
    typeInto(date("DateEdit1"), "20160230");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts().last(), "Ilyen dátum nem létezik!");
    EXPECT_EQ(date("DateEdit1")->date(), std::optional<DateTime>(0));
    EXPECT_FALSE(print()->isEnabled());
    typeInto(date("DateEdit1"), "20160510");
    EXPECT_TRUE(print()->isEnabled());

    // Enter moves on, and from the last edit to the print button.
    date("DateEdit1")->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit("MaskEdit3"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit("MaskEdit4"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), print());
}

TEST_F(PayrollListsTest, EmptyPayrollGivesEmptyPresetsAndNoPrinting) {
    db->exec("DELETE FROM Szamfejt_001");
    auto& w = open<TList_CimletjegyzForm>();
    EXPECT_EQ(edit("MaskEdit3")->value(), "");
    EXPECT_FALSE(print()->isEnabled());
    window = nullptr;
    w.reject();
    delete &w;
    // Closing gives the tables back closed and writable, and the shared query empty.
    EXPECT_FALSE(dm->TableSzamfejt.active());
    EXPECT_FALSE(dm->TableSzamfejt.readOnly());
    EXPECT_FALSE(dm->TableKifhely.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

TEST_F(PayrollListsTest, PrintButtonPreviewsThroughTheCommonPreview) {
    open<TList_KifizForm>();
    const Preview seen = capturePreview([&] { print()->click(); });
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "List_KifizQRForm");
    EXPECT_EQ(seen.pages.size(), 4u);
    EXPECT_FALSE(dm->TableSzamfejt.filtered());
    EXPECT_TRUE(print()->isEnabled());
}

TEST_F(PayrollListsTest, RangeConditionsBindEveryValue) {
    ListStatement s;
    s.lines << "Select SF_DGTORZSSZAM From 'Szamfejt_001'";
    ListConditions where(s);
    where.range("SF_DGKHKOD", " 000001 ", "000002");
    where.monthRange(5, 5);
    where.optionalRange("SF_MUNKSZAM", "000001", "");
    where.equals("SF_JCKOD", "750");
    s.lines << "Order By SF_DGTORZSSZAM";
    EXPECT_EQ(s.lines, (QStringList{"Select SF_DGTORZSSZAM From 'Szamfejt_001'",
                                    "Where SF_DGKHKOD >= :f1 And SF_DGKHKOD <= :f2",
                                    "And SF_HONAP >= :f3 And SF_HONAP <= :f4",
                                    "And (SF_MUNKSZAM >= :f5 Or SF_MUNKSZAM Is Null)", "And SF_JCKOD = :f6",
                                    "Order By SF_DGTORZSSZAM"}));
    EXPECT_EQ(s.values[0].second.toString(), "000001");
    QStringList got;
    RunQueryList(dm->Query1, s, [&] {
        for (; !dm->Query1.eof(); dm->Query1.next()) got << dm->Query1.fieldByName("SF_DGTORZSSZAM").asString();
    });
    EXPECT_EQ(got, (QStringList{"11111111111", "22222222222", "33333333333", "33333333333"}));
}

TEST_F(PayrollListsTest, WorkTableFailuresAreReportedAndTheHandleIsGivenBack) {
    int previews = 0;
    WorkTableRun run;
    run.stem = "List_Proba";
    run.fill = [](TDM1&, const QString&) -> bool { throw std::runtime_error("nincs hely"); };
    run.preview = [&] { ++previews; };
    EXPECT_FALSE(RunWorkTableList(*dm, run));
    EXPECT_EQ(prompts.messageTexts().last(), QString("HIBA történt a lista táblájának feltöltésekor! \rnincs hely"));
    EXPECT_EQ(previews, 0);

    run.fill = [](TDM1& m, const QString& name) {
        if (!CreateParadoxTable(m.Table1.databaseName(), name, {"KOD"}, "KOD", {1}, {6})) return false;
        m.Table1.open();
        m.Table1.append();
        m.Table1.fieldByName("KOD").setAsString("000001");
        m.Table1.post();
        m.Table1.close();
        return true;
    };
    run.preview = [&] {
        EXPECT_EQ(dm->Table1.fieldByName("KOD").asString(), "000001");
        throw std::runtime_error("nincs nyomtató");
    };
    EXPECT_FALSE(RunWorkTableList(*dm, run));
    EXPECT_EQ(prompts.messageTexts().last(), QString("HIBA történt a lista megjelenítésekor! \rnincs nyomtató"));
    EXPECT_FALSE(dm->Table1.active());
    EXPECT_TRUE(dm->Table1.tableName().isEmpty());
    // The table carries the workstation's name.
    EXPECT_EQ(WorkTableName("List_Proba"), "List_Proba" + ComputerNameSuffix());
}

TEST_F(PayrollListsTest, ListWindowsAreRegisteredUnderTheMenuNames) {
    RegisterListWindows(*dm);
    for (const char* name : {"TList_KifizForm", "TList_CimletjegyzForm"})
        EXPECT_TRUE(WindowRegistry::instance().has(QString::fromLatin1(name))) << name;
}

}  // namespace
}  // namespace dv::test
