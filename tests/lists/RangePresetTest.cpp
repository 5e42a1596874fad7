// The presets of the selection windows' ranges: the first and the last value of a payroll column, read
// from both ends instead of sorting the whole table (the workplace and the payment place by stepping
// through the payment dates and places), must be what the sorted read gave, NULLs and empty texts
// included, on columns of every type the presets read; and a window that selects by one range only gets
// that range preset.
#include <QDate>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "RecordsFixture.h"
#include "core/DataModule1.h"
#include "listkit/ListSelectionForm.h"
#include "listkit/QueryList.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/ui/MaskEdit.h"

namespace dv::test {
namespace {

class RangePresetTest : public RecordsTest {
protected:
    // The stored values of one column, one payroll row each; nullopt is NULL.
    void fill(const char* field, const std::vector<std::optional<QVariant>>& values) {
        db->exec(QStringLiteral("DELETE FROM Szamfejt_001"));
        int number = 0;
        for (const auto& v : values) {
            std::map<QString, QVariant> row = {{"SF_DGTORZSSZAM", "00000000001"}, {"SF_HONAP", 3},
                                               {"SF_KIFIZDAT", "2016-04-05"},    {"SF_SORSZAM", ++number},
                                               {"SF_DGMHKOD", "000100"}};
            row[QString::fromLatin1(field)] = v ? *v : QVariant();
            insertRow(QStringLiteral("Szamfejt_001"), row);
        }
    }
    // The whole column sorted, as the presets used to read it: its first and its last row.
    std::pair<QString, QString> sortedEnds(const QString& field) {
        Query& q = dm->Query1;
        SharedQueryUse use(q);
        q.sql() << QStringLiteral("Select %1 From 'Szamfejt_001' Order By %1").arg(field);
        q.open();
        if (q.isEmpty()) return {};
        q.first();
        const QString first = q.fieldByName(field).asString();
        q.last();
        return {first, q.fieldByName(field).asString()};
    }
};

TEST_F(RangePresetTest, BothEndsAreThoseOfTheSortedColumn) {
    const std::optional<QVariant> null;
    const auto v = [](const char* text) { return std::optional<QVariant>(QVariant(QString::fromUtf8(text))); };
    const auto n = [](int number) { return std::optional<QVariant>(QVariant(number)); };
    struct Case {
        const char* name;
        const char* field;
        std::vector<std::optional<QVariant>> values;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        // SF_DGMHKOD has no index of its own: it is found through the payment date and place.
        {"no rows", "SF_DGMHKOD", {}, "", ""},
        {"one row", "SF_DGMHKOD", {v("000120")}, "000120", "000120"},
        {"unsorted rows", "SF_DGMHKOD", {v("000300"), v("000100"), v("000200"), v("000100")}, "000100", "000300"},
        {"a NULL sorts first", "SF_DGMHKOD", {v("000300"), null, v("000100")}, "", "000300"},
        {"only NULLs", "SF_DGMHKOD", {null, null}, "", ""},
        {"an empty text sorts first", "SF_DGMHKOD", {v("000300"), v(""), v("000100")}, "", "000300"},
        {"only an empty text and a NULL", "SF_DGMHKOD", {v(""), null}, "", ""},
        {"a code of blanks sorts before the digits", "SF_DGMHKOD", {v("000001"), v("      ")},
         "      ", "000001"},
        {"texts compare by characters, not as numbers", "SF_DGMHKOD", {v("9"), v("10"), v("000050")}, "000050",
         "9"},
        {"accented letters sort after the plain ones", "SF_DGMHKOD", {v("ÁB"), v("AC"), v("Z")}, "AC", "ÁB"},
        // SF_DGTORZSSZAM leads the payroll's working order, so both ends come from its index.
        {"indexed: unsorted rows", "SF_DGTORZSSZAM", {v("00000000007"), v("00000000002"), v("00000000005")},
         "00000000002", "00000000007"},
        {"indexed: a NULL sorts first", "SF_DGTORZSSZAM", {v("00000000007"), null}, "", "00000000007"},
        {"indexed: only NULLs", "SF_DGTORZSSZAM", {null}, "", ""},
        {"indexed: an empty text", "SF_DGTORZSSZAM", {v(""), v("00000000003")}, "", "00000000003"},
        // Dates read as dates, through the payment index.
        {"dates", "SF_KIFIZDAT", {v("2016-05-05"), v("2016-01-10"), v("2016-12-20")}, "2016.01.10", "2016.12.20"},
        {"dates with a NULL", "SF_KIFIZDAT", {v("2016-05-05"), null}, "", "2016.05.05"},
        // Months are numbers: 10 comes after 9.
        {"months", "SF_HONAP", {n(9), n(10), n(2)}, "2", "10"},
        {"months with a NULL", "SF_HONAP", {n(12), null, n(1)}, "", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.field, c.values);
        const QString field = QString::fromLatin1(c.field);
        const auto ends = PayrollFirstAndLastValues(dm->Query1, field, QStringLiteral("Szamfejt_001"));
        EXPECT_EQ(ends.first, QString::fromUtf8(c.first));
        EXPECT_EQ(ends.second, QString::fromUtf8(c.last));
        EXPECT_EQ(ends, sortedEnds(field));
        // The shared query is handed back closed and empty.
        EXPECT_FALSE(dm->Query1.active());
        EXPECT_TRUE(dm->Query1.sql().isEmpty());
    }
}

// The workplace's and the payment place's ends are gathered over every payment date and every place of
// each date, a NULL date or place being one of them; each case gives its rows as (date, place, workplace).
TEST_F(RangePresetTest, PlacesAreGatheredOverEveryPaymentDateAndPlace) {
    using Row = std::array<const char*, 3>;  // nullptr is NULL
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::pair<const char*, const char*> place, workplace;
    };
    const Case cases[] = {
        {"one date, one place", {{"2016-04-05", "000070", "000200"}, {"2016-04-05", "000070", "000100"}},
         {"000070", "000070"}, {"000100", "000200"}},
        {"the ends lie under different dates",
         {{"2016-01-05", "000075", "000500"}, {"2016-02-05", "000071", "000300"}, {"2016-03-05", "000079", "000100"}},
         {"000071", "000079"}, {"000100", "000500"}},
        {"the ends lie under different places of one date",
         {{"2016-04-05", "000070", "000400"}, {"2016-04-05", "000071", "000090"}, {"2016-04-05", "000072", "000950"}},
         {"000070", "000072"}, {"000090", "000950"}},
        {"rows without a payment date",
         {{nullptr, "000069", "000010"}, {"2016-04-05", "000070", "000400"}, {nullptr, "000080", "000990"}},
         {"000069", "000080"}, {"000010", "000990"}},
        {"a place and a workplace left NULL under one date",
         {{"2016-04-05", nullptr, "000300"}, {"2016-05-05", "000070", nullptr}, {"2016-05-05", "000071", "000200"}},
         {"", "000071"}, {"", "000300"}},
        {"every workplace NULL", {{"2016-04-05", "000070", nullptr}, {nullptr, "000070", nullptr}}, {"000070", "000070"},
         {"", ""}},
        {"empty texts and blanks", {{"", "", "000300"}, {"2016-04-05", "      ", ""}, {"2016-04-05", "000070", "000001"}},
         {"", "000070"}, {"", "000300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM Szamfejt_001"));
        int number = 0;
        for (const Row& r : c.rows) {
            const auto value = [](const char* text) { return text ? QVariant(QString::fromUtf8(text)) : QVariant(); };
            insertRow(QStringLiteral("Szamfejt_001"),
                      {{"SF_DGTORZSSZAM", "00000000001"}, {"SF_HONAP", 3}, {"SF_KIFIZDAT", value(r[0])},
                       {"SF_SORSZAM", ++number}, {"SF_DGKHKOD", value(r[1])}, {"SF_DGMHKOD", value(r[2])}});
        }
        const std::pair<const char*, std::pair<const char*, const char*>> fields[] = {{"SF_DGKHKOD", c.place},
                                                                                      {"SF_DGMHKOD", c.workplace}};
        for (const auto& [name, expected] : fields) {
            SCOPED_TRACE(name);
            const QString field = QString::fromLatin1(name);
            const auto ends = PayrollFirstAndLastValues(dm->Query1, field, QStringLiteral("Szamfejt_001"));
            EXPECT_EQ(ends, std::make_pair(QString::fromUtf8(expected.first), QString::fromUtf8(expected.second)));
            EXPECT_EQ(ends, sortedEnds(field));
            EXPECT_FALSE(dm->Query1.active());
        }
    }
}

// A new list's window built on the kit that selects by one of the two ranges only, preset from the
// payroll rows or from the employees.
enum class Range { Workplaces, Employees };
enum class PresetSource { Payroll, EmployeeTable };

template <Range kRange, PresetSource kSource>
class OneRangeForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
public:
    explicit OneRangeForm(TDM1& dm) : ListSelectionForm(dm, QStringLiteral("Próba")) {
        // The table the names beside the codes come from.
        useTable(kRange == Range::Workplaces ? dm.TableMhely : dm.TableDolgozo);
        if (kRange == Range::Workplaces)
            addWorkplaceRangeLine(*this);
        else
            addEmployeeRangeLine(*this);
        finishLayout();
    }

protected:
    void FormShow() override {
        if (kSource == PresetSource::Payroll)
            presetRangesFromPayroll(*this);
        else
            presetRangesFromEmployees(*this);
    }
    void BitBtn1Click() override {}
};

TEST_F(RangePresetTest, AWindowWithOneRangeGetsThatRangePresetAndOpens) {
    db->exec(QStringLiteral("DELETE FROM Szamfejt_001"));
    db->exec(QStringLiteral("DELETE FROM Dolgozo_001"));
    // Payroll: workplaces 000100 to 000300, employees 00000000001 to 00000000003.
    const std::pair<const char*, const char*> pay[] = {
        {"00000000003", "000200"}, {"00000000001", "000300"}, {"00000000002", "000100"}};
    int number = 0;
    for (const auto& [employee, workplace] : pay)
        insertRow(QStringLiteral("Szamfejt_001"), {{"SF_DGTORZSSZAM", employee},
                                                   {"SF_HONAP", 3},
                                                   {"SF_KIFIZDAT", "2016-04-05"},
                                                   {"SF_SORSZAM", ++number},
                                                   {"SF_DGMHKOD", workplace}});
    // Employees: workplaces 000050 to 000400, numbers 00000000005 to 00000000009.
    insertRow(QStringLiteral("Dolgozo_001"), {{"DG_TORZSSZAM", "00000000009"}, {"DG_MHKOD", "000050"}});
    insertRow(QStringLiteral("Dolgozo_001"), {{"DG_TORZSSZAM", "00000000005"}, {"DG_MHKOD", "000400"}});

    struct Case {
        const char* name;
        std::function<QWidget*()> openWindow;
        const char* fromEdit;
        const char* toEdit;
        const char* from;
        const char* to;
        const char* absentEdit;  // of the range the window does not have
    };
    using Workplaces = OneRangeForm<Range::Workplaces, PresetSource::Payroll>;
    using Employees = OneRangeForm<Range::Employees, PresetSource::Payroll>;
    using WorkplacesOfEmployees = OneRangeForm<Range::Workplaces, PresetSource::EmployeeTable>;
    using EmployeesOfEmployees = OneRangeForm<Range::Employees, PresetSource::EmployeeTable>;
    const Case cases[] = {
        {"workplaces from the payroll", [&] { return &open<Workplaces>(); }, "MaskEdit1", "MaskEdit2",
         "000100", "000300", "MaskEdit5"},
        {"employees from the payroll", [&] { return &open<Employees>(); }, "MaskEdit5", "MaskEdit6",
         "00000000001", "00000000003", "MaskEdit1"},
        {"workplaces from the employees", [&] { return &open<WorkplacesOfEmployees>(); }, "MaskEdit1",
         "MaskEdit2", "000050", "000400", "MaskEdit5"},
        {"employees from the employees", [&] { return &open<EmployeesOfEmployees>(); }, "MaskEdit5",
         "MaskEdit6", "00000000005", "00000000009", "MaskEdit1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.openWindow();
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(w->findChild<MaskEdit*>(c.fromEdit)->value(), QString::fromLatin1(c.from));
        EXPECT_EQ(w->findChild<MaskEdit*>(c.toEdit)->value(), QString::fromLatin1(c.to));
        EXPECT_EQ(w->findChild<MaskEdit*>(c.absentEdit), nullptr);
        window = nullptr;
        delete w;
    }
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

// A list statement read row by row binds its values as the query binds them (texts, numbers, dates, an
// empty text as NULL) and so gives the same rows; a placeholder without a value is refused.
TEST_F(RecordsTest, ListStatementReadRowByRowGivesTheQuerysRows) {
    db->exec(QStringLiteral("DELETE FROM Szamfejt_001"));
    int number = 0;
    for (const char* employee : {"00000000001", "00000000002", "00000000003"})
        for (const char* date : {"2016-04-05", "2016-04-06"})
            insertRow(QStringLiteral("Szamfejt_001"),
                      {{"SF_DGTORZSSZAM", employee}, {"SF_HONAP", 4}, {"SF_KIFIZDAT", date}, {"SF_SORSZAM", ++number},
                       {"SF_DGMHKOD", number == 3 ? QVariant() : QVariant("000100")}, {"SF_OSSZEG", 1000 * number}});
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QVariant>> values;
        const char* condition;
    };
    const Case cases[] = {
        {"text range", {{"tol", "00000000002"}, {"ig", "00000000003"}}, "SF_DGTORZSSZAM >= :tol And SF_DGTORZSSZAM <= :ig"},
        {"number and date", {{"honap", 4}, {"datum", QDate(2016, 4, 6)}}, "SF_HONAP = :honap And SF_KIFIZDAT = :datum"},
        {"empty text is NULL", {{"mh", QString("")}}, "(SF_DGMHKOD = :mh Or (SF_DGMHKOD Is Null And :mh Is Null))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListStatement s;
        s.lines << "Select SF_SORSZAM, SF_OSSZEG From 'Szamfejt_001'" << QString("Where ") + c.condition
                << "Order By SF_SORSZAM";
        s.values = c.values;
        QStringList held, streamed;
        {
            Query& q = dm->Query1;
            SharedQueryUse use(q);
            q.setDatabaseName(dm->TableSzamfejt.databaseName());
            OpenListStatement(q, s);
            for (; !q.eof(); q.next())
                held << q.fieldByName("SF_SORSZAM").asString() + "/" + q.fieldByName("SF_OSSZEG").asString();
        }
        Statement st = PrepareListStatement(*db, s);
        while (st.step())
            streamed << st.value(0).toString() + "/" + QString::number(st.value(1).toDouble());
        EXPECT_FALSE(held.isEmpty());
        EXPECT_EQ(streamed, held);
    }
    ListStatement missing;
    missing.lines << "Select SF_SORSZAM From 'Szamfejt_001' Where SF_HONAP = :honap";
    EXPECT_THROW(PrepareListStatement(*db, missing), EngineError);
}

}  // namespace
}  // namespace dv::test
