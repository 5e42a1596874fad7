#include <gtest/gtest.h>

#include <QSet>

#include "core/Catalogue.h"
#include "core/TemplateData.h"
#include "DeliveredRows.h"

using namespace dv;
using dv::test::findRow;

namespace {

bool isIntegerField(const TableDef& t, const QString& name) {
    const FieldDef* f = t.field(name);
    return f && (f->type == FieldType::Integer || f->type == FieldType::SmallInt);
}

// The amount cells of the annual data sheet, as its layout lists them (row 900 is the year accumulator
// of the family contribution allowance and is checked on its own).
QSet<QString> dataSheetAmountCells() {
    QSet<QString> cells = {"S1D",  "S4D",  "S5D",   "S18D",  "S65D", "S67E", "S610B",
                           "S611B", "S49B", "S55B", "S56B",  "S57B"};
    for (const char* row : {"S2", "S3", "S6", "S7", "S8", "S14", "S16", "S17"})
        for (const char* col : {"B", "C", "D"})
            cells.insert(QString(row) + col);
    for (const char* row : {"S165", "S167", "S168", "S173", "S175", "S176"})
        for (const char* col : {"B", "C", "D", "E"})
            cells.insert(QString(row) + col);
    for (int month = 901; month <= 913; ++month)
        for (const char* col : {"A", "B", "C", "D"})
            cells.insert("S" + QString::number(month) + col);
    return cells;
}

// The per-person sheets of the monthly return, whose fields the pay elements' return rows must name.
std::vector<const TableDef*> personSheets() {
    std::vector<const TableDef*> out;
    for (const QString& name : MonthlyReturnTables())
        if (name.startsWith("MAB") && !name.startsWith("MABOSZ") && name != "MAB00")
            out.push_back(&CatalogueTable(name));
    return out;
}

// What is wrong with one reference row's certificate address; empty when it is sound.
QString certificateFault(const TemplateRow& r) {
    const QString row = r.text("JC_ADOELSOR"), col = r.text("JC_ADOELOSZ").toUpper();
    const QString cost = r.text("JC_ADOELKTG").toUpper();
    if (row.isEmpty() && col.isEmpty() && cost.isEmpty()) return {};
    if (row.isEmpty() || col.isEmpty()) return "row and column go together";
    if (!cost.isEmpty() && cost != "C") return "cost flag " + cost;
    const TableDef& m30 = CatalogueTable("M30");
    if (row == "900") return QStringList{"B", "D", "T"}.contains(col) ? QString() : "month column " + col;
    const int n = row.toInt();
    if (n >= 901 && n <= 912)
        return col == "C" && r.text("JC_KOD") >= "800" ? QString() : "a month row is for carried-over data";
    if (!isIntegerField(m30, "M30_S" + row + col)) return "no certificate field S" + row + col;
    if (cost == "C" && !isIntegerField(m30, "M30_S" + row + "C")) return "row " + row + " has no cost column";
    return {};
}

QString dataSheetFault(const TemplateRow& r) {
    const QString row = r.text("JC_ADATLSOR"), col = r.text("JC_ADATLOSZL").toUpper();
    if (row.isEmpty() && col.isEmpty()) return {};
    if (row.isEmpty() || col.isEmpty()) return "row and column go together";
    if (row == "900") return col == "B" || col == "D" ? QString() : "month column " + col;
    return dataSheetAmountCells().contains("S" + row + col) ? QString() : "no data sheet cell S" + row + col;
}

QString returnFault(const TemplateRow& r) {
    const QString row = r.text("JC_HAVIBEVSOR"), col = r.text("JC_HAVIBEVOSZL");
    if (row.isEmpty() && col.isEmpty()) return {};
    if (row.isEmpty() || col.isEmpty()) return "row and column go together";
    // The return's update takes the address as stored, without trimming or changing the case.
    const QString field = "S" + row + col;
    for (const TableDef* sheet : personSheets())
        if (isIntegerField(*sheet, field)) return {};
    return "no amount field " + field + " on the return's sheets";
}

}  // namespace

TEST(ReferenceData, EveryRowNamesADeliveredPayElementAndCellsTheFormsHave) {
    const TemplateTable ref = LoadTemplateRows("JC2016");
    const TemplateTable elements = LoadTemplateRows("Jogcim");
    ASSERT_FALSE(ref.rows.empty());
    for (const auto& r : ref.rows) {
        const std::string code = r.text("JC_KOD").toStdString();
        EXPECT_NE(findRow(elements, "JC_KOD", r.text("JC_KOD")), nullptr) << code << " is no delivered pay element";
        EXPECT_EQ(certificateFault(r), QString()) << code;
        EXPECT_EQ(dataSheetFault(r), QString()) << code;
        EXPECT_EQ(returnFault(r), QString()) << code;
        const bool inAForm = !r.text("JC_ADOELSOR").isEmpty() || !r.text("JC_ADATLSOR").isEmpty() ||
                             !r.text("JC_HAVIBEVSOR").isEmpty();
        // A listed element without any row empties the company's rows on a refresh; only the carried-over
        // elements must be listed regardless (the data sheet's refresh replaces them by these rows).
        EXPECT_TRUE(inAForm || r.text("JC_KOD") >= "800") << code << " is listed without a form row";
    }
}

TEST(ReferenceData, TheCheckRejectsCellsTheFormsDoNotHave) {
    // Each fault below must be found, or the walk above proves nothing.
    struct Case {
        const char* code;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"100", "JC_ADOELSOR", "65"},    // certificate row 65 has only column b
        {"100", "JC_ADOELOSZ", "x"},     // no such column
        {"137", "JC_ADOELSOR", "65"},    // cost flag c on a row without a cost column
        {"300", "JC_ADOELOSZ", "a"},     // month rows take b, d or t
        {"100", "JC_ADATLSOR", "9"},     // the data sheet has no row 9
        {"100", "JC_ADATLOSZL", "A"},    // column A of row 1 is no amount cell
        {"300", "JC_ADATLOSZL", "C"},    // row 900 takes B or D
        {"100", "JC_HAVIBEVSOR", "299"}, // no such return row
        {"137", "JC_HAVIBEVOSZL", "A"},  // S306A is a flag, not an amount
    };
    const TemplateTable ref = LoadTemplateRows("JC2016");
    for (const auto& c : cases) {
        const TemplateRow* found = findRow(ref, "JC_KOD", c.code);
        ASSERT_NE(found, nullptr) << c.code;
        TemplateRow r = *found;
        bool set = false;
        for (auto& v : r.values)
            if (v.field == c.field) {
                v.value = QString(c.value);
                set = true;
            }
        ASSERT_TRUE(set) << c.field;
        const QString fault = certificateFault(r) + dataSheetFault(r) + returnFault(r);
        EXPECT_NE(fault, QString()) << c.code << " " << c.field << "=" << c.value;
    }
}

TEST(ReferenceData, RowsAgreeWithTheDeliveredPayElements) {
    const TemplateTable ref = LoadTemplateRows("JC2016");
    const TemplateTable elements = LoadTemplateRows("Jogcim");
    const QStringList formFields = {"JC_ADOELSOR",  "JC_ADOELOSZ",   "JC_ADOELKTG",   "JC_ADATLSOR",
                                    "JC_ADATLOSZL", "JC_HAVIBEVSOR", "JC_HAVIBEVOSZL"};
    for (const auto& r : ref.rows) {
        const TemplateRow* e = findRow(elements, "JC_KOD", r.text("JC_KOD"));
        if (!e) continue;  // reported by the walk above
        const std::string code = r.text("JC_KOD").toStdString();
        for (const auto& v : e->values) {
            if (formFields.contains(v.field)) {
                // A row the element already carries (as the data upgrade sets it) must survive a refresh.
                if (!v.value.isNull()) {
                    EXPECT_EQ(r.value(v.field), v.value) << code << " " << v.field.toStdString();
                }
            } else {
                // Carried-over elements are copied whole by the data sheet's refresh.
                EXPECT_EQ(r.value(v.field), v.value) << code << " " << v.field.toStdString();
            }
        }
    }
    for (const auto& e : elements.rows) {
        if (e.text("JC_KOD") >= "800") {
            EXPECT_NE(findRow(ref, "JC_KOD", e.text("JC_KOD")), nullptr)
                << e.text("JC_KOD").toStdString() << " would be deleted by the data sheet's refresh";
        }
    }
}

TEST(ReferenceData, RefreshedCompaniesPassTheWindowsUpToDateTests) {
    // The windows refresh a company's pay elements by themselves while these tests fail, so reference rows
    // that do not satisfy them would start a refresh on every opening.
    const TemplateTable ref = LoadTemplateRows("JC2016");
    const TemplateRow* wage = findRow(ref, "JC_KOD", "100");
    ASSERT_NE(wage, nullptr);
    EXPECT_FALSE(wage->value("JC_ADOELSOR").isNull()) << "income certificate";
    EXPECT_FALSE(wage->value("JC_ADATLSOR").isNull()) << "data sheet";
    const TemplateRow* firstMarriage = findRow(ref, "JC_KOD", "313A");
    ASSERT_NE(firstMarriage, nullptr);
    EXPECT_EQ(firstMarriage->value("JC_HAVIBEVSOR").toInt(), 313) << "monthly return";
}

TEST(ReferenceData, EveryCaptionNamesARowOfTheReturnSheets) {
    const TemplateTable mab = LoadTemplateRows("MAB");
    ASSERT_FALSE(mab.rows.empty());
    QSet<int> seen;
    for (const auto& r : mab.rows) {
        const int row = r.value("MAB_SOR").toInt();
        EXPECT_FALSE(seen.contains(row)) << row << " has two captions";
        seen.insert(row);
        EXPECT_FALSE(r.text("MAB_SZOVEG").trimmed().isEmpty()) << row;
        bool onASheet = false;
        for (const QString& name : MonthlyReturnTables())
            for (const FieldDef& f : CatalogueTable(name).fields)
                if (f.name.size() == 5 && f.name.startsWith("S" + QString::number(row))) onASheet = true;
        EXPECT_TRUE(onASheet) << "row " << row << " is on no sheet of the return";
    }
}
