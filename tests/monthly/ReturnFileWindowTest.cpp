// The two return file windows run offscreen: their presets and composed file names, the month check,
// Enter through the fields, the folder dialog, and a run that writes the file the data calls for.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "ReturnFileFixture.h"
#include "monthly/MABadatsz.h"
#include "monthly/MABadatszSzakkepzesi.h"
#include "monthly/MonthlyWindows.h"
#include "monthly/ReturnFileFolder.h"
#include "platform/ui/MaskEdit.h"

namespace dv::test {
namespace {

class ReturnFileWindowTest : public ReturnFileTest {
protected:
    template <class W>
    W* child(const char* name) {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    QStringList shown() {
        QStringList texts;
        for (const auto& p : prompts.prompts())
            if (p.kind == RecordedPrompt::Message) texts << p.message.caption + QStringLiteral(": ") + p.message.text;
        prompts.clear();
        return texts;
    }
    void leaveMonth() {
        child<QComboBox>("ComboBox1")->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(ReturnFileWindowTest, WindowsOpenFromTheRegistry) {
    RegisterMonthlyWindows(*dm);
    EXPECT_EQ(titleOpenedAs<TMABadatszForm>("TMABadatszForm"), "Havi adó/Havi adóbevallás adatszolgáltatás");
    EXPECT_EQ(titleOpenedAs<TMABadatszSzakkepzesiForm>("TMABadatszSzakkepzesiForm"),
              "Havi adó/Szakképzési hozzájárulás adatszolgáltatás");
}

TEST_F(ReturnFileWindowTest, OpensOnTheLastPayrollMonthWithTheComposedName) {
    pay("00000000001", "100", 1000, {}, {}, nullptr, nullptr, 11);
    struct Case {
        std::function<ReturnFileForm*()> open;
        const char* title;
        const char* fileName;
        const char* shot;
    };
    const Case cases[] = {
        {[this] { return &open<TMABadatszForm>(); }, "Havi adó/Havi adóbevallás adatszolgáltatás", "001_11_E.xml",
         "MABadatsz"},
        {[this] { return &open<TMABadatszSzakkepzesiForm>(); }, "Havi adó/Szakképzési hozzájárulás adatszolgáltatás",
         "001SZK_11_E.xml", "MABadatszSzakkepzesi"},
    };
    for (const Case& c : cases) {
        ReturnFileForm* w = c.open();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(child<MaskEdit>("MaskEdit1")->value().trimmed(), "11");
        EXPECT_EQ(child<QComboBox>("ComboBox1")->currentText(), "E");
        EXPECT_EQ(child<QComboBox>("ComboBox1")->count(), 21);
        EXPECT_EQ(child<QLineEdit>("Edit1")->text(), exportFolder());
        EXPECT_TRUE(child<QLineEdit>("Edit1")->isReadOnly());
        EXPECT_EQ(child<QLineEdit>("Edit4")->text(), exportFolder() + QString::fromLatin1(c.fileName));
        EXPECT_TRUE(QDir(exportFolder()).exists());
        EXPECT_EQ(child<QPushButton>("BitBtn1")->text(), "Adatszolg.");
        EXPECT_TRUE(child<QPushButton>("BitBtn1")->isEnabled());
        EXPECT_EQ(child<QPushButton>("BitBtn2")->text(), "Kilépés");
        EXPECT_EQ(child<QPushButton>("BitBtn5")->text(), "...");
        EXPECT_EQ(QApplication::focusWidget(), child<MaskEdit>("MaskEdit1"));
        EXPECT_EQ(shown(), QStringList{});
        shoot(QString::fromLatin1(c.shot));
        window->close();
        delete window;
        window = nullptr;
    }
}

TEST_F(ReturnFileWindowTest, FolderThatCannotBeMadeIsShownAndKeepsTheButtonOff) {
    // A file where the year's folder should be.
    QDir().mkpath(HomeFolder() + QStringLiteral("/ADATSZLG"));
    QFile blocker(HomeFolder() + QStringLiteral("/ADATSZLG/2016"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto& w = open<TMABadatszSzakkepzesiForm>();
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].message.caption, QStringLiteral("Üzenetkezelő"));
    EXPECT_EQ(prompts.prompts()[0].message.icon, MsgIcon::Error);
    EXPECT_TRUE(prompts.prompts()[0].message.text.endsWith(QStringLiteral(" mappa nem hozható létre.")))
        << prompts.prompts()[0].message.text.toStdString();
    EXPECT_EQ(w.folder->folder(), QString());
    EXPECT_FALSE(w.BitBtn1->isEnabled());
}

TEST_F(ReturnFileWindowTest, MonthAndKindComposeTheNameAndTheMonthIsChecked) {
    auto& w = open<TMABadatszForm>();
    shown();
    typeInto(w.MaskEdit1, QStringLiteral("07"));
    w.ComboBox1->setCurrentText(QStringLiteral("H3"));
    EXPECT_EQ(w.folder->fileName(), exportFolder() + QStringLiteral("001_07_H3.xml"));
    leaveMonth();
    EXPECT_EQ(w.MaskEdit1->value().trimmed(), "7");
    EXPECT_EQ(shown(), QStringList{});

    typeInto(w.MaskEdit1, QStringLiteral("13"));
    leaveMonth();
    EXPECT_EQ(shown(), QStringList{": Ilyen hónap nem létezik!"});
    EXPECT_EQ(QApplication::focusWidget(), w.MaskEdit1);
    // Pressed anyway: no file for a month 13.
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(filesIn(exportFolder()).isEmpty());

    typeInto(w.MaskEdit1, QStringLiteral("  "));
    EXPECT_EQ(w.folder->fileName(), QString());
    EXPECT_FALSE(w.BitBtn1->isEnabled());
}

TEST_F(ReturnFileWindowTest, EnterMovesOnAndFromTheKindToTheButton) {
    auto& w = open<TMABadatszSzakkepzesiForm>();
    shown();
    w.MaskEdit1->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.ComboBox1);
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.BitBtn1);
}

TEST_F(ReturnFileWindowTest, FolderButtonTakesTheChosenFilesFolder) {
    auto& w = open<TMABadatszForm>();
    shown();
    const QString other = HomeFolder() + QStringLiteral("/masik");
    QDir().mkpath(other);
    prompts.answerFile(other + QStringLiteral("/barmi.txt"));
    QTest::mouseClick(w.folder->BitBtn5, Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 1u);
    const RecordedPrompt& dialog = prompts.prompts()[0];
    EXPECT_EQ(dialog.kind, RecordedPrompt::SaveFile);
    EXPECT_EQ(dialog.file.title, QStringLiteral("Célkönyvtár kiválasztása"));
    EXPECT_EQ(dialog.file.filter, QStringLiteral("Minden fájl|*"));
    EXPECT_EQ(dialog.file.initialFolder, exportFolder());
    EXPECT_EQ(dialog.file.proposedName, QStringLiteral("001_03_E.xml"));
    EXPECT_EQ(w.folder->folder(), other + QLatin1Char('/'));
    EXPECT_EQ(w.folder->fileName(), other + QStringLiteral("/001_03_E.xml"));
    prompts.clear();

    prompts.answerFile(std::nullopt);
    QTest::mouseClick(w.folder->BitBtn5, Qt::LeftButton);
    EXPECT_EQ(w.folder->folder(), other + QLatin1Char('/'));
    EXPECT_EQ(shown(), QStringList{});
}

TEST_F(ReturnFileWindowTest, ReturnIsWrittenIntoTheFolderShown) {
    auto& w = open<TMABadatszForm>();
    shown();
    w.ComboBox1->setCurrentText(QStringLiteral("H3"));
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{": Az adatszolgáltatás fájl elkészült."});
    const QString path = exportFolder() + QStringLiteral("001_03_H3.xml");
    EXPECT_EQ(read(path), golden("001_03_H3.xml"));
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A kind that was not compiled.
    w.ComboBox1->setCurrentText(QStringLiteral("O"));
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{"Üzenet: Nem létezik ilyen összesítés!"});
    EXPECT_EQ(filesIn(exportFolder()), QStringList{"001_03_H3.xml"});
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    shoot(QStringLiteral("MABadatsz_written"));
}

TEST_F(ReturnFileWindowTest, TrainingReturnIsWrittenIntoTheFolderShown) {
    db->exec(QStringLiteral("UPDATE Cegek SET CG_LEVIRSZ = '9002', CG_LEVVAROS = 'Győr', CG_LEVKOZTER = 'Pf.', "
                            "CG_LEVHAZSZ = '12', CG_UGYINT = 'Kiss Mária', CG_TEL = '+36 96 555-111' "
                            "WHERE CG_KOD = '001'"));
    pay("00000000001", "351", 1499, {}, 100000);
    pay("00000000002", "351", 1000, {}, 66600);
    auto& w = open<TMABadatszSzakkepzesiForm>();
    shown();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{": Az adatszolgáltatás fájl elkészült."});
    const QString path = exportFolder() + QStringLiteral("001SZK_03_E.xml");
    EXPECT_EQ(read(path), golden("001SZK_03_E.xml"));
    EXPECT_TRUE(wellFormed(path));
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    EXPECT_TRUE(w.BitBtn1->isEnabled());
}

}  // namespace
}  // namespace dv::test
