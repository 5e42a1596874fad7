// The K30 and K32 compilation over a fixture year, its window, and the two editors.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "K30K32Fixture.h"
#include "core/EngineSetup.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"
#include "tax/Ado_K30mod.h"
#include "tax/Ado_K30ossz.h"
#include "tax/List_K30.h"
#include "tax/TaxWindows.h"

namespace dv::test {
namespace {

// Checks the K30 and K32 compilations against the KFormsTest fixture year: each test runs
// CompileK30 or CompileK32, either directly or through the TAdo_K30osszForm buttons, then reads
// the written K30_001/K32_001 rows back through records, field and number and compares them with
// payroll sums taken by sum. Narrowed, repeated and failing runs check which records are deleted,
// rebuilt or kept. The window tests follow presets, prompts and button state through the prompts
// recorder. KEditorTest compiles the year in SetUp, so every editor test starts from compiled
// records. kLeaveWithoutEnd is the one date message both compilations are expected to return, for
// employee 00000000002.
const QString kLeaveWithoutEnd =
    QStringLiteral("Ellenőrizze le a 00000000002 törzsszámú dolgozó 520 kódú jogcímének -Tól és -Ig mezőit!");

TEST_F(KFormsTest, K30RecordsEqualTheSumsOfThePayrollRowsByTheirCodes) {
    const KCompilationResult r = CompileK30(*dm, all());
    // 03 has the employer assess the tax; 05 has only carried-over rows.
    EXPECT_EQ(records("K30"), (QStringList{"00000000001", "00000000002", "00000000004"}));
    EXPECT_EQ(r.records, 3);
    EXPECT_EQ(r.rowErrors, QStringList());
    EXPECT_EQ(r.dateMessages, QStringList{kLeaveWithoutEnd});

    const char* a = "00000000001";
    const QString own = QStringLiteral("JC_KOD < '800'");
    // Only codes below 800 in row 1, column b count as wages. The fixture pays 12 months of
    // 200000, so this comes to 2400000.
    const long long wages = sum(a, "SF_OSSZEG", own + " AND JC_ADOELSOR = 1 AND JC_ADOELOSZ = 'b'");
    const long long fee = sum(a, "SF_OSSZEG", "JC_ADOELSOR = 102");
    EXPECT_EQ(wages, 12 * 200000);
    // The row 102 amount is taken out of row 1 and reported on its own in row 41, so the two
    // fields together give back the wages.
    EXPECT_EQ(number("K30", a, "K30_S1D"), wages - fee);
    EXPECT_EQ(number("K30", a, "K30_S41A"), fee);
    EXPECT_EQ(number("K30", a, "K30_S2B"), sum(a, "SF_OSSZEG", "JC_ADOELSOR = 2 AND JC_ADOELOSZ = 'b'"));
    // Column C holds the part of each row 2 amount above its tax base, and column D holds the base
    // itself.
    EXPECT_EQ(number("K30", a, "K30_S2C"), sum(a, "SF_OSSZEG - SF_ADOALAP", "JC_ADOELSOR = 2"));
    EXPECT_EQ(number("K30", a, "K30_S2D"), sum(a, "SF_ADOALAP", "JC_ADOELSOR = 2"));
    // Severance of 1002.5: whole forints half away, its fifth (200.5) too.
    EXPECT_EQ(number("K30", a, "K30_S7D"), 1003);
    // The fifth of 1002.5 is 200.5, which rounds half away from zero to 201, independently of the
    // 1003.
    EXPECT_EQ(number("K30", a, "K30_S40A"), 201);
    // The same rounded severance is carried into rows 39 and 37 unchanged.
    EXPECT_EQ(number("K30", a, "K30_S39A"), 1003);
    EXPECT_EQ(number("K30", a, "K30_S37A"), 1003);
    EXPECT_EQ(number("K30", a, "K30_S7A"), sum(a, "SF_OSSZEG", "JC_ADOELSOR = 7 AND JC_ADOELOSZ = 'a'"));
    // Row 38 mirrors row 7 column a.
    EXPECT_EQ(number("K30", a, "K30_S38A"), number("K30", a, "K30_S7A"));
    // The credit of exactly 108000 stays in row 49.
    EXPECT_EQ(sum(a, "SF_OSSZEG", "JC_ADOELSOR = 35"), 108000);
    EXPECT_EQ(number("K30", a, "K30_S49A"), 108000);
    // The row 50 field reads "0" rather than null, so the column is written even when nothing
    // overflows row 49.
    EXPECT_EQ(field("K30", a, "K30_S50A"), "0");
    // Months with a wage element, whatever the element's certificate row.
    auto months = db->prepare(QStringLiteral("SELECT COUNT(DISTINCT SF_HONAP) FROM Szamfejt_001 JOIN Jogcim_001 ON "
                                             "SF_JCKOD = JC_KOD WHERE SF_DGTORZSSZAM = ? AND JC_BERJELL = 'I'"));
    // The tax number is bound as text, matching how SF_DGTORZSSZAM is compared.
    months.bind(1, QString::fromLatin1(a));
    months.step();
    // Distinct months are counted, so several wage elements in one month count once. The result is
    // capped at 12.
    EXPECT_EQ(number("K30", a, "K30_S48A"), std::min<long long>(12, months.value(0).toLongLong()));
    // Compilation leaves the row 29 totals at zero, and the K30 editor fills them in on saving.
    for (const char* f : {"K30_S29B", "K30_S29C", "K30_S29D"}) EXPECT_EQ(field("K30", a, f), "0") << f;
    EXPECT_EQ(field("K30", a, "K30_JELLEG"), "E");
    EXPECT_EQ(field("K30", a, "K30_DGADOAZ"), "8111111111");
    // A null column reads "<null>". Employee 01 has no value here, while 00000000002 gets its end
    // date below.
    EXPECT_EQ(field("K30", a, "K30_S36A"), "<null>");
    // The leave from March 10 to May 2 reaches over three months: two wage periods.
    EXPECT_EQ(field("K30", a, "K30_S51AA"), "2016-01-01");
    EXPECT_EQ(field("K30", a, "K30_S51AB"), "2016-03-09");
    EXPECT_EQ(field("K30", a, "K30_S51BA"), "2016-05-03");
    EXPECT_EQ(field("K30", a, "K30_S51BB"), "2016-12-31");
    // Only two periods exist, so the third stays null.
    EXPECT_EQ(field("K30", a, "K30_S51CA"), "<null>");

    const char* b = "00000000002";
    // For employee 02, every row 1 amount counts, with no filter on code or column.
    EXPECT_EQ(number("K30", b, "K30_S1D"), sum(b, "SF_OSSZEG", "JC_ADOELSOR = 1"));
    EXPECT_EQ(field("K30", b, "K30_S36A"), "2016-06-30");
    EXPECT_EQ(field("K30", b, "K30_S51AA"), "2016-01-01");
    EXPECT_EQ(field("K30", b, "K30_S51AB"), "2016-06-30");
    // Six months, January through June, match the 2016-06-30 value above.
    EXPECT_EQ(number("K30", b, "K30_S48A"), 6);
}

TEST_F(KFormsTest, BroughtInSickPayCountsOnlyWhenAskedFor) {
    CompileK30(*dm, all(true));
    const long long with = number("K30", "00000000001", "K30_S1D");
    CompileK30(*dm, all(false));
    // The whole difference between the two runs is the code 820 amounts.
    EXPECT_EQ(with - number("K30", "00000000001", "K30_S1D"), sum("00000000001", "SF_OSSZEG", "JC_KOD = '820'"));
    // Other carried-over data never count.
    EXPECT_FALSE(records("K30").contains("00000000005"));
}

TEST_F(KFormsTest, K32RecordsFromTheContributionRowsAndTheDaysOfTheYear) {
    const KCompilationResult r = CompileK32(*dm, all());
    // 04 is of kind 8; 05 has only carried-over rows; 03 gets K32 though not K30.
    EXPECT_EQ(records("K32"), (QStringList{"00000000001", "00000000002", "00000000003"}));
    EXPECT_EQ(r.dateMessages, QStringList{kLeaveWithoutEnd});

    const char* a = "00000000001";
    const QString own = QStringLiteral("JC_KOD < '800'");
    // The liable base comes from SF_JARALAP, not SF_OSSZEG, over own codes flagged JC_NYJKOT.
    const long long liable = sum(a, "SF_JARALAP", own + " AND JC_NYJKOT = 'I'");
    EXPECT_EQ(number("K32", a, "K32_JARKOTJOV"), liable);
    // The leave counts both ends: 31 March minus 10 March gives 22 days, plus 30 in April and 2 in
    // May, which makes 54.
    const int leave = QDate(2016, 3, 10).daysTo(QDate(2016, 5, 2)) + 1;
    EXPECT_EQ(number("K32", a, "K32_KIESOIDO"), leave);
    // 2016 has 366 days, so the limit is (366 - 54) * 14500 = 312 * 14500 = 4524000.
    const long long limit = (366 - leave) * 14500LL;
    EXPECT_EQ(number("K32", a, "K32_FELSOHATAR"), limit);
    const long long childCare = sum(a, "SF_OSSZEG", "JC_KOD IN ('205', '210')");
    // Adding 500 before the integer division rounds half up to whole forints.
    const long long childCareContribution = (childCare * 15 + 500) / 1000;  // a member's 1.5 %
    EXPECT_EQ(number("K32", a, "K32_GYNYALAP1"), childCare);
    EXPECT_EQ(number("K32", a, "K32_GYNYJ1"), childCareContribution);
    // The liable base is capped by the limit, and then the child care base is taken out.
    EXPECT_EQ(number("K32", a, "K32_NYJALAP1"), std::min(limit, liable) - childCare);
    // The contribution for code 300 is reduced by the child care part computed above.
    EXPECT_EQ(number("K32", a, "K32_NYJ1"), sum(a, "SF_OSSZEG", "JC_KOD = '300'") - childCareContribution);
    EXPECT_EQ(number("K32", a, "K32_EBJALAP1"), sum(a, "SF_JARALAP", own + " AND JC_EBJKOT = 'I'"));
    EXPECT_EQ(number("K32", a, "K32_EBJ1"), sum(a, "SF_OSSZEG", "JC_KOD = '306'"));
    EXPECT_EQ(field("K32", a, "K32_MNYPTAG1"), "I");
    EXPECT_EQ(field("K32", a, "K32_ELMARAD1"), "4");  // 0.5 % of 2380000 is 11900, 11550 withheld
    EXPECT_EQ(field("K32", a, "K32_KIESTOL1"), "2016-03-10");
    EXPECT_EQ(field("K32", a, "K32_KIESIG1"), "2016-05-02");
    EXPECT_EQ(field("K32", a, "K32_KIESTOL2"), "<null>");
    EXPECT_EQ(field("K32", a, "K32_BIZTTOL1"), "2016-01-01");
    EXPECT_EQ(field("K32", a, "K32_BIZTIG1"), "2016-12-31");
    EXPECT_EQ(field("K32", a, "K32_JELLEG"), "E");

    const char* b = "00000000002";
    // The leave row without its end counts no days (not tens of thousands).
    EXPECT_EQ(number("K32", b, "K32_KIESOIDO"), 0);
    // From 30 June to 31 December is 184 days, which leaves 182 insured days (January through June
    // of the leap year). The limit is 182 * 14500 = 2639000.
    const int afterExit = QDate(2016, 6, 30).daysTo(QDate(2016, 12, 31));
    EXPECT_EQ(number("K32", b, "K32_FELSOHATAR"), (366 - afterExit) * 14500LL);
    // For employee 02, no code filter applies, and this employee's base stays below the limit.
    EXPECT_EQ(number("K32", b, "K32_NYJALAP1"), sum(b, "SF_JARALAP", "JC_NYJKOT = 'I'"));
    EXPECT_EQ(field("K32", b, "K32_MNYPTAG1"), "N");
    EXPECT_EQ(field("K32", b, "K32_ELMARAD1"), "0");  // 8.5 % withheld exactly
    EXPECT_EQ(field("K32", b, "K32_BIZTIG1"), "2016-06-30");
}

TEST_F(KFormsTest, ANarrowRunRebuildsOnlyItsEmployeesAndASecondRunReplaces) {
    // Both compilations run first so that both tables hold full records before any narrowed run.
    for (auto compile : {&CompileK30, &CompileK32}) compile(*dm, all());
    const QString before = field("K30", "00000000001", "K30_S1D");
    // Every record is marked. A rebuilt record loses the mark, while a kept one shows it.
    db->exec(QStringLiteral("UPDATE K30_001 SET K30_S47A = 42"));
    db->exec(QStringLiteral("UPDATE K32_001 SET K32_UTLEVELSZ = 'AB123'"));
    // Workplace 000002 only: 04's K30 record is rebuilt, the others are kept as they were.
    CompileK30(*dm, {"000002", "000002", "00000000001", "00000000005", 2016, false});
    EXPECT_EQ(records("K30"), (QStringList{"00000000001", "00000000002", "00000000004"}));
    // Employee 04's record was rebuilt, so the mark is gone.
    EXPECT_EQ(field("K30", "00000000004", "K30_S47A"), "<null>");
    EXPECT_EQ(field("K30", "00000000001", "K30_S47A"), "42");
    // Their months were not added again.
    EXPECT_EQ(field("K30", "00000000001", "K30_S48A"), "12");
    EXPECT_EQ(field("K30", "00000000002", "K30_S48A"), "6");
    // This run is narrowed to workplace 000001 and employee 02 only.
    CompileK32(*dm, {"000001", "000001", "00000000002", "00000000002", 2016, false});
    EXPECT_EQ(field("K32", "00000000002", "K32_UTLEVELSZ"), "<null>");
    EXPECT_EQ(field("K32", "00000000001", "K32_UTLEVELSZ"), "AB123");
    // The whole range again replaces instead of adding.
    CompileK30(*dm, all());
    // A full rerun reproduces the first run's S1D instead of doubling it.
    EXPECT_EQ(field("K30", "00000000001", "K30_S1D"), before);
    EXPECT_EQ(field("K30", "00000000001", "K30_S47A"), "<null>");
    // The compilation leaves its table closed after the run.
    EXPECT_FALSE(dm->TableK30.active());
}

TEST_F(KFormsTest, AFailedRunLeavesThePreviousRecords) {
    CompileK30(*dm, all());
    db->exec(QStringLiteral("UPDATE K30_001 SET K30_S47A = 42"));
    // The third record cannot be written: the run stops after deleting and writing the first two.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON K30_001 WHEN NEW.K30_DGTORZSSZAM = '00000000004' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger's abort propagates out of CompileK30 as an exception.
    EXPECT_ANY_THROW(CompileK30(*dm, all()));
    EXPECT_EQ(records("K30"), (QStringList{"00000000001", "00000000002", "00000000004"}));
    // All three marked records are back, so the deletes and inserts done before the failure did
    // not stay.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM K30_001 WHERE K30_S47A = 42"), "3");
    EXPECT_FALSE(dm->TableK30.active());
}

TEST_F(KFormsTest, ARowThatCannotBeAddedIsNamedAndTheRunGoesOn) {
    // The huge amount makes adding this row to the employee's row 1 total fail. The row is
    // reported and skipped rather than ending the run.
    pay("00000000002", 7, "100", 2147483000.0, 0, 0);
    const KCompilationResult r = CompileK30(*dm, all());
    ASSERT_EQ(r.rowErrors.size(), 1);
    EXPECT_EQ(r.rowErrors[0], "A 00000000002 Törzsszámú dolgozónak a 100 kódú jogcím Adóelsz. sor és Adóelsz. oszl. "
                              "mezők értékeit ellenőrizze le!\rEgész szám túlcsordulás");
    // The employee's total stays 1500000, without the rejected row.
    EXPECT_EQ(number("K30", "00000000002", "K30_S1D"), 1500000);
    EXPECT_EQ(records("K30").size(), 3);
}

// ---- the compilation window

TEST_F(KFormsTest, CompilationWindowPresetsCompilesAndShowsTheMessagesAfterTheRun) {
    TAdo_K30osszForm& w = open<TAdo_K30osszForm>();
    EXPECT_EQ(w.windowTitle(), "Adó/K30,32 összesítés");
    EXPECT_EQ(w.MaskEdit1->value(), "000001");
    EXPECT_EQ(w.MaskEdit2->value(), "000002");
    EXPECT_EQ(w.MaskEdit5->value(), "00000000001");
    EXPECT_EQ(w.MaskEdit6->value(), "00000000005");
    EXPECT_EQ(w.BitBtn1->text(), "K30 összesít");
    EXPECT_EQ(w.BitBtn4->text(), "K32 összesít");
    EXPECT_EQ(w.CheckBox1->text(), "Hozott táppénz összesítésével");
    // Brought-in sick pay is off by default.
    EXPECT_FALSE(w.CheckBox1->isChecked());
    shoot("Ado_K30osszForm");
    // Prompts raised while the window opened are cleared, so only the run's messages are compared.
    prompts.clear();
    w.BitBtn1->click();
    EXPECT_EQ(records("K30"), (QStringList{"00000000001", "00000000002", "00000000004"}));
    // The date message comes first, then the completion message, captioned as checked next.
    EXPECT_EQ(prompts.messageTexts(), (QStringList{kLeaveWithoutEnd, "Az összesítés befejeződött!"}));
    ASSERT_NE(prompts.lastMessage(), nullptr);
    EXPECT_EQ(prompts.lastMessage()->caption, "Üzenet");
    prompts.clear();
    w.BitBtn4->click();
    EXPECT_EQ(records("K32"), (QStringList{"00000000001", "00000000002", "00000000003"}));
    EXPECT_EQ(prompts.messageTexts().last(), "Az összesítés befejeződött!");
    // Both buttons are enabled with their original texts after a successful run.
    for (QPushButton* b : {w.BitBtn1, w.BitBtn4}) EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(w.BitBtn1->text(), "K30 összesít");
    EXPECT_EQ(w.BitBtn4->text(), "K32 összesít");
}

TEST_F(KFormsTest, AFailedRunGivesTheButtonsBackAndReportsTheError) {
    TAdo_K30osszForm& w = open<TAdo_K30osszForm>();
    // The trigger refuses every insert, so the K32 run fails on its first record.
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON K32_001 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    prompts.clear();
    w.BitBtn4->click();
    // Exactly one prompt appears, an error captioned differently from the normal message, and no
    // completion message follows.
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.lastMessage()->caption, "Üzenetkezelő");
    EXPECT_FALSE(prompts.messageTexts().contains("Az összesítés befejeződött!"));
    // No K32 records existed before, and none could be written.
    EXPECT_EQ(records("K32"), QStringList());
    for (QPushButton* b : {w.BitBtn1, w.BitBtn4}) EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(w.BitBtn1->text(), "K30 összesít");
    EXPECT_EQ(w.BitBtn4->text(), "K32 összesít");
}

TEST_F(KFormsTest, BlankEditsDisableOnlyTheK30Button) {
    TAdo_K30osszForm& w = open<TAdo_K30osszForm>();
    // K32 records are compiled first so that a later click's effect on them would be visible.
    CompileK32(*dm, all());
    w.MaskEdit5->setFocus();
    w.MaskEdit5->setValue(QString());
    // NyomtatasMehet recomputes which buttons are enabled from the current edits.
    w.NyomtatasMehet();
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    EXPECT_TRUE(w.BitBtn4->isEnabled());
    w.MaskEdit6->setValue(QString());
    // Between two blank bounds there is nothing to rebuild, and nothing is deleted.
    w.BitBtn4->click();
    EXPECT_EQ(records("K32"), (QStringList{"00000000001", "00000000002", "00000000003"}));
}

// A list's work table belongs to the list windows: closing the K30 print-out's window drops it, while
// closing the compilation, which prints nothing, leaves it to the list that may still be showing it.
TEST_F(KFormsTest, OnlyTheListWindowDropsTheListsWorkTablesOnClosing) {
    // The work table of the first list stem stands in for all of the list's work tables here.
    const QString table = WorkTableName(ListWorkTableStems().front());
    const struct {
        const char* window;
        bool dropped;
    } cases[] = {{"list", true}, {"compilation", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // The table is created on each pass so that each window's closing starts from an existing
        // table.
        db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (A INTEGER)").arg(table));
        ASSERT_TRUE(db->tableExists(table));
        SelectionForm& w = std::string(c.window) == "list" ? static_cast<SelectionForm&>(open<TList_K30Form>())
                                                           : open<TAdo_K30osszForm>();
        w.reject();
        EXPECT_EQ(db->tableExists(table), !c.dropped);
        // The fixture's window pointer is cleared before the delete so that it does not point at
        // the freed form.
        window = nullptr;
        delete &w;
    }
}

// ---- the editors

class KEditorTest : public KFormsTest {
protected:
    // The year is compiled once the base fixture is set up, so every editor opens on existing K30
    // and K32 records.
    void SetUp() override {
        KFormsTest::SetUp();
        compileTheYear();
    }
    // The editor is whatever window the fixture last opened, and it must be a GridEditForm.
    GridEditForm& editor() { return *static_cast<GridEditForm*>(window); }
    // This returns the grid column index of a field, or -1 when the editor shows no such column.
    int column(const QString& fieldName) {
        const auto& columns = editor().grid()->model().columns();
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[i].fieldName == fieldName) return i;
        return -1;
    }
    // A cell of the pending (edited) row is set. The result is false when the column is missing or
    // the model refuses the text.
    bool typeCell(const QString& fieldName, const QString& text) {
        DbGrid* grid = editor().grid();
        const int c = column(fieldName);
        return c >= 0 && grid->model().setCell(grid->model().pendingRow(), c, text);
    }
};

TEST_F(KEditorTest, SavingAK30RecordRecomputesRow29) {
    TAdo_K30modForm& w = open<TAdo_K30modForm>();
    EXPECT_EQ(w.windowTitle(), "Adó/K30 Módosítás");
    EXPECT_EQ(w.DBText1->text(), "00000000001");
    EXPECT_EQ(w.DBText2->text(), "Kovács Anna");
    shoot("Ado_K30modForm");
    // F12 starts editing the current record.
    key(Qt::Key_F12);
    ASSERT_TRUE(w.editing());
    // Buttons are looked up by tag. While editing, tags 5 to 7 are disabled and tags 9 and 11 are
    // enabled.
    for (int tag : {5, 6, 7}) EXPECT_FALSE(w.button(tag)->isEnabled()) << tag;
    for (int tag : {9, 11}) EXPECT_TRUE(w.button(tag)->isEnabled()) << tag;
    EXPECT_FALSE(typeCell("K30_DGTORZSSZAM", "00000000003"));  // the number of a saved record stays
    struct Cell {
        const char* field;
        const char* value;
    };
    // The expected totals fit sums per column: B gives 100 + 20 + 1 = 121, replacing the typed
    // 999; C gives 3 + 4 = 7; D gives 7.
    const Cell cells[] = {{"K30_S16B", "100"}, {"K30_S28B", "20"}, {"K30_S20C", "3"}, {"K30_S28C", "4"},
                          {"K30_S26D", "7"},   {"K30_S27B", "1"},  {"K30_S29B", "999"}};
    for (const Cell& c : cells) ASSERT_TRUE(typeCell(c.field, c.value)) << c.field;
    // Button 11 saves the record, which ends editing.
    w.button(11)->click();
    ASSERT_FALSE(w.editing());
    EXPECT_EQ(field("K30", "00000000001", "K30_S29B"), "121");
    EXPECT_EQ(field("K30", "00000000001", "K30_S29C"), "7");
    EXPECT_EQ(field("K30", "00000000001", "K30_S29D"), "7");
}

TEST_F(KEditorTest, ANewRecordNeedsAnExistingEmployee) {
    TAdo_K30modForm& w = open<TAdo_K30modForm>();
    // Insert starts a new record, whose number is still editable.
    key(Qt::Key_Insert);
    ASSERT_TRUE(w.editing());
    ASSERT_TRUE(typeCell("K30_DGTORZSSZAM", "00000000099"));
    ASSERT_TRUE(typeCell("K30_S20B", "50"));
    // The save is refused for an unknown employee number, so editing continues with the message
    // checked below.
    w.button(11)->click();
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ilyen Törzsszámú dolgozó nem létezik!\nA tétel így nem vihető fel!"});
    ASSERT_TRUE(typeCell("K30_DGTORZSSZAM", "00000000003"));
    w.button(11)->click();
    EXPECT_FALSE(w.editing());
    // Employee 03 had no K30 record, so row 29 column B is just the typed 50.
    EXPECT_EQ(field("K30", "00000000003", "K30_S29B"), "50");
    // Back to browsing, the number is fixed again.
    key(Qt::Key_F12);
    EXPECT_FALSE(typeCell("K30_DGTORZSSZAM", "00000000005"));
    key(Qt::Key_Escape);
}

TEST_F(KEditorTest, EscapeCancelsThenAsksAndDeleteWhileEditingDeletesNothing) {
    TAdo_K30modForm& w = open<TAdo_K30modForm>();
    key(Qt::Key_F12);
    ASSERT_TRUE(typeCell("K30_S30B", "5"));
    // Delete is ignored while editing: no prompt appears and nothing is removed.
    key(Qt::Key_Delete);
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(records("K30").size(), 3);
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
    // The first Escape only cancels the edit, and the window stays open with the typed value
    // dropped.
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.editing());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(field("K30", "00000000001", "K30_S30B"), "<null>");
    // Answering No to the exit question keeps the window open.
    prompts.answerMessage(MbNo);
    key(Qt::Key_Escape);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Valóban ki szeretne lépni?"});
    EXPECT_TRUE(w.isVisible());
    prompts.clear();
    // Answering Yes to the delete question removes the current record, employee 01's.
    prompts.answerMessage(MbYes);
    key(Qt::Key_Delete);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Valóban törölni szeretné a rekordot?"});
    EXPECT_EQ(records("K30"), (QStringList{"00000000002", "00000000004"}));
}

TEST_F(KEditorTest, ClosingWhileEditingAsksToAbandonTheChanges) {
    TAdo_K32modForm& w = open<TAdo_K32modForm>();
    key(Qt::Key_F12);
    ASSERT_TRUE(typeCell("K32_UTLEVELSZ", "XY999"));
    // Answering No refuses the close, so close returns false and editing goes on.
    prompts.answerMessage(MbNo);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Félbeszakítja a műveletet?"});
    prompts.answerMessage(MbYes);
    // Answering Yes closes the window and drops the typed value unsaved.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(field("K32", "00000000001", "K32_UTLEVELSZ"), "<null>");
}

TEST_F(KEditorTest, TheK32EditorHidesTheExemptDaysAndComputesNothing) {
    TAdo_K32modForm& w = open<TAdo_K32modForm>();
    EXPECT_EQ(w.windowTitle(), "Adó/K32 Módosítás");
    // The K32 editor shows no column for the exempt days.
    EXPECT_EQ(column("K32_KIESOIDO"), -1);
    EXPECT_GE(column("K32_FELSOHATAR"), 0);
    // The grid's first column is the employee number.
    EXPECT_EQ(editor().grid()->model().columns()[0].fieldName, "K32_DGTORZSSZAM");
    shoot("Ado_K32modForm");
    // The limit is read before editing so that it can be shown unchanged after the save.
    const QString limit = field("K32", "00000000001", "K32_FELSOHATAR");
    key(Qt::Key_F12);
    ASSERT_TRUE(typeCell("K32_JARKOTJOV", "1"));
    ASSERT_TRUE(typeCell("K32_UTLEVELSZ", "AB123"));
    w.button(11)->click();
    EXPECT_FALSE(w.editing());
    EXPECT_EQ(field("K32", "00000000001", "K32_JARKOTJOV"), "1");
    // Changing the base recomputes nothing: the limit keeps its compiled value.
    EXPECT_EQ(field("K32", "00000000001", "K32_FELSOHATAR"), limit);
    EXPECT_EQ(field("K32", "00000000001", "K32_UTLEVELSZ"), "AB123");
}

TEST_F(KEditorTest, TheRegistryOpensTheHiddenWindows) {
    // The tax windows are registered by class name, and each is then opened through the registry.
    RegisterTaxWindows(*dm);
    EXPECT_EQ(titleOpenedAs<TAdo_K30osszForm>("TAdo_K30osszForm"), "Adó/K30,32 összesítés");
    EXPECT_EQ(titleOpenedAs<TAdo_K30modForm>("TAdo_K30modForm"), "Adó/K30 Módosítás");
    EXPECT_EQ(titleOpenedAs<TAdo_K32modForm>("TAdo_K32modForm"), "Adó/K32 Módosítás");
    EXPECT_EQ(titleOpenedAs<TList_K30Form>("TList_K30Form"), "Adó/K30,32 lista");
}

}  // namespace
}  // namespace dv::test
