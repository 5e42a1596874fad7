// The general-ledger posting: the common posting table, the posting file against files written by hand,
// the printed list's totals against the file's, and the window.
#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include "RecordsFixture.h"
#include "core/ExportFolder.h"
#include "lists/ListWindows.h"
#include "lists/List_Fokfel.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"
#include "support/DatedChange.h"

namespace dv::test {
namespace {

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

QByteArray Golden(const char* name) {
    return ReadFile(QStringLiteral(DV_LISTS_GOLDEN "/") + QString::fromLatin1(name));
}

class LedgerPostingTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // Pay elements and their accounts: both sides, debit only, credit only, none, one account on both
        // sides; the 328 allowance codes have no pay element at all.
        db->exec("DELETE FROM Jogcim_001");
        const char* elements[][3] = {{"270", "5410", "4710"}, {"300", "4710", ""},  {"320", "4710", "4620"},
                                     {"330", "5430", "4735"}, {"342", "4790-EÜ", "4790-EÜ"}, {"351", "", "4730"},
                                     {"360", "", ""}};
        for (const auto& e : elements)
            insertRow("Jogcim_001", {{"JC_KOD", e[0]},
                                     {"JC_NEV", QStringLiteral("Elem %1").arg(e[0])},
                                     {"JC_TARTOZIK", *e[1] ? QVariant(QString::fromUtf8(e[1])) : QVariant()},
                                     {"JC_KOVETEL", *e[2] ? QVariant(QString::fromUtf8(e[2])) : QVariant()}});
        for (const char* code : {"000100", "000900"})
            insertRow("MHely_001", {{"MH_KOD", code}, {"MH_NEV", code[3] == '1' ? "Műhely" : "Raktár"}});
        employee("11111111111", "Kovács Péter", "000100");
        employee("22222222222", "Szabó Anna", "000100");
        employee("33333333333", "Tóth Béla", "000900");  // now elsewhere; his rows still say 000100
        const Row rows[] = {
            {"11111111111", 3, "2016-03-10", "270", 200000, "000010", "000001"},
            {"11111111111", 3, "2016-03-10", "300", 20000},
            {"11111111111", 3, "2016-03-10", "320", 30000.5},
            {"11111111111", 3, "2016-03-10", "330", 27000},
            {"11111111111", 3, "2016-03-10", "328A", 5000},
            {"11111111111", 3, "2016-03-10", "328L", 3000},
            {"11111111111", 3, "2016-03-10", "342", 4000},
            {"11111111111", 3, "2016-03-10", "351", 3000},
            {"11111111111", 3, "2016-03-10", "360", 1000},
            {"22222222222", 3, "2016-03-12", "270", 100000.25, "000020", "000002"},
            {"22222222222", 3, "2016-03-12", "320", 15000},
            {"22222222222", 3, "2016-03-12", "330", 13500},
            {"22222222222", 3, "2016-03-12", "328B", 2000},
            {"33333333333", 3, "2016-03-10", "270", 50000},
            {"11111111111", 4, "2016-04-08", "270", 999},
        };
        for (const Row& r : rows) addRow(r);
    }

    struct Row {
        const char* emp;
        int month;
        const char* date;
        const char* code;
        double amount;
        const char* project = nullptr;
        const char* collector = nullptr;
    };
    void employee(const char* number, const char* name, const char* workplace) {
        insertRow("Dolgozo_001", {{"DG_TORZSSZAM", number}, {"DG_NEV", QString::fromUtf8(name)}, {"DG_MHKOD", workplace}});
    }
    void addRow(const Row& r) {
        insertRow("Szamfejt_001", {{"SF_DGTORZSSZAM", r.emp},
                                   {"SF_HONAP", r.month},
                                   {"SF_KIFIZDAT", r.date},
                                   {"SF_JCKOD", r.code},
                                   {"SF_OSSZEG", r.amount},
                                   {"SF_DGMHKOD", "000100"},
                                   {"SF_SORSZAM", ++sequence_},
                                   {"SF_MUNKSZAM", r.project ? QVariant(r.project) : QVariant()},
                                   {"SF_GYUJTO", r.collector ? QVariant(r.collector) : QVariant()}});
    }

    TList_FokfelForm& openMarch() {
        auto& w = open<TList_FokfelForm>();
        w.CurrencyEdit1->setValue("03");
        w.CurrencyEdit2->setValue("03");
        w.DateEdit1->setValueText("2016.03.01");
        w.DateEdit2->setValueText("2016.03.31");
        w.MaskEdit1->setValue("000100");
        w.MaskEdit2->setValue("000100");
        for (MaskEdit* e : {w.MaskEdit9, w.MaskEdit10, w.MaskEdit11, w.MaskEdit12}) e->setValue("");
        return w;
    }
    std::vector<Page> listPages(TList_FokfelForm& w) {
        std::vector<Page> pages;
        w.query([&] { pages = w.report()->QuickRep1.buildAll(); });
        return pages;
    }
    QString exportPath() { return ExportFolderPath(QStringLiteral("FokFel")) + QStringLiteral("FokFel_001.txt"); }
    QByteArray exportFile(TList_FokfelForm& w) {
        prompts.answerFile(exportPath());
        w.BitBtn3->click();
        return ReadFile(exportPath());
    }
    std::vector<QStringList> tableRows() {
        std::vector<QStringList> rows;
        auto st = db->prepare("SELECT FF_KOD, FF_JCKOD, FF_TARTERT, FF_KOVERT, FF_SFMUNKSZAM FROM FokFel ORDER BY FF_KOD");
        while (st.step()) {
            QStringList r;
            for (int i = 0; i < 5; ++i) r << (st.value(i).isNull() ? QStringLiteral("<null>") : st.value(i).toString());
            rows.push_back(r);
        }
        return rows;
    }


private:
    int sequence_ = 0;
};

TEST_F(LedgerPostingTest, PostingFileOfTheMonthEqualsTheFileWrittenByHand) {
    auto& w = openMarch();
    const QByteArray bytes = exportFile(w);
    EXPECT_EQ(bytes, Golden("FokFel_001.txt"));
    // The save dialog proposes the company's file in the export folder; the end is announced.
    ASSERT_FALSE(prompts.prompts().empty());
    const RecordedPrompt& dialog = prompts.prompts().front();
    EXPECT_EQ(dialog.kind, RecordedPrompt::SaveFile);
    EXPECT_EQ(dialog.file.title, "Célkönyvtár kiválasztása");
    EXPECT_EQ(dialog.file.proposedName, "FokFel_001.txt");
    EXPECT_EQ(prompts.messageTexts(), QStringList{"A küldés befejeződött!"});

    // The common table holds the run's rows: the pay element and project of the row that brought each
    // account in, no total where no amount reached it.
    const std::vector<QStringList> rows = tableRows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1], (QStringList{"4710", "270", "65000.5", "300000.25", "000010"}));
    EXPECT_EQ(rows[2], (QStringList{"4730", "351", "<null>", "3000", "<null>"}));
    EXPECT_EQ(rows[4], (QStringList{"4790-EÜ", "342", "4000", "4000", "<null>"}));
}

// Tóth Béla worked at workplace 000100 in March and moved to 000900 by a change dated 1 April. March's
// posting of 000100, made afterwards, takes his March: "270" 200,000 + 100,000.25 + his 50,000 =
// 350,000.25 on 5410's debit and 4710's credit (300,000.25 without him).
TEST_F(LedgerPostingTest, AMoveDatedAfterTheMonthLeavesTheMonthsCostsAtItsWorkplace) {
    db->exec("UPDATE Dolgozo_001 SET DG_MHKOD = '000100' WHERE DG_TORZSSZAM = '33333333333'");
    SaveDatedChange(dm->TableSzamfejt.databaseName(), QStringLiteral("001"), QStringLiteral("33333333333"),
                    EncodeDate(2016, 4, 1), {{"DG_MHKOD", "000900"}});
    auto& w = openMarch();
    exportFile(w);
    const std::vector<QStringList> rows = tableRows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1], (QStringList{"4710", "270", "65000.5", "350000.25", "000010"}));
    EXPECT_EQ(rows[5], (QStringList{"5410", "270", "350000.25", "<null>", "000010"}));
}

TEST_F(LedgerPostingTest, EmptySelectionGivesAnEmptyFileAndAListWithZeroTotals) {
    auto& w = openMarch();
    w.CurrencyEdit1->setValue("11");
    w.CurrencyEdit2->setValue("11");
    const QByteArray bytes = exportFile(w);
    EXPECT_EQ(bytes, Golden("FokFel_empty.txt"));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(prompts.messageTexts(), QStringList{"A küldés befejeződött!"});
    EXPECT_TRUE(tableRows().empty());

    const std::vector<Page> pages = listPages(w);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(lineOf(pages[0], "Összesen :"), (QStringList{"Összesen :", "0", "0"}));
}

TEST_F(LedgerPostingTest, ListShowsTheTableAndItsTotalsEqualTheFiles) {
    auto& w = openMarch();
    const QByteArray file = exportFile(w);
    const std::vector<Page> pages = listPages(w);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_TRUE(p.findText("Főkönyvi Feladás"));
    EXPECT_EQ(beside(p, "Hónap :"), "3 - 3");
    EXPECT_EQ(beside(p, "Kifiz. dát. :"), "2016.03.01 - 2016.03.31");
    EXPECT_FALSE(p.findText("Dátum :"));
    EXPECT_FALSE(p.findText("Munkaszám"));
    EXPECT_FALSE(p.findText("000010"));

    // Every account line as the file has it, in the same order; the totals are the file's column sums.
    double debit = 0, credit = 0;
    const QStringList lines = DecodeWindows1250(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    double previousTop = 0;
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(';'));
        QStringList expected = {f[0]};
        for (int i : {1, 2})
            if (!f[i].isEmpty()) expected << f[i];
        EXPECT_EQ(lineOf(p, f[0]), expected) << line.toStdString();
        EXPECT_GT(topOf(p, f[0]), previousTop) << line.toStdString();
        previousTop = topOf(p, f[0]);
        debit += QString(f[1]).replace(',', '.').toDouble();
        credit += QString(f[2]).replace(',', '.').toDouble();
    }
    EXPECT_EQ(lineOf(p, "Összesen :"),
              (QStringList{"Összesen :", QString::number(debit, 'g', 15).replace('.', ','), QString::number(credit, 'g', 15).replace('.', ',')}));
    EXPECT_EQ(lineOf(p, "Összesen :"), (QStringList{"Összesen :", "402500,75", "385500,75"}));
    expectNothingClipped(p);

    // With the project column: the project of the row that brought the account in.
    w.CheckBox3->setChecked(true);
    const std::vector<Page> withProject = listPages(w);
    EXPECT_TRUE(withProject[0].findText("Munkaszám"));
    EXPECT_EQ(lineOf(withProject[0], "5410"), (QStringList{"5410", "300000,25", "000010"}));
    savePdf(withProject, "List_FokfelQRForm");
}

TEST_F(LedgerPostingTest, OptionalProjectBoundsAdmitRowsWithoutAProject) {
    auto& w = openMarch();
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* account5410;  // the wage's debit total
    };
    const Case cases[] = {
        {"no bounds", "", "", "300000,25"},
        {"only from: the rows without a project pass", "000015", "", "100000,25"},
        {"only to", "", "000015", "200000"},
        {"both: the rows without a project stay out", "000010", "000020", "300000,25"},
    };
    for (const Case& c : cases) {
        w.MaskEdit9->setValue(c.from);
        w.MaskEdit10->setValue(c.to);
        const std::vector<Page> pages = listPages(w);
        ASSERT_EQ(pages.size(), 1u) << c.name;
        EXPECT_EQ(beside(pages[0], "5410"), c.account5410) << c.name;
        // The 320 rows have no project: with both bounds no 4620 account is posted.
        EXPECT_EQ(pages[0].findText("4620") != nullptr, !(*c.from && *c.to)) << c.name;
    }
}

TEST_F(LedgerPostingTest, FailedRunLeavesThePreviousContentsAndShowsTheFailure) {
    db->exec("INSERT INTO FokFel (FF_KOD, FF_JCKOD, FF_TARTERT) VALUES ('9999', '999', 12)");
    // The table refuses the fifth account of the run, after the others have gone in.
    db->exec("CREATE TRIGGER FokFelFull BEFORE INSERT ON FokFel WHEN NEW.FF_KOD = '5410' "
             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    auto& w = openMarch();
    bool previewed = false;
    w.query([&] { previewed = true; });
    EXPECT_FALSE(previewed);
    ASSERT_NE(prompts.lastMessage(), nullptr);
    EXPECT_TRUE(prompts.lastMessage()->text.startsWith("Hiba keletkezett a Főkönyvi feladás során!\r"));
    // The engine's own reason follows the first line.
    EXPECT_EQ(prompts.lastMessage()->text.section('\r', 1), "Az adat sérti az adatbázis szabályait.");
    EXPECT_EQ(prompts.lastMessage()->caption, "Üzenet");
    EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Error);
    EXPECT_EQ(tableRows(), (std::vector<QStringList>{{"9999", "999", "12", "<null>", "<null>"}}));
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_TRUE(w.BitBtn3->isEnabled());

    // The export writes no file either.
    prompts.clear();
    w.BitBtn3->click();
    EXPECT_FALSE(QFile::exists(exportPath()));
    for (const RecordedPrompt& pr : prompts.prompts()) EXPECT_NE(pr.kind, RecordedPrompt::SaveFile);
}

// A line feed in a project number or a TAB in an account (left by a restore or an outside edit) would
// break the file's lines: the file is refused before one is chosen, naming each text once (the project
// number of element 270 brings in two accounts) and the one account field that holds it, and nothing is
// written.
TEST_F(LedgerPostingTest, ATextThePostingFileCannotCarryIsNamedAndNoFileIsWritten) {
    db->exec("UPDATE Jogcim_001 SET JC_KOVETEL = '47' || char(9) || '30' WHERE JC_KOD = '351'");
    db->exec("UPDATE Jogcim_001 SET JC_TARTOZIK = '54' || char(13) || '30' WHERE JC_KOD = '330'");
    db->exec("UPDATE Szamfejt_001 SET SF_MUNKSZAM = '0000' || char(10) || '10' WHERE SF_MUNKSZAM = '000010'");
    auto& w = openMarch();
    w.BitBtn3->click();
    ASSERT_NE(prompts.lastMessage(), nullptr);
    EXPECT_EQ(prompts.lastMessage()->text,
              QStringLiteral("A(z) FokFel_001.txt fájl nem készült el, mert ezeket az adatokat javítani kell:\r"
                             "A(z) 351 jogcím: a(z) Követel vezérlőkaraktert (#9) tartalmaz, ezért nem "
                             "kerülhet a fájlba. Javítás helye: Törzskezelés/Jogcím, „Követel :” mező.\n"
                             "A(z) 270 jogcím tétele: a(z) Munkaszám vezérlőkaraktert (#10) tartalmaz, ezért nem "
                             "kerülhet a fájlba. Javítás helye: Törzskezelés/Dolgozó, „Bérfeladás” lap, „Munkaszám :” "
                             "mező, majd a hónap újbóli számfejtése (Számfejtés/Egyedi).\n"
                             "A(z) 330 jogcím: a(z) Tartozik vezérlőkaraktert (#13) tartalmaz, ezért nem "
                             "kerülhet a fájlba. Javítás helye: Törzskezelés/Jogcím, „Tartozik :” mező."));
    EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Error);
    for (const RecordedPrompt& pr : prompts.prompts()) EXPECT_NE(pr.kind, RecordedPrompt::SaveFile);
    EXPECT_FALSE(QFile::exists(exportPath()));
}

// The list names the same accounts, each by its pay element and the one field it came from, in the
// list's order (by account: "47<TAB>30" before "54<CR>30"); the project numbers are not printed here.
TEST_F(LedgerPostingTest, TheListNamesTheAccountFieldThatHoldsTheControlCharacter) {
    db->exec("UPDATE Jogcim_001 SET JC_KOVETEL = '47' || char(9) || '30' WHERE JC_KOD = '351'");
    db->exec("UPDATE Jogcim_001 SET JC_TARTOZIK = '54' || char(13) || '30' WHERE JC_KOD = '330'");
    auto& w = openMarch();
    prompts.clear();
    const std::vector<Page> pages = listPages(w);
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral(
                  "Hiba keletkezett a Főkönyvi feladás során!\rA lista nem készült el:\n"
                  "A(z) 351 jogcím: a(z) Követel vezérlőkaraktert (#9) tartalmaz, ezért nem kerülhet a listára. "
                  "Javítás helye: Törzskezelés/Jogcím, „Követel :” mező.\n"
                  "A(z) 330 jogcím: a(z) Tartozik vezérlőkaraktert (#13) tartalmaz, ezért nem kerülhet a listára. "
                  "Javítás helye: Törzskezelés/Jogcím, „Tartozik :” mező.")});
}

TEST_F(LedgerPostingTest, CancelledSaveDialogWritesNothingAndSaysNothing) {
    auto& w = openMarch();
    prompts.answerFile(std::nullopt);
    w.BitBtn3->click();
    EXPECT_FALSE(QFile::exists(exportPath()));
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

TEST_F(LedgerPostingTest, WindowFromTheMenuPresetsAndEnablesBothButtons) {
    RegisterListWindows(*dm);
    EXPECT_EQ(titleOpenedAs<TList_FokfelForm>("TList_FokfelForm"), "Összesítő listák/Főkönyvi feladás");

    auto& w = open<TList_FokfelForm>();
    EXPECT_EQ(w.CurrencyEdit1->value(), "04");
    EXPECT_EQ(w.CurrencyEdit2->value(), "04");
    EXPECT_EQ(w.DateEdit1->valueText(), "2016.04.01");
    EXPECT_EQ(w.DateEdit2->valueText(), "2016.04.08");
    EXPECT_EQ(w.MaskEdit1->value(), "000100");
    EXPECT_EQ(w.MaskEdit2->value(), "000100");
    // Rows without a project number or collector come first: the from-edits stay blank.
    EXPECT_EQ(w.MaskEdit9->value(), "");
    EXPECT_EQ(w.MaskEdit10->value(), "000020");
    EXPECT_EQ(w.MaskEdit11->value(), "");
    EXPECT_EQ(w.MaskEdit12->value(), "000002");
    EXPECT_FALSE(w.CheckBox3->isChecked());
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_TRUE(w.BitBtn3->isEnabled());
    shoot("List_FokfelForm");
    // A blank workplace disables both; blank project numbers and collectors do not.
    w.MaskEdit9->setValue("");
    w.MaskEdit12->setValue("");
    EXPECT_TRUE(w.BitBtn3->isEnabled());
    w.MaskEdit2->setValue("");
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    EXPECT_FALSE(w.BitBtn3->isEnabled());
    w.MaskEdit2->setValue("000100");
    EXPECT_TRUE(w.BitBtn3->isEnabled());
    // Enter on the last collector goes to "Lekérdezés".
    w.MaskEdit12->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.BitBtn1);
    const Preview seen = capturePreview([&] { w.BitBtn1->click(); });
    EXPECT_EQ(seen.title, "List_FokfelQRForm");
    ASSERT_EQ(seen.pages.size(), 1u);
    EXPECT_EQ(beside(seen.pages[0], "Hónap :"), "4 - 4");
}

}  // namespace
}  // namespace dv::test
