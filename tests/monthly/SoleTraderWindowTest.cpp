// The sole trader's return window run offscreen: what it finds when it opens, the month checks, the
// keys, the folder choice and a written file, every box answered by the prompt double.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "SoleTraderFixture.h"
#include "monthly/MABEVadatsz.h"
#include "platform/ui/MaskEdit.h"

namespace dv::test {
namespace {

class SoleTraderWindowTest : public SoleTraderTest {
protected:
    QStringList shown() {
        QStringList texts;
        for (const auto& p : prompts.prompts())
            texts << p.message.caption + QStringLiteral(": ") + p.message.text;
        prompts.clear();
        return texts;
    }
    template <class W>
    W* child(const char* name) {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    void leaveTo(QWidget* next) {
        next->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(SoleTraderWindowTest, OpensOnTheOwnerAndTheLatestMonth) {
    auto& w = open<TMABEVadatszForm>();
    EXPECT_EQ(w.windowTitle(), "Havi adó/EV havi adóbevallás adatszolgáltatás");
    EXPECT_EQ(shown(), QStringList{});
    EXPECT_EQ(child<MaskEdit>("MaskEdit5")->value(), "00000000007");
    EXPECT_EQ(child<QLabel>("Label9")->text(), "Kovács Éva Anna");
    EXPECT_EQ(child<MaskEdit>("MaskEdit1")->value().trimmed(), "4");
    EXPECT_EQ(child<MaskEdit>("MaskEdit2")->value().trimmed(), "4");
    EXPECT_EQ(child<QComboBox>("ComboBox1")->currentText(), "E");
    EXPECT_EQ(child<QComboBox>("ComboBox1")->count(), 21);
    EXPECT_EQ(child<QLineEdit>("Edit3")->text(), "8312345670");
    EXPECT_EQ(child<QLineEdit>("Edit5")->text(), "11");
    EXPECT_EQ(child<MaskEdit>("MaskEdit3")->value(), "471100");
    EXPECT_EQ(child<QLineEdit>("Edit2")->text(), "Élelmiszer-kiskereskedelem");
    for (const char* name : {"MaskEdit5", "Edit3", "Edit5", "MaskEdit3", "Edit2"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), exportFolder());
    EXPECT_TRUE(QDir(exportFolder()).exists());
    EXPECT_EQ(child<QLineEdit>("Edit4")->text(), exportFolder() + "001EV_04_04_E.xml");
    EXPECT_EQ(child<QPushButton>("BitBtn1")->text(), "Adatszolg.");
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_EQ(child<QListWidget>("ListBox1")->count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.MaskEdit1);
    shoot(QStringLiteral("MABEVadatsz"));
}

TEST_F(SoleTraderWindowTest, MonthsTypedAndEnterWriteTheFile) {
    auto& w = open<TMABEVadatszForm>();
    shown();
    typeInto(w.MaskEdit1, QStringLiteral("01"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.MaskEdit2);
    EXPECT_EQ(w.MaskEdit1->value().trimmed(), "1");
    typeInto(w.MaskEdit2, QStringLiteral("3"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.ComboBox1);
    EXPECT_EQ(w.Edit4->text(), exportFolder() + "001EV_01_03_E.xml");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.BitBtn1);
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), QStringList{": Az adatszolgáltatás fájl elkészült."});
    const QString path = exportFolder() + "001EV_01_03_E.xml";
    EXPECT_EQ(read(path), golden("001EV_01_03_E.xml"));
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}), 0);
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    EXPECT_EQ(w.ProgressBar2->value(), 0);
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w.BitBtn1);
    shoot(QStringLiteral("MABEVadatsz_written"));
}

TEST_F(SoleTraderWindowTest, MonthsAreCheckedWhenLeft) {
    auto& w = open<TMABEVadatszForm>();
    shown();
    struct Case {
        const char* typed;
        const char* kept;
        bool refused;
        bool buttonOn;
    };
    const Case cases[] = {
        {"03", "3", false, true}, {"12", "12", false, true}, {"13", "13", true, true},
        {"00", "0", true, true},  {"  ", "", false, false},
    };
    for (MaskEdit* month : {w.MaskEdit1, w.MaskEdit2}) {
        for (const auto& c : cases) {
            typeInto(month, QString::fromLatin1(c.typed));
            leaveTo(w.ComboBox1);
            EXPECT_EQ(month->value().trimmed(), c.kept) << c.typed;
            EXPECT_EQ(shown(), c.refused ? QStringList{": Ilyen hónap nem létezik!"} : QStringList{}) << c.typed;
            if (c.refused) {
                EXPECT_EQ(QApplication::focusWidget(), month) << c.typed;
            }
            EXPECT_EQ(w.BitBtn1->isEnabled(), c.buttonOn) << c.typed;
        }
        typeInto(month, QStringLiteral("4"));
        leaveTo(w.ComboBox1);
    }
    w.ComboBox1->setCurrentText(QStringLiteral("H3"));
    EXPECT_EQ(w.Edit4->text(), exportFolder() + "001EV_04_04_H3.xml");
}

TEST_F(SoleTraderWindowTest, WithoutAnOwnerNothingCanBeWritten) {
    db->exec(QStringLiteral("UPDATE Cegek SET CG_EVADOAZ = '8399999990' WHERE CG_KOD = '001'"));
    auto& w = open<TMABEVadatszForm>();
    EXPECT_EQ(shown(), QStringList{});
    EXPECT_EQ(w.ListBox1->count(), 1);
    EXPECT_EQ(w.ListBox1->item(0)->text(), "Nem található egyéni vállalkozó a számfejtésben.");
    EXPECT_EQ(w.MaskEdit5->value().trimmed(), "");
    EXPECT_EQ(w.Label9->text(), "");
    typeInto(w.MaskEdit1, QStringLiteral("1"));
    typeInto(w.MaskEdit2, QStringLiteral("3"));
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    shoot(QStringLiteral("MABEVadatsz_noowner"));

    // No sole-trader tax identifier at all: the same, without searching.
    window->close();
    delete window;
    window = nullptr;
    db->exec(QStringLiteral("UPDATE Cegek SET CG_EVADOAZ = NULL WHERE CG_KOD = '001'"));
    auto& again = open<TMABEVadatszForm>();
    EXPECT_EQ(again.ListBox1->count(), 0);
    EXPECT_EQ(again.MaskEdit5->value().trimmed(), "");
    EXPECT_FALSE(again.BitBtn1->isEnabled());
}

TEST_F(SoleTraderWindowTest, FolderButtonTakesTheChosenFolderOrKeepsTheShownOne) {
    auto& w = open<TMABEVadatszForm>();
    shown();
    const QString other = HomeFolder() + QStringLiteral("/masik");
    QDir().mkpath(other);
    prompts.answerFile(other + QStringLiteral("/akarmi.xml"));
    QTest::mouseClick(w.BitBtn5, Qt::LeftButton);
    ASSERT_EQ(prompts.prompts().size(), 1u);
    const FileDialogRequest& dialog = prompts.prompts().front().file;
    EXPECT_EQ(prompts.prompts().front().kind, RecordedPrompt::SaveFile);
    EXPECT_EQ(dialog.title, "Célkönyvtár kiválasztása");
    EXPECT_EQ(dialog.filter, "Minden fájl|*");
    EXPECT_EQ(dialog.initialFolder, exportFolder());
    EXPECT_EQ(dialog.proposedName, "001EV_04_04_E.xml");
    EXPECT_EQ(w.Edit1->text(), other + QLatin1Char('/'));
    EXPECT_EQ(w.Edit4->text(), other + QStringLiteral("/001EV_04_04_E.xml"));
    prompts.clear();

    prompts.answerFile(std::nullopt);
    QTest::mouseClick(w.BitBtn5, Qt::LeftButton);
    EXPECT_EQ(w.Edit1->text(), other + QLatin1Char('/'));

    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Az adatszolgáltatás fájl elkészült."});
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("/001EV_04_04_E.xml")));
    EXPECT_FALSE(QFile::exists(exportFolder() + QStringLiteral("001EV_04_04_E.xml")));
}

TEST_F(SoleTraderWindowTest, WriteFailureIsShownWithoutTheNotice) {
    auto& w = open<TMABEVadatszForm>();
    shown();
    // The folder vanished after the window showed it.
    QDir(exportFolder()).removeRecursively();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    const QStringList texts = shown();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Üzenet: Hiba történt a(z) 001EV_04_04_E.xml fájl írása során...\r")))
        << texts[0].toStdString();
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_EQ(w.ProgressBar1->value(), 0);
}

}  // namespace
}  // namespace dv::test
