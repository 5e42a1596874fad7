// What every grid editor of the yearly tax forms does alike, checked on each of them: the employee's
// number and name under the grid follow the current row, the window's own buttons follow the table's
// state, and the window gives back the tables it held, dropping a row still being edited.

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "TaxFixture.h"
#include "core/DataModule1.h"
#include "tax/Ado_K30mod.h"
#include "tax/Ado_M292mod.h"
#include "tax/Ado_M29mod.h"
#include "tax/Ado_M30mod.h"

namespace dv::test {
namespace {

struct EditorCase {
    const char* name;
    const char* form;                           // the table's base and field prefix
    std::function<GridEditForm*(TDM1&)> make;   // the window over the data module
    std::function<Table&(TDM1&)> table;         // the form table's handle
    const char* typedField;                     // a field the user may correct
    const char* typedValue;                     // and a value it takes
    QStringList browsingOnly, editingOnly;      // object names of the window's own buttons
};

const std::vector<EditorCase>& Editors() {
    static const std::vector<EditorCase> cases = {
        {"M30", "M30", [](TDM1& dm) { return new TAdo_M30modForm(dm); },
         [](TDM1& dm) -> Table& { return dm.TableM30; }, "M30_S2C", "6000", {"BitBtn1"}, {}},
        {"M29", "M29", [](TDM1& dm) { return new TAdo_M29modForm(dm); },
         [](TDM1& dm) -> Table& { return dm.TableM29; }, "M29_S23A", "15000", {"BitBtn1"}, {"DBGrid1EditButton"}},
        {"M292", "M292", [](TDM1& dm) { return new TAdo_M292modForm(dm); },
         [](TDM1& dm) -> Table& { return dm.TableM292; }, "M292_VEZETEK", "Kiss", {}, {"DBGrid1EditButton"}},
        {"M294", "M294", [](TDM1& dm) { return new TAdo_M294modForm(dm); },
         [](TDM1& dm) -> Table& { return dm.TableM294; }, "M294_VEZETEK", "Kiss", {}, {"DBGrid1EditButton"}},
        {"K30", "K30", [](TDM1& dm) { return new TAdo_K30modForm(dm); },
         [](TDM1& dm) -> Table& { return dm.TableK30; }, "K30_S30B", "5", {}, {}},
        {"K32", "K32", [](TDM1& dm) { return new TAdo_K32modForm(dm); },
         [](TDM1& dm) -> Table& { return dm.TableK32; }, "K32_UTLEVELSZ", "XY999", {}, {}},
    };
    return cases;
}

// Every form table of company "001" holds one row of the first employee and one of the second,
// entered in that order.
class FormTableEditorTest : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        for (const EditorCase& c : Editors()) {
            const QString base = QString::fromLatin1(c.form);
            ASSERT_TRUE(EnsureCompanyTable(*db, base, QStringLiteral("001")));
            c.table(*dm).setTableName(base + QStringLiteral("_001"));
            for (const char* number : {"00000000001", "00000000002"})
                InsertRow(*db, base + QStringLiteral("_001"), {{base + QStringLiteral("_DGTORZSSZAM"), number}});
        }
    }
    GridEditForm& openEditor(const EditorCase& c) {
        GridEditForm* w = c.make(*dm);
        window = w;
        Activate(w);
        return *w;
    }
    // Gone without the closing question, as when its owner goes.
    void dropEditor() {
        delete window;
        window = nullptr;
    }
    QString label(const char* name) { return window->findChild<QLabel*>(name)->text(); }
    QString stored(const EditorCase& c, const char* number) {
        const QString base = QString::fromLatin1(c.form);
        return scalar(QStringLiteral("SELECT coalesce(%1, '<null>') FROM %2_001 WHERE %2_DGTORZSSZAM = '%3'")
                          .arg(QLatin1String(c.typedField), base, QLatin1String(number)));
    }
};

TEST_F(FormTableEditorTest, PersonLineFollowsTheCurrentRow) {
    for (const EditorCase& c : Editors()) {
        GridEditForm& w = openEditor(c);
        EXPECT_EQ(label("DBText1"), "00000000001") << c.name;
        EXPECT_EQ(label("DBText2"), "Zsolt Anna") << c.name;
        w.grid()->setFocus();
        QTest::keyClick(w.grid(), Qt::Key_Down);
        EXPECT_EQ(label("DBText1"), "00000000002") << c.name;
        EXPECT_EQ(label("DBText2"), "Csonka Béla") << c.name;
        QTest::keyClick(w.grid(), Qt::Key_Up);
        EXPECT_EQ(label("DBText1"), "00000000001") << c.name;
        dropEditor();
    }
}

TEST_F(FormTableEditorTest, PersonLineIsBlankOverAnEmptyTable) {
    for (const EditorCase& c : Editors()) {
        db->exec(QStringLiteral("DELETE FROM %1_001").arg(QLatin1String(c.form)));
        openEditor(c);
        EXPECT_EQ(label("DBText1"), "") << c.name;
        EXPECT_EQ(label("DBText2"), "") << c.name;
        dropEditor();
    }
}

TEST_F(FormTableEditorTest, OwnButtonsFollowTheTablesState) {
    for (const EditorCase& c : Editors()) {
        GridEditForm& w = openEditor(c);
        auto expectLive = [&](bool editing, const char* when) {
            for (const QString& name : c.browsingOnly)
                EXPECT_EQ(w.findChild<QPushButton*>(name)->isEnabled(), !editing) << c.name << ' ' << when;
            for (const QString& name : c.editingOnly)
                EXPECT_EQ(w.findChild<QPushButton*>(name)->isEnabled(), editing) << c.name << ' ' << when;
        };
        expectLive(false, "browsing");
        key(Qt::Key_F12);
        ASSERT_TRUE(w.editing()) << c.name;
        expectLive(true, "editing");
        key(Qt::Key_Escape);
        ASSERT_FALSE(w.editing()) << c.name;
        expectLive(false, "after cancel");
        dropEditor();
    }
}

TEST_F(FormTableEditorTest, TheWindowGivesBackItsTablesAndDropsARowBeingEdited) {
    for (const EditorCase& c : Editors()) {
        Table& form = c.table(*dm);
        ASSERT_FALSE(dm->TableDolgozo.active()) << c.name;
        GridEditForm& w = openEditor(c);
        EXPECT_TRUE(form.active()) << c.name;
        EXPECT_FALSE(form.readOnly()) << c.name;
        EXPECT_TRUE(dm->TableDolgozo.active()) << c.name;
        EXPECT_TRUE(dm->TableDolgozo.readOnly()) << c.name;
        key(Qt::Key_F12);
        ASSERT_TRUE(w.editing()) << c.name;
        TypeCell(w, QString::fromLatin1(c.typedField), QString::fromLatin1(c.typedValue));
        dropEditor();
        EXPECT_FALSE(form.active()) << c.name;
        EXPECT_FALSE(dm->TableDolgozo.active()) << c.name;
        EXPECT_FALSE(dm->TableDolgozo.readOnly()) << c.name;
        EXPECT_EQ(stored(c, "00000000001"), "<null>") << c.name;
    }
}

TEST_F(FormTableEditorTest, AnEmployeesTableOpenBeforeStaysOpenAndWritable) {
    dm->TableDolgozo.open();
    for (const EditorCase& c : Editors()) {
        openEditor(c);
        dropEditor();
        EXPECT_TRUE(dm->TableDolgozo.active()) << c.name;
        EXPECT_FALSE(dm->TableDolgozo.readOnly()) << c.name;
    }
}

// The assessment also reads the declarations; they are given back with the rest.
TEST_F(FormTableEditorTest, TheAssessmentGivesBackTheDeclarations) {
    ASSERT_FALSE(dm->TableNyilat.active());
    openEditor(Editors()[1]);
    EXPECT_TRUE(dm->TableNyilat.active());
    EXPECT_TRUE(dm->TableNyilat.readOnly());
    dropEditor();
    EXPECT_FALSE(dm->TableNyilat.active());
    EXPECT_FALSE(dm->TableNyilat.readOnly());
}

}  // namespace
}  // namespace dv::test
