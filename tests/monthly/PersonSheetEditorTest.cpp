// The per-person sheet editor run offscreen over headers and sheet rows written straight into the
// tables: the month and kind filter, paging with the sheets following the header, a change saved and
// read back, new rows, the delete of a header with its sheets, and a failure that changes nothing.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include "SheetEditorFixture.h"
#include "monthly/MAB.h"
#include "pickers/KivalasztSQL.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"

#include "support/DatedChange.h"

namespace dv::test {
namespace {

class PersonSheetEditorTest : public SheetEditorTest {
protected:
    void SetUp() override {
        SheetEditorTest::SetUp();
        header("00000000001", 3, "E", "Zsolt", "Anna");
        header("00000000002", 3, "E", "Csonka", "Béla");
        header("00000000001", 3, "H1", "Zsolt", "Anna");
        header("00000000003", 2, "E", "Cukor", "Éva");
        sheetRow("MAB04", "00000000001", 3, "E", "S300D", 300000);
        sheetRow("MAB04", "00000000002", 3, "E", "S300D", 150000);
        sheetRow("MAB04", "00000000001", 3, "H1", "S300D", 1000);
        sheetRow("MAB08", "00000000001", 3, "E", "S520A", "2512");
        sheetRow("MAB08", "00000000001", 3, "E", "S520A", "2513");
        sheetRow("MAB09", "00000000001", 3, "E", "S579C", 30000);
        sheetRow("MAB13", "00000000001", 3, "E", "S700D", 7);
        sheetRow("MAB04", "00000000003", 2, "E", "S300D", 140000);
    }
    TMABForm& form() { return *static_cast<TMABForm*>(window); }
    QString number() { return form().DBEdit1->value(); }
    QString counts() {
        QStringList c;
        for (const char* s : {"MAB04", "MAB04a", "MAB08", "MAB09", "MAB13"})
            c << form().countLabel(QString::fromLatin1(s))->text();
        return c.join(' ');
    }
    QString status() { return form().StatusPanel1->text(); }
    void page(int index) {
        form().PageControl1->setCurrentIndex(index);
        QApplication::processEvents();
    }
    QLineEdit* field(int pageIndex, const char* name) {
        return qobject_cast<QLineEdit*>(form().pageField(pageIndex, QString::fromLatin1(name)));
    }
};

TEST_F(PersonSheetEditorTest, OpensOnTheLatestMonthWithCaptionsFromTheRowTexts) {
    auto& w = open<TMABForm>();
    EXPECT_EQ(w.windowTitle(), "Havi adó/Havi adóbevallás");
    EXPECT_EQ(w.ComboBox1->currentText(), "3");
    EXPECT_EQ(w.ComboBox2->currentText(), "E");
    EXPECT_EQ(w.ComboBox2->count(), 21);
    EXPECT_EQ(w.PageControl1->count(), 13);
    QStringList tabs;
    for (int i = 0; i < w.PageControl1->count(); ++i)
        tabs << w.PageControl1->tabText(i);
    EXPECT_EQ(tabs, QStringList({"1608M (fej)", "1608-04", "1608-04-01", "1608-05", "1608-06", "1608-07", "1608-08",
                                 "1608-09", "1608-09-01", "1608-10", "1608-11", "1608-12", "1608-13"}));
    EXPECT_EQ(w.GroupBox1->title(), "1608M (fej) parancsok");
    EXPECT_EQ(number(), "00000000001");
    EXPECT_EQ(w.DBText1->text(), "Zsolt");
    EXPECT_EQ(status(), "Lap : 2");
    // Every value field of a sheet is on its page, the row caption from the row-text table.
    EXPECT_NE(field(1, "S300D"), nullptr);
    EXPECT_NE(field(2, "S357S"), nullptr);
    EXPECT_NE(field(12, "S716F"), nullptr);
    EXPECT_EQ(w.findChild<QLabel*>("Sor300")->text(), "300    Munkaviszonyból származó bérjövedelem");
    // A row the text table lacks keeps its number.
    EXPECT_EQ(w.findChild<QLabel*>("Sor310")->text(), "310");
    EXPECT_EQ(shown(), QStringList{});
}

TEST_F(PersonSheetEditorTest, ValueFieldACompanyTableCarriesBeyondTheUsualOnesGetsItsLine) {
    db->exec("ALTER TABLE MAB05_001 ADD COLUMN S465A INTEGER");
    sheetRow("MAB05", "00000000001", 3, "E", "S465A", 155);
    auto& w = open<TMABForm>();
    ASSERT_NE(field(3, "S465A"), nullptr);
    EXPECT_EQ(field(3, "S465A")->text(), "155");
    EXPECT_EQ(w.findChild<QLabel*>("Sor465")->text(), "465");
    // The key fields stand in the header group, not on the page.
    EXPECT_EQ(w.pageField(3, "TORZSSZAM"), nullptr);
    EXPECT_EQ(w.pageField(3, "HONAP"), nullptr);
}

TEST_F(PersonSheetEditorTest, MissingRowTextsAndUnknownFieldTypesAreToldOnOpening) {
    db->exec("DROP TABLE MAB");
    db->exec("ALTER TABLE MAB06_001 ADD COLUMN KEP BLOB");
    auto& w = open<TMABForm>();
    const QStringList messages = shown();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "Nem található a mező típusa: KEP");
    EXPECT_TRUE(messages[1].startsWith("Konstans nem található! \r")) << messages[1].toStdString();
    // The window opens all the same, the rows numbered only.
    EXPECT_EQ(w.findChild<QLabel*>("Sor300")->text(), "300");
    EXPECT_EQ(field(1, "S300D")->text(), "300000");
}

TEST_F(PersonSheetEditorTest, FilterShowsTheHeadersOfOneMonthAndKind) {
    struct Case {
        int month;
        const char* kind;
        QStringList numbers;  // the headers met by paging from the first to the last
        const char* firstCounts;
    };
    const Case cases[] = {
        {3, "E", {"00000000001", "00000000002"}, "1 0 2 1 1"},
        {3, "H1", {"00000000001"}, "1 0 0 0 0"},
        {2, "E", {"00000000003"}, "1 0 0 0 0"},
        {2, "H1", {}, "0 0 0 0 0"},
    };
    auto& w = open<TMABForm>();
    for (const Case& c : cases) {
        const QString name = QStringLiteral("%1 %2").arg(c.month).arg(QString::fromLatin1(c.kind));
        w.ComboBox1->setCurrentText(QString::number(c.month));
        w.ComboBox2->setCurrentText(QString::fromLatin1(c.kind));
        QApplication::processEvents();
        EXPECT_EQ(counts(), QString::fromLatin1(c.firstCounts)) << name.toStdString();
        EXPECT_EQ(status(), QStringLiteral("Lap : %1").arg(c.numbers.size())) << name.toStdString();
        QStringList met;
        for (int i = 0; i < 4 && !w.DBEdit1->value().isEmpty(); ++i) {
            if (met.isEmpty() || met.last() != number()) met << number();
            click(w.button(2));
        }
        EXPECT_EQ(met, c.numbers) << name.toStdString();
        // With no header under the filter no sheet row can be added.
        page(1);
        EXPECT_EQ(w.button(5)->isEnabled(), !c.numbers.isEmpty()) << name.toStdString();
        page(0);
    }
}

TEST_F(PersonSheetEditorTest, SheetsFollowTheHeaderWhenPaging) {
    auto& w = open<TMABForm>();
    page(1);
    EXPECT_EQ(field(1, "S300D")->text(), "300000");
    EXPECT_EQ(status(), "Lap : 1");
    page(0);
    window->setFocus();
    key(Qt::Key_End);
    EXPECT_EQ(number(), "00000000002");
    EXPECT_EQ(counts(), "1 0 0 0 0");
    EXPECT_EQ(w.DBText2->text(), "Béla");
    EXPECT_EQ(field(1, "S300D")->text(), "150000");
    key(Qt::Key_Home);
    EXPECT_EQ(number(), "00000000001");
    EXPECT_EQ(counts(), "1 0 2 1 1");
    click(w.button(4));
    EXPECT_EQ(number(), "00000000002");
    click(w.button(1));
    EXPECT_EQ(number(), "00000000001");
    // The two rows of sheet 08 are paged on their own page.
    page(6);
    EXPECT_EQ(status(), "Lap : 2");
    EXPECT_EQ(field(6, "S520A")->text(), "2512");
    click(w.button(2));
    EXPECT_EQ(field(6, "S520A")->text(), "2513");
    EXPECT_EQ(number(), "00000000001");
}

TEST_F(PersonSheetEditorTest, HeaderPickListOffersTheFilteredHeadersAndMovesToTheChosenOne) {
    open<TMABForm>();
    int offered = -1;
    WhenModal<TKivalasztSQLForm>([&offered](TKivalasztSQLForm* picker) {
        offered = picker->query().recordCount();
        QWidget* grid = picker->findChild<QWidget*>("DBGrid1");
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    window->setFocus();
    key(Qt::Key_F2);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(number(), "00000000002");
    EXPECT_EQ(counts(), "1 0 0 0 0");
    EXPECT_EQ(field(1, "S300D")->text(), "150000");
}

TEST_F(PersonSheetEditorTest, ChangeOnASheetIsSavedAndReadBack) {
    auto& w = open<TMABForm>();
    page(1);
    click(w.button(6));
    EXPECT_EQ(w.EditMode(), 2);
    // One table of one page is edited at a time.
    EXPECT_FALSE(w.PageControl1->isTabVisible(0));
    EXPECT_FALSE(w.GroupBox3->isEnabled());
    EXPECT_FALSE(w.button(11)->isEnabled());
    typeInto(field(1, "S300D"), QStringLiteral("312345"));
    typeInto(field(1, "S301A"), QStringLiteral("2"));
    EXPECT_TRUE(w.button(11)->isEnabled());
    prompts.answerMessage(MbYes);
    click(w.button(11));
    EXPECT_EQ(shown(), QStringList{"Valóban módosítani szeretné a rekordot?"});
    EXPECT_EQ(w.EditMode(), 0);
    EXPECT_TRUE(w.PageControl1->isTabVisible(0));
    EXPECT_EQ(rows("MAB04_001", {"TORZSSZAM", "JELLEG", "S300D", "S301A"}),
              QStringList({"00000000001|E|312345|2", "00000000002|E|150000|-", "00000000001|H1|1000|-",
                           "00000000003|E|140000|-"}));
    window->close();
    delete window;
    window = nullptr;

    open<TMABForm>();
    page(1);
    EXPECT_EQ(field(1, "S300D")->text(), "312345");
}

TEST_F(PersonSheetEditorTest, DeclinedSaveAndCancelKeepTheStoredRow) {
    auto& w = open<TMABForm>();
    page(1);
    click(w.button(6));
    typeInto(field(1, "S300D"), QStringLiteral("1"));
    prompts.answerMessage(MbNo);
    click(w.button(11));
    EXPECT_EQ(w.EditMode(), 0);
    EXPECT_EQ(field(1, "S300D")->text(), "300000");
    click(w.button(6));
    typeInto(field(1, "S300D"), QStringLiteral("2"));
    key(Qt::Key_Escape);
    EXPECT_EQ(w.EditMode(), 0);
    EXPECT_EQ(w.button(9)->toolTip(), "Nincs lenyomva");
    EXPECT_EQ(rows("MAB04_001", {"S300D"}).first(), "300000");
}

TEST_F(PersonSheetEditorTest, NewSheetRowTakesTheHeaderKeyAndTheInsuranceFields) {
    auto& w = open<TMABForm>();
    page(10);  // "1608-11"
    EXPECT_EQ(status(), "Lap : 0");
    click(w.button(5));
    EXPECT_EQ(w.EditMode(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.pageField(10, "ALKMIN1"));
    typeInto(field(10, "S636C"), QStringLiteral("4000"));
    prompts.answerMessage(MbYes);
    click(w.button(11));
    EXPECT_EQ(shown(), QStringList{"Valóban hozzá szeretné adni a rekordot?"});
    EXPECT_EQ(rows("MAB11_001", {"TORZSSZAM", "ADOSZAM", "HONAP", "JELLEG", "TOL", "IG", "ALKMIN1", "ALKMIN2",
                                 "ALKMIN3", "ALKMIN4", "S636C"}),
              QStringList{"00000000001|8412345601|3|E|2016-03-01|2016-03-31|0|20|100104|001|4000"});
    EXPECT_EQ(form().countLabel("MAB11")->text(), "1");
    EXPECT_EQ(status(), "Lap : 1");
}

TEST_F(PersonSheetEditorTest, NewHeaderTakesTheMonthOfTheFilterAndThePersonFromTheMasterData) {
    auto& w = open<TMABForm>();
    w.ComboBox1->setCurrentText("1");
    click(w.button(5));
    EXPECT_TRUE(w.GroupBox2->isEnabled());
    EXPECT_FALSE(w.DBEdit2->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w.DBEdit1);
    typeInto(w.DBEdit1, QStringLiteral("00000000001"));
    typeInto(w.DBDateEdit1, QStringLiteral("20160101"));
    EXPECT_EQ(w.DBText1->text(), "Zsolt");
    typeInto(w.DBDateEdit2, QStringLiteral("20160131"));
    w.DBComboBox1->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w.button(11)->isEnabled());
    prompts.answerMessage(MbYes);
    click(w.button(11));
    EXPECT_EQ(shown(), QStringList{"Valóban hozzá szeretné adni a rekordot?"});
    EXPECT_EQ(rows("MAB00_001 WHERE HONAP = 1",
                   {"TORZSSZAM", "ADOSZAM", "JELLEG", "TOL", "IG", "HELYESBITES", "CEGNEV", "CEGADOSZAM", "DOLGADOAZ",
                    "DOLGADOSZAM", "DOLGNEV", "DOLGUTONEV", "DOLGSZULNEV", "DOLGSZULUTONEV", "DOLGALLAMP",
                    "DOLGSZULDAT", "MUNKADOMEGALL", "NAVADOMEGALL", "DOLGTBAZON"}),
              QStringList{"00000000001|8412345671|E|2016-01-01|2016-01-31|-|Példa Kereskedelmi Kft.|12345678211|"
                          "8412345671|-|Zsolt|Anna|Kovács|Anna Mária|HUN|1984-05-06|I|-|123456789"});
    EXPECT_EQ(status(), "Lap : 1");
}

// January's sheet typed in after a change of the person's record dated 1 February (her married name and a
// new TAJ number) is headed with January's record: "Zsolt Anna", 123456789.
TEST_F(PersonSheetEditorTest, ANewHeaderOfAPastMonthTakesThePersonAsSheWasThen) {
    SaveDatedChange(dm->TableSzamfejt.databaseName(), QStringLiteral("001"), QStringLiteral("00000000001"),
                    EncodeDate(2016, 2, 1), {{"DG_NEV", "Kiss-Zsolt Anna"}, {"DG_TAJSZ", "987654321"}});
    auto& w = open<TMABForm>();
    w.ComboBox1->setCurrentText("1");
    click(w.button(5));
    typeInto(w.DBEdit1, QStringLiteral("00000000001"));
    typeInto(w.DBDateEdit1, QStringLiteral("20160101"));
    EXPECT_EQ(w.DBText1->text(), "Zsolt");
    typeInto(w.DBDateEdit2, QStringLiteral("20160131"));
    w.DBComboBox1->setFocus();
    QApplication::processEvents();
    prompts.answerMessage(MbYes);
    click(w.button(11));
    EXPECT_EQ(rows("MAB00_001 WHERE HONAP = 1", {"TORZSSZAM", "DOLGNEV", "DOLGUTONEV", "DOLGTBAZON"}),
              QStringList{"00000000001|Zsolt|Anna|123456789"});
}

// A sole trader's family name longer than the header's 30 characters: filling the new header from the
// master data keeps the first 30 and names the cut at once, with where the whole name is mended.
TEST_F(PersonSheetEditorTest, ANameCutToItsFieldIsNamedWhenTheHeaderIsFilled) {
    db->exec("UPDATE Cegek SET CG_EVADOAZ = '8412345679', CG_NEV = 'Szentgyörgyi-Nagyváradi-Kovácsné Anna' "
             "WHERE CG_KOD = '001'");
    auto& w = open<TMABForm>();
    w.ComboBox1->setCurrentText("1");
    click(w.button(5));
    typeInto(w.DBEdit1, QStringLiteral("00000000001"));
    typeInto(w.DBDateEdit1, QStringLiteral("20160101"));
    EXPECT_EQ(shown(), QStringList{"Nem fért el a mezőben, ezért csak az eleje került át:\n"
                                   "- A cég, Munkáltató családi neve: „Szentgyörgyi-Nagyváradi-Kovács”. "
                                   "Javítás helye: Törzskezelés/Cégek karbantartása, „Cég neve :” mező."});
    EXPECT_EQ(dm->TableMAB00.fieldByName("CEGCSALADINEV").asString(), "Szentgyörgyi-Nagyváradi-Kovács");
    EXPECT_EQ(dm->TableMAB00.fieldByName("CEGUTONEV").asString(), "Anna");
}

TEST_F(PersonSheetEditorTest, HeaderRepeatingAKeyIsRefusedAndStaysInEditing) {
    auto& w = open<TMABForm>();
    click(w.button(5));
    typeInto(w.DBEdit1, QStringLiteral("00000000002"));
    typeInto(w.DBDateEdit1, QStringLiteral("20160301"));
    typeInto(w.DBDateEdit2, QStringLiteral("20160331"));
    w.DBComboBox1->setFocus();
    QApplication::processEvents();
    prompts.answerMessage(MbYes);
    click(w.button(11));
    EXPECT_EQ(shown(), QStringList({"Valóban hozzá szeretné adni a rekordot?",
                                    "Ez a rekord már szerepel a nyilvántartásban!"}));
    EXPECT_EQ(w.EditMode(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MAB00_001"), "4");
    click(w.button(9));
    EXPECT_EQ(w.EditMode(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MAB00_001"), "4");
}

TEST_F(PersonSheetEditorTest, EmployeeWithoutTaxIdOrRelationCodeCannotBeReported) {
    db->exec("UPDATE Dolgozo_001 SET DG_ADOAZ = '' WHERE DG_TORZSSZAM = '00000000002'");
    struct Case {
        const char* number;
        QStringList messages;
    };
    const Case cases[] = {
        {"00000000002",
         {"A dolgozó \"Adóazonosító jel\" mezője nincs kitöltve, ezért a dolgozó adóbevallása nem készíthető el!"}},
        {"00000000005",
         {"A dolgozó \"Alk. min. adatsz.\" mezője nincs kitöltve, ezért a dolgozó adóbevallása nem készíthető el!"}},
        {"00000000099", {"Ilyen törzsszam nem létezik!"}},
    };
    auto& w = open<TMABForm>();
    for (const Case& c : cases) {
        click(w.button(5));
        typeInto(w.DBEdit1, QString::fromLatin1(c.number));
        w.DBDateEdit1->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(shown(), c.messages) << c.number;
        EXPECT_EQ(w.DBEdit1->value().trimmed(), "") << c.number;
        EXPECT_EQ(dm->TableMAB00.fieldByName("DOLGNEV").asString(), "") << c.number;
        EXPECT_EQ(dm->TableMAB00.fieldByName("ADOSZAM").asString(), "") << c.number;
        EXPECT_FALSE(w.button(11)->isEnabled()) << c.number;
        click(w.button(9));
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MAB00_001"), "4");
}

TEST_F(PersonSheetEditorTest, KindDecidesTheCorrectionMark) {
    struct Case {
        const char* kind;
        const char* mark;
    };
    const Case cases[] = {{"H3", "H"}, {"H", "H"}, {"O3", ""}, {"E", ""}};
    auto& w = open<TMABForm>();
    for (const Case& c : cases) {
        click(w.button(5));
        w.DBComboBox1->setCurrentText(QString::fromLatin1(c.kind));
        EXPECT_EQ(dm->TableMAB00.fieldByName("HELYESBITES").asString(), QString::fromLatin1(c.mark)) << c.kind;
        click(w.button(9));
    }
}

TEST_F(PersonSheetEditorTest, DeletingAHeaderDeletesItsRowsOnEverySheet) {
    auto& w = open<TMABForm>();
    prompts.answerMessage(MbYes);
    click(w.button(7));
    ASSERT_FALSE(prompts.prompts().empty());
    EXPECT_EQ(prompts.prompts().front().message.text, "Valóban törölni szeretné a rekordot és a hozzá tartozó összes lapot?");
    EXPECT_EQ(prompts.prompts().front().message.defaultButton, MbNo);
    shown();
    EXPECT_EQ(rows("MAB00_001", {"TORZSSZAM", "HONAP", "JELLEG"}),
              QStringList({"00000000002|3|E", "00000000001|3|H1", "00000000003|2|E"}));
    // The person's other kind and the other people keep their rows.
    EXPECT_EQ(rows("MAB04_001", {"TORZSSZAM", "JELLEG"}),
              QStringList({"00000000002|E", "00000000001|H1", "00000000003|E"}));
    for (const char* t : {"MAB08_001", "MAB09_001", "MAB13_001"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))), "0") << t;
    EXPECT_EQ(number(), "00000000002");
    EXPECT_EQ(counts(), "1 0 0 0 0");
    EXPECT_EQ(status(), "Lap : 1");
}

TEST_F(PersonSheetEditorTest, DeletingOnASheetDeletesOnlyItsCurrentRow) {
    auto& w = open<TMABForm>();
    page(6);
    click(w.button(2));
    prompts.answerMessage(MbYes);
    click(w.button(7));
    EXPECT_EQ(shown(), QStringList{"Valóban törölni szeretné a rekordot?"});
    EXPECT_EQ(rows("MAB08_001", {"S520A"}), QStringList{"2512"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM MAB00_001"), "4");
    EXPECT_EQ(form().countLabel("MAB08")->text(), "1");
}

TEST_F(PersonSheetEditorTest, FailedDeleteOfAHeaderLeavesTheHeaderAndAllItsSheets) {
    const QStringList before = dump();
    // The last sheet cannot be deleted: the header and the sheets deleted before it come back.
    failOn("DELETE", QStringLiteral("MAB13_001"));
    auto& w = open<TMABForm>();
    prompts.answerMessage(MbYes);
    click(w.button(7));
    const QStringList messages = shown();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith("A fej és a lapjai nem törölhetők, semmi sem változott.")) << messages[1].toStdString();
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(number(), "00000000001");
    EXPECT_EQ(counts(), "1 0 2 1 1");
    EXPECT_EQ(w.EditMode(), 0);
}

TEST_F(PersonSheetEditorTest, DateChecksOnLeavingAField) {
    struct Case {
        const char* typed;
        const char* message;
        const char* left;
    };
    const Case cases[] = {
        {"20210101", "Ellenőrizze le helyesen írta-e be a dátumot!", "2021.01.01"},
        {"20200230", "Ilyen dátum nem létezik!", ""},
        {"20160215", "Hibás intervallum!", "2016.02.15"},
    };
    auto& w = open<TMABForm>();
    for (const Case& c : cases) {
        click(w.button(5));
        typeInto(w.DBDateEdit1, QStringLiteral("20160301"));
        typeInto(w.DBDateEdit2, QString::fromLatin1(c.typed));
        shown();
        w.DBComboBox1->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
        EXPECT_EQ(w.DBDateEdit2->valueText(), QString::fromLatin1(c.left)) << c.typed;
        click(w.button(9));
    }
}

TEST_F(PersonSheetEditorTest, ClosingWhileEditingAsksFirst) {
    auto& w = open<TMABForm>();
    page(1);
    click(w.button(6));
    prompts.answerMessage(MbNo);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(shown(), QStringList{"Félbeszakítja a műveletet?"});
    EXPECT_EQ(w.EditMode(), 2);
    click(w.button(9));
    prompts.answerMessage(MbNo);
    click(w.button(10));
    EXPECT_EQ(shown(), QStringList{"Valóban kilép a havi adóbevalásból?"});
    EXPECT_TRUE(w.isVisible());
}

// At a usual size each page shows the current header's row whole, with its captions; the pictures
// are left under the build folder's screenshots/ for looking at.
TEST_F(PersonSheetEditorTest, PagesShowTheCurrentHeadersRowsWholeAtAUsualSize) {
    // An allowance of the whole tax on sheet 12, under the caption of its row.
    sheetRow("MAB12", "00000000001", 3, "E", "S674A", 140000);
    auto& w = open<TMABForm>();
    w.resize(1200, 800);
    QApplication::processEvents();
    EXPECT_EQ(number(), "00000000001");
    for (QWidget* header : std::initializer_list<QWidget*>{w.DBEdit1, w.DBDateEdit1, w.DBDateEdit2, w.DBText1, w.DBText2})
        expectSeenWhole(header, &w);
    EXPECT_EQ(w.DBText1->text(), "Zsolt");
    EXPECT_EQ(w.DBText2->text(), "Anna");
    struct Case {
        int page;
        const char* tab;
        const char* field;
        const char* value;
        const char* caption;
        const char* captionText;
        const char* shot;
    };
    const Case cases[] = {
        {1, "1608-04", "S300D", "300000", "Sor300", "300    Munkaviszonyból származó bérjövedelem", "MAB_1608-04"},
        // The first of the person's two rows on this sheet.
        {6, "1608-08", "S520A", "2512", "Sor520", "520    FEOR-szám", "MAB_1608-08"},
        {0, "1608M (fej)", "ADOSZAM", "8412345601", "LabelADOSZAM", "Adószám :", "MAB_fej"},
        {11, "1608-12", "S674A", "140000", "Sor674", "674    A teljes adót kiváltó kedvezmény alapja és összege",
         "MAB_1608-12"},
    };
    for (const Case& c : cases) {
        page(c.page);
        EXPECT_EQ(w.PageControl1->tabText(c.page), QString::fromUtf8(c.tab));
        expectPageFitsAcross(w, c.page);
        EXPECT_EQ(field(c.page, c.field)->text(), c.value) << c.field;
        // A row further down the page is scrolled to, as the user would.
        w.sheetPage(c.page).scroll->ensureWidgetVisible(field(c.page, c.field));
        QApplication::processEvents();
        expectSeenWhole(field(c.page, c.field), visiblePart(w, c.page));
        auto* caption = qobject_cast<QLabel*>(w.pageField(c.page, QString::fromLatin1(c.caption)));
        ASSERT_NE(caption, nullptr) << c.caption;
        EXPECT_EQ(caption->text(), QString::fromUtf8(c.captionText));
        expectSeenWhole(caption, visiblePart(w, c.page));
        shoot(QString::fromLatin1(c.shot));
    }
}

// Sheet 12's rows of the allowances named by their rate are captioned from the rates of the law (14.5,
// 13.5 and 7 points in 2016), whatever the row-text table holds for them: a stale caption of an earlier
// delivery is not shown.
TEST_F(PersonSheetEditorTest, PartRateAllowanceRowsAreCaptionedByTheirRates) {
    db->exec(QStringLiteral("DELETE FROM MAB WHERE MAB_SOR IN (675, 676, 677)"));
    db->exec(QStringLiteral("INSERT INTO MAB (MAB_SOR, MAB_SZOVEG) VALUES (675, ?)"),
             {QStringLiteral("A 99 százalékpontos kedvezmény alapja és összege")});
    sheetRow("MAB12", "00000000001", 3, "E", "S675A", 100000);
    auto& w = open<TMABForm>();
    w.resize(1200, 800);
    QApplication::processEvents();
    page(11);
    const std::pair<const char*, const char*> rows[] = {
        {"Sor675", "675    A 14,5 százalékpontos kedvezmény alapja és összege"},
        {"Sor676", "676    A 13,5 százalékpontos kedvezmény alapja és összege"},
        {"Sor677", "677    A 7 százalékpontos kedvezmény alapja és összege"},
    };
    for (const auto& [name, text] : rows) {
        auto* caption = qobject_cast<QLabel*>(w.pageField(11, QString::fromLatin1(name)));
        ASSERT_NE(caption, nullptr) << name;
        EXPECT_EQ(caption->text(), QString::fromUtf8(text));
    }
    EXPECT_EQ(field(11, "S675A")->text(), "100000");
    w.sheetPage(11).scroll->ensureWidgetVisible(field(11, "S675A"));
    QApplication::processEvents();
    expectSeenWhole(w.pageField(11, QStringLiteral("Sor675")), visiblePart(w, 11));
    shoot(QStringLiteral("MAB_1608-12_675"));
}

}  // namespace
}  // namespace dv::test
