#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "M29Fixture.h"
#include "pickers/KivalasztSQL.h"
#include "platform/ui/WindowRegistry.h"
#include "tax/Ado_M292mod.h"
#include "tax/TaxWindows.h"

namespace dv::test {
namespace {

class M29SubSheetTest : public M29SheetsTest {
protected:
    void SetUp() override {
        M29SheetsTest::SetUp();
        addYear();
    }
    TAdo_M292modForm& openDependants() { return open<TAdo_M292modForm>(); }
    QPushButton* button(int tag) { return static_cast<GridEditForm*>(window)->button(tag); }
    DbGrid* grid() { return static_cast<GridEditForm*>(window)->grid(); }
    int column(const char* title) {
        const auto& cols = grid()->model().columns();
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].title == QString::fromUtf8(title)) return static_cast<int>(i);
        return -1;
    }
    QStringList visibleTitles() {
        QStringList out;
        for (int i = 0; i < grid()->model().columnCount(); ++i)
            if (!grid()->isColumnHidden(i)) out << grid()->model().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    }
    QString label(const char* name) { return window->findChild<QLabel*>(name)->text(); }
    // The pick list's entry chosen in the cell's own editor, as the user picks it.
    void choose(int row, int col, int entry) {
        const QModelIndex at = grid()->model().index(row, col);
        grid()->setCurrentIndex(at);
        grid()->edit(at);
        auto* box = qobject_cast<QComboBox*>(grid()->indexWidget(at));
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(entry);
        grid()->itemDelegate()->setModelData(box, &grid()->model(), at);
        grid()->itemDelegate()->destroyEditor(box, at);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void pickEmployeeRow(int down) {
        WhenModal<TKivalasztSQLForm>([down](TKivalasztSQLForm* picker) {
            QWidget* g = picker->findChild<QWidget*>("DBGrid1");
            QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < down; ++i) QTest::keyClick(g, Qt::Key_Down);
            QTest::keyClick(g, Qt::Key_Return);
        });
        window->findChild<QPushButton*>("DBGrid1EditButton")->click();
    }
    QString stored(const char* field, const char* where) {
        return scalar(QStringLiteral("SELECT coalesce(%1, '<null>') FROM M292_001 WHERE %2")
                          .arg(QLatin1String(field), QLatin1String(where)));
    }
};

TEST_F(M29SubSheetTest, DependantsShowInEntryOrderWithTheirClaimant) {
    auto& w = openDependants();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Adó/Gyermekek"));
    EXPECT_EQ(visibleTitles(),
              (QStringList{"Dolgozó törzsszám", "Dolgozó adóazon.", "Dolgozó neve", "Adóazon.", "Családi név", "Utónév",
                           "Jogcím 1 (gyermek után CSP)", "Jogcím 2 (saját jogon CSP)", "Jogcím 3 (rokkantsági jár.)",
                           "Jogcím 4 (várandóság)", "Várandóság kezd.", "Várandóság vége", "Sorszám", "Január",
                           "Február", "Március", "Április", "Május", "Június", "Július", "Augusztus", "Szeptember",
                           "Október", "November", "December"}));
    for (const char* hidden : {"Szül. dát.", "Szül. hely", "Anyja utóneve", "Külföldi cím", "Ország", "IRSZ"})
        EXPECT_TRUE(grid()->isColumnHidden(column(hidden))) << hidden;
    ASSERT_EQ(grid()->model().rowCount(), 4);
    const int given = column("Utónév");
    QStringList order;
    for (int r = 0; r < 4; ++r) order << grid()->cellText(r, given);
    EXPECT_EQ(order, (QStringList{"Bence", "Kata", "", "Lili"}));
    EXPECT_EQ(grid()->cellText(0, column("Dolgozó neve")), "Zsolt Anna");
    EXPECT_EQ(grid()->cellText(0, column("Dolgozó adóazon.")), "8111111111");
    EXPECT_EQ(label("DBText1"), "00000000001");
    EXPECT_EQ(label("DBText2"), "Zsolt Anna");
    // Moving down to the other employee's dependant: the labels follow.
    grid()->setFocus();
    grid()->setCurrentIndex(grid()->model().index(0, given));
    for (int i = 0; i < 3; ++i) QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(label("DBText1"), "00000000003");
    EXPECT_EQ(label("DBText2"), "Cukor Éva");
    EXPECT_TRUE(dm->TableDolgozo.readOnly());
    EXPECT_FALSE(button(9)->isEnabled());
    EXPECT_FALSE(button(11)->isEnabled());
    EXPECT_FALSE(window->findChild<QPushButton*>("DBGrid1EditButton")->isEnabled());
    shoot("Ado_M292modForm");
}

TEST_F(M29SubSheetTest, NewDependantTakesItsClaimantFromThePickerAndTheMonthCodeItsDigit) {
    openDependants();
    button(5)->click();
    ASSERT_TRUE(button(11)->isEnabled());
    EXPECT_FALSE(button(5)->isEnabled());
    EXPECT_FALSE(button(6)->isEnabled());
    EXPECT_FALSE(button(7)->isEnabled());
    const int row = grid()->model().pendingRow();
    EXPECT_EQ(row, 4) << "added at the end";
    // The employee number is not typed.
    EXPECT_FALSE(grid()->model().setCell(row, 0, QStringLiteral("00000000002")));
    EXPECT_EQ(grid()->cellText(row, 0), "");
    pickEmployeeRow(1);
    EXPECT_EQ(grid()->cellText(row, 0), "00000000002");
    EXPECT_EQ(label("DBText1"), "00000000002");
    EXPECT_EQ(label("DBText2"), "Csonka Béla");
    EXPECT_TRUE(grid()->model().setCell(row, column("Utónév"), QStringLiteral("Cili")));
    choose(row, column("Március"), 2);  // "2 Eltartott (létszámba beszámító)"
    choose(row, column("Jogcím 1 (gyermek után CSP)"), 1);
    choose(row, column("Április"), 3);
    shoot("Ado_M292modForm_adding");
    button(11)->click();
    EXPECT_FALSE(button(11)->isEnabled());
    EXPECT_EQ(stored("M292_MARCIUS", "M292_KERESZT = 'Cili'"), "2");
    EXPECT_EQ(stored("M292_APRILIS", "M292_KERESZT = 'Cili'"), "3");
    EXPECT_EQ(stored("M292_JOGCIM1", "M292_KERESZT = 'Cili'"), "X");
    EXPECT_EQ(stored("M292_DGTORZSSZAM", "M292_KERESZT = 'Cili'"), "00000000002");
}

TEST_F(M29SubSheetTest, ModifiedDependantIsSavedAndReadBack) {
    openDependants();
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Down);  // Kata
    key(Qt::Key_F12);
    ASSERT_TRUE(button(11)->isEnabled());
    const int row = grid()->model().pendingRow();
    ASSERT_EQ(row, 1);
    EXPECT_TRUE(grid()->model().setCell(row, column("Utónév"), QStringLiteral("Katalin")));
    choose(row, column("Július"), 4);  // "0 Kedvezménybe nem számítható"
    choose(row, column("Január"), 0);  // the empty entry clears the code
    EXPECT_TRUE(grid()->model().setCell(row, column("Várandóság kezd."), QStringLiteral("2016.05.02")));
    button(11)->click();
    EXPECT_EQ(stored("M292_VARKEZD", "M292_ADOAZON = '8333333332'"), "2016-05-02");
    EXPECT_EQ(stored("M292_KERESZT", "M292_ADOAZON = '8333333332'"), "Katalin");
    EXPECT_EQ(stored("M292_JULIUS", "M292_ADOAZON = '8333333332'"), "0");
    EXPECT_EQ(stored("trim(coalesce(M292_JANUAR, ''))", "M292_ADOAZON = '8333333332'"), "");
    // Read back by a new window.
    delete window;
    window = nullptr;
    openDependants();
    EXPECT_EQ(grid()->cellText(1, column("Utónév")), "Katalin");
    EXPECT_EQ(grid()->cellText(1, column("Július")), "0");
}

TEST_F(M29SubSheetTest, EscCancelsANewRowAndDeleteAsksFirst) {
    openDependants();
    button(5)->click();
    ASSERT_EQ(grid()->model().pendingRow(), 4);
    key(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(button(11)->isEnabled());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M292_001"), "4");
    EXPECT_TRUE(prompts.messageTexts().isEmpty());

    struct Case {
        MsgButton answer;
        const char* left;
    };
    for (const Case& c : {Case{MbNo, "4"}, Case{MbYes, "3"}}) {
        prompts.answerMessage(c.answer);
        key(Qt::Key_Delete);
        EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("Valóban törölni szeretné a rekordot?"));
        EXPECT_EQ(prompts.lastMessage()->caption, QStringLiteral("Üzenet"));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM M292_001"), c.left);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M292_001 WHERE M292_KERESZT = 'Bence'"), "0");
}

TEST_F(M29SubSheetTest, ClosingAsksInBrowsingAndWhileEditing) {
    openDependants();
    prompts.answerMessage(MbNo);
    key(Qt::Key_Escape);
    EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("Valóban ki szeretne lépni?"));
    EXPECT_TRUE(window->isVisible());

    key(Qt::Key_F12);
    ASSERT_TRUE(grid()->model().setCell(0, column("Utónév"), QStringLiteral("Béni")));
    prompts.answerMessage(MbNo);
    window->close();
    EXPECT_EQ(prompts.lastMessage()->text, QStringLiteral("Félbeszakítja a műveletet?"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(button(11)->isEnabled());
    prompts.answerMessage(MbYes);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored("M292_KERESZT", "M292_ADOAZON = '8333333331'"), "Bence") << "the edit is given up";
}

TEST_F(M29SubSheetTest, CoDebtorWindowKeepsItsRows) {
    auto& w = open<TAdo_M294modForm>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Adó/Adóstárs"));
    EXPECT_EQ(visibleTitles().mid(0, 4),
              (QStringList{"M294_DGTORZSSZAM", "M294_szarmDGADOAZ", "Dolgozó neve", "M294_VEZETEK"}));
    EXPECT_EQ(visibleTitles().size(), 23);
    button(5)->click();
    pickEmployeeRow(2);
    const int row = grid()->model().pendingRow();
    EXPECT_TRUE(grid()->model().setCell(row, column("M294_VEZETEK"), QStringLiteral("Társ")));
    EXPECT_TRUE(grid()->model().setCell(row, column("M294_KERULET"), QStringLiteral("XI")));
    button(11)->click();
    EXPECT_EQ(scalar("SELECT M294_DGTORZSSZAM || '/' || M294_VEZETEK || '/' || M294_KERULET FROM M294_001"),
              "00000000003/Társ/XI");
    EXPECT_EQ(grid()->cellText(0, column("Dolgozó neve")), "Cukor Éva");
    shoot("Ado_M294modForm");
}

TEST_F(M29SubSheetTest, MenuNamesOpenBothWindows) {
    RegisterTaxWindows(*dm);
    EXPECT_EQ(titleOpenedAs<TAdo_M292modForm>("TAdo_M292modForm"), QStringLiteral("Adó/Gyermekek"));
    EXPECT_EQ(titleOpenedAs<TAdo_M294modForm>("TAdo_M294modForm"), QStringLiteral("Adó/Adóstárs"));
}

}  // namespace
}  // namespace dv::test
