#pragma once
// Company "001" with its declarations table, three employees with addresses, and the data module's
// declarations handle pointed at the company's table.

#include "masterdata/CompanyTables.h"
#include "platform/ui/GridEditForm.h"
#include "records/RecordsFixture.h"

namespace dv::test {

class TaxTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        ASSERT_TRUE(EnsureCompanyTable(*db, QStringLiteral("Nyilat"), QStringLiteral("001")));
        dm->TableNyilat.setTableName(QStringLiteral("Nyilat_001"));
        dm->TableCegek.setTableName(QStringLiteral("Cegek"));
        addEmployee({{"DG_TORZSSZAM", "00000000001"}, {"DG_NEV", "Zsolt Anna"}, {"DG_MHKOD", "000001"},
                     {"DG_IRSZ", "1011"}, {"DG_VAROS", "Budapest"}, {"DG_KOZTER", "Fő"}, {"DG_KOZTERJEL", "utca"},
                     {"DG_HAZSZ", "12"}, {"DG_EPULET", "B"}, {"DG_EMELET", "2"}, {"DG_AJTO", "5"}});
        addEmployee({{"DG_TORZSSZAM", "00000000002"}, {"DG_NEV", "Csonka Béla"}, {"DG_MHKOD", "000002"},
                     {"DG_IRSZ", "9021"}, {"DG_VAROS", "Győr"}, {"DG_KOZTER", "Baross"}, {"DG_KOZTERJEL", "út"},
                     {"DG_HAZSZ", "7"}});
        addEmployee({{"DG_TORZSSZAM", "00000000003"}, {"DG_NEV", "Cukor Éva"}, {"DG_MHKOD", "000002"},
                     {"DG_IRSZ", "6720"}, {"DG_VAROS", "Szeged"}, {"DG_KOZTER", "Kárász"},
                     {"DG_KOZTERJEL", "utca"}, {"DG_HAZSZ", "10"}, {"DG_EPULET", " C "}, {"DG_EMELET", "fszt"},
                     {"DG_AJTO", "1"}});
    }
    QString declaration(const QString& number, const QString& field) {
        auto st = db->prepare(QStringLiteral("SELECT %1 FROM Nyilat_001 WHERE NY_DGTORZSSZAM = ?").arg(field));
        st.bind(1, number);
        if (!st.step()) return QStringLiteral("<no row>");
        return st.value(0).isNull() ? QStringLiteral("<null>") : st.value(0).toString();
    }
};

// Types a value into a column of the current row of a form table's grid editor.
inline void TypeCell(GridEditForm& editor, const QString& fieldName, const QString& text) {
    DbGrid* grid = editor.grid();
    const auto& columns = grid->model().columns();
    int column = -1;
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[i].fieldName == fieldName) column = i;
    ASSERT_GE(column, 0) << fieldName.toStdString();
    ASSERT_TRUE(grid->model().setCell(grid->currentRowShown(), column, text));
}

}  // namespace dv::test
