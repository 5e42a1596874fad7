#include <gtest/gtest.h>

#include "PayrollFixture.h"
#include "core/Catalogue.h"
#include "payroll/WorkingCopy.h"

namespace dv::test {
namespace {

using WorkingCopy = PayrollFixture;

struct Numbered {
    QString code;
    qint64 rj;
    qint64 number;
};

std::vector<Numbered> Rows(MemTable& copy) {
    std::vector<Numbered> out;
    for (copy.first(); !copy.eof(); copy.next())
        out.push_back({copy.fieldByName("SF_JCKOD").asString(), copy.fieldByName("SF_RJSORSZAM").asInteger(),
                       copy.fieldByName("SF_SORSZAM").asInteger()});
    return out;
}

TEST_F(WorkingCopy, NumberItemsFollowsCodeThenRecurringSequence) {
    // Old numbers in reverse order must not decide the new order.
    copyRow({{"SF_JCKOD", "300"}, {"SF_RJSORSZAM", 2}, {"SF_SORSZAM", 1}});
    copyRow({{"SF_JCKOD", "102"}, {"SF_SORSZAM", 7}});
    copyRow({{"SF_JCKOD", "300"}, {"SF_RJSORSZAM", 1}, {"SF_SORSZAM", 2}});
    copyRow({{"SF_JCKOD", "100"}});
    NumberItems(copy);
    const auto rows = Rows(copy);
    const std::vector<std::tuple<const char*, int, int>> expected = {
        {"100", 0, 1}, {"102", 0, 2}, {"300", 1, 3}, {"300", 2, 4}};
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].code, std::get<0>(expected[i])) << i;
        EXPECT_EQ(rows[i].rj, std::get<1>(expected[i])) << i;
        EXPECT_EQ(rows[i].number, std::get<2>(expected[i])) << i;
    }
    copy.first();
    EXPECT_EQ(copy.recNo(), 1);
}

TEST_F(WorkingCopy, CodesSortByteByByteWithPrefixesFirst) {
    KeepWorkingCopySorted(copy, true);
    for (const char* code : {"328", "327A", "3271", "327", "282A", "280", "300"})
        copyRow({{"SF_JCKOD", code}});
    EXPECT_EQ(copyCodes(), (QStringList{"280", "282A", "300", "327", "3271", "327A", "328"}));
    NumberItems(copy);
    int expected = 1;
    for (copy.first(); !copy.eof(); copy.next())
        EXPECT_EQ(copy.fieldByName("SF_SORSZAM").asInteger(), expected++);
}

TEST_F(WorkingCopy, UnsortedCopyStaysInAppendOrderUntilAsked) {
    for (const char* code : {"300", "100"})
        copyRow({{"SF_JCKOD", code}});
    EXPECT_EQ(copyCodes(), (QStringList{"300", "100"}));
    SortWorkingCopy(copy);
    EXPECT_EQ(copyCodes(), (QStringList{"100", "300"}));
}

TEST_F(WorkingCopy, HasThePayrollTableFieldsInOrder) {
    const auto& def = CatalogueTable("Szamfejt");
    ASSERT_EQ(copy.fieldCount(), static_cast<int>(def.fields.size()));
    for (int i = 0; i < copy.fieldCount(); ++i) {
        EXPECT_EQ(copy.field(i).fieldName(), def.fields[static_cast<size_t>(i)].name);
        EXPECT_EQ(copy.field(i).dataType(), def.fields[static_cast<size_t>(i)].type);
    }
}

}  // namespace
}  // namespace dv::test
