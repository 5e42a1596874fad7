// The query behind the SQL pick list and the grid search, without a window.
#include <gtest/gtest.h>

#include "PickerFixture.h"
#include "pickers/FilteredQuery.h"
#include "platform/db/EngineError.h"

namespace dv::test {
namespace {

// The fixture runs a FilteredQuery over the fixture's employee table. The "Param" prefix names the
// bound filter values :Param1, :Param2 and so on, and "," joins the sort positions in the Order By
// line.
class FilteredQueryTest : public PickerTest {
protected:
    void start(const WhereClause& where, const QStringList& names = {"DG_TORZSSZAM", "DG_NEV", "DG_BER"}) {
        fq.query().setDatabase(employees.database());
        // The lambda gets the current column order, so a reorder can rebuild the select line from
        // the new order.
        fq.start([](const QStringList& n) { return "Select " + n.join(',') + " From Dolgozo_001 "; }, names,
                 where);
        fq.open();
    }
    // Walks the whole result from the first row, leaving the query's current row at the end.
    QStringList column(int c) {
        QStringList out;
        for (fq.query().first(); !fq.query().eof(); fq.query().next())
            out << fq.query().field(c).asString();
        return out;
    }

    FilteredQuery fq{"Param", ","};
};

TEST_F(FilteredQueryTest, FiltersFollowTheCallersClauseAndTheirRemovalKeepsIt) {
    // The caller's clause drops the workplace 03 row, and its bound value mh must survive every
    // rebuild of the text.
    start(WhereClause("Where DG_MHKOD<>:mh", {{"mh", QVariant("03")}}));
    EXPECT_EQ(column(0), (QStringList{"000120", "000121", "000300", "120000"}));

    fq.addFilter("DG_TORZSSZAM", ">=", FieldType::String, QVariant("000121"));
    fq.addFilter("DG_BER", "<", FieldType::Float, QVariant(500.0));
    // A filter given only operator text is added as written, with no parameter, so Param numbering
    // counts only the filters that carry a value: here 1 and 2.
    fq.addFilter("DG_NEV", " Is Not Null");
    EXPECT_EQ(fq.query().sql(), (QStringList{"Select DG_TORZSSZAM,DG_NEV,DG_BER From Dolgozo_001 ",
                                             "Where DG_MHKOD<>:mh", "And DG_TORZSSZAM>=:Param1",
                                             "And DG_BER<:Param2", "And DG_NEV Is Not Null", "Order By 1,2,3"}));
    EXPECT_EQ(column(0), (QStringList{"000121", "000300", "120000"}));
    EXPECT_EQ(fq.filterCount(), 3);

    // Clearing drops only the added And lines; the caller's Where and the Order By line stay.
    fq.clearFilters();
    EXPECT_EQ(fq.query().sql(), (QStringList{"Select DG_TORZSSZAM,DG_NEV,DG_BER From Dolgozo_001 ",
                                             "Where DG_MHKOD<>:mh", "Order By 1,2,3"}));
    EXPECT_EQ(column(0), (QStringList{"000120", "000121", "000300", "120000"}));
    EXPECT_EQ(fq.filterCount(), 0);
}

TEST_F(FilteredQueryTest, WithoutACallersClauseTheFirstFilterStartsTheWhere) {
    start(WhereClause());
    // With no caller clause, the first filter line opens with Where and each later one with And.
    fq.addFilter("DG_TORZSSZAM", "<=", FieldType::String, QVariant("000300"));
    fq.addFilter("DG_NEV", " Is Null");
    EXPECT_EQ(fq.query().sql().mid(1, 2), (QStringList{"Where DG_TORZSSZAM<=:Param1", "And DG_NEV Is Null"}));
    EXPECT_TRUE(column(0).isEmpty());
    fq.clearFilters();
    // Only the select and Order By lines are left.
    EXPECT_EQ(fq.query().sql().size(), 2);
    EXPECT_EQ(column(0).size(), 5);
}

TEST_F(FilteredQueryTest, ANewColumnOrderIsTheSortOrder) {
    start(WhereClause());
    // The sort follows column position, so DG_BER as the first column orders the rows and the
    // codes in column 1 come out by ascending salary.
    fq.reorder({"DG_BER", "DG_TORZSSZAM", "DG_NEV"});
    EXPECT_EQ(fq.query().sql()[0], "Select DG_BER,DG_TORZSSZAM,DG_NEV From Dolgozo_001 ");
    EXPECT_EQ(column(1), (QStringList{"000121", "001200", "120000", "000300", "000120"}));
}

TEST_F(FilteredQueryTest, TotalsOverTheFilteredRowsKeepTheCurrentRow) {
    start(WhereClause());
    fq.addFilter("DG_TORZSSZAM", "<>", FieldType::String, QVariant("000300"));
    ASSERT_TRUE(fq.query().locate("DG_TORZSSZAM", QVariant("001200")));
    // Column 2 is DG_BER. Because 000300 is filtered out, the sum covers the other four salaries,
    // and the locate beforehand lets the test check that summing puts the current row back.
    const std::vector<long double> sums = fq.totals({2});
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_EQ(sums[0], 1000.0L - 250.5L + 0.0L + 12.25L);
    EXPECT_EQ(fq.query().fieldByName("DG_TORZSSZAM").asString(), "001200");
}

TEST_F(FilteredQueryTest, TypedTextFindsARowNothingOrNoValue) {
    start(WhereClause());
    struct Case {
        const char* field;
        const char* text;
        PrefixSearch result;
        const char* row;  // the current row afterwards
    };
    // Each search starts from the row the previous one left. Matching ignores case, so "KIR" finds
    // 120000. A miss ("kx") or text that is no value for the numeric DG_BER ("abc") leaves the row
    // where it was.
    const Case cases[] = {
        {"DG_NEV", "ki", PrefixSearch::Found, "000120"},      {"DG_NEV", "KIR", PrefixSearch::Found, "120000"},
        {"DG_NEV", "kx", PrefixSearch::NotFound, "120000"},   {"DG_TORZSSZAM", "0003", PrefixSearch::Found, "000300"},
        {"DG_BER", "abc", PrefixSearch::NotAValue, "000300"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fq.findPrefix(c.field, c.text), c.result) << c.field << " " << c.text;
        EXPECT_EQ(fq.query().fieldByName("DG_TORZSSZAM").asString(), c.row) << c.field << " " << c.text;
    }
    // A fault is not "nothing found".
    EXPECT_THROW(fq.findPrefix("NINCS_ILYEN", "a"), EngineError);
}

TEST_F(FilteredQueryTest, AChangeThatCannotOpenKeepsThePreviousRowsAndThrows) {
    start(WhereClause());
    fq.addFilter("DG_TORZSSZAM", ">", FieldType::String, QVariant("000120"));
    // The text is saved so the test can check that both failing calls below put it back unchanged.
    const QStringList text = fq.query().sql();

    // A change whose query cannot open throws, and the query is rebuilt as it was: same text, same
    // filter count, still open on the earlier rows.
    EXPECT_THROW(fq.reorder({"NINCS_ILYEN", "DG_NEV"}), EngineError);
    EXPECT_THROW(fq.addFilter("NINCS_ILYEN", "=", FieldType::String, QVariant("x")), EngineError);
    EXPECT_EQ(fq.query().sql(), text);
    EXPECT_EQ(fq.filterCount(), 1);
    ASSERT_TRUE(fq.query().active());
    EXPECT_EQ(column(0), (QStringList{"000121", "000300", "001200", "120000"}));
    // The kept filter still has its value: removing it brings every row back.
    fq.clearFilters();
    EXPECT_EQ(column(0).size(), 5);
}

TEST_F(FilteredQueryTest, ATableGoneUnderTheQueryIsAnErrorNotAnEmptyList) {
    start(WhereClause());
    employees.close();
    // Dropping the table makes the next reopen fail; the query ends closed and the filter being
    // added is not counted.
    db->exec("DROP TABLE Dolgozo_001");
    try {
        fq.addFilter("DG_NEV", " Is Null");
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(fq.query().active());
    EXPECT_EQ(fq.filterCount(), 0);
}

}  // namespace
}  // namespace dv::test
