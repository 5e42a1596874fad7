/*
 * Tests TKivalasztForm, the pick list that KivalasztBeallit fills from one of the PickListSources,
 * chosen by its first argument (5 for employees, 1 for value sets here), with up to three columns,
 * design widths and a start position. The rows are listed through the copy MemTable shown in
 * DBGrid1, and the source's current row follows the grid. Enter or a cell click chooses and leaves
 * that row current in the source. Escape puts the source back on its starting row, closes the copy
 * and makes ErtekAtad false. Type-ahead in Edit1 searches the bold column ignoring case and is
 * cleared after ten ticks with no keystroke.
 */
#include <QHeaderView>
#include <QLineEdit>

#include "platform/ui/DesignGeometry.h"
#include "PickerFixture.h"
#include "pickers/Kivalaszt.h"

namespace dv::test {
namespace {

class KivalasztTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        // The form reads its tables through these pointers, so the fixture's tables and copy must
        // outlive it; TearDown resets the form first.
        sources.employees = &employees;
        sources.valueSets = &valueSets;
        sources.copy = &copy;
        form = std::make_unique<TKivalasztForm>(sources);
    }
    void TearDown() override {
        form.reset();
        PickerTest::TearDown();
    }
    void openEmployees(int position = 0, int widthC = 0) {
        // The empty second argument is the value-set type, which these tests use only with kind 1.
        form->KivalasztBeallit(5, "", "DG_TORZSSZAM", 73, "DG_NEV", 336, "DG_MHKOD", widthC, position);
        Activate(form.get());
    }
    DbGrid* grid() { return form->findChild<DbGrid*>("DBGrid1"); }
    QLineEdit* edit1() { return form->findChild<QLineEdit*>("Edit1"); }
    QString code() { return employees.fieldByName("DG_TORZSSZAM").asString(); }
    void type(const QString& text) { TypeText(grid(), text); }

    PickListSources sources;
    MemTable copy;
    std::unique_ptr<TKivalasztForm> form;
};

TEST_F(KivalasztTest, EscAfterMovingLeavesSourceOnStartRecord) {
    employees.locate("DG_TORZSSZAM", QVariant("000121"));
    openEmployees();
    Key(grid(), Qt::Key_Down);
    Key(grid(), Qt::Key_Down);
    // Each grid move moves the source too, so two Downs from 000121 land on 000300.
    EXPECT_EQ(code(), "000300");  // the source followed the grid
    Key(grid(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->ErtekAtad());
    EXPECT_EQ(code(), "000121");
    EXPECT_FALSE(copy.active());
}

TEST_F(KivalasztTest, EnterLeavesChosenRecordCurrentInSource) {
    openEmployees();
    Key(grid(), Qt::Key_Down);
    Key(grid(), Qt::Key_Return);
    EXPECT_TRUE(form->ErtekAtad());
    EXPECT_EQ(code(), "000121");
}

TEST_F(KivalasztTest, ClickOnCellChooses) {
    openEmployees();
    const QRect cell = grid()->visualRect(grid()->model().index(2, 1));
    // Unlike the SQL pick list, one click on a cell both chooses and closes.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(form->ErtekAtad());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(code(), "000300");
}

TEST_F(KivalasztTest, PositionOneStartsOnCallersRecord) {
    employees.locate("DG_TORZSSZAM", QVariant("001200"));
    openEmployees(1);
    // 001200 is the fourth code, so row 3, and the copy's current row matches it.
    EXPECT_EQ(grid()->currentRowShown(), 3);
    EXPECT_EQ(copy.fieldByName("DG_TORZSSZAM").asString(), "001200");
    form->reject();
    // Any other position starts on the first row.
    openEmployees(0);
    EXPECT_EQ(copy.fieldByName("DG_TORZSSZAM").asString(), "000120");
}

TEST_F(KivalasztTest, TypeAheadSearchesTheBoldColumnPrefixIgnoringCase) {
    openEmployees();
    type("12");
    EXPECT_EQ(edit1()->text(), "12");
    EXPECT_EQ(code(), "120000");
    // Backspace shortens the search line and searches again from the top.
    Key(grid(), Qt::Key_Backspace);  // searches with "1"
    EXPECT_EQ(edit1()->text(), "1");
    EXPECT_EQ(code(), "120000");  // "1" still finds it first: the only code starting with 1
    Key(grid(), Qt::Key_Backspace);
    Key(grid(), Qt::Key_Backspace);  // on an empty line: stays empty, first row
    EXPECT_EQ(edit1()->text(), "");
    EXPECT_EQ(code(), "000120");
    type("000");
    EXPECT_EQ(code(), "000120");
    type("3");
    EXPECT_EQ(code(), "000300");
    // A failed search keeps the typed text, so the line reads 00039 while the row stays on 000300.
    type("9");  // nothing starts with 00039: grid and source stay
    EXPECT_EQ(edit1()->text(), "00039");
    EXPECT_EQ(code(), "000300");
    EXPECT_EQ(grid()->currentRowShown(), 2);
}

TEST_F(KivalasztTest, TenTicksWithoutKeystrokeClearTheSearchLine) {
    openEmployees();
    type("00");
    EXPECT_TRUE(form->typeAheadTimer()->isActive());
    for (int i = 0; i < 9; ++i)
        form->Timer1Timer();
    type("1");  // a keystroke resets the count without restarting the timer
    EXPECT_EQ(edit1()->text(), "001");
    for (int i = 0; i < 9; ++i)
        form->Timer1Timer();
    EXPECT_EQ(edit1()->text(), "001");
    form->Timer1Timer();
    EXPECT_EQ(edit1()->text(), "");
    EXPECT_FALSE(form->typeAheadTimer()->isActive());
    type("k");  // a new search, not "001k"
    EXPECT_EQ(edit1()->text(), "k");
}

TEST_F(KivalasztTest, TitleClickMakesColumnBoldSortsAndSearchesIt) {
    openEmployees();
    grid()->horizontalHeader()->sectionClicked(1);
    EXPECT_TRUE(grid()->columns()[1].bold);
    EXPECT_FALSE(grid()->columns()[0].bold);
    QStringList names;
    for (int r = 0; r < grid()->rowCountShown(); ++r)
        names << grid()->cellText(r, 1);
    // Case ignored: KIRÁLY, Kiss, kovács, Nagy.
    const int kiraly = names.indexOf("KIRÁLY Zoltán");
    EXPECT_EQ(names.indexOf("Kiss Anna"), kiraly + 1);
    EXPECT_EQ(names.indexOf("kovács béla"), kiraly + 2);
    EXPECT_EQ(names.indexOf("Nagy Péter"), kiraly + 3);
    // After "ki", the current row is some name starting with ki in either case; adding "r" narrows
    // it to KIRÁLY Zoltán, code 120000.
    type("ki");
    EXPECT_EQ(copy.fieldByName("DG_NEV").asString().left(2).toLower(), "ki");
    EXPECT_EQ(code(), copy.fieldByName("DG_TORZSSZAM").asString());
    type("r");
    EXPECT_EQ(code(), "120000");
}

TEST_F(KivalasztTest, WidthRules) {
    struct Case {
        const char* name;
        int kind;
        QString a, b, c;
        int wa, wb, wc;
        bool minimum;  // narrower columns than the design minimum of 121 pixels
    };
    // A 20-wide column leaves the grid at exactly the 121 minimum. A 120-wide column still gives a
    // grid wider than 121, so the grid width counts more than the column widths alone.
    const Case cases[] = {
        {"employees, hidden workplace", 5, "DG_TORZSSZAM", "DG_NEV", "DG_MHKOD", 73, 336, 0, false},
        {"one narrow column: the minimum", 5, "DG_MHKOD", "", "", 20, 0, 0, true},
        {"one column wider than the minimum", 5, "DG_MHKOD", "", "", 120, 0, 0, false},
        {"value sets", 1, "EK_ERTEK", "EK_ERTEKNEV", "", 35, 226, 0, false},
    };
    for (const auto& c : cases) {
        form->KivalasztBeallit(c.kind, "", c.a, c.wa, c.b, c.wb, c.c, c.wc, 0);
        form->show();
        QApplication::processEvents();
        // Every column whole in the grid's viewport, each at least its design width for the running font.
        const int designs[3] = {c.wa, c.wb, c.wc};
        int columns = 0;
        for (int i = 0; i < grid()->columnCountShown(); ++i) {
            if (designs[i] > 0) {
                EXPECT_GE(grid()->columnWidth(i), DesignWidth(designs[i])) << c.name;
            }
            columns += grid()->columnWidth(i);
        }
        EXPECT_LE(columns, grid()->viewport()->width()) << c.name;
        if (c.minimum) EXPECT_EQ(grid()->width(), DesignWidth(121)) << c.name;
        else EXPECT_GT(grid()->width(), DesignWidth(121)) << c.name;
        // Edit1 is as wide as the grid, and the form adds 6 design units to that width.
        EXPECT_EQ(edit1()->width(), grid()->width()) << c.name;
        EXPECT_EQ(form->width(), grid()->width() + DesignWidth(6)) << c.name;
        form->reject();
    }
    openEmployees();
    ASSERT_EQ(grid()->columnCountShown(), 3);
    EXPECT_FALSE(grid()->isColumnHidden(2));
    // Here a zero width keeps the column shown at width 0, whereas the SQL pick list hides it.
    EXPECT_EQ(grid()->columnWidth(2), 0);
    EXPECT_EQ(grid()->columnWidth(1), DesignWidth(336));
    EXPECT_EQ(grid()->model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Név");
}

TEST_F(KivalasztTest, ValueSetFilterIsRestoredWhenThePickListCloses) {
    // The caller's own filter text and flag are set first, so the test can check that the form
    // restores both after it filters to type 12.
    valueSets.setFilter("EK_TIPUS='1'");
    valueSets.setFiltered(false);
    valueSets.locate("EK_TIPUS;EK_ERTEK", {QVariant("5"), QVariant("X")});
    // Kind 1 with type "12" lists only that type's values. Position 1 would start on the caller's
    // row, but 5/X is not of type 12, so the list starts on its first row, 01.
    form->KivalasztBeallit(1, "12", "EK_ERTEK", 35, "EK_ERTEKNEV", 226, "", 0, 1);
    Activate(form.get());
    ASSERT_EQ(grid()->rowCountShown(), 2);  // only type 12; the caller's row is not there: first row
    EXPECT_EQ(copy.fieldByName("EK_ERTEK").asString(), "01");
    Key(grid(), Qt::Key_Down);
    Key(grid(), Qt::Key_Return);
    ASSERT_TRUE(form->ErtekAtad());
    EXPECT_EQ(valueSets.fieldByName("EK_TIPUS").asString(), "12");
    EXPECT_EQ(valueSets.fieldByName("EK_ERTEK").asString(), "02");
    EXPECT_EQ(valueSets.filter(), "EK_TIPUS='1'");
    EXPECT_FALSE(valueSets.filtered());
    // Later look-ups of another type find their rows.
    EXPECT_TRUE(valueSets.locate("EK_TIPUS;EK_ERTEK", {QVariant("5"), QVariant("X")}));
}

TEST_F(KivalasztTest, ValueSetTypeWithQuoteIsListedNotBroken) {
    // A quote in the type gives an empty list, not an error, and closing still clears the filter
    // flag.
    form->KivalasztBeallit(1, "1'2", "EK_ERTEK", 35, "EK_ERTEKNEV", 226, "", 0, 0);
    EXPECT_EQ(grid()->rowCountShown(), 0);
    form->reject();
    EXPECT_FALSE(valueSets.filtered());
}

TEST_F(KivalasztTest, EmptySourceEnterAnswersTrueAndSourceStays) {
    // With no rows, Enter still reports a choice, and the source stays at both bof and eof.
    employees.emptyTable();
    employees.first();
    openEmployees();
    EXPECT_EQ(grid()->rowCountShown(), 0);
    Key(grid(), Qt::Key_Return);
    EXPECT_TRUE(form->ErtekAtad());
    EXPECT_TRUE(employees.eof() && employees.bof());
}

}  // namespace
}  // namespace dv::test
