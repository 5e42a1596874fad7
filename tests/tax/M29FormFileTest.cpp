/*
 * Drives the M29 export either through the TAdo_AdatszolgForm window, answering its save dialog,
 * or by handing ReadM29Export's result straight to WriteM29FormImportFile, and checks the written
 * form file. The year case compares the whole file byte for byte with the golden file. Other cases
 * derive their expected text from that golden file or pick out single items with fields, and each
 * file that matters is run through xmllint. Window-driven tests read the prompts the window
 * raised, including the final count of processed sheets, from the prompts recorder.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include "M29Fixture.h"
#include "core/Paths.h"
#include "tax/Ado_Adatszolg.h"
#include "tax/M29FormFile.h"

namespace dv::test {
namespace {

class M29FormFileTest : public M29SheetsTest {
protected:
    void SetUp() override {
        M29SheetsTest::SetUp();
        addYear();
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as "<missing>", so a comparison fails with a readable
        // value instead of matching an empty expectation.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString exportFolder() const { return HomeFolder() + QStringLiteral("/ADATSZLG/2016/M29/"); }
    // Hidden files are listed too, so any extra file left in the folder shows up in the
    // comparison.
    QStringList exportedFiles() const { return QDir(exportFolder()).entryList(QDir::Files | QDir::Hidden); }
    // The window, the kind chosen, "M29" pressed with the save dialog answered.
    TAdo_AdatszolgForm& exportKind(const QString& kind, const std::optional<QString>& answer) {
        auto& w = open<TAdo_AdatszolgForm>();
        w.ComboBox1->setCurrentText(kind);
        // The answer is queued before the click because pressing the button shows the save dialog;
        // std::nullopt answers it as cancelled.
        prompts.answerFile(answer);
        w.BitBtn1->click();
        return w;
    }
    static bool isXml(const QString& path) {
        // Only exit code 0, a well-formed document, counts; if xmllint cannot be started the
        // result is also false.
        return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}) == 0;
    }
    // The "mezo" lines of the file whose field ids start with the prefix, as "id=value".
    static QStringList fields(const QString& path, const QString& prefix) {
        QStringList out;
        // Latin-1 maps each byte to one character, so the bytes of the file's code page pass
        // through unchanged.
        const QString text = QString::fromLatin1(read(path));
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            static const QString head = QStringLiteral("<mezo eazon=\"");
            // The match is on the start of the id, so the prefix "0A0001C02" takes C023A, C024A
            // and C025A alike.
            if (!line.startsWith(head + prefix)) continue;
            const int close = line.indexOf(QLatin1Char('"'), head.size());
            const int end = line.indexOf(QStringLiteral("</mezo>"));
            // The id runs from the end of head to the next quote, and the value starts two
            // characters later, after the quote and '>'. For the line <mezo
            // eazon="0A0001D002A">P</mezo>, close is 24, the value starts at 26, and its length is
            // 27 - 24 - 2 = 1, giving "P".
            out << line.mid(head.size(), close - head.size()) + QLatin1Char('=') + line.mid(close + 2, end - close - 2);
        }
        return out;
    }
};

TEST_F(M29FormFileTest, YearOfKindEIsWrittenAsTheHandWrittenFile) {
    auto& w = exportKind(QStringLiteral("E"), exportFolder() + QStringLiteral("ev2016"));
    // Two prompts: the save dialog first and the count message last.
    ASSERT_EQ(prompts.prompts().size(), 2u) << prompts.messageTexts().join('|').toStdString();
    const FileDialogRequest& dialog = prompts.prompts().front().file;
    EXPECT_EQ(dialog.title, QStringLiteral("Mentés"));
    EXPECT_EQ(dialog.filter, QStringLiteral("xml fájlok|*.xml"));
    // The proposed name is made of the year, the company code and the kind.
    EXPECT_EQ(dialog.proposedName, QStringLiteral("16M29_001_E"));
    // Employee 3 has no declaration and the "P" row is of another kind, so 2 sheets are counted.
    EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("A feldolgozott tételek száma: 2"));

    // The answer had no extension, and .xml is added to it.
    const QString path = exportFolder() + QStringLiteral("ev2016.xml");
    EXPECT_EQ(read(path), read(QStringLiteral(DV_TAX_GOLDEN "/16M29_001_E.xml")));
    EXPECT_TRUE(isXml(path));
    EXPECT_EQ(exportedFiles(), QStringList{"ev2016.xml"});
    // The window is ready for the next file.
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_TRUE(w.BitBtn2->isEnabled());
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    shoot("Ado_AdatszolgForm");
}

// A name of one word is the family name on every page head, with an empty given name beside it.
TEST_F(M29FormFileTest, NameOfOneWordIsTheFamilyNameOnEveryPage) {
    db->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_NEV = 'Madonna' WHERE DG_TORZSSZAM = '00000000001'"));
    exportKind(QStringLiteral("E"), exportFolder() + QStringLiteral("ev2016"));
    QString expected = QString::fromLatin1(read(QStringLiteral(DV_TAX_GOLDEN "/16M29_001_E.xml")));
    ASSERT_EQ(expected.count(QStringLiteral("<nev>dr. Zsolt Anna</nev>")), 1);
    // The <nev> item keeps the title before the one-word name.
    expected.replace(QStringLiteral("<nev>dr. Zsolt Anna</nev>"), QStringLiteral("<nev>dr. Madonna</nev>"));
    // The family name followed by the given name: page 0A and the heads of pages 0B to 0G.
    static const QRegularExpression pair(
        QStringLiteral("(<mezo eazon=\"[^\"]+\">)Zsolt(</mezo>\r\n<mezo eazon=\"[^\"]+\">)Anna(</mezo>)"));
    // Seven pairs: page 0A plus the six heads of pages 0B to 0G. The replacement keeps the
    // given-name item but leaves it empty.
    ASSERT_EQ(expected.count(pair), 7);
    expected.replace(pair, QStringLiteral("\\1Madonna\\2\\3"));
    const QString path = exportFolder() + QStringLiteral("ev2016.xml");
    EXPECT_EQ(read(path), expected.toLatin1());
    EXPECT_TRUE(isXml(path));
}

TEST_F(M29FormFileTest, KindWithoutSheetsGivesTheEmployerSheetAlone) {
    exportKind(QStringLiteral("H"), exportFolder() + QStringLiteral("h.xml"));
    // No assessment has kind "H", so nothing is counted.
    EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("A feldolgozott tételek száma: 0"));
    const QString path = exportFolder() + QStringLiteral("h.xml");
    // Only the employer items follow: the contact name, the phone reduced to its digits, and the
    // kind.
    EXPECT_EQ(fields(path, QStringLiteral("0A0001C02")),
              (QStringList{"0A0001C023A=Kiss Mária", "0A0001C024A=3696123456", "0A0001C025A=H"}));
    EXPECT_FALSE(read(path).contains("16M29M"));
    EXPECT_TRUE(isXml(path));
}

TEST_F(M29FormFileTest, KindPMarksBothSheets) {
    exportKind(QStringLiteral("P"), exportFolder() + QStringLiteral("p.xml"));
    const QString path = exportFolder() + QStringLiteral("p.xml");
    EXPECT_EQ(fields(path, QStringLiteral("0A0001D")), (QStringList{"0A0001D001A=0", "0A0001D002A=P"}));
    // Only employee 2's kind "P" row is written, and its S1D of 777777 lands on the 0B sheet.
    EXPECT_EQ(fields(path, QStringLiteral("0B0001C0001DA")), QStringList{"0B0001C0001DA=777777"});
    EXPECT_EQ(fields(path, QStringLiteral("0A0001C026A")), QStringList{"0A0001C026A=1"});
}

// Three dependants to an occurrence of the page; a new occurrence opens with its own head items.
TEST_F(M29FormFileTest, SeventhDependantOpensTheThirdOccurrence) {
    for (const char* name : {"Dani", "Emil", "Feri", "Gabi"})
        addDependant({{"M292_DGTORZSSZAM", "00000000001"}, {"M292_VEZETEK", "Zsolt"}, {"M292_KERESZT", name}});
    exportKind(QStringLiteral("E"), exportFolder() + QStringLiteral("het.xml"));
    const QString path = exportFolder() + QStringLiteral("het.xml");
    // Occurrence 1 holds the fixture's three dependants, so Dani, Emil and Feri fill slots D, E
    // and F of occurrence 2, and Gabi opens occurrence 3. Each occurrence repeats the head items,
    // with B001A as its own number.
    EXPECT_EQ(fields(path, QStringLiteral("0E0002")),
              (QStringList{"0E0002B001A=2", "0E0002B002A=12345678211", "0E0002B003A=Példa Kereskedelmi Kft.",
                           "0E0002B004A=8111111111", "0E0002B005A=dr.", "0E0002B006A=Zsolt", "0E0002B007A=Anna",
                           "0E0002D002A=Zsolt Dani", "0E0002E002A=Zsolt Emil", "0E0002F002A=Zsolt Feri"}));
    EXPECT_EQ(fields(path, QStringLiteral("0E0003")),
              (QStringList{"0E0003B001A=3", "0E0003B002A=12345678211", "0E0003B003A=Példa Kereskedelmi Kft.",
                           "0E0003B004A=8111111111", "0E0003B005A=dr.", "0E0003B006A=Zsolt", "0E0003B007A=Anna",
                           "0E0003D002A=Zsolt Gabi"}));
    EXPECT_TRUE(isXml(path));
}

TEST_F(M29FormFileTest, CitizenshipIsTwoCharactersInTheFilesCodePage) {
    struct Case {
        const char* stored;
        QByteArray line;
    };
    const Case cases[] = {
        {"H", "<mezo eazon=\"0A0001C014A\">H </mezo>\r\n"},
        {"HUN", "<mezo eazon=\"0A0001C014A\">HU</mezo>\r\n"},
        // Ö is 0xD6 in Windows-1250 (0x99 in code page 852).
        {"ÖT", "<mezo eazon=\"0A0001C014A\">\xD6T</mezo>\r\n"},
    };
    for (const Case& c : cases) {
        db->exec(QStringLiteral("UPDATE Dolgozo_001 SET DG_ALLAMP = ? WHERE DG_TORZSSZAM = '00000000001'"),
                 {QString::fromUtf8(c.stored)});
        // Each case overwrites the same file, and the assessments are read fresh after the update.
        const QString path = home.file(QStringLiteral("c.xml"));
        ASSERT_TRUE(WriteM29FormImportFile(path, ReadM29Export(*dm, QStringLiteral("E"))));
        EXPECT_TRUE(read(path).contains(c.line)) << c.stored;
    }
}

TEST_F(M29FormFileTest, EachEmployeeSheetIsCountedWhenWritten) {
    std::vector<int> steps;
    ASSERT_TRUE(WriteM29FormImportFile(home.file(QStringLiteral("p.xml")), ReadM29Export(*dm, QStringLiteral("E")),
                                       [&](int done) { steps.push_back(done); }));
    // The callback gets the running count once per employee sheet; employee 3 gets none.
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(M29FormFileTest, ShortBankAccountGivesAShortSecondPart) {
    struct Case {
        const char* bank;
        QStringList lines;
    };
    const Case cases[] = {
        {"1177301622223333", {"0G0001F50000A=11773016", "0G0001F50001A=22223333"}},
        {"11773016", {"0G0001F50000A=11773016"}},
    };
    for (const Case& c : cases) {
        db->exec(QStringLiteral("UPDATE Nyilat_001 SET NY_S656BANK = ?, NY_S136 = NULL, NY_S145 = 1 "
                                "WHERE NY_DGTORZSSZAM = '00000000001'"),
                 {QString::fromLatin1(c.bank)});
        const QString path = home.file(QString::fromLatin1(c.bank) + QStringLiteral(".xml"));
        ASSERT_TRUE(WriteM29FormImportFile(path, ReadM29Export(*dm, QStringLiteral("E"))));
        // Only the first lines.size() matches are compared, so the one-part case checks just the
        // first part, and the bank name check below covers both cases.
        EXPECT_EQ(fields(path, QStringLiteral("0G0001F5000")).mid(0, c.lines.size()), c.lines) << c.bank;
        EXPECT_EQ(fields(path, QStringLiteral("0G0001F50002A")), QStringList{"0G0001F50002A=OTP"}) << c.bank;
    }
}

// A company that never kept dependants, or never had an assessment, still gets its file.
TEST_F(M29FormFileTest, MissingAssessmentTablesGiveSheetsWithoutThem) {
    dm->TableM292.close();
    db->exec(QStringLiteral("DROP TABLE M292_001"));
    exportKind(QStringLiteral("E"), exportFolder() + QStringLiteral("a.xml"));
    const QString first = exportFolder() + QStringLiteral("a.xml");
    EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("A feldolgozott tételek száma: 2"));
    // Without the dependants table no dependant rows are written, yet the spouse's tax id from the
    // declaration still is.
    EXPECT_EQ(fields(first, QStringLiteral("0E0001D")), QStringList{});
    EXPECT_EQ(fields(first, QStringLiteral("0E0001C001A")), QStringList{"0E0001C001A=8222222222"});
    // The window is destroyed so the next exportKind opens a new one.
    delete window;
    window = nullptr;

    dm->TableM29.close();
    db->exec(QStringLiteral("DROP TABLE M29_001"));
    exportKind(QStringLiteral("E"), exportFolder() + QStringLiteral("b.xml"));
    // Without assessments no sheet is counted, but a well-formed file is still written.
    EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("A feldolgozott tételek száma: 0"));
    EXPECT_TRUE(isXml(exportFolder() + QStringLiteral("b.xml")));
}

TEST_F(M29FormFileTest, CancelledDialogAndMissingCompanyWriteNothing) {
    exportKind(QStringLiteral("E"), std::nullopt);
    EXPECT_TRUE(exportedFiles().isEmpty());
    // A cancelled dialog writes no file and shows no message, not even the count.
    EXPECT_TRUE(prompts.messageTexts().isEmpty());

    db->exec(QStringLiteral("DELETE FROM Cegek WHERE CG_KOD = '001'"));
    auto& w = exportKind(QStringLiteral("E"), exportFolder() + QStringLiteral("x.xml"));
    // Without its company row the export ends with the error message, writes nothing, and leaves
    // the button usable.
    EXPECT_EQ(prompts.messageTexts().last(), QStringLiteral("Hiba történt..."));
    EXPECT_TRUE(exportedFiles().isEmpty());
    EXPECT_TRUE(w.BitBtn1->isEnabled());
}

}  // namespace
}  // namespace dv::test
