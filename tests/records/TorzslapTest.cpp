#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "RecordsFixture.h"
#include "listkit/QueryList.h"
#include "platform/ui/MaskEdit.h"
#include "records/List_Torzslap.h"
#include "records/List_TorzslapQR.h"

namespace dv::test {
namespace {

class TorzslapTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // Binary order would put "Csonka" before "Cukor"; in Hungarian "cs" is a letter after "c".
        addEmployee(full());
        addEmployee({{"DG_TORZSSZAM", "00000000002"}, {"DG_NEV", "Csonka Béla"}, {"DG_BELEPDAT", "2015-09-01"},
                     {"DG_NAPIKOTORA", 4.0}, {"DG_HETIKOTORA", 20.0}, {"DG_ALAPBER", 1250.5}});
        addEmployee({{"DG_TORZSSZAM", "00000000003"}, {"DG_NEV", "Cukor Éva"}, {"DG_BELEPDAT", "2016-01-04"}});
    }
    static Values full() {
        return {{"DG_TORZSSZAM", "00000000001"}, {"DG_NEV", "Zsolt Anna"}, {"DG_LEANYKNEV", "Kovács Anna"},
                {"DG_ANYJANEV", "Tóth Ilona"}, {"DG_SZULHELY", "Győr"}, {"DG_SZULDAT", "1980-03-15"},
                {"DG_ADOAZ", "8123456789"}, {"DG_TAJSZ", "123456789"}, {"DG_MHKOD", "000001"},
                {"DG_FEOR", "2511"}, {"DG_ALKMIN", "1"}, {"DG_ALKMINADATSZ", "01"}, {"DG_BERFORM", "1"},
                {"DG_NAPIKOTORA", 8.0}, {"DG_HETIKOTORA", 40.0}, {"DG_BELEPDAT", "2010-02-01"},
                {"DG_SZABKER", 25.0}, {"DG_MUNKAKOR", "könyvelő"}, {"DG_ALAPBER", 250000.0},
                {"DG_NYUGDIJAS", "N"}, {"DG_NAPIATL", 11363.64}, {"DG_GYERMSZAM", 2}, {"DG_BESZAMGYERM", 1},
                {"DG_FOGYKEDV", "I"}, {"DG_FOGYKEZD", "2016-01-01"}, {"DG_FOGYVEG", "2016-06-30"},
                {"DG_MEGSZMOD", "közös megegyezés"}, {"DG_VAROS", "Budapest"}, {"DG_KOZTER", "Fő"},
                {"DG_KOZTERJEL", "utca"}, {"DG_HAZSZ", "12"}, {"DG_EPULET", "B"}, {"DG_LEPCSOHAZ", "3"},
                {"DG_EMELET", "2"}, {"DG_AJTO", "5"}, {"DG_IRSZ", "1011"}, {"DG_TELSZ", "06-1-555-1234"}};
    }

    // The report over the given range, built in synchronous mode through the list's own print frame.
    std::vector<Page> sheets(const QString& from, const QString& to, bool nameOrder = false) {
        ReadOnlyUse companies(dm->TableCegek);
        TList_TorzslapQRForm report(*dm);
        ListStatement s;
        s.lines << "Select * From 'Dolgozo_001'"
                << "Where DG_TORZSSZAM >= :tol AND DG_TORZSSZAM <= :ig";
        if (nameOrder) s.lines << "Order By DG_NEV COLLATE HU";
        s.values = {{"tol", from}, {"ig", to}};
        std::vector<Page> pages;
        RunQueryList(dm->Query1, s, [&] { pages = report.QuickRep1.buildAll(); });
        return pages;
    }
    static QString nameOn(const Page& page) { return beside(page, "Név :"); }
};

TEST_F(TorzslapTest, EverySheetShowsTheEmployeesFieldsInTheirPrintedForm) {
    const std::vector<Page> pages = sheets("00000000001", "00000000001");
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    struct Case {
        const char* label;
        const char* value;
    };
    const Case cases[] = {
        {"Törzsszám :", "00000000001"}, {"Név :", "Zsolt Anna"},
        {"Születési név :", "Kovács Anna"}, {"Anyja neve :", "Tóth Ilona"},
        {"Születési hely :", "Győr"}, {"Születési idő :", "1980.03.15"},
        {"Adóazonosító jel :", "8123456789"}, {"TAj szám :", "123456789"},
        {"Munkahely :", "000001"}, {"FEOR :", "2511"},
        {"Alk. min. :", "1"}, {"Alk. min. adatszolg :", "01"},
        {"Bérforma :", "1"}, {"Napi köt. óra :", "8"},
        {"Heti köt. óra :", "40"}, {"Belépés dátuma:", "2010.02.01"},
        {"Kilépés dátuma:", ""}, {"Szabadság keret:", "25"},
        {"Munkakör :", "könyvelő"}, {"Alapbér :", "250000"},
        {"Nyugdíjas :", "N"}, {"Napi átlagbér :", "11363.64"},
        {"Gyermekek száma :", "2"}, {"Beszámító gy. sz. :", "1"},
        {"Fogyatékos kedv. :", "I"}, {"Fogy. :", "2016.01.01-2016.06.30"},
        {"Munkav. megsz. mód. :", "közös megegyezés"}, {"Átlagkereset :", ""},
        {"Lakhely :", "Budapest"}, {"Tel. :", "06-1-555-1234"},
    };
    for (const Case& c : cases) EXPECT_EQ(beside(p, QString::fromUtf8(c.label)), QString::fromUtf8(c.value)) << c.label;
    // The street line leaves out the staircase; the postal code stands below it.
    EXPECT_EQ(below(p, "Budapest"), "Fő utca 12 B 2 5");
    EXPECT_EQ(below(p, "Fő utca 12 B 2 5"), "1011");
    expectNothingClipped(p);
    savePdf(pages, "List_TorzslapQRForm_one");
}

TEST_F(TorzslapTest, PageHeaderOnEverySheetWithPageNumberUserCompanyTitleAndDate) {
    const std::vector<Page> pages = sheets("00000000001", "00000000003");
    ASSERT_EQ(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); ++i) {
        const Page& p = pages[i];
        EXPECT_TRUE(p.findText(QStringLiteral("Lapszám : %1").arg(i + 1))) << i;
        EXPECT_EQ(beside(p, "Felhasználó :"), "Kiss Mária");
        EXPECT_EQ(beside(p, "Példa Kereskedelmi Kft."), "Dolgozó törzslapja");
        EXPECT_EQ(beside(p, "Dátum :"), "2016.05.31");
        EXPECT_TRUE(p.findText(ProgramTitle()));
        EXPECT_TRUE(p.findText(MakerLine()));
        expectNothingClipped(p);
    }
}

TEST_F(TorzslapTest, OrderAndRange) {
    auto names = [&](const std::vector<Page>& pages) {
        QStringList n;
        for (const Page& p : pages) n << nameOn(p);
        return n;
    };
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        bool nameOrder;
        QStringList expected;
    };
    const Case cases[] = {
        {"number order", "00000000001", "00000000003", false, {"Zsolt Anna", "Csonka Béla", "Cukor Éva"}},
        {"Hungarian name order", "00000000001", "00000000003", true, {"Cukor Éva", "Csonka Béla", "Zsolt Anna"}},
        {"one number", "00000000002", "00000000002", false, {"Csonka Béla"}},
        {"texts compare as text", "0000000000", "00000000001", false, {"Zsolt Anna"}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(sheets(c.from, c.to, c.nameOrder)), c.expected) << c.name;
}

TEST_F(TorzslapTest, NoEmployeeInTheRangeGivesTheHeaderAlone) {
    // A quote in the bound is a value like any other: no SQL error, no rows.
    for (const char* from : {"00000000009", "1' OR '1'='1"}) {
        const std::vector<Page> pages = sheets(QString::fromLatin1(from), "99999999999");
        ASSERT_EQ(pages.size(), 1u) << from;
        EXPECT_TRUE(pages[0].findText("Dolgozó törzslapja"));
        EXPECT_FALSE(pages[0].findText("Törzsszám :")) << from;
    }
}

TEST_F(TorzslapTest, EmptyValuesAndMissingNames) {
    // No disability dates print "-" alone; a missing user-name row or company row prints an empty name.
    deleteValueSet("0", "02");
    dm->TableSzamfejt.setTableName("Szamfejt_009");
    const std::vector<Page> pages = sheets("00000000003", "00000000003");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(beside(pages[0], "Fogy. :"), "-");
    EXPECT_EQ(beside(pages[0], "Napi köt. óra :"), "0");  // the fixture's required number
    EXPECT_EQ(beside(pages[0], "Felhasználó :"), "");
    EXPECT_FALSE(pages[0].findText("Példa Kereskedelmi Kft."));
}

TEST_F(TorzslapTest, SharedQueryIsLeftClosedAndEmptyAlsoAfterAFailedPreview) {
    ListStatement s;
    s.lines << "Select * From 'Dolgozo_001'";
    EXPECT_THROW(RunQueryList(dm->Query1, s, [] { throw std::runtime_error("preview failed"); }),
                 std::runtime_error);
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
}

// ---- the selection window

class TorzslapWindowTest : public TorzslapTest {
protected:
    TList_TorzslapForm& openWindow() { return open<TList_TorzslapForm>(); }
    MaskEdit* edit(const char* name) { return window->findChild<MaskEdit*>(name); }
    QPushButton* print() { return window->findChild<QPushButton*>("BitBtn1"); }
};

TEST_F(TorzslapWindowTest, OpensWithTheWholeRangeAndTheNames) {
    TList_TorzslapForm& w = openWindow();
    EXPECT_EQ(w.windowTitle(), "Listázás/Dolgozó");
    EXPECT_EQ(edit("MaskEdit5")->value(), "00000000001");
    EXPECT_EQ(edit("MaskEdit6")->value(), "00000000003");
    EXPECT_EQ(w.Label5->text(), "Zsolt Anna");
    EXPECT_EQ(w.Label6->text(), "Cukor Éva");
    EXPECT_FALSE(w.CheckBox1->isChecked());
    EXPECT_EQ(w.CheckBox1->text(), "ABC sorrend :");
    EXPECT_TRUE(print()->isEnabled());
    EXPECT_EQ(print()->text(), "Lekérdezés");
    EXPECT_EQ(window->findChild<QPushButton*>("BitBtn2")->text(), "Kilépés");
    EXPECT_TRUE(dm->TableDolgozo.readOnly());
    EXPECT_TRUE(dm->TableCegek.readOnly());
    shoot("List_TorzslapForm");
}

TEST_F(TorzslapWindowTest, UnknownNumberIsRefusedWhenLeavingTheEdit) {
    openWindow();
    typeInto(edit("MaskEdit5"), "00000000007");
    key(Qt::Key_Tab);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ilyen törzsszám nem létezik!"});
    EXPECT_EQ(edit("MaskEdit5")->value(), "");
    EXPECT_EQ(QApplication::focusWidget(), edit("MaskEdit5"));
    EXPECT_FALSE(print()->isEnabled());
}

TEST_F(TorzslapWindowTest, EnterMovesOnAndFromTheLastEditToThePrintButton) {
    openWindow();
    edit("MaskEdit5")->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit("MaskEdit6"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), print());
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

TEST_F(TorzslapWindowTest, F2WritesTheChosenEmployee) {
    TList_TorzslapForm& w = openWindow();
    edit("MaskEdit6")->setFocus();
    ChooseInPicker(2);  // the third row of the pick list
    key(Qt::Key_F2);
    EXPECT_EQ(edit("MaskEdit6")->value(), "00000000003");
    EXPECT_EQ(w.Label6->text(), "Cukor Éva");
}

TEST_F(TorzslapWindowTest, PrintPreviewsOneSheetPerEmployeeAndLeavesTheQueryEmpty) {
    TList_TorzslapForm& w = openWindow();
    typeInto(edit("MaskEdit5"), "00000000002");
    w.CheckBox1->setChecked(true);
    const Preview seen = capturePreview([&] { print()->click(); });
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "List_TorzslapQRForm");
    ASSERT_EQ(seen.pages.size(), 2u);
    EXPECT_EQ(nameOn(seen.pages[0]), "Cukor Éva");
    EXPECT_EQ(nameOn(seen.pages[1]), "Csonka Béla");
    EXPECT_FALSE(dm->Query1.active());
    EXPECT_TRUE(dm->Query1.sql().isEmpty());
    EXPECT_TRUE(print()->isEnabled());
    savePdf(seen.pages, "List_TorzslapQRForm");
}

TEST_F(TorzslapWindowTest, ClosingGivesTheTablesBackClosedAndWritable) {
    openWindow();
    window->findChild<QPushButton*>("BitBtn2")->click();
    for (Table* t : {&dm->TableDolgozo, &dm->TableCegek}) {
        EXPECT_FALSE(t->active());
        EXPECT_FALSE(t->readOnly());
    }
}

}  // namespace
}  // namespace dv::test
