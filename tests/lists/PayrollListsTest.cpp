/*
 * Checks the payroll lists with Google Test. Two pure rules, the social tax allowance and the
 * split of an amount into notes and coins, are checked through tables of cases. Each list window
 * is opened over a seeded database, driven through its edits and keys, and its report is built
 * into pages that are searched for text beside labels. PayrollListsTest seeds pay places and pay
 * rows, and DeductionListTest, PayElementListTest and AllowanceSummaryTest run its SetUp first and
 * then reshape the payroll table for their own list. Builds go through the same runners the print
 * button uses, and many tests then check that the shared query and the payroll handle are left
 * closed, unfiltered and empty.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "RecordsFixture.h"
#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "listkit/BandComputedList.h"
#include "listkit/FilteredPayrollList.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/QueryList.h"
#include "listkit/WorkTableList.h"
#include "lists/ListWindows.h"
#include "lists/List_Cimletjegyz.h"
#include "lists/List_Jogcim.h"
#include "lists/List_Kifiz.h"
#include "lists/List_KifizJarul.h"
#include "lists/List_MunkidoKedvOssz.h"
#include "payroll/SocialTaxAllowance.h"
#include "pickers/KivalasztSQL.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"
#include "support/OtherWorkstation.h"

namespace dv::test {
namespace {

// ---- the allowance rule

TEST(SocialTaxAllowance, LargerOfTheExclusiveGroupsPlusTheRest) {
    // One row of the table: name labels a failing case through the stream on EXPECT_DOUBLE_EQ, and
    // rows holds the code and amount pairs passed as they stand.
    struct Case {
        const char* name;
        std::vector<AllowanceRow> rows;
        double expected;
    };
    // The cases expect 328A to 328E in one group and 328L, 328M, 328P and 328R in the other, with
    // the larger group kept and 328J or 3284 added on top. For "A smaller" that is max(10000,
    // 15000) + 2000 = 17000. Codes outside these, and lower-case letters, add nothing.
    const Case cases[] = {
        {"no rows", {}, 0},
        {"A smaller", {{"328A", 10000}, {"328L", 15000}, {"328J", 2000}}, 17000},
        {"A larger", {{"328B", 15000}, {"328M", 10000}, {"3284", 2000}}, 17000},
        {"equal groups counted once", {{"328C", 8000}, {"328R", 8000}}, 8000},
        {"other codes change nothing", {{"327A", 99999}, {"328Z", 500}, {"750", 1}, {"328A", 100}}, 100},
        {"several rows of a group add", {{"328A", 100}, {"328D", 200}, {"328P", 250}, {"328E", 0.5}}, 300.5},
        {"a lower-case code is no code", {{"328a", 100}}, 0},
    };
    // Every case runs even after one fails, and its name is printed with the failure.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(EffectiveSocialTaxAllowance(c.rows), c.expected) << c.name;
}

// The grouping is by employee and month, so the larger-group rule is applied inside each pair and
// the results are then added.
TEST(SocialTaxAllowance, EachEmployeeMonthOnItsOwn) {
    // January group A 5000, February group B 8000: by month 13000, over the whole year 8000.
    const std::vector<GroupedAllowanceRow> rows = {{"1", 2, "328L", 8000}, {"1", 1, "328A", 5000}};
    // Month 1 keeps 5000 and month 2 keeps 8000, so 5000 + 8000 = 13000.
    EXPECT_DOUBLE_EQ(EffectiveSocialTaxAllowanceByEmployeeMonth(rows), 13000);
    // With no grouping the same two rows compete, and only max(5000, 8000) = 8000 is kept.
    EXPECT_DOUBLE_EQ(EffectiveSocialTaxAllowance({{"328A", 5000}, {"328L", 8000}}), 8000);
    // Two employees in one month are two groups as well.
    EXPECT_DOUBLE_EQ(EffectiveSocialTaxAllowanceByEmployeeMonth({{"1", 1, "328A", 100}, {"2", 1, "328L", 300}}), 400);
}

// ---- the denomination split

TEST(CashDenominations, SplitOfAnAmount) {
    // One split case: an amount and the count expected for each denomination, largest first.
    struct Case {
        const char* name;
        double amount;
        DenominationCounts expected;  // 20000 10000 5000 2000 1000 500 200 100 50 20 10 5 2 1
    };
    // 34567.4 rounds to 34567 = 20000 + 10000 + 2×2000 + 500 + 50 + 10 + 5 + 2. This gives the
    // counts 1,1,0,2,0,1,0,0,1,0,1,1,1,0.
    const Case cases[] = {
        {"fraction below half", 34567.4, {1, 1, 0, 2, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0}},
        {"a half rounds away", 0.5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"every note once", 38888, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"negative amount", -7500, {0, 0, -1, -1, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"half at a step", 2.5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"zero", 0, {}},
    };
    for (const Case& c : cases) {
        // Counts start at zero in each case, so a value left over from an earlier case cannot
        // reach the comparison.
        DenominationCounts counts{};
        SplitIntoDenominations(c.amount, counts);
        EXPECT_EQ(counts, c.expected) << c.name;
    }
}

// ---- the lists on the page

class PayrollListsTest : public RecordsTest {
protected:
    // The base fixture's setup runs first. Only places 000001 and 000002 get a master row with a
    // name.
    void SetUp() override {
        RecordsTest::SetUp();
        insertRow("KifHely_001", {{"KH_KOD", "000001"}, {"KH_NEV", "Központ"}});
        insertRow("KifHely_001", {{"KH_KOD", "000002"}, {"KH_NEV", "Telephely"}});
        // Place 000003 has rows but no master row; 000004 has rows on the date but no net payable.
        addPay("11111111111", "Kovács Péter", "000001", "750", 150000);
        // Code 270 shares the place and date of the first 750 row, so the payment list must leave
        // its 200000 out.
        addPay("11111111111", "Kovács Péter", "000001", "270", 200000);
        addPay("22222222222", "Szabó Anna", "000001", "750", 34567.4);
        addPay("33333333333", "Tóth Béla", "000002", "750", 98765);
        addPay("33333333333", "Tóth Béla", "000002", "750", 1000, "2016-04-08");  // another date
        addPay("44444444444", "Nagy Éva", "000003", "750", 50000);
        // Place 000004's only row carries code 271, so it has rows on the date but none with code
        // 750.
        addPay("55555555555", "Kis Ádám", "000004", "271", 12345);
    }
    // Every row gets month 5 and 000001 in SF_DGMHKOD, and the date defaults to the list's preset
    // date. The name goes through fromUtf8 because the literals hold accented letters.
    void addPay(const char* emp, const char* name, const char* place, const char* code, double amount,
                const char* date = "2016-05-10") {
        insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", emp}, {"SF_DGNEV", QString::fromUtf8(name)},
                                   {"SF_HONAP", 5}, {"SF_KIFIZDAT", date}, {"SF_JCKOD", code},
                                   {"SF_OSSZEG", amount}, {"SF_DGKHKOD", place}, {"SF_DGMHKOD", "000001"}});
    }
    // TOTAL in SQLite returns 0.0 rather than NULL when no row matches, so the helper gives 0 for
    // an empty selection.
    double storedSum(const QString& where) {
        return scalar("SELECT TOTAL(SF_OSSZEG) FROM Szamfejt_001 WHERE " + where).toDouble();
    }
    // Works for any list window that offers statement() and report(). The pages are built inside
    // the callback, which RunFilteredPayrollList calls while its filter and query are in place.
    template <class F>
    std::vector<Page> build(F& w) {
        std::vector<Page> pages;
        RunFilteredPayrollList(*dm, w.statement(), *w.report(), [&] { pages = w.report()->QuickRep1.buildAll(); });
        return pages;
    }
    // The helpers look controls up by object name in the current window; findChild returns null
    // when no child has that name.
    MaskEdit* edit(const char* name) { return window->findChild<MaskEdit*>(name); }
    DateEdit* date(const char* name) { return window->findChild<DateEdit*>(name); }
    QPushButton* print() { return window->findChild<QPushButton*>("BitBtn1"); }
};

// Builds the payment list over the seeded rows and checks its presets, one page per place, the
// lines, the totals and the state left after the run.
TEST_F(PayrollListsTest, PaymentListOnePagePerPlaceWithItsTotal) {
    auto& w = open<TList_KifizForm>();
    EXPECT_EQ(w.windowTitle(), "Kifizetési listák/Kifizetési lista");
    // The presets come from the payroll data: the payment date and the lowest and highest place
    // codes, 000001 and 000004.
    EXPECT_EQ(date("DateEdit1")->valueText(), "2016.05.10");
    EXPECT_EQ(edit("MaskEdit3")->value(), "000001");
    EXPECT_EQ(edit("MaskEdit4")->value(), "000004");
    // Label7 shows the master name of the place in MaskEdit3.
    EXPECT_EQ(w.Label7->text(), "Központ");
    EXPECT_TRUE(print()->isEnabled());
    shoot("List_KifizForm");

    const std::vector<Page> pages = build(w);
    // There is one page for each place from 000001 to 000004, including the two places that have
    // no master row.
    ASSERT_EQ(pages.size(), 4u);
    // Places 000003 and 000004 have no master row, so the text beside the place label is empty on
    // pages 3 and 4.
    const char* places[] = {"Központ", "Telephely", "", ""};
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(beside(pages[i], "Kifizető hely :"), QString::fromUtf8(places[i])) << i;
        EXPECT_TRUE(pages[i].findText("Kifizetési lista")) << i;
        // Page numbers run from 1 to 4 in the same order as the places.
        EXPECT_TRUE(pages[i].findText(QStringLiteral("Lapszám : %1").arg(i + 1))) << i;
        expectNothingClipped(pages[i]);
    }
    // Page 1: the two employees with a net payable, in the table's order, and the place's total.
    EXPECT_EQ(beside(pages[0], "11111111111"), "Kovács Péter");
    // beside() reads the text to the right of its argument, so this walks one line: number, then
    // name, then date, then amount.
    EXPECT_EQ(beside(pages[0], "Kovács Péter"), "2016.05.10");
    EXPECT_EQ(beside(pages[0], "2016.05.10"), "150000");
    EXPECT_EQ(beside(pages[0], "Szabó Anna"), "2016.05.10");
    // Amounts print with a decimal comma, so 34567.4 appears as "34567,4".
    EXPECT_TRUE(pages[0].findText("34567,4"));  // lines and total print amounts alike
    EXPECT_FALSE(pages[0].findText("200000"));  // not a net payable
    // The expected value is the stored net payable sum of the place on the date, 150000 + 34567.4
    // = 184567.4, formatted by FloatText the way the page prints it.
    EXPECT_EQ(beside(pages[0], "Kifizetőhely összesen :"),
              FloatText(storedSum("SF_DGKHKOD='000001' AND SF_JCKOD='750' AND SF_KIFIZDAT='2016-05-10'")));
    EXPECT_EQ(beside(pages[0], "Kifizetőhely összesen :"), "184567,4");
    // Page 2: only the row of the chosen date.
    EXPECT_EQ(beside(pages[1], "Kifizetőhely összesen :"), "98765");
    // Place 000002's 1000 row has another date, so the total is 98765 alone.
    EXPECT_FALSE(pages[1].findText("1000"));
    // Page 3: a place missing from the master table prints with an empty name.
    EXPECT_EQ(beside(pages[2], "Kifizetőhely összesen :"), "50000");
    // Page 4: rows on the date but no net payable: the header alone, no total line.
    EXPECT_FALSE(pages[3].findText("Kifizetőhely összesen :"));
    // Place 000004's only row has code 271, so no employee line is printed for it either.
    EXPECT_FALSE(pages[3].findText("Kis Ádám"));
    savePdf(pages, "List_KifizQRForm");

    // After the run the payroll handle is unfiltered and the shared query empty.
    EXPECT_FALSE(dm->TableSzamfejt.filtered());
    EXPECT_FALSE(dm->TableSzamfejt.hasFilterRecord());
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

// A second build reuses the same window and must not add to the totals of the first one.
TEST_F(PayrollListsTest, PaymentListSameTotalsOnASecondRunAndHeaderAloneWhenNothingMatches) {
    auto& w = open<TList_KifizForm>();
    const std::vector<Page> first = build(w);
    const std::vector<Page> second = build(w);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(beside(second[0], "Kifizetőhely összesen :"), beside(first[0], "Kifizetőhely összesen :"));

    // A quote in a bound is a value like any other: no rows, one page with the header.
    for (const char* from : {"000009", "1' OR '1'='1"}) {
        // 000009 is above the preset upper bound 000004, so no place falls in the range. The
        // quoted text is bound as a plain value and matches no code, so it must also give the
        // empty result.
        edit("MaskEdit3")->setValue(QString::fromLatin1(from));
        const std::vector<Page> pages = build(w);
        // An empty selection still yields exactly one page carrying the title.
        ASSERT_EQ(pages.size(), 1u) << from;
        EXPECT_TRUE(pages[0].findText("Kifizetési lista"));
        EXPECT_FALSE(pages[0].findText("Kifizetőhely összesen :"));
    }
}

// Makes the preview throw after the build to show that the runner lets the exception out and still
// gives back every resource it took.
TEST_F(PayrollListsTest, GroupRowsAndQueryAreGivenBackWhenThePreviewFails) {
    auto& w = open<TList_KifizForm>();
    EXPECT_THROW(RunFilteredPayrollList(*dm, w.statement(), *w.report(),
                                        [&] {
                                            w.report()->QuickRep1.buildAll();
                                            throw std::runtime_error("preview failed");
                                        }),
                 std::runtime_error);
    // The report's group query is closed and its SQL cleared after the exception, as after a
    // normal run.
    EXPECT_FALSE(w.report()->groupRows().active());
    EXPECT_TRUE(w.report()->groupRows().sql().isEmpty());
    EXPECT_FALSE(dm->TableSzamfejt.filtered());
    EXPECT_FALSE(dm->TableSzamfejt.hasFilterRecord());
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

// Limits the cash denomination list to places 000001 and 000002 and checks the echo, the headings
// and the total.
TEST_F(PayrollListsTest, CashDenominationsPerPlaceAndInTotal) {
    auto& w = open<TList_CimletjegyzForm>();
    EXPECT_EQ(w.windowTitle(), "Kifizetési listák/Címletjegyzék");
    edit("MaskEdit4")->setValue("000002");
    const std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_EQ(beside(p, "Kifiz. dat. :"), "2016.05.10");
    // The place range is echoed as "from - to".
    EXPECT_EQ(beside(p, "Kifiz. hely :"), "000001 - 000002");
    // Two places and the total, each with its amount; the total equals the stored net payables.
    EXPECT_EQ(beside(p, "Kifizetőhely :", 0), "000001");
    EXPECT_EQ(beside(p, "Kifizetőhely :", 1), "000002");
    // The total must equal the stored net payables of the two places on the date: 150000 + 34567.4
    // + 98765 = 283332.4.
    EXPECT_EQ(beside(p, "Összesen :"),
              FloatText(storedSum("SF_DGKHKOD IN ('000001','000002') AND SF_JCKOD='750' AND SF_KIFIZDAT='2016-05-10'")));
    // The 2 and 1 forint coins are not printed; the rest of the headings are, the two largest notes in
    // thousands.
    const QStringList headings = {"20e", "10e", "5000", "2000", "1000", "500", "200", "100", "50", "20", "10", "5"};
    // Bands 0 and 1 are the two places and band 2 is the total. Each band repeats the headings.
    for (int band = 0; band < 3; ++band) {
        EXPECT_EQ(lineRightOf(p, "Címlet :", band), headings) << band;
        // kListLine reads one list line below the headings, where the counts stand, and there must
        // be one count under each heading.
        EXPECT_EQ(lineRightOf(p, "Címlet :", band, kListLine).size(), headings.size()) << band;
    }
    expectNothingClipped(p);
    savePdf(pages, "List_CimletjegyzQRForm");
}

// With the default range up to 000004 there are four place bands (0 to 3), and the total is band
// 4.
TEST_F(PayrollListsTest, CashDenominationCountsOnThePage) {
    auto& w = open<TList_CimletjegyzForm>();
    const std::vector<Page> pages = build(w);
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
    // A place without a net payable is still listed, with an amount of 0 and a count of 0
    // everywhere.
    EXPECT_EQ(lineRightOf(p, "Címlet :", 3, kListLine), zero);
    // The total is the sum of the places' counts.
    EXPECT_EQ(lineRightOf(p, "Címlet :", 4, kListLine), QString("14,4,1,3,1,2,1,0,2,0,2,2").split(','));
}

TEST_F(PayrollListsTest, CashDenominationsListThePlacesOfTheDateWithinTheRange) {
    // Places found one after the other along the date's index: each place of the date within the range
    // once, in code order, whatever its items are (000004 has no net payable); 000002's April item
    // belongs to another date.
    struct Case {
        const char* from;
        const char* to;
        const char* date;
        QStringList places;
    };
    const Case cases[] = {
        {"000001", "000004", "2016.05.10", {"000001", "000002", "000003", "000004"}},
        {"000002", "000003", "2016.05.10", {"000002", "000003"}},
        {"000003", "000003", "2016.05.10", {"000003"}},
        {"000000", "000001", "2016.05.10", {"000001"}},
        {"000004", "000009", "2016.05.10", {"000004"}},
        {"000001", "000004", "2016.04.08", {"000002"}},
    };
    for (const Case& c : cases) {
        // The trace puts the bounds and the date of the case on every failure inside the loop.
        SCOPED_TRACE(std::string(c.from) + "-" + c.to + " " + c.date);
        // A fresh window for each case, closed at the end of the loop, so the presets of one case
        // do not carry into the next.
        auto& w = open<TList_CimletjegyzForm>();
        edit("MaskEdit3")->setValue(c.from);
        edit("MaskEdit4")->setValue(c.to);
        date("DateEdit1")->setValueText(c.date);
        const std::vector<Page> pages = build(w);
        ASSERT_EQ(pages.size(), 1u);
        QStringList places;
        // The number of place labels on the page decides how many place codes are read.
        for (int i = 0; i < pages[0].texts().count("Kifizetőhely :"); ++i)
            places << beside(pages[0], "Kifizetőhely :", i);
        EXPECT_EQ(places, c.places);
        w.close();
    }
}

// Checks the validation of the place and date edits, its effect on the print button, and the Enter
// key order.
TEST_F(PayrollListsTest, SelectionWindowChecksCodesAndDates) {
    open<TList_KifizForm>();
    edit("MaskEdit4")->setValue("000002");  // the preset 000004 has no master row
    typeInto(edit("MaskEdit3"), "000007");
    // Typing alone raises no message. The code is checked only when focus leaves the edit.
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ilyen kifizető hely nem létezik!"});
    // An unknown code is cleared, focus stays in the edit, and printing is disabled until the code
    // is valid.
    EXPECT_EQ(edit("MaskEdit3")->value(), "");
    EXPECT_EQ(QApplication::focusWidget(), edit("MaskEdit3")) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_FALSE(print()->isEnabled());

    typeInto(edit("MaskEdit3"), "000002");
    // This date only raises a warning to check it: the value stays in the edit.
    typeInto(date("DateEdit1"), "20210105");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts().last(), "Ellenőrizze le helyesen írta-e be a dátumot!");
    EXPECT_EQ(date("DateEdit1")->valueText(), "2021.01.05");
    // A date that does not exist is cleared to a zero value and disables printing.
    typeInto(date("DateEdit1"), "20160230");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts().last(), "Ilyen dátum nem létezik!");
    EXPECT_EQ(date("DateEdit1")->date(), std::optional<DateTime>(0));
    EXPECT_FALSE(print()->isEnabled());
    // A valid date enables printing again while focus is still in the edit, without a Tab.
    typeInto(date("DateEdit1"), "20160510");
    EXPECT_TRUE(print()->isEnabled());

    // Enter moves on, and from the last edit to the print button.
    date("DateEdit1")->setFocus();
    // Enter moves through the edits in order, and from the last one it moves to the print button.
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit("MaskEdit3"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit("MaskEdit4"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), print());
}

// With the payroll table empty there are no codes to preset, so the range stays blank and printing
// is off.
TEST_F(PayrollListsTest, EmptyPayrollGivesEmptyPresetsAndNoPrinting) {
    db->exec("DELETE FROM Szamfejt_001");
    auto& w = open<TList_CimletjegyzForm>();
    EXPECT_EQ(edit("MaskEdit3")->value(), "");
    EXPECT_FALSE(print()->isEnabled());
    // The fixture pointer is cleared before the form is deleted, so the edit() and print() helpers
    // no longer reach the freed window.
    window = nullptr;
    w.reject();
    delete &w;
    // Closing gives the tables back closed and writable, and the shared query empty.
    EXPECT_FALSE(dm->TableSzamfejt.active());
    EXPECT_FALSE(dm->TableSzamfejt.readOnly());
    EXPECT_FALSE(dm->TableKifhely.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

// Clicking print goes through the common preview once. It passes the report name as the title and
// the same four pages as a direct build.
TEST_F(PayrollListsTest, PrintButtonPreviewsThroughTheCommonPreview) {
    open<TList_KifizForm>();
    const Preview seen = capturePreview([&] { print()->click(); });
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "List_KifizQRForm");
    EXPECT_EQ(seen.pages.size(), 4u);
    // After the preview the payroll handle is unfiltered and the button is enabled again for
    // another run.
    EXPECT_FALSE(dm->TableSzamfejt.filtered());
    EXPECT_TRUE(print()->isEnabled());
}

// Builds a WHERE clause through ListConditions and shows that every value becomes a numbered
// parameter. Only the first condition opens with Where; the later ones open with And.
TEST_F(PayrollListsTest, RangeConditionsBindEveryValue) {
    ListStatement s;
    s.lines << "Select SF_DGTORZSSZAM From 'Szamfejt_001'";
    ListConditions where(s);
    where.range("SF_DGKHKOD", " 000001 ", "000002");
    where.monthRange(5, 5);
    where.optionalRange("SF_MUNKSZAM", "000001", "");
    where.equals("SF_JCKOD", "750");
    s.lines << "Order By SF_DGTORZSSZAM";
    // A range with an empty upper bound keeps only its lower bound, and a null column still passes
    // it.
    EXPECT_EQ(s.lines, (QStringList{"Select SF_DGTORZSSZAM From 'Szamfejt_001'",
                                    "Where SF_DGKHKOD >= :f1 And SF_DGKHKOD <= :f2",
                                    "And SF_HONAP >= :f3 And SF_HONAP <= :f4",
                                    "And (SF_MUNKSZAM >= :f5 Or SF_MUNKSZAM Is Null)", "And SF_JCKOD = :f6",
                                    "Order By SF_DGTORZSSZAM"}));
    // values holds the parameter values in order. The padded lower bound is stored trimmed, so the
    // blanks do not end up in the comparison.
    EXPECT_EQ(s.values[0].second.toString(), "000001");
    QStringList got;
    // RunQueryList opens Query1 on the statement and walks its rows inside the callback.
    RunQueryList(dm->Query1, s, [&] {
        for (; !dm->Query1.eof(); dm->Query1.next()) got << dm->Query1.fieldByName("SF_DGTORZSSZAM").asString();
    });
    // These are the code 750 rows in places 000001 to 000002 for month 5, ordered by employee.
    // Employee 33333333333 appears twice for its two dates, and the code 270 row is left out.
    // SF_MUNKSZAM is never set, so every row passes through Is Null.
    EXPECT_EQ(got, (QStringList{"11111111111", "22222222222", "33333333333", "33333333333"}));
}

// A work-table run whose fill or preview throws must report the error, return false and leave
// Table1 closed.
TEST_F(PayrollListsTest, WorkTableFailuresAreReportedAndTheHandleIsGivenBack) {
    int previews = 0;
    WorkTableRun run;
    run.stem = "List_Proba";
    // A fill that throws: its message is shown after the fixed text, and the preview is never
    // called.
    run.fill = [](TDM1&, const QString&) -> bool { throw std::runtime_error("nincs hely"); };
    run.preview = [&] { ++previews; };
    EXPECT_FALSE(RunWorkTableList(*dm, run));
    EXPECT_EQ(prompts.messageTexts().last(), QString("HIBA történt a lista táblájának feltöltésekor! \rnincs hely"));
    EXPECT_EQ(previews, 0);

    // This fill creates a work table with a single six-wide KOD field, writes one row and closes
    // it. It returns false if the table cannot be created.
    run.fill = [](TDM1& m, const QString& name) {
        if (!CreateParadoxTable(m.Table1.databaseName(), name, {"KOD"}, "KOD", {1}, {6})) return false;
        m.Table1.open();
        m.Table1.append();
        m.Table1.fieldByName("KOD").setAsString("000001");
        m.Table1.post();
        m.Table1.close();
        return true;
    };
    // The preview finds Table1 open on the filled work table, and then fails.
    run.preview = [&] {
        EXPECT_EQ(dm->Table1.fieldByName("KOD").asString(), "000001");
        throw std::runtime_error("nincs nyomtató");
    };
    EXPECT_FALSE(RunWorkTableList(*dm, run));
    EXPECT_EQ(prompts.messageTexts().last(), QString("HIBA történt a lista megjelenítésekor! \rnincs nyomtató"));
    // After the failed preview the handle is closed and its table name is cleared.
    EXPECT_FALSE(dm->Table1.active());
    EXPECT_TRUE(dm->Table1.tableName().isEmpty());
    // The table carries the workstation's name.
    EXPECT_EQ(WorkTableName("List_Proba"), "List_Proba" + ComputerNameSuffix());
}

// A list window's presets (the payroll's first and last codes, the names beside them) are read as one
// state of the file, under one lock that is given up once the window stands.
TEST_F(PayrollListsTest, AListWindowReadsItsPresetsUnderOneLock) {
    // A second connection to the same file tries a write at every read of the window's handle, and
    // counts the tries that found the file locked.
    const auto db = Database::forName(dm->TableSzamfejt.databaseName());
    OtherWorkstation other(db->filePath());
    WritesAtEveryRead reads(db->handle(), other);
    open<TList_KifizForm>();
    EXPECT_EQ(edit("MaskEdit4")->value(), "000004");
    // The window's own tables are opened first, each on its own; from the first preset on, every read
    // but that first one finds the file held.
    EXPECT_GE(reads.heldAtTheEnd(), 7);
    EXPECT_EQ(reads.held(), reads.heldAtTheEnd());
    // Once the window stands, the other connection can write again.
    EXPECT_EQ(other.writes(), SQLITE_OK);
}

// A work-table list's fill reads the payroll data under one lock: another workstation cannot write
// while the fill reads, can while a box of the fill is shown and while the list is previewed, and can
// again after the run.
TEST_F(PayrollListsTest, AWorkTableFillReadsUnderOneLockGivenUpForItsBoxesAndThePreview) {
    // Writes from the other connection are tried while the fill holds its rows, while a message
    // box is shown, and during the preview.
    OtherWorkstation other(Database::forName(dm->TableSzamfejt.databaseName())->filePath());
    PromptsWhileOtherWrites boxes(other);
    std::vector<int> whileFilling;
    int whilePreviewed = -1;
    WorkTableRun run;
    run.stem = "List_Proba";
    run.fill = [&](TDM1& m, const QString& name) {
        Query rows;
        rows.setDatabaseName(m.TableSzamfejt.databaseName());
        rows.sql() << "SELECT SF_DGTORZSSZAM FROM Szamfejt_001";
        rows.open();
        // With the fill's query open, the other connection gets SQLITE_BUSY.
        whileFilling.push_back(other.writes());
        ShowMessage(QStringLiteral("Figyelem"));
        rows.close();
        // Closing and reopening the query inside the fill does not give up the lock: the second
        // try is still busy.
        rows.open();
        whileFilling.push_back(other.writes());
        return CreateParadoxTable(m.Table1.databaseName(), name, {"KOD"}, "KOD", {1}, {6});
    };
    run.preview = [&] { whilePreviewed = other.writes(); };
    EXPECT_TRUE(RunWorkTableList(*dm, run));
    // Both tries during the fill are busy, and the one while the box is shown succeeds. So the
    // lock is dropped for the box and taken again for the rest of the fill.
    EXPECT_EQ(whileFilling, (std::vector<int>{SQLITE_BUSY, SQLITE_BUSY}));
    EXPECT_EQ(boxes.whileShown, std::vector<int>{SQLITE_OK});
    EXPECT_EQ(whilePreviewed, SQLITE_OK);
    EXPECT_EQ(other.writes(), SQLITE_OK);
}

// A list of a master query and its details opens them as one state of the file, under one lock that
// the preview no longer holds.
TEST_F(PayrollListsTest, AMasterAndItsDetailsAreOpenedUnderOneLockAndPreviewedOutsideIt) {
    // Probe makes the protected openQueries callable and supplies the master and detail queries it
    // opens.
    struct Probe : OwnQueriesReport {
        using OwnQueriesReport::OwnQueriesReport;
        using OwnQueriesReport::openQueries;
        Query master, detail;
    } report(*dm, "Proba");
    OtherWorkstation other(Database::forName(dm->TableSzamfejt.databaseName())->filePath());
    // Both statements have no conditions, so their value lists are empty.
    const ListStatement masterRows{{"SELECT DISTINCT SF_DGKHKOD FROM Szamfejt_001"}, {}};
    const ListStatement detailRows{{"SELECT SF_DGKHKOD, SF_OSSZEG FROM Szamfejt_001"}, {}};
    int whileOpening = -1, whilePreviewed = -1;
    // The first callback opens both queries and probes a write; the second callback is the preview
    // and probes again.
    RunOwnQueries(
        report, true,
        [&] {
            report.openQueries({{&report.master, &masterRows}, {&report.detail, &detailRows}});
            whileOpening = other.writes();
        },
        [&] { whilePreviewed = other.writes(); });
    // Opening the master and its details holds the lock, and the preview runs after it has been
    // given up.
    EXPECT_EQ(whileOpening, SQLITE_BUSY);
    EXPECT_EQ(whilePreviewed, SQLITE_OK);
    EXPECT_EQ(other.writes(), SQLITE_OK);
}

// Every list window must be findable in the window registry by its class name once
// RegisterListWindows has run.
TEST_F(PayrollListsTest, ListWindowsAreRegisteredUnderTheMenuNames) {
    RegisterListWindows(*dm);
    for (const char* name : {"TList_KifizForm", "TList_CimletjegyzForm", "TList_KifizJarulForm", "TList_JogcimForm",
                             "TList_MunkidoKedvOsszForm"})
        EXPECT_TRUE(WindowRegistry::instance().has(QString::fromLatin1(name))) << name;
}


// ---- pension fund codes and aggregate values

// A window with one pension fund code edit, as the fund lists have.
class FundProbeForm : public ListSelectionForm {
public:
    // The window is based on the pension fund table and has one code line. That edit is set as the
    // last control before finishLayout runs.
    explicit FundProbeForm(TDM1& dm) : ListSelectionForm(dm, "Próba") {
        useTable(dm.TableNyugP);
        fund = addCodeLine("Pénztár (F2) :", CodeKind::PensionFund, "MaskEdit1", "Label1");
        setLastControl(fund);
        finishLayout();
    }
    MaskEdit* fund;

protected:
    // Printing is a no-op here: the test needs only the enabled state of the button.
    void BitBtn1Click() override {}
};

TEST_F(PayrollListsTest, PensionFundCodesAreCheckedNamedAndPickedFromTheSqlList) {
    insertRow("NyugP", {{"NP_KOD", "0001"}, {"NP_NEV", "Első Pénztár"}});
    insertRow("NyugP", {{"NP_KOD", "0002"}, {"NP_NEV", "Második Pénztár"}});
    auto& w = open<FundProbeForm>();
    EXPECT_EQ(w.fund->property("Tag").toInt(), 6);
    // 0009 has no row in the fund table, so leaving the edit gives the message, clears the code
    // and disables printing.
    typeInto(w.fund, "0009");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ez a kód nem létezik!"});
    EXPECT_EQ(w.fund->value(), "");
    EXPECT_FALSE(print()->isEnabled());
    typeInto(w.fund, "0002");
    key(Qt::Key_Tab);
    // A valid code shows its fund name in the label beside the edit.
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Második Pénztár");
    EXPECT_TRUE(print()->isEnabled());

    // F2: the SQL pick list over the funds; the first row chosen with Enter.
    bool seen = false;
    // The handler runs when the pick list opens modally: Ctrl+Home goes to the first row, fund
    // 0001, and Return picks it.
    WhenModal<TKivalasztSQLForm>([&](TKivalasztSQLForm* picker) {
        seen = true;
        QWidget* grid = picker->findChild<QWidget*>("DBGrid1");
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    w.fund->setFocus();
    // F2 in the fund edit opens the pick list. The chosen code is written back and its name is
    // shown.
    key(Qt::Key_F2);
    EXPECT_TRUE(seen);
    EXPECT_EQ(w.fund->value(), "0001");
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Első Pénztár");
}

// AggregateValue binds the parameters, reads the single SUM and gives the query back empty.
TEST_F(PayrollListsTest, AggregateValuesAreBoundAndReadZeroOverNoRows) {
    ListStatement s;
    s.lines << "Select SUM(SF_OSSZEG) As osszeg From 'Szamfejt_001'";
    ListConditions where(s);
    where.equals("SF_JCKOD", "750");
    where.range("SF_DGKHKOD", "000001", "000002");
    // The stored code 750 rows in places 000001 to 000002, of any date, are 150000 + 34567.4 +
    // 98765 + 1000 = 284332.4.
    EXPECT_DOUBLE_EQ(AggregateValue(dm->Query1, s),
                     storedSum("SF_JCKOD='750' AND SF_DGKHKOD BETWEEN '000001' AND '000002'"));
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
    // values[0] is the code from equals(), added first. A quoted text there matches no row, and
    // the SUM over no rows is read as 0 rather than an error.
    s.values[0].second = "1' OR '1'='1";
    EXPECT_DOUBLE_EQ(AggregateValue(dm->Query1, s), 0);
}

// ---- the payment list with deductions

// More than the blank inside a heading (about 1 mm at 10 points), so that neighbours read apart.
constexpr double kHeadingGap = 2.0;

class DeductionListTest : public PayrollListsTest {
protected:
    // Clears the rows the base fixture added and seeds employees, two workplaces and the coded
    // items this list adds up.
    void SetUp() override {
        PayrollListsTest::SetUp();
        db->exec("DELETE FROM Szamfejt_001");
        addEmployee({{"DG_TORZSSZAM", "11111111111"}, {"DG_NEV", "Kovács Péter"}});
        addEmployee({{"DG_TORZSSZAM", "22222222222"}, {"DG_NEV", "Szabó Anna"}});
        addEmployee({{"DG_TORZSSZAM", "66666666666"}, {"DG_NEV", "Zöld Gábor"}});
        addEmployee({{"DG_TORZSSZAM", "15555555555"}, {"DG_NEV", "Fekete Ödön"}});
        insertRow("MHely_001", {{"MH_KOD", "000001"}, {"MH_NEV", "Műhely"}});
        insertRow("MHely_001", {{"MH_KOD", "000002"}, {"MH_NEV", "Raktár"}});
        const struct {
            const char* emp;
            int month;
            const char* date;
            const char* code;
            double amount;
            const char* workplace;
        } rows[] = {
            {"11111111111", 5, "2016-05-10", "270", 200000, "000001"},
            {"11111111111", 5, "2016-05-10", "271", 210000, "000001"},
            {"11111111111", 5, "2016-05-10", "320", 20000.4, "000001"},  // the tax codes are rounded together
            {"11111111111", 5, "2016-05-10", "321", 10000.3, "000001"},
            {"11111111111", 5, "2016-05-10", "300", 20000, "000001"},
            {"11111111111", 5, "2016-05-10", "306", 8400, "000001"},
            {"11111111111", 5, "2016-05-10", "307", 6300, "000001"},
            {"11111111111", 5, "2016-05-10", "304", 3150, "000001"},
            {"11111111111", 5, "2016-05-10", "755", 142148, "000001"},
            {"11111111111", 4, "2016-05-10", "270", 99999, "000001"},  // another month
            {"11111111111", 5, "2016-05-20", "270", 10000, "000001"},
            {"11111111111", 5, "2016-05-20", "755", 8000, "000001"},
            {"22222222222", 5, "2016-05-10", "270", 100000, "000002"},  // counts through the other row
            {"22222222222", 5, "2016-05-10", "755", 80000, "000001"},
            {"66666666666", 5, "2016-05-10", "750", 5000, "000001"},  // no code of any column
            {"22222222222", 5, "2016-06-02", "270", 777, "000001"},   // after the dates
            {"15555555555", 5, "2016-05-10", "270", 4444, "000002"},  // only the other workplace
        };
        // Every row gets place 000001, so only SF_MHKOD, the workplace, differs between the rows.
        for (const auto& r : rows)
            insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", r.emp}, {"SF_HONAP", r.month}, {"SF_KIFIZDAT", r.date},
                                       {"SF_JCKOD", r.code}, {"SF_OSSZEG", r.amount}, {"SF_MHKOD", r.workplace},
                                       {"SF_DGKHKOD", "000001"}, {"SF_DGMHKOD", "000001"}});
    }
    // Sets month 5 to 5, the whole month as date range and workplace 000001 alone. CheckBox1 turns
    // on the dated item lines.
    TList_KifizJarulForm& openList(bool itemized) {
        auto& w = open<TList_KifizJarulForm>();
        w.CurrencyEdit1->setValue("05");
        w.CurrencyEdit2->setValue("05");
        w.DateEdit1->setValueText("2016.05.01");
        w.DateEdit2->setValueText("2016.05.31");
        w.MaskEdit1->setValue("000001");
        w.MaskEdit2->setValue("000001");
        w.CheckBox1->setChecked(itemized);
        return w;
    }
    std::vector<Page> build(TList_KifizJarulForm& w) {
        std::vector<Page> pages;
        // The form's own run() builds the pages inside the callback, like the other runners.
        w.run([&] { pages = w.report()->QuickRep1.buildAll(); });
        return pages;
    }
    // Independently of the list: the rounded column sums of each employee and date that has a row in
    // the workplace range, summed per employee ("" for the grand total).
    std::map<QString, DeductionSums> expectedTotals() {
        std::map<QString, DeductionSums> totals;
        // EXISTS picks each employee and date that has at least one row in workplace 000001 within
        // the dates. All of that pair's month 5 rows are then summed per code, whatever their
        // workplace.
        auto q = db->prepare(
            "SELECT s.SF_DGTORZSSZAM, s.SF_KIFIZDAT, s.SF_JCKOD, SUM(s.SF_OSSZEG) FROM Szamfejt_001 s "
            "WHERE s.SF_HONAP = 5 AND EXISTS (SELECT 1 FROM Szamfejt_001 k WHERE k.SF_DGTORZSSZAM = s.SF_DGTORZSSZAM "
            "AND k.SF_KIFIZDAT = s.SF_KIFIZDAT AND k.SF_HONAP = 5 AND k.SF_MHKOD = '000001' "
            "AND k.SF_KIFIZDAT BETWEEN '2016-05-01' AND '2016-05-31') GROUP BY 1, 2, 3");
        // The sums are kept per employee and date, one slot per column. A code adds to every
        // column whose code list contains it.
        std::map<std::pair<QString, QString>, std::array<double, 8>> byDate;
        while (q.step()) {
            const QString code = q.value(2).toString();
            for (size_t i = 0; i < kDeductionColumns.size(); ++i)
                for (const char* c : kDeductionColumns[i].codes)
                    if (code == c) byDate[{q.value(0).toString(), q.value(1).toString()}][i] += q.value(3).toDouble();
        }
        // Each column sum is rounded half away from zero per employee and date, and then added to
        // the employee's total and to the grand total under "". So 20000.4 + 10000.3 = 30000.7
        // becomes 30001.
        for (const auto& [key, sums] : byDate)
            for (size_t i = 0; i < sums.size(); ++i) {
                totals[key.first][i] += RoundHalfAway(sums[i]);
                totals[""][i] += RoundHalfAway(sums[i]);
            }
        return totals;
    }
    // After rounding every value is whole, so QString::number prints it without decimals, the way
    // the page does.
    static QStringList texts(const DeductionSums& sums) {
        QStringList t;
        for (auto v : sums) t << QString::number(v);
        return t;
    }
};

TEST_F(DeductionListTest, ItemizedLinesEmployeeTotalsAndGrandTotal) {
    auto& w = openList(true);
    EXPECT_EQ(w.windowTitle(), "Kifizetési listák/Kifizetési lista levonásokkal");
    const std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_EQ(beside(p, "Hónap :"), "05 - 05");
    EXPECT_EQ(beside(p, "Munkahely :"), "000001 - 000001");
    EXPECT_EQ(beside(p, "Dolgozó :"), "11111111111 - 66666666666");
    // Eight amount columns follow the date heading; the contribution headings carry their rates.
    EXPECT_EQ(lineRightOf(p, "Kifiz. dátum", 0),
              (QStringList{"Munkabér", "Kereset", "SZJA", "NYJ 10%", "EBJ term 4%", "EBJ pénz 3%", "MPJ d. 1,5%", "Nettó"}));
    EXPECT_EQ(beside(p, "11111111111"), "Kovács Péter");
    // Per date: the tax codes rounded once (20000.4 + 10000.3 = 30001), the other month left out.
    EXPECT_EQ(lineRightOf(p, "2016.05.10", 0), QString("200000,210000,30001,20000,8400,6300,3150,142148").split(','));
    // The second date has only a wage of 10000 and a net of 8000, so its other columns are 0.
    EXPECT_EQ(lineRightOf(p, "2016.05.20", 0), QString("10000,0,0,0,0,0,0,8000").split(','));
    // The other workplace's wage counts for an employee and date chosen through another row.
    EXPECT_EQ(lineRightOf(p, "2016.05.10", 1), QString("100000,0,0,0,0,0,0,80000").split(','));
    // No code of any column: a zero line and zero totals.
    EXPECT_EQ(lineRightOf(p, "2016.05.10", 2), QString("0,0,0,0,0,0,0,0").split(','));
    // The employees' totals and the grand total against the stored rows.
    const auto expected = expectedTotals();
    // The first employee's totals add both dates: wage 200000 + 10000 = 210000 and net 142148 +
    // 8000 = 150148.
    EXPECT_EQ(lineRightOf(p, "Összesen :", 0), texts(expected.at("11111111111")));
    EXPECT_EQ(lineRightOf(p, "Összesen :", 1), texts(expected.at("22222222222")));
    // The third employee has no code of any column, so the total line is all zeros.
    EXPECT_EQ(lineRightOf(p, "Összesen :", 2), QString("0,0,0,0,0,0,0,0").split(','));
    EXPECT_EQ(lineRightOf(p, "Összesen :", 3), texts(expected.at("")));
    // Grand totals: wage 200000 + 10000 + 100000 = 310000, net 142148 + 8000 + 80000 = 230148.
    EXPECT_EQ(lineRightOf(p, "Összesen :", 3), QString("310000,210000,30001,20000,8400,6300,3150,230148").split(','));
    // 777 is dated after the range, 99999 is in month 4, and employee 15555555555 (amount 4444)
    // has rows only in the other workplace.
    EXPECT_FALSE(p.findText("777"));
    EXPECT_FALSE(p.findText("99999"));
    EXPECT_FALSE(p.findText("Fekete Ödön"));
    EXPECT_FALSE(p.findText("4444"));
    EXPECT_TRUE(p.findText("Dátum :"));
    expectNothingClipped(p);
    // The column headings stand apart from each other (and the amounts under them as well).
    expectLineSpaced(p, "Kifiz. dátum", kHeadingGap);
    expectLineSpaced(p, "2016.05.10", kHeadingGap);
    // The fourth "Összesen :" line is the grand total.
    expectLineSpaced(p, "Összesen :", kHeadingGap, 3);
    savePdf(pages, "List_KifizJarulQRForm");
    shoot("List_KifizJarulForm");

    // A second run prints the same totals; the queries are given back closed and empty.
    const std::vector<Page> again = build(w);
    // A second build over the same window prints the same grand total, so nothing is added twice.
    EXPECT_EQ(lineRightOf(again[0], "Összesen :", 3), lineRightOf(p, "Összesen :", 3));
    // All three report queries are closed and their SQL cleared after the run.
    for (Query* q : {&w.report()->Query1, &w.report()->Query2, &w.report()->Query3}) {
        EXPECT_FALSE(q->active());
        EXPECT_TRUE(q->sql().isEmpty());
    }
}

// The contribution headings print the rates of the settings their items were computed with.
TEST_F(DeductionListTest, HeadingsPrintTheRatesOfTheirSettings) {
    // The replaced settings rows change the rates printed in four headings. A decimal comma is
    // used, and whole rates print without decimals.
    for (const auto& [key, percent] : {std::pair{"17", 18.5}, {"19", 7.0}, {"19p", 0.5}, {"20", 2.0}})
        db->exec(QStringLiteral("INSERT OR REPLACE INTO Ertekkeszlet_001 (EK_TIPUS, EK_ERTEK, EK_ERTEKNUM) VALUES ('0', ?, ?)"),
                 {QString::fromLatin1(key), percent});
    auto& w = openList(true);
    const std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(lineRightOf(pages[0], "Kifiz. dátum", 0),
              (QStringList{"Munkabér", "Kereset", "SZJA", "NYJ 18,5%", "EBJ term 7%", "EBJ pénz 0,5%", "MPJ d. 2%", "Nettó"}));
}

TEST_F(DeductionListTest, WithoutItemsOnlyEmployeesAndTheirTotals) {
    auto& w = openList(false);
    // With the date echo also off, neither the item lines nor the date label appear.
    w.CheckBoxListaDatum->setChecked(false);
    const std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_FALSE(p.findText("2016.05.10"));
    EXPECT_FALSE(p.findText("Kifiz. dátum"));
    EXPECT_FALSE(p.findText("Dátum :"));
    // The employee totals carry no caption: only the grand total's "Összesen :" is printed.
    EXPECT_EQ(lineRightOf(p, "Összesen :", 0), texts(expectedTotals().at("")));
    // Only one "Összesen :" exists, so asking for a second occurrence gives the helper's no-label
    // marker.
    EXPECT_EQ(lineRightOf(p, "Összesen :", 1), QStringList{"<no label>"});
    // The employee's totals stand right under the name line: the date lines take no room.
    const DrawItem* name = p.findText("Kovács Péter");
    // 150148 is the first employee's net total, 142148 + 8000.
    const DrawItem* total = p.findText("150148");
    ASSERT_TRUE(name && total);
    // The total sits exactly one list line below the name, so the hidden date lines take no
    // height.
    EXPECT_NEAR(total->rect.top() - name->rect.top(), kListLine, 0.01);
    expectNothingClipped(p);
    expectLineSpaced(p, "Munkabér", kHeadingGap);
}

TEST_F(DeductionListTest, EmptySelectionGivesTheHeaderAndTheEcho) {
    auto& w = openList(true);
    // No employee has this number, so the selection is empty.
    w.MaskEdit5->setValue("77777777777");
    w.MaskEdit6->setValue("77777777777");
    const std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].findText("Kifizetési lista levonásokkal"));
    EXPECT_EQ(beside(pages[0], "Dolgozó :"), "77777777777 - 77777777777");
    // An empty selection still prints one page with the echo and a grand total of zeros.
    EXPECT_EQ(lineRightOf(pages[0], "Összesen :", 0), QString("0,0,0,0,0,0,0,0").split(','));
}

TEST_F(DeductionListTest, AnEmptyToMonthRunsToTheEndOfTheYear) {
    auto& w = openList(true);
    // The to month is left empty, and the to date is widened to take in the payment after the
    // earlier range.
    w.CurrencyEdit2->setValue("");
    w.DateEdit2->setValueText("2016.06.30");
    const std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    // The month 5 row paid on the later date now shows with its 777 wage.
    EXPECT_EQ(lineRightOf(pages[0], "2016.06.02", 0), QString("777,0,0,0,0,0,0,0").split(','));
    // April stays out: the from month still holds.
    EXPECT_FALSE(pages[0].findText("99999"));
}

// Checks the presets taken from the data, which boxes printing needs, and the Enter key order.
TEST_F(DeductionListTest, WindowPresetsAndEnterFromTheLastBox) {
    auto& w = open<TList_KifizJarulForm>();
    EXPECT_EQ(w.CurrencyEdit1->value(), "05");
    EXPECT_EQ(w.DateEdit1->valueText(), ProcessingYear() + ".05.01");
    EXPECT_EQ(w.DateEdit2->valueText(), "2016.06.02");
    EXPECT_EQ(w.MaskEdit1->value(), "000001");
    // The workplace presets are the lowest and highest workplace codes, and the employee presets
    // are the lowest and highest employee numbers.
    EXPECT_EQ(w.MaskEdit2->value(), "000002");
    EXPECT_EQ(w.MaskEdit5->value(), "11111111111");
    EXPECT_EQ(w.MaskEdit6->value(), "66666666666");
    EXPECT_FALSE(w.CheckBox1->isChecked());
    // The to month is not required.
    w.CurrencyEdit2->setValue("");
    // An empty to month still allows printing, while an empty to employee does not.
    EXPECT_TRUE(print()->isEnabled());
    w.MaskEdit6->setValue("");
    EXPECT_FALSE(print()->isEnabled());
    w.MaskEdit6->setValue("66666666666");
    w.CheckBox1->setFocus();
    // Enter on the last box, the check box, moves focus to the print button.
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), print());
    const Preview seen = capturePreview([&] { print()->click(); });
    // The preview gets the report's name as its title and one page.
    EXPECT_EQ(seen.title, "List_KifizJarulQRForm");
    EXPECT_EQ(seen.pages.size(), 1u);
}

// ---- the list by pay element

class PayElementListTest : public PayrollListsTest {
protected:
    // Replaces the names of codes 750 and 120 so that the echo names are known, and adds two code
    // 120 items of 100.4 each.
    void SetUp() override {
        PayrollListsTest::SetUp();
        db->exec("DELETE FROM Jogcim_001 WHERE JC_KOD IN ('750', '120')");
        insertRow("Jogcim_001", {{"JC_KOD", "750"}, {"JC_NEV", "Nettó kifizetendő"}});
        insertRow("Jogcim_001", {{"JC_KOD", "120"}, {"JC_NEV", "Prémium"}});
        insertRow("MHely_001", {{"MH_KOD", "000001"}, {"MH_NEV", "Műhely"}});
        // The first digit of the number picks the name, so the two items sort under different
        // names.
        for (const char* emp : {"11111111111", "55555555555"})
            insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", emp}, {"SF_DGNEV", emp[0] == '1' ? "Kovács Péter" : "Ács Ödön"},
                                       {"SF_HONAP", 5}, {"SF_KIFIZDAT", "2016-05-10"}, {"SF_JCKOD", "120"},
                                       {"SF_OSSZEG", 100.4}, {"SF_DGKHKOD", "000001"}, {"SF_DGMHKOD", "000001"},
                                       {"SF_SZAMLA", "11773016-11111111-00000000"}});
        // The workplace stored on the item is outside the range: not listed.
        insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", "22222222222"}, {"SF_DGNEV", "Szabó Anna"}, {"SF_HONAP", 5},
                                   {"SF_KIFIZDAT", "2016-05-10"}, {"SF_JCKOD", "120"}, {"SF_OSSZEG", 5000},
                                   {"SF_DGKHKOD", "000001"}, {"SF_DGMHKOD", "000009"}});
    }
    std::vector<Page> build(TList_JogcimForm& w) {
        std::vector<Page> pages;
        // This list runs through RunQueryList on the shared Query1 rather than the payroll filter.
        RunQueryList(dm->Query1, w.statement(), [&] { pages = w.report()->QuickRep1.buildAll(); });
        return pages;
    }
    // Gives −1 when the text is absent, so a missing item compares as above everything else.
    static double top(const Page& p, const char* text) {
        const DrawItem* item = p.findText(QString::fromUtf8(text));
        return item ? item->rect.top() : -1;
    }
};

TEST_F(PayElementListTest, ItemsByNameWithTheRoundedTotal) {
    auto& w = open<TList_JogcimForm>();
    EXPECT_EQ(w.windowTitle(), "Kifizetési listák/Listázás jogcímenként");
    EXPECT_EQ(w.CurrencyEdit1->value(), "05");
    EXPECT_EQ(w.DateEdit1->valueText(), "2016.05.10");
    EXPECT_EQ(w.DateEdit2->valueText(), "2016.05.10");
    EXPECT_EQ(w.MaskEdit4->value(), "000004");
    EXPECT_EQ(w.MaskEdit2->value(), "000009");
    // The pay element code is still empty, which keeps printing disabled.
    EXPECT_FALSE(print()->isEnabled());  // no pay element yet
    // Narrowing the workplace range to 000001 excludes the item stored with 000009.
    w.MaskEdit2->setValue("000001");
    typeInto(w.MaskEdit7, "120");
    key(Qt::Key_Tab);
    EXPECT_EQ(w.Label31->text(), "Prémium");
    EXPECT_TRUE(print()->isEnabled());

    std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_EQ(beside(p, "Jogcím :"), "120 Prémium");
    EXPECT_EQ(beside(p, "Hónap :"), "05 - 05");
    EXPECT_EQ(beside(p, "Kifiz. dát. :"), "2016.05.10 - 2016.05.10");
    EXPECT_EQ(beside(p, "Munkahely :"), "000001 - 000001");
    // By name: Ács before Kovács; amounts unrounded, the total rounded half away from zero.
    EXPECT_LT(top(p, "Ács Ödön"), top(p, "Kovács Péter"));
    EXPECT_EQ(lineRightOf(p, "Ács Ödön", 0), (QStringList{"100,4", "2016.05.10", "11773016-11111111-00000000"}));
    EXPECT_FALSE(p.findText("Szabó Anna"));
    // The two items give 100.4 + 100.4 = 200.8, which rounds half away from zero to 201.
    EXPECT_EQ(beside(p, "összesen :"), "201");
    expectNothingClipped(p);

    // The net payables of the date against the stored rows.
    w.MaskEdit7->setValue("750");
    pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    // The echo names the element of the code given, not the one given before.
    EXPECT_EQ(beside(pages[0], "Jogcím :"), "750 Nettó kifizetendő");
    const double stored = storedSum("SF_JCKOD='750' AND SF_KIFIZDAT='2016-05-10' AND SF_HONAP=5");
    EXPECT_EQ(beside(pages[0], "összesen :"), QString::number(RoundHalfAway(stored)));
    // The code 750 rows on the date in month 5 are 150000 + 34567.4 + 98765 + 50000 = 333332.4,
    // which rounds to 333332.
    EXPECT_EQ(beside(pages[0], "összesen :"), "333332");
    EXPECT_LT(top(pages[0], "Kovács Péter"), top(pages[0], "Nagy Éva"));
    EXPECT_LT(top(pages[0], "Szabó Anna"), top(pages[0], "Tóth Béla"));
    // The 1000 row belongs to another date.
    EXPECT_FALSE(pages[0].findText("1000"));  // another date
    savePdf(pages, "List_JogcimQRForm");

    // Nothing matches: one page with the header and the echo, total 0.
    w.MaskEdit7->setValue("999");
    pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    // Code 999 has no name, so only the code remains after trimming.
    EXPECT_EQ(beside(pages[0], "Jogcím :").trimmed(), "999");  // no such element: no name
    EXPECT_EQ(beside(pages[0], "összesen :"), "0");
    // Even an empty run gives Query1 back closed and with no SQL.
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

// ---- the working-time allowance summary

class AllowanceSummaryTest : public PayrollListsTest {
protected:
    // Adds code 108 and code 390 items on top of the base rows. The base rows' codes do not affect
    // this list.
    void SetUp() override {
        PayrollListsTest::SetUp();
        add("11111111111", 5, "2016-05-10", "108", 0, 2);
        add("11111111111", 5, "2016-05-10", "390", 15500, 100000);
        add("11111111111", 4, "2016-05-10", "390", 155, 1000);  // another month, the same payment
        add("11111111111", 5, "2016-05-20", "108", 0, 1);       // no "390": zeros
        add("22222222222", 5, "2016-05-10", "390", 999, 9999);  // no allowance: not listed
        add("33333333333", 3, "2016-03-10", "108", 0, 1);       // another month
    }
    // Every row carries the same name and stores the base in SF_JARALAP, next to the amount.
    void add(const char* emp, int month, const char* date, const char* code, double amount, double base) {
        insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", emp}, {"SF_DGNEV", "Kovács Péter"}, {"SF_HONAP", month},
                                   {"SF_KIFIZDAT", date}, {"SF_JCKOD", code}, {"SF_OSSZEG", amount},
                                   {"SF_JARALAP", base}});
    }
    // This list runs through the payroll filter like the payment list.
    std::vector<Page> build(TList_MunkidoKedvOsszForm& w) {
        std::vector<Page> pages;
        RunFilteredPayrollList(*dm, w.statement(), *w.report(), [&] { pages = w.report()->QuickRep1.buildAll(); });
        return pages;
    }
};

TEST_F(AllowanceSummaryTest, EachPaymentWithAnAllowanceAndThePeriodTotals) {
    auto& w = open<TList_MunkidoKedvOsszForm>();
    EXPECT_EQ(w.windowTitle(), "Összesítő listák/Munkaidő kedvezmény összesítő");
    EXPECT_EQ(w.CurrencyEdit1->value(), "05");
    EXPECT_EQ(w.CurrencyEdit2->value(), "05");
    EXPECT_TRUE(print()->isEnabled());
    // Enter moves from the from month to the to month, and then to the print button.
    w.CurrencyEdit1->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.CurrencyEdit2);
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), print());

    const std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    // The period echo joins the processing year with the month range.
    EXPECT_EQ(beside(p, "Bevallási időszak :"), ProcessingYear() + ". 05 - 05. ho");
    EXPECT_EQ(lineRightOf(p, "11111111111", 0), (QStringList{"Kovács Péter", "2016.05.10"}));
    EXPECT_EQ(lineRightOf(p, "11111111111", 1), (QStringList{"Kovács Péter", "2016.05.20"}));
    // The sums on the line below, the other month's "390" of the same payment included.
    EXPECT_EQ(lineRightOf(p, "11111111111", 0, kListLine), (QStringList{"101000", "15655"}));
    // The second payment has code 108 but no code 390, so it prints zeros.
    EXPECT_EQ(lineRightOf(p, "11111111111", 1, kListLine), (QStringList{"0", "0"}));
    // Employee 22222222222 has code 390 without 108, and 33333333333's 108 is in month 3, so
    // neither is listed.
    EXPECT_FALSE(p.findText("22222222222"));
    EXPECT_FALSE(p.findText("33333333333"));
    // The totals against the stored "390" rows of the listed payments.
    const QString pairs = "(SF_DGTORZSSZAM, SF_KIFIZDAT) IN (SELECT SF_DGTORZSSZAM, SF_KIFIZDAT FROM Szamfejt_001 "
                          "WHERE SF_JCKOD='108' AND SF_HONAP BETWEEN 5 AND 5)";
    const double amount = storedSum("SF_JCKOD='390' AND " + pairs);
    const double base = scalar("SELECT TOTAL(SF_JARALAP) FROM Szamfejt_001 WHERE SF_JCKOD='390' AND " + pairs).toDouble();
    EXPECT_EQ(lineRightOf(p, "Összesen :", 0), (QStringList{FloatText(base), FloatText(amount)}));
    EXPECT_EQ(lineRightOf(p, "Összesen :", 0), (QStringList{"101000", "15655"}));
    expectNothingClipped(p);
    savePdf(pages, "List_MunkidoKedvOsszQRForm");
    EXPECT_FALSE(dm->TableSzamfejt.filtered());
}

TEST_F(AllowanceSummaryTest, NoAllowanceInTheMonthsGivesTheHeaderAndZeroTotals) {
    auto& w = open<TList_MunkidoKedvOsszForm>();
    // Months 1 to 2 hold no code 108 item, so no payment is listed.
    w.CurrencyEdit1->setValue("01");
    w.CurrencyEdit2->setValue("02");
    const std::vector<Page> pages = build(w);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(beside(pages[0], "Bevallási időszak :"), ProcessingYear() + ". 01 - 02. ho");
    EXPECT_EQ(lineRightOf(pages[0], "Összesen :", 0), (QStringList{"0", "0"}));
    // Unlike the deduction list, this window needs the to month before it allows printing.
    w.CurrencyEdit2->setValue("");
    EXPECT_FALSE(print()->isEnabled());
}

}  // namespace
}  // namespace dv::test
