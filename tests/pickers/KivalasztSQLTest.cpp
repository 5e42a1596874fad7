/*
 * Tests TKivalasztSQLForm, the SQL pick list that SqlPickListSetup builds over the employee table
 * from a field list, design widths, an optional caller's Where clause with bound values, and a
 * start position. Each test sets the form up and activates it, then drives the DBGrid1 grid with
 * keys, clicks, header clicks and popup actions. It checks the query text, the source table's
 * current row and the ListBox1 filter list. Choosing leaves the chosen row current in the source,
 * while Escape returns the source to its starting row and empties the query. Timer ticks are
 * driven by calling Timer1Timer directly rather than waiting.
 */
#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>

#include "platform/ui/DesignGeometry.h"
#include "PickerFixture.h"
#include "pickers/KivalasztSQL.h"

namespace dv::test {
namespace {

class KivalasztSQLTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        // A new form is made for each test, and TearDown destroys it before the fixture's own
        // teardown, so the form never outlives the employee table it points at.
        form = std::make_unique<TKivalasztSQLForm>();
    }
    void TearDown() override {
        form.reset();
        PickerTest::TearDown();
    }
    std::vector<Field*> fields() {
        return {&employees.fieldByName("DG_TORZSSZAM"), &employees.fieldByName("DG_NEV"),
                &employees.fieldByName("DG_MHKOD")};
    }
    void setup(const WhereClause& where = {}, int position = 0) {
        // A design width of 0 for DG_MHKOD keeps that column in the query but hidden in the grid.
        form->SqlPickListSetup(&employees, fields(), {73, 336, 0}, where, position);
        Activate(form.get());
    }
    DbGrid* grid() { return form->findChild<DbGrid*>("DBGrid1"); }
    QLineEdit* edit1() { return form->findChild<QLineEdit*>("Edit1"); }
    QListWidget* list() { return form->findChild<QListWidget*>("ListBox1"); }
    QAction* item(const char* name) { return form->findChild<QAction*>(name); }
    QString code() { return employees.fieldByName("DG_TORZSSZAM").asString(); }
    // Reads cell text from the grid's shown rows, so it reflects the grid and not the query's own
    // cursor.
    QStringList column(int c) {
        QStringList out;
        for (int r = 0; r < grid()->rowCountShown(); ++r)
            out << grid()->cellText(r, c);
        return out;
    }

    std::unique_ptr<TKivalasztSQLForm> form;
};

TEST_F(KivalasztSQLTest, SetupBuildsQueryAndWindowWidth) {
    setup();
    EXPECT_EQ(form->query().sql(),
              QStringList({"Select DG_TORZSSZAM, DG_NEV, DG_MHKOD From 'Dolgozo_001'", "Order By 1, 2, 3"}));
    form->show();
    QApplication::processEvents();
    // The shown columns whole in the grid for the running font.
    EXPECT_LE(grid()->columnWidth(0) + grid()->columnWidth(1), grid()->viewport()->width());
    // Two shown columns make the form wider than the design minimum of 146. The single 60-wide
    // column set up below leaves the form at exactly that minimum.
    EXPECT_GT(form->width(), DesignWidth(146));
    EXPECT_TRUE(grid()->isColumnHidden(2));  // hidden, yet in the query: the key still positions
    EXPECT_TRUE(grid()->columns()[0].bold);
    EXPECT_EQ(grid()->model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Név");
    form->reject();
    form->SqlPickListSetup(&employees, {&employees.fieldByName("DG_TORZSSZAM")}, {60}, {}, 0);
    EXPECT_EQ(form->width(), DesignWidth(146));  // one narrow column is below the minimum
}

TEST_F(KivalasztSQLTest, EscOrClickThenEscReturnsToStartRecord) {
    employees.locate("DG_TORZSSZAM", QVariant("000300"));
    setup();
    // Row 4 of the code-sorted list is 120000; the click moves the source there but does not
    // choose.
    const QRect cell = grid()->visualRect(grid()->model().index(4, 1));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(form->isVisible());  // a single click does not choose
    EXPECT_EQ(code(), "120000");
    Key(grid(), Qt::Key_Escape);
    EXPECT_FALSE(form->SqlPickListChosen());
    EXPECT_EQ(code(), "000300");
    EXPECT_TRUE(form->query().sql().isEmpty());
}

TEST_F(KivalasztSQLTest, EnterChoosesAndPositionOneStartsOnSource) {
    employees.locate("DG_TORZSSZAM", QVariant("001200"));
    setup({}, 1);
    // Position 1 starts on the source's row: 001200 is the fourth code in order, which is row 3.
    EXPECT_EQ(grid()->currentRowShown(), 3);
    Key(grid(), Qt::Key_Up);
    Key(grid(), Qt::Key_Return);
    EXPECT_TRUE(form->SqlPickListChosen());
    EXPECT_EQ(code(), "000300");
}

TEST_F(KivalasztSQLTest, CallersWhereClauseCarriesBoundValues) {
    // Only workplace 01 rows are listed, and the text has three lines: select, the caller's Where,
    // and Order By.
    setup(WhereClause("Where DG_MHKOD = :mh", {{"mh", QVariant("01")}}));
    EXPECT_EQ(column(0), QStringList({"000120", "000300"}));
    EXPECT_EQ(form->query().sql().size(), 3);
}

TEST_F(KivalasztSQLTest, TitleClickMakesSecondColumnFirstAndFiltersOnIt) {
    setup();
    // Calling sectionClicked directly emits the header's signal without a mouse event.
    grid()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(form->query().sql()[0], "Select DG_NEV, DG_TORZSSZAM, DG_MHKOD From 'Dolgozo_001'");
    EXPECT_EQ(grid()->columns()[0].fieldName, "DG_NEV");
    EXPECT_TRUE(grid()->columns()[0].bold);
    EXPECT_TRUE(grid()->isColumnHidden(2));
    const QStringList names = column(0);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());  // the query sorts by the text as stored
    EXPECT_EQ(names, sorted);
    // Type-ahead now searches the name, ignoring case.
    TypeText(grid(), "NAGY");
    EXPECT_EQ(code(), "000300");
    item("PopupTol")->trigger();
    // The from filter takes the current row's value in the first column and binds it as Szuro1.
    // Its list line shows the caption, dots, the value and "-tól".
    EXPECT_EQ(form->query().sql()[1], "Where DG_NEV >= :Szuro1");
    EXPECT_EQ(list()->item(0)->text(), "Név..........Nagy Péter -tól");
    for (const QString& n : column(0))
        EXPECT_GE(n, QString("Nagy Péter"));
}

TEST_F(KivalasztSQLTest, FromToFiltersAndTheirRemoval) {
    struct Case {
        const char* name;
        WhereClause where;
        QStringList afterFilters;
        QStringList afterClear;
    };
    const Case cases[] = {
        {"no caller clause", {}, {"000121", "000300"}, {"000120", "000121", "000300", "001200", "120000"}},
        {"caller clause stays",
         WhereClause("Where DG_MHKOD <> :mh", {{"mh", QVariant("03")}}),
         {"000121", "000300"},
         {"000120", "000121", "000300", "120000"}},
    };
    for (const auto& c : cases) {
        setup(c.where);
        employees.locate("DG_TORZSSZAM", QVariant("000121"));
        // Both the source and the form's query are put on 000121, so each filter takes that row's
        // code as its value.
        form->query().locate("DG_TORZSSZAM", QVariant("000121"));
        item("PopupTol")->trigger();
        form->query().locate("DG_TORZSSZAM", QVariant("000300"));
        employees.locate("DG_TORZSSZAM", QVariant("000300"));
        item("PopupIg")->trigger();
        const QStringList& sql = form->query().sql();
        // With no caller clause, the first filter line is at index 1 and opens with Where. With
        // one, it follows the caller's Where at index 2 and opens with And.
        const int first = c.where.text.isEmpty() ? 1 : 2;
        EXPECT_EQ(sql[first], (first == 1 ? "Where" : "And") + QString(" DG_TORZSSZAM >= :Szuro1")) << c.name;
        EXPECT_EQ(sql[first + 1], "And DG_TORZSSZAM <= :Szuro2") << c.name;
        EXPECT_EQ(column(0), c.afterFilters) << c.name;
        EXPECT_EQ(list()->count(), 2) << c.name;
        EXPECT_EQ(list()->item(1)->text(), "Törzsszám..........000300 -ig") << c.name;
        item("PopupTorles")->trigger();
        EXPECT_EQ(column(0), c.afterClear) << c.name;
        EXPECT_EQ(list()->count(), 0) << c.name;
        // After removal, only the select, any caller's Where and the Order By remain.
        EXPECT_EQ(form->query().sql().size(), first + 1) << c.name;
        form->reject();
    }
}

TEST_F(KivalasztSQLTest, FilterValueWithQuoteIsBound) {
    employees.append();
    employees.fieldByName("DG_TORZSSZAM").setAsString("000500");
    employees.fieldByName("DG_NEV").setAsString("O'Brien Kate");
    employees.post();
    setup();
    grid()->horizontalHeader()->sectionClicked(1);
    // Type-ahead finds the row whose name holds a quote, and the from filter binds "O'Brien Kate"
    // as a parameter, so the quote never reaches the SQL text.
    TypeText(grid(), "o'b");
    ASSERT_EQ(code(), "000500");
    item("PopupTol")->trigger();
    EXPECT_EQ(column(0), QStringList({"O'Brien Kate", "kovács béla", "Ábel Ede"}));  // byte order: Á after k
}

TEST_F(KivalasztSQLTest, TypeAheadAndTickReset) {
    setup();
    TypeText(grid(), "0003");
    EXPECT_EQ(code(), "000300");
    EXPECT_EQ(edit1()->text(), "0003");
    // The search line is seen above the grid.
    EXPECT_TRUE(edit1()->isVisible());
    EXPECT_EQ(edit1()->parentWidget()->objectName(), "Panel1");
    // Nine ticks leave the search line alone, and the tenth clears it and stops the timer, after
    // which typing starts a fresh search.
    for (int i = 0; i < 9; ++i)
        form->Timer1Timer();
    EXPECT_EQ(edit1()->text(), "0003");
    form->Timer1Timer();
    EXPECT_EQ(edit1()->text(), "");
    EXPECT_FALSE(form->typeAheadTimer()->isActive());
    TypeText(grid(), "12");
    EXPECT_EQ(code(), "120000");
}

TEST_F(KivalasztSQLTest, FilterListAndWholeRecordHint) {
    setup();
    auto* panel3 = form->findChild<QFrame*>("Panel3");
    EXPECT_FALSE(panel3->isVisible());
    item("PopupSzuroFeltetelek")->trigger();
    EXPECT_TRUE(panel3->isVisible());
    item("PopupSzuroFeltetelek")->trigger();
    EXPECT_FALSE(panel3->isVisible());
    item("PopupTeljesTartalom")->trigger();
    // With the whole-record hint on, each move sets the grid's tooltip to every field of the row,
    // including DG_BER, which is not among the pick list's columns.
    Key(grid(), Qt::Key_Down);
    EXPECT_EQ(grid()->toolTip(), "Törzsszám: 000121\nNév: kovács béla\nMunkahely: 02\nDG_BER: -250.5");
    item("PopupTeljesTartalom")->trigger();
    EXPECT_EQ(grid()->toolTip(), "");
}

}  // namespace
}  // namespace dv::test
