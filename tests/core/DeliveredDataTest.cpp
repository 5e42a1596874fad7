/*
 * Checks the delivered reference tables against the catalogue and against the codes the payroll
 * computation writes and tests for. Each test loads a table by base name through LoadTemplateRows
 * or LoadTemplateRowsWhere and finds rows by the text of a field. In Ertekkeszlet, EK_TIPUS names
 * a value set and EK_ERTEK a code in it, and set "0" holds settings keyed by EK_ERTEK. The Naptar
 * calendar is checked day by day for 2016. Pay elements in Jogcim must fit their fields and value
 * sets, and summaryItemOf restates which summary item each element's payroll items count in, so
 * the expected totals can be checked element by element.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include "core/Catalogue.h"
#include "platform/base/Dates.h"
#include "core/TemplateData.h"
#include "DeliveredRows.h"

using namespace dv;
using dv::test::findRow;

namespace {

// Codes of one value-set type.
QSet<QString> valueSet(const TemplateTable& sets, const QString& type) {
    // Collects the EK_ERTEK code of every row whose EK_TIPUS equals type; a type that matches no
    // row gives an empty set, so every membership check against it fails.
    QSet<QString> codes;
    for (const auto& r : sets.rows)
        if (r.text("EK_TIPUS") == type) codes.insert(r.text("EK_ERTEK"));
    return codes;
}

// Settings are the rows of set "0" keyed by EK_ERTEK; the first match is returned as a pointer
// into sets, or null when the key is absent, so sets must outlive the result.
const TemplateRow* setting(const TemplateTable& sets, const QString& key) {
    for (const auto& r : sets.rows)
        if (r.text("EK_TIPUS") == "0" && r.text("EK_ERTEK") == key) return &r;
    return nullptr;
}

// The summary item a payroll item of this pay element counts in; empty for none.
QString summaryItemOf(const TemplateRow& e) {
    // The checks run in order and the first match wins. Types 1 and 2 count in 755, and 3 and 4 in
    // 757, only when JC_KIFIZ is "I"; otherwise they fall through to empty. Code 339 reaches 756
    // only if no earlier type rule took it. For example, a type "1" element with JC_KIFIZ "N" and
    // code "100" gets no summary item.
    const QString type = e.text("JC_TIPUS"), code = e.text("JC_KOD");
    const bool payable = e.text("JC_KIFIZ") == "I";
    if (QStringList{"8", "9", "A", "D", "X", "Y"}.contains(type)) return "752";
    if (type == "E" || type == "6") return "753";
    if (QStringList{"F", "B", "M"}.contains(type)) return "754";
    if ((type == "1" || type == "2") && payable) return "755";
    if (QStringList{"C", "G", "H", "I", "J", "K", "L", "N", "T", "U", "V"}.contains(type) || code == "339")
        return "756";
    if ((type == "3" || type == "4") && payable) return "757";
    return {};
}

}  // namespace

// Every listed table must be in the catalogue and load with at least one row. A load error is
// recorded as a failure and the loop goes on, so one bad file does not hide errors in the tables
// after it.
TEST(DeliveredData, EveryDeliveredFileLoadsCleanly) {
    const QStringList delivered = DeliveredTemplateTables();
    for (const char* expected : {"Ertekkeszlet", "Jogcim", "Naptar"})
        EXPECT_TRUE(delivered.contains(expected)) << expected;
    for (const auto& base : delivered) {
        ASSERT_NE(FindCatalogueTable(base), nullptr) << base.toStdString();
        try {
            const TemplateTable t = LoadTemplateRows(base);
            EXPECT_FALSE(t.rows.empty()) << base.toStdString();
        } catch (const TemplateDataError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    // Lists that cannot be reproduced exactly start empty rather than with invented codes.
    EXPECT_FALSE(delivered.contains("FEOR"));
    EXPECT_FALSE(delivered.contains("NyugP"));
}

// The rows of a few value sets read alone are those rows of the whole file, each value and line number
// the same, in the file's order; a field the file does not have is refused.
TEST(DeliveredData, RowsReadAloneAreTheWholeFilesRowsOfThoseSets) {
    // The whole file's rows are the reference that each filtered load below is compared with, row
    // by row.
    const TemplateTable& all = LoadTemplateRows("Ertekkeszlet");
    struct Case {
        QStringList types;
    };
    // Two sets at once, the settings set alone, and a type no row has; for the last, both the
    // expected and the loaded rows are empty, so only the field list is really compared.
    for (const Case& c : {Case{{"G", "L"}}, Case{{"0"}}, Case{{"nincs ilyen"}}}) {
        SCOPED_TRACE(c.types.join(',').toStdString());
        const TemplateTable part = LoadTemplateRowsWhere("Ertekkeszlet", "EK_TIPUS", c.types);
        std::vector<const TemplateRow*> expected;
        for (const TemplateRow& r : all.rows)
            if (c.types.contains(r.text("EK_TIPUS"))) expected.push_back(&r);
        // The filtered table keeps the file's full field list. Rows are compared by position with
        // their source line, so a reordered, dropped or extra row fails, not just a different
        // value.
        EXPECT_EQ(part.fields, all.fields);
        ASSERT_EQ(part.rows.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(part.rows[i].line, expected[i]->line);
            ASSERT_EQ(part.rows[i].values.size(), expected[i]->values.size());
            for (size_t v = 0; v < expected[i]->values.size(); ++v)
                EXPECT_EQ(part.rows[i].values[v].value, expected[i]->values[v].value) << expected[i]->line;
        }
    }
    // Both insurance relation sets are delivered: a filter that kept nothing would pass the loop above.
    EXPECT_GT(LoadTemplateRowsWhere("Ertekkeszlet", "EK_TIPUS", {"G"}).rows.size(), 10u);
    EXPECT_GT(LoadTemplateRowsWhere("Ertekkeszlet", "EK_TIPUS", {"L"}).rows.size(), 10u);
    // Filtering on a field the file does not have throws instead of returning no rows.
    EXPECT_THROW(LoadTemplateRowsWhere("Ertekkeszlet", "EK_NINCS", {"G"}), TemplateDataError);
}

// 2016 is a leap year, hence 366 rows. Each row must hold the day after the previous one, starting
// on 1 January, so a gap, duplicate or out-of-order row stops the test at that line through the
// ASSERT.
TEST(DeliveredData, CalendarHasEveryDayOf2016InOrder) {
    const TemplateTable cal = LoadTemplateRows("Naptar");
    ASSERT_EQ(cal.rows.size(), 366u);
    const QStringList weekdays = {"H", "K", "Sze", "Cs", "P", "Szo", "V"};
    DateTime day = EncodeDate(2016, 1, 1);
    for (const auto& r : cal.rows) {
        const Ymd ymd = DecodeDate(day);
        ASSERT_EQ(r.value("NT_DATUM").toDouble(), day) << "line " << r.line;
        EXPECT_EQ(r.value("NT_HONAP").toInt(), ymd.month) << "line " << r.line;
        EXPECT_EQ(r.value("NT_NAP").toInt(), ymd.day) << "line " << r.line;
        // The list is indexed by DayOfWeek minus one, so Monday must give 1; 2016.01.01 is
        // expected as "P", the fifth entry, as the special-days test also requires.
        EXPECT_EQ(r.text("NT_MEGN"), weekdays[DayOfWeek(day) - 1]) << "line " << r.line;
        // All nine per-schedule columns must repeat the NT_ERTEK day kind, so every schedule
        // starts from the same calendar.
        for (int s = 1; s <= 9; ++s)
            EXPECT_EQ(r.text(QString("NT_ERTEK%1").arg(s)), r.text("NT_ERTEK"))
                << "line " << r.line << " schedule " << s;
        day += 1;
    }
}

TEST(DeliveredData, Calendar2016WorkdaysAndPaidHolidaysPerMonth) {
    // The Monday-to-Friday schedule of 2016, with the public holidays and the two transferred days.
    struct Case {
        int month, workdays, paidHolidays;
    };
    const Case cases[] = {{1, 20, 1}, {2, 21, 0}, {3, 21, 2}, {4, 21, 0},  {5, 21, 1},  {6, 22, 0},
                          {7, 21, 0}, {8, 23, 0}, {9, 22, 0}, {10, 21, 0}, {11, 21, 1}, {12, 21, 1}};
    const TemplateTable cal = LoadTemplateRows("Naptar");
    int yearWorkdays = 0;
    for (const auto& c : cases) {
        int work = 0, paid = 0;
        for (const auto& r : cal.rows) {
            // Only kinds "1" (workday) and "2" (paid holiday) are counted; any other kind, such as
            // "0" for rest days, adds to neither total.
            if (r.value("NT_HONAP").toInt() != c.month) continue;
            work += r.text("NT_ERTEK") == "1";
            paid += r.text("NT_ERTEK") == "2";
        }
        EXPECT_EQ(work, c.workdays) << "month " << c.month;
        EXPECT_EQ(paid, c.paidHolidays) << "month " << c.month;
        yearWorkdays += work;
    }
    // The twelve monthly workday figures add up to 255 (20+21+21+21+21+22+21+23+22+21+21+21), so
    // an edit to one case that is not balanced elsewhere also fails here.
    EXPECT_EQ(yearWorkdays, 255);
}

TEST(DeliveredData, Calendar2016SpecialDays) {
    struct Case {
        const char* date;
        const char* kind;
        const char* weekday;
    };
    // Kind "1" on the Saturdays 03.05 and 10.15 marks worked days, and kind "0" on the Mondays
    // 03.14 and 10.31 marks days off. Holidays on a weekend, such as 05.01 and 08.20, stay kind
    // "0" and are not paid holidays.
    const Case cases[] = {
        {"2016.01.01", "2", "P"},   {"2016.01.02", "0", "Szo"}, {"2016.03.05", "1", "Szo"},
        {"2016.03.14", "0", "H"},   {"2016.03.15", "2", "K"},   {"2016.03.28", "2", "H"},
        {"2016.05.01", "0", "V"},   {"2016.05.16", "2", "H"},   {"2016.08.20", "0", "Szo"},
        {"2016.10.15", "1", "Szo"}, {"2016.10.23", "0", "V"},   {"2016.10.31", "0", "H"},
        {"2016.11.01", "2", "K"},   {"2016.12.25", "0", "V"},   {"2016.12.26", "2", "H"},
        {"2016.02.29", "1", "H"},   {"2016.12.31", "0", "Szo"},
    };
    const TemplateTable cal = LoadTemplateRows("Naptar");
    for (const auto& c : cases) {
        // Every case text is a valid date, so the parse always has a value to dereference. The
        // search keeps the last row with that day; duplicates are ruled out by the day-by-day
        // test.
        const double day = *ParseDateText(c.date);
        const TemplateRow* row = nullptr;
        for (const auto& r : cal.rows)
            if (r.value("NT_DATUM").toDouble() == day) row = &r;
        ASSERT_NE(row, nullptr) << c.date;
        EXPECT_EQ(row->text("NT_ERTEK"), c.kind) << c.date;
        EXPECT_EQ(row->text("NT_MEGN"), c.weekday) << c.date;
    }
}

// Setting "02" must be present in the delivered set, with a null EK_ERTEKCHAR rather than a
// filled-in value.
TEST(DeliveredData, UserNameRowIsThereAndEmpty) {
    const TemplateTable sets = LoadTemplateRows("Ertekkeszlet");
    const TemplateRow* user = setting(sets, "02");
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->value("EK_ERTEKCHAR").isNull());
}

// Numeric settings are read from EK_ERTEKNUM and compared as doubles. Setting "04" (year) and
// setting "30" hold text in EK_ERTEKCHAR and are checked separately after the loop.
TEST(DeliveredData, SettingsOf2016) {
    struct Case {
        const char* key;
        double num;
    };
    const Case numbers[] = {
        {"17", 10},    {"18", 0},      {"19", 4},      {"19p", 3},   {"20", 1.5},    {"21", 1},
        {"23", 27},    {"26", 27},     {"28", 7050},   {"31", 5550}, {"32", 111000}, {"32a", 129000}, {"33", 66670},
        {"34", 83330}, {"35", 220000}, {"43", 111000}, {"44", 1.5},  {"45", 37},     {"46", 15},
        {"52", 14},    {"55", 13},     {"58", 15},     {"59", 27},   {"60", 14},     {"61", 500000},
        {"62", 27},    {"63", 27},
    };
    const TemplateTable sets = LoadTemplateRows("Ertekkeszlet");
    for (const auto& c : numbers) {
        const TemplateRow* r = setting(sets, c.key);
        ASSERT_NE(r, nullptr) << c.key;
        // A missing number would stop the computation with a conversion error.
        ASSERT_FALSE(r->value("EK_ERTEKNUM").isNull()) << c.key;
        EXPECT_DOUBLE_EQ(r->value("EK_ERTEKNUM").toDouble(), c.num) << c.key;
    }
    const TemplateRow* year = setting(sets, "04");
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->text("EK_ERTEKCHAR"), "2016");
    const TemplateRow* cutoff = setting(sets, "30");
    ASSERT_NE(cutoff, nullptr);
    EXPECT_EQ(cutoff->text("EK_ERTEKCHAR"), "31");
}

// Each case pairs a field with the value set that supplies its codes, plus the codes the rules
// test for. Every code in the set must be no longer than the field's size: a two-character code
// such as "00" in set "L" would fail against a one-character field.
TEST(DeliveredData, EveryValidatedCodeFitsTheFieldThatHoldsIt) {
    struct Case {
        const char* table;
        const char* field;
        const char* type;
        QStringList mustHave;  // codes the program's rules test for
    };
    const Case cases[] = {
        {"Dolgozo", "DG_BERFORM", "1", {"0", "1", "2"}},
        {"Dolgozo", "DG_ALKMIN", "2", {"1", "2", "5", "6", "7", "8", "9"}},
        {"Dolgozo", "DG_TAJKIEGKOD", "8", {}},
        {"Dolgozo", "DG_ALKMINADATSZ", "G", {"30", "34", "35", "37", "39", "46", "53"}},
        {"Dolgozo", "DG_NYUGALKMIN2", "H", {"0"}},
        {"Dolgozo", "DG_MNYPFORGKOD", "K", {}},
        {"Dolgozo", "DG_NYENYIJOGVKOD", "L", {"00"}},
        {"Dolgozo", "DG_MNYPJOGVKOD", "L", {"21", "26", "36", "38", "39"}},
        {"Dolgozo", "DG_ADOMOD", "M", {"I", "N"}},
        {"Dolgozo", "DG_NEM", "N", {"1", "2"}},
        {"Dolgozo", "DG_MUNKAREND", "S", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"Dolgozo", "DG_KORHATELOTTELLAT", "T", {}},
        {"Dolgozo", "DG_GYEDGYESMELLETTI", "U", {"1", "2", "3"}},
        {"Hozzatartozo", "HT_KAPCSOLAT", "X1", {"1", "2", "3", "4", "5"}},
        {"Hozzatartozo", "HT_ELTMIN", "X2", {"1", "2", "3"}},
        {"Hozzatartozo", "HT_JOGOSULTJOGC", "X3", {"1", "2", "3", "4"}},
        {"Jogcim", "JC_TIPUS", "3", {"0", "1", "2", "3", "4", "6", "8", "9", "A", "B", "C", "D", "E", "F",
                                     "G", "H", "I", "J", "K", "L", "M", "N", "R", "T", "U", "V", "X", "Y"}},
        {"Jogcim",
         "JC_SZAMKEP",
         "4",
         {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}},
        {"Jogcim", "JC_SZABTIP", "5", {"0", "1", "2"}},
        {"Jogcim", "JC_ADATLOSZL", "A", {}},
        {"Jogcim", "JC_ADOELOSZ", "B", {"b"}},
        {"Jogcim", "JC_JARULKOD", "D", {"00"}},
        {"Jogcim", "JC_ELLATATLKOD", "E", {}},
        {"Jogcim", "JC_HAVIBEVOSZL", "Q", {"A", "B", "C"}},
        {"Jogcim", "JC_EVBEVOSZL", "R", {}},
        {"NyugP", "NP_TIPUS", "P", {}},
    };
    const TemplateTable sets = LoadTemplateRows("Ertekkeszlet");
    for (const auto& c : cases) {
        // Only the catalogue definition of the field is needed, so a table such as NyugP is
        // checked even though it is not delivered as data. An empty mustHave checks code lengths
        // only.
        const FieldDef* f = CatalogueTable(c.table).field(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        const QSet<QString> codes = valueSet(sets, c.type);
        for (const auto& code : codes)
            EXPECT_LE(code.size(), f->size)
                << c.field << " cannot hold code " << code.toStdString() << " of type " << c.type;
        for (const auto& code : c.mustHave)
            EXPECT_TRUE(codes.contains(code)) << "type " << c.type << " lacks " << code.toStdString();
    }
}

TEST(DeliveredData, PayElementCodesAreInTheirValueSets) {
    const TemplateTable sets = LoadTemplateRows("Ertekkeszlet");
    // The reference rows are copied into the company's pay elements: their codes must fit as well.
    TemplateTable elements = LoadTemplateRows("Jogcim");
    // JC2016 rows are appended to the Jogcim rows so both pass through one loop.
    for (const auto& r : LoadTemplateRows("JC2016").rows)
        elements.rows.push_back(r);
    const QMap<QString, QString> typeOf = {
        {"JC_TIPUS", "3"},       {"JC_SZAMKEP", "4"},     {"JC_SZABTIP", "5"},
        {"JC_ADATLOSZL", "A"},   {"JC_ADOELOSZ", "B"},    {"JC_JARULKOD", "D"},
        {"JC_ELLATATLKOD", "E"}, {"JC_HAVIBEVOSZL", "Q"}, {"JC_EVBEVOSZL", "R"}};
    for (const auto& e : elements.rows)
        for (auto it = typeOf.begin(); it != typeOf.end(); ++it) {
            const QString code = e.text(it.key());
            // An empty field is allowed; only a filled code must be a member of the set mapped to
            // its field.
            if (code.isEmpty()) continue;
            EXPECT_TRUE(valueSet(sets, it.value()).contains(code))
                << e.text("JC_KOD").toStdString() << " " << it.key().toStdString() << " "
                << code.toStdString();
        }
}

TEST(DeliveredData, PayElementFlagsAreYesOrNo) {
    const TemplateTable elements = LoadTemplateRows("Jogcim");
    const TableDef& def = CatalogueTable("Jogcim");
    for (const auto& e : elements.rows)
        for (const auto& v : e.values) {
            const FieldDef* f = def.field(v.field);
            // Only one-character text fields are taken as I/N flags. Type and rule-type codes,
            // fields whose name contains OSZ (column codes such as JC_ADOELOSZ and
            // JC_HAVIBEVOSZL), and JC_ADOELKTG are excluded.
            if (f->type != FieldType::String || f->size != 1 || v.field == "JC_TIPUS" ||
                v.field == "JC_SZABTIP" || v.field.contains("OSZ") || v.field == "JC_ADOELKTG")
                continue;
            EXPECT_TRUE(v.value.toString() == "I" || v.value.toString() == "N")
                << e.text("JC_KOD").toStdString() << " " << v.field.toStdString();
        }
}

TEST(DeliveredData, UpgradeAddsNothingToTheDeliveredPayElements) {
    // The researchers' elements as the data upgrade appends them; the delivered rows must be the same.
    struct Case {
        const char* code;
        const char* name;
        int row;
        const char* column;
    };
    const Case cases[] = {{"3273", "Kutatói alap", 674, "A"},
                          {"3283", "Kutatói", 674, "C"},
                          {"3274", "Doktorjelölt alap", 675, "A"},
                          {"3284", "Doktorjelölt", 675, "C"}};
    const QStringList noFlags = {"JC_SZJAKOT",      "JC_KEDVTERM",      "JC_NYJKOT",     "JC_EBJKOT",
                                 "JC_SZAKSZKOT",    "JC_MPJDOLGKOT",    "JC_MADOJKOT",   "JC_SZHAKOT",
                                 "JC_EHOKIES",      "JC_EHOSZAZ",       "JC_LETILT",     "JC_RENDSZ",
                                 "JC_BERJELL",      "JC_ELKULADO",      "JC_ALAP1",      "JC_ALAP2",
                                 "JC_ALAP3",        "JC_ALAP4",         "JC_ALAP5",      "JC_BALJKOT",
                                 "JC_KERESET",      "JC_BKJ",           "JC_KULONADOZO", "JC_AANOV",
                                 "JC_BESZAMOSSZEG", "JC_BESZAMIDOSZTO", "JC_SZAKKEPZES", "JC_EVAKOT",
                                 "JC_EHOLEV",       "JC_VJAR",          "JC_BKJEHO",     "JC_KEDVBKJEHO"};
    const TemplateTable elements = LoadTemplateRows("Jogcim");
    // Each researcher element must already have the upgrade's values. These are its monthly-return
    // row and column, type 0, number format 00, no payment, 100 percent, contribution code 00,
    // rule type 0, payroll card on, "N" for every flag in noFlags, and null for the listed fields;
    // any difference would make the upgrade's rows differ from the delivered ones.
    for (const auto& c : cases) {
        const TemplateRow* e = findRow(elements, "JC_KOD", c.code);
        ASSERT_NE(e, nullptr) << c.code;
        EXPECT_EQ(e->text("JC_NEV"), c.name);
        EXPECT_EQ(e->value("JC_HAVIBEVSOR").toInt(), c.row) << c.code;
        EXPECT_EQ(e->text("JC_HAVIBEVOSZL"), c.column) << c.code;
        EXPECT_EQ(e->text("JC_TIPUS"), "0") << c.code;
        EXPECT_EQ(e->text("JC_SZAMKEP"), "00") << c.code;
        EXPECT_EQ(e->text("JC_KIFIZ"), "N") << c.code;
        EXPECT_EQ(e->value("JC_SZAZ").toDouble(), 100.0) << c.code;
        EXPECT_EQ(e->text("JC_JARULKOD"), "00") << c.code;
        EXPECT_EQ(e->text("JC_SZABTIP"), "0") << c.code;
        EXPECT_EQ(e->text("JC_BERKARTONRA"), "I") << c.code;
        for (const auto& f : noFlags)
            EXPECT_EQ(e->text(f), "N") << c.code << " " << f.toStdString();
        // Fields the upgrade does not set stay empty.
        for (const char* empty :
             {"JC_SORREND", "JC_LINADO", "JC_ADATLSOR", "JC_ADOELSOR", "JC_ADOELOSZ", "JC_TARTOZIK"})
            EXPECT_TRUE(e->value(empty).isNull()) << c.code << " " << empty;
    }
    // The values the upgrade would correct are already right.
    const TemplateRow* e137 = findRow(elements, "JC_KOD", "137");
    ASSERT_NE(e137, nullptr);
    EXPECT_EQ(e137->value("JC_ADOELSOR").toInt(), 7);
    for (const char* code : {"155", "155A"}) {
        const TemplateRow* e = findRow(elements, "JC_KOD", code);
        ASSERT_NE(e, nullptr) << code;
        EXPECT_EQ(e->value("JC_HAVIBEVSOR").toInt(), 307) << code;
    }
    const TemplateRow* e099 = findRow(elements, "JC_KOD", "099");
    ASSERT_NE(e099, nullptr);
    EXPECT_FALSE(e099->value("JC_HAVIBEVSOR").isNull());
}

TEST(DeliveredData, ItemsTheComputationWritesCountInTheRightTotal) {
    // Writing a code without a pay element stops the computation, and an item with the wrong type
    // lands in the wrong total (or in two, counting an amount twice).
    struct Case {
        const char* code;
        const char* summaryItem;  // "" = counted in no total
    };
    // An empty summary item means the element must fall through every rule in summaryItemOf. For
    // example, 320 must count in 753 (type E or 6) while 320A counts in 752, so sibling codes need
    // different types.
    const Case cases[] = {
        {"100", "755"},  {"101", "755"},  {"102", "755"}, {"102F", "755"}, {"105", "755"},  {"106", "755"},
        {"107", "755"},  {"107F", "755"}, {"270", ""},    {"271", ""},     {"280", "754"},  {"300", "752"},
        {"300A", "752"}, {"301", "752"},  {"304", "752"}, {"306", "752"},  {"307", "752"},  {"309", ""},
        {"313A", ""},    {"314A", ""},    {"315", ""},    {"320", "753"},  {"320A", "752"}, {"320B", "752"},
        {"320C", "752"}, {"321", "753"},  {"322", "753"}, {"326", "753"},  {"330", "756"},  {"334", "756"},
        {"334A", "756"}, {"334B", "756"}, {"339", "756"}, {"340A", "756"}, {"340B", "756"}, {"340C", "752"},
        {"341", "756"},  {"342", "752"},  {"351", "756"}, {"360", "756"},  {"390", "756"},  {"394", "756"},
        {"700A", ""},    {"701A", ""},    {"706A", ""},   {"707A", ""},    {"748", ""},     {"749", ""},
        {"750", ""},     {"751", ""},     {"752", ""},    {"753", ""},     {"754", ""},     {"755", ""},
        {"756", ""},     {"757", ""},
    };
    const TemplateTable elements = LoadTemplateRows("Jogcim");
    for (const auto& c : cases) {
        const TemplateRow* e = findRow(elements, "JC_KOD", c.code);
        ASSERT_NE(e, nullptr) << c.code << " is written by the computation but not delivered";
        EXPECT_EQ(summaryItemOf(*e), QString(c.summaryItem)) << c.code;
    }
    // Every discount pair the computation writes, base and allowance, is informative only.
    for (const char* s : {"J", "K", "R", "N", "O", "T", "U", "S", "V", "W", "X", "Y", "1", "2", "3", "4"})
        for (const char* family : {"327", "328"}) {
            const QString code = QString(family) + s;
            const TemplateRow* e = findRow(elements, "JC_KOD", code);
            ASSERT_NE(e, nullptr) << code.toStdString();
            EXPECT_EQ(summaryItemOf(*e), QString()) << code.toStdString();
        }
}

TEST(DeliveredData, CarriedOverDataAndWagesSitInTheirCodeRanges) {
    const TemplateTable elements = LoadTemplateRows("Jogcim");
    for (const auto& e : elements.rows) {
        const QString code = e.text("JC_KOD");
        // Codes compare as text, not as numbers: "9" and "80A" count as 800 or above, while "1000"
        // sorts below "300" and is checked by neither branch.
        if (code >= "800") {
            EXPECT_EQ(summaryItemOf(e), QString())
                << code.toStdString() << ": carried-over data is no payment";
        } else if (code >= "300" && code < "700") {
            // Codes 300 to 699 may count in any total but 755, the one for payable wage types 1
            // and 2.
            EXPECT_NE(summaryItemOf(e), QString("755"))
                << code.toStdString() << ": a deduction code is no payment";
        }
        // Elements with rule type "2" must have codes below "270" in the same text order.
        if (e.text("JC_SZABTIP") == "2") {
            EXPECT_LT(code, QString("270")) << code.toStdString();
        }
    }
    // The default wage items are liable to income tax and to the employee's contributions.
    for (const char* code : {"100", "101", "102", "102F", "105", "106", "107", "107F"}) {
        const TemplateRow* e = findRow(elements, "JC_KOD", code);
        ASSERT_NE(e, nullptr) << code;
        // Each default wage item must carry "I" for income tax, pension, health, labour-market and
        // social contributions, and the wage marker, so none of these is left off a default wage.
        for (const char* flag :
             {"JC_SZJAKOT", "JC_NYJKOT", "JC_EBJKOT", "JC_MPJDOLGKOT", "JC_SZHAKOT", "JC_BERJELL"})
            EXPECT_EQ(e->text(flag), "I") << code << " " << flag;
    }
}
