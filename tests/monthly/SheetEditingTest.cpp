// The widget-free rules of the sheet editors: how a page's lines are made from a table's fields, and
// which kinds of a return mark a correction.

#include <gtest/gtest.h>

#include "monthly/EmployeeSheetCompilation.h"
#include "monthly/ReturnSheetEditing.h"

namespace dv {
namespace {

FieldDef Def(const char* name) {
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = FieldType::Integer;
    return f;
}

QStringList Lines(const std::vector<SheetLine>& lines) {
    QStringList out;
    for (const SheetLine& l : lines)
        out << QStringLiteral("%1:%2").arg(l.row).arg(l.fields.join(','));
    return out;
}

TEST(SheetPageLines, AuxiliaryFieldsFirstThenOneLinePerRowInRowAndColumnOrder) {
    struct Case {
        const char* name;
        std::vector<const char*> fields;
        QStringList lines;
    };
    const Case cases[] = {
        {"key left out", {"TORZSSZAM", "HONAP", "S300D"}, {"300:S300D"}},
        {"auxiliary in stored order",
         {"TORZSSZAM", "ALKMIN2", "S520A", "ALKMIN1"},
         {"0:ALKMIN2", "0:ALKMIN1", "520:S520A"}},
        {"rows by number, columns by letter",
         {"S310B", "S301D", "S301A", "S310A", "S1000C", "S99C"},
         {"99:S99C", "301:S301A,S301D", "310:S310A,S310B", "1000:S1000C"}},
        {"only S, digits and one letter make a value field", {"S12", "SX1A", "S12AB", "S5A"},
         {"0:S12", "0:SX1A", "0:S12AB", "5:S5A"}},
    };
    for (const Case& c : cases) {
        std::vector<FieldDef> defs;
        for (const char* f : c.fields)
            defs.push_back(Def(f));
        EXPECT_EQ(Lines(SheetPageLines(defs, {"TORZSSZAM", "HONAP"})), c.lines) << c.name;
    }
}

TEST(CorrectionMark, OnlyTheHKindsAreCorrections) {
    QStringList marked;
    for (const QString& kind : ReturnKinds())
        if (!CorrectionMarkForKind(kind).isEmpty()) marked << kind;
    EXPECT_EQ(marked, QStringList({"H", "H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8", "H9"}));
    EXPECT_EQ(CorrectionMarkForKind("H3"), "H");
    EXPECT_EQ(CorrectionMarkForKind("H10"), "");
}

TEST(RowTextCaption, RowsShowTheirNumberAndSectionsTheTextAlone) {
    RowTexts t;
    t.byRow.insert(300, QStringLiteral("Bér"));
    t.bySection.insert(3, QStringLiteral("Szakasz"));
    EXPECT_EQ(t.caption("MAB_SOR", 300), "300    Bér");
    EXPECT_EQ(t.caption("MAB_BEKEZD", 3), "Szakasz");
    EXPECT_EQ(t.caption("MAB_SOR", 301), "");
    EXPECT_EQ(t.caption("MAB_BEKEZD", 300), "");
    EXPECT_EQ(CompanyCodeOfTable("MAB00_001"), "001");
    EXPECT_EQ(CompanyCodeOfTable("MABOSZ02c_A12"), "A12");
}

}  // namespace
}  // namespace dv
