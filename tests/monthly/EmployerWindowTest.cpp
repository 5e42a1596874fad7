// The employer compilation window run offscreen: its presets, the month check, Enter and Esc, and runs
// that compile, find nothing, or fail, with their boxes answered by the test double.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "EmployerFixture.h"
#include "monthly/MABOSZosszesites.h"
#include "monthly/MonthlyWindows.h"
#include "platform/ui/MaskEdit.h"

namespace dv::test {
namespace {

class EmployerWindowTest : public EmployerTest {
protected:
    template <class W>
    W* child(const char* name) {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    // Each box as "caption: text", with "(!)" after an error box and "(i)" after an information box.
    QStringList shown() {
        QStringList texts;
        for (const auto& p : prompts.prompts()) {
            const MsgIcon icon = p.message.icon;
            texts << p.message.caption + QStringLiteral(": ") + p.message.text +
                         (icon == MsgIcon::Error ? QStringLiteral(" (!)")
                          : icon == MsgIcon::Information ? QStringLiteral(" (i)")
                                                         : QString());
        }
        prompts.clear();
        return texts;
    }
};

TEST_F(EmployerWindowTest, OpensWithTheLastPayrollMonthAndKindE) {
    open<TMABOSZosszesitesForm>();
    EXPECT_EQ(window->windowTitle(), "Havi adó/Havi adóbevallás összesített adatok összesítés");
    EXPECT_EQ(child<MaskEdit>("MaskEdit1")->value().trimmed(), "3");
    EXPECT_EQ(child<QComboBox>("ComboBox1")->currentText(), "E");
    EXPECT_EQ(child<QComboBox>("ComboBox1")->count(), 21);
    EXPECT_EQ(child<QComboBox>("ComboBox1")->itemText(11), "H");
    EXPECT_EQ(child<QPushButton>("BitBtn1")->text(), "Összesítés");
    EXPECT_TRUE(child<QPushButton>("BitBtn1")->isEnabled());
    EXPECT_EQ(child<QPushButton>("BitBtn2")->text(), "Kilépés");
    EXPECT_EQ(child<QProgressBar>("ProgressBar1")->value(), 0);
    EXPECT_EQ(child<QProgressBar>("ProgressBar2")->maximum(), 10);
    EXPECT_EQ(shown(), QStringList{});
    shoot(QStringLiteral("MABOSZosszesites"));
}

TEST_F(EmployerWindowTest, MenuOpensTheWindowByItsName) {
    RegisterMonthlyWindows(*dm);
    EXPECT_EQ(titleOpenedAs<TMABOSZosszesitesForm>("TMABOSZosszesitesForm"),
              "Havi adó/Havi adóbevallás összesített adatok összesítés");
    WindowRegistry::instance().remove(QStringLiteral("TMABosszesitesForm"));
    WindowRegistry::instance().remove(QStringLiteral("TMABOSZosszesitesForm"));
}

TEST_F(EmployerWindowTest, MonthIsCheckedWhenLeft) {
    auto& w = open<TMABOSZosszesitesForm>();
    struct Case {
        const char* typed;
        const char* after;
        bool refused;
        bool enabled;
    };
    const Case cases[] = {
        {"07", "7", false, true}, {"12", "12", false, true}, {"13", "13", true, true},
        {"00", "0", true, true},  {"  ", "", false, false},
    };
    for (const Case& c : cases) {
        typeInto(w.MaskEdit1, QString::fromLatin1(c.typed));
        w.ComboBox1->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(w.MaskEdit1->value().trimmed(), c.after) << c.typed;
        EXPECT_EQ(shown(), c.refused ? QStringList{": Ilyen hónap nem létezik!"} : QStringList{}) << c.typed;
        EXPECT_EQ(QApplication::focusWidget() == w.MaskEdit1, c.refused) << c.typed;
        EXPECT_EQ(w.BitBtn1->isEnabled(), c.enabled) << c.typed;
    }
}

TEST_F(EmployerWindowTest, EnterMovesToTheKindAndOnToTheButtonEscCloses) {
    auto& w = open<TMABOSZosszesitesForm>();
    w.MaskEdit1->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.ComboBox1);
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.BitBtn1);
    key(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(EmployerWindowTest, RunCompilesTheChosenMonthAndKind) {
    compile();
    auto& w = open<TMABOSZosszesitesForm>();
    typeInto(w.MaskEdit1, QStringLiteral("03"));
    w.ComboBox1->setFocus();
    w.ComboBox1->setCurrentText(QStringLiteral("E"));
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{"Üzenetkezelő: Az összesítés befejeződött! (i)"});
    EXPECT_EQ(employer("MABOSZ", "BEVSZAM"), "4");
    EXPECT_EQ(amount("MABOSZ02", "S70C"),
              scalar("SELECT TOTAL(S341B) FROM MAB04_001 WHERE HONAP = 3 AND JELLEG = 'E'").toDouble() +
                  scalar("SELECT TOTAL(S427A) FROM MAB07_001 WHERE HONAP = 3 AND JELLEG = 'E'").toDouble());
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    EXPECT_EQ(w.ProgressBar2->value(), 0);
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    shoot(QStringLiteral("MABOSZosszesites_run"));
}

TEST_F(EmployerWindowTest, KindWithoutPersonsHasNothingToCompile) {
    compile();
    auto& w = open<TMABOSZosszesitesForm>();
    w.ComboBox1->setCurrentText(QStringLiteral("H2"));
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{": Nincs összesíthető adat!"});
    EXPECT_EQ(rows("MABOSZ_001"), 0);
    EXPECT_TRUE(w.BitBtn1->isEnabled());
}

TEST_F(EmployerWindowTest, FailedRunIsReportedAndKeepsThePreviousResult) {
    personHeader("00000000001", "8412345671");
    sheetRow("MAB05", "00000000001", "8412345671", {{"S378C", 2000000000}});
    ASSERT_EQ(compileEmployer(), EmployerSheetOutcome::Compiled);
    const QStringList before = employerDump();
    sheetRow("MAB05", "00000000001", "8412345671", {{"S378C", 2000000000}});
    auto& w = open<TMABOSZosszesitesForm>();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{"Üzenetkezelő: HIBA történt az összesítéskor! \rEgész szám túlcsordulás (!)"});
    EXPECT_EQ(employerDump(), before);
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    EXPECT_EQ(w.ProgressBar2->value(), 0);
    EXPECT_TRUE(w.BitBtn1->isEnabled());
}

TEST_F(EmployerWindowTest, FailedCountShowsItsOwnBoxAndTheRunGoesOn) {
    personHeader("00000000001", "8412345671");
    db->exec("ALTER TABLE MAB05_001 RENAME COLUMN S386A TO S386X");
    auto& w = open<TMABOSZosszesitesForm>();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    const QStringList texts = shown();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Üzenet: HIBA történt a darabszám megállapításakor!\r")))
        << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Üzenetkezelő: Az összesítés befejeződött! (i)");
    EXPECT_EQ(employer("MABOSZ02c", "S175A"), "0");
}

}  // namespace
}  // namespace dv::test
