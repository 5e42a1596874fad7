// The rules of the K30 and K32 forms without a table: the two code maps, the day array of the year
// and the derived fields.

#include <gtest/gtest.h>

#include <map>

#include "tax/K30K32Forms.h"

namespace dv::test {
namespace {

// Parses an ISO date into the program's DateTime. Cases pass nullptr instead of calling this when
// a date is absent.
DateTime D(const char* iso) {
    return FromQDate(QDate::fromString(QString::fromLatin1(iso), Qt::ISODate));
}

// Dates are compared as text of the form "2016.01.01".
QString Text(DateTime d) {
    return DateToTextOrEmpty(d);
}

// The base defaults to 0, not nullopt, so a case must pass std::nullopt itself to test an empty
// base.
KPayrollRow Row(const char* row, const char* column, std::optional<double> amount, std::optional<double> base = 0) {
    KPayrollRow p;
    p.employee = QStringLiteral("00000000001");
    p.code = QStringLiteral("100");
    p.row = QString::fromLatin1(row);
    p.column = QString::fromLatin1(column);
    p.amount = amount;
    p.taxBase = base;
    return p;
}

// Every integer field the case names must hold its value; `empty` fields must not be set.
void ExpectFields(const KRecord& r, const std::map<const char*, long long>& out, const std::vector<const char*>& empty,
                  const char* name) {
    // -999999 as the default makes a missing field fail against any expected value but that one.
    for (const auto& [field, value] : out)
        EXPECT_EQ(r.numbers.value(QString::fromLatin1(field), -999999), value) << name << " " << field;
    // An empty field must be absent from the map. A stored 0 counts as present and fails.
    for (const char* field : empty) EXPECT_FALSE(r.numbers.contains(QString::fromLatin1(field))) << name << " " << field;
}

TEST(K30CodeMap, RowsByTheirCertificateRowAndColumn) {
    struct Case {
        const char* name;
        KPayrollRow row;
        std::map<const char*, long long> out;
        std::vector<const char*> empty;
    };
    // Worked rounding examples: 1003 / 5 = 200.6 gives 201, 12.5 gives 13 and its fifth 2.5 gives
    // 3, and −12.5 gives −13 with 20 % of it, −2.5, giving −3. For the 90 % rows, 15 × 0.9 = 13.5
    // gives 14 and 1001 × 0.9 = 900.9 gives 901. For the 35 % dividend, 3.5 gives 4.
    const Case cases[] = {
        {"wages", Row("1", "b", 250000), {{"K30_S1D", 250000}}, {"K30_S1B"}},
        {"union fee out of wages, into row 41", Row("102", "b", 3000), {{"K30_S1D", -3000}, {"K30_S41A", 3000}}, {}},
        {"row 2 column b feeds B, C and D at once", Row("2", "b", 20000, 15000),
         {{"K30_S2B", 20000}, {"K30_S2C", 5000}, {"K30_S2D", 15000}}, {}},
        {"row 2 of another column feeds only C and D", Row("2", "c", 20000, 15000),
         {{"K30_S2C", 5000}, {"K30_S2D", 15000}}, {"K30_S2B"}},
        {"row 3 column b", Row("3", "b", 800, 500), {{"K30_S3B", 800}, {"K30_S3C", 300}, {"K30_S3D", 500}}, {}},
        {"row 16 feeds row 12", Row("16", "b", 900, 100), {{"K30_S12B", 900}, {"K30_S12C", 800}, {"K30_S12D", 100}}, {}},
        {"6a: costs and base, not B", Row("6", "a", 700, 200), {{"K30_S6C", 500}, {"K30_S6D", 200}}, {"K30_S6B"}},
        {"6b", Row("6", "b", 700), {{"K30_S6B", 700}}, {"K30_S6C"}},
        {"severance", Row("7", "b", 1003),
         {{"K30_S7D", 1003}, {"K30_S40A", 201}, {"K30_S39A", 1003}, {"K30_S37A", 1003}}, {}},
        {"a fifth of an exact half rounds away from zero", Row("7", "b", 12.5), {{"K30_S40A", 3}, {"K30_S7D", 13}}, {}},
        {"a negative half rounds away from zero too", Row("58", "b", -12.5),
         {{"K30_S20B", -13}, {"K30_S20C", -13}, {"K30_S20D", -3}}, {}},
        {"101b", Row("101", "b", 50), {{"K30_S37A", 50}}, {}},
        {"intellectual work at 90 %", Row("11", "b", 15), {{"K30_S8B", 15}, {"K30_S8D", 14}}, {"K30_S8C"}},
        {"other self-employment at 90 %", Row("12", "b", 1001), {{"K30_S9B", 1001}, {"K30_S9D", 901}}, {}},
        {"13b", Row("13", "b", 5), {{"K30_S10D", 5}}, {}},
        {"17b", Row("17", "b", 6), {{"K30_S13D", 6}}, {}},
        {"18a and 18b", Row("18", "a", 7), {{"K30_S14A", 7}}, {"K30_S14D"}},
        {"18b", Row("18", "b", 8), {{"K30_S14D", 8}}, {"K30_S14A"}},
        {"19a", Row("19", "a", 9), {{"K30_S15A", 9}}, {}},
        {"19b", Row("19", "b", 10), {{"K30_S15D", 10}}, {}},
        {"57b", Row("57", "b", 11), {{"K30_S19B", 11}}, {}},
        {"dividend at 20 %", Row("60", "b", 1000), {{"K30_S22B", 1000}, {"K30_S22C", 1000}, {"K30_S22D", 200}}, {}},
        {"dividend at 35 %, half away", Row("61", "b", 10), {{"K30_S23B", 10}, {"K30_S23C", 10}, {"K30_S23D", 4}}, {}},
        {"63b", Row("63", "b", 100), {{"K30_S25B", 100}, {"K30_S25C", 100}, {"K30_S25D", 20}}, {}},
        {"65b", Row("65", "b", 101), {{"K30_S26B", 101}, {"K30_S26C", 101}, {"K30_S26D", 20}}, {}},
        {"64b", Row("64", "b", 12), {{"K30_S27B", 12}}, {}},
        {"66b", Row("66", "b", 13), {{"K30_S28B", 13}, {"K30_S28C", 13}}, {}},
        {"82b advance tax", Row("82", "b", 14), {{"K30_S30B", 14}}, {}},
        {"111b", Row("111", "b", 15), {{"K30_S45A", 15}}, {}},
        {"112b", Row("112", "b", 16), {{"K30_S46A", 16}}, {}},
        {"35b feeds both credit rows", Row("35", "b", 9000), {{"K30_S49A", 9000}, {"K30_S50A", 9000}}, {}},
        {"an upper-case column is the same column", Row("1", "B", 10), {{"K30_S1D", 10}}, {}},
        {"a row the table does not know", Row("99", "b", 10), {}, {"K30_S99B", "K30_S1D"}},
        {"an empty amount adds nothing", Row("1", "b", std::nullopt), {}, {"K30_S1D"}},
        {"an empty base adds only the amount", Row("2", "b", 100, std::nullopt), {{"K30_S2B", 100}, {"K30_S2C", 100}},
         {"K30_S2D"}},
    };
    // Each case starts from an empty record, so one case's fields cannot leak into the next.
    for (const Case& c : cases) {
        KRecord r;
        MapKRowCode(r, c.row);
        ExpectFields(r, c.out, c.empty, c.name);
    }
}

TEST(K30CodeMap, RowsAddUpAndTheIncomeNameKeepsItsSumAsText) {
    KRecord r;
    MapKRowCode(r, Row("1", "b", 100.5));
    MapKRowCode(r, Row("1", "b", 200));
    // The row 66 column a amounts go to the text field K30_S28A as their sum, 40 + 2 = "42", not
    // into the numbers.
    MapKRowCode(r, Row("66", "a", 40));
    MapKRowCode(r, Row("66", "a", 2));
    EXPECT_EQ(r.number("K30_S1D"), 301);  // each row rounded by itself
    EXPECT_EQ(r.texts.value("K30_S28A"), "42");
    EXPECT_TRUE(r.numbers.isEmpty() || !r.numbers.contains("K30_S28A"));
}

TEST(K30CodeMap, TheMonthCountOfSeveranceStopsAtTwelve) {
    KRecord r;
    // Thirteen rows of 1: row 7 A stops at 12, while row 38 A keeps counting to 13.
    for (int i = 0; i < 13; ++i) MapKRowCode(r, Row("7", "a", 1));
    EXPECT_EQ(r.number("K30_S7A"), 12);
    EXPECT_EQ(r.number("K30_S38A"), 13);
    // A row that would pass twelve is still added while the count is below it.
    KRecord big;
    // 11 is below twelve, so the 5 is added to make 16. At 16 the count is past twelve, so the
    // last 5 is not added.
    MapKRowCode(big, Row("7", "a", 11));
    MapKRowCode(big, Row("7", "a", 5));
    MapKRowCode(big, Row("7", "a", 5));
    EXPECT_EQ(big.number("K30_S7A"), 16);
}

TEST(K30CodeMap, ASumBeyondTheFieldsRangeIsRefusedAndWhatWasAddedStays) {
    KRecord r;
    // 2 147 483 000 + 1 000 passes the largest 32-bit int, 2 147 483 647, so the second row throws
    // and S7D keeps its old value.
    MapKRowCode(r, Row("7", "b", 2147483000));
    EXPECT_THROW(MapKRowCode(r, Row("7", "b", 1000)), IntOverflowError);
    EXPECT_EQ(r.number("K30_S7D"), 2147483000);
    // An unknown field name throws KRowError and stores nothing.
    EXPECT_THROW(AccumulateKRow(r, "K30_S99Z", KSign::Add, Row("1", "b", 1), KSource::Amount), KRowError);
    EXPECT_FALSE(r.numbers.contains("K30_S99Z"));
    AccumulateKRow(r, QString(), KSign::Add, Row("1", "b", 1), KSource::Amount);  // no field: nothing
    // The four fields are the ones the first severance row set: S7D, S40A, S39A and S37A.
    EXPECT_EQ(r.numbers.size(), 4);
}

// Flags 'P' and 'H' set the pension and health liability to "I". Null dates become 0, the value
// used for "no date".
KPayrollRow K32(const char* code, double amount, double contributionBase, const char* flags = "",
                const char* jarulkod = "00", const char* from = nullptr, const char* to = nullptr,
                const char* pensioner = "N") {
    KPayrollRow p;
    p.employee = QStringLiteral("00000000007");
    p.code = QString::fromLatin1(code);
    p.amount = amount;
    p.contributionBase = contributionBase;
    p.taxBase = 0;
    const QString f = QString::fromLatin1(flags);
    p.pensionBase = f.contains('P') ? QStringLiteral("I") : QStringLiteral("N");
    p.healthBase = f.contains('H') ? QStringLiteral("I") : QStringLiteral("N");
    p.contributionCode = QString::fromLatin1(jarulkod);
    p.from = from ? D(from) : 0;
    p.to = to ? D(to) : 0;
    p.pensioner = QString::fromLatin1(pensioner);
    return p;
}

TEST(K32Map, RowsByTheirPayElementsFlagsAndCodes) {
    struct Case {
        const char* name;
        KPayrollRow row;
        std::map<const char*, long long> out;
        std::vector<const char*> empty;
        QStringList messages;
    };
    // Leave days count both ends, so March 10–19 is 10 days. A leave crossing the year edge counts
    // only its 2016 days: January 1–10 is 10, December 30–31 is 2. A leave missing either date
    // sets nothing and adds one message naming the employee and the code.
    const Case cases[] = {
        {"pension-liable base", K32("100", 250000, 250000, "P"), {{"K32_JARKOTJOV", 250000}}, {"K32_EBJALAP1"}, {}},
        {"health-liable base", K32("100", 250000, 240000, "H"), {{"K32_EBJALAP1", 240000}}, {"K32_JARKOTJOV"}, {}},
        {"a pensioner's health base is not counted", K32("100", 250000, 240000, "H", "00", nullptr, nullptr, "I"), {},
         {"K32_EBJALAP1"}, {}},
        {"pension contribution 300", K32("300", 21250, 250000), {{"K32_NYJALAP1", 250000}, {"K32_NYJ1", 21250}}, {}, {}},
        {"health contribution 306", K32("306", 10000, 0), {{"K32_EBJ1", 10000}}, {"K32_NYJ1"}, {}},
        {"child-care benefit 205", K32("205", 30000, 0), {{"K32_GYNYALAP1", 30000}}, {}, {}},
        {"child-care benefit 210", K32("210", 30001, 0), {{"K32_GYNYALAP1", 30001}}, {}, {}},
        {"leave days counted inclusively", K32("520", 0, 0, "", "23", "2016-03-10", "2016-03-19"),
         {{"K32_KIESOIDO", 10}}, {}, {}},
        {"a leave reaching back into the year before counts this year's days",
         K32("520", 0, 0, "", "23", "2015-12-20", "2016-01-10"), {{"K32_KIESOIDO", 10}}, {}, {}},
        {"a leave reaching into the next year counts this year's days",
         K32("520", 0, 0, "", "23", "2016-12-30", "2017-01-31"), {{"K32_KIESOIDO", 2}}, {}, {}},
        {"a leave wholly in another year counts none", K32("520", 0, 0, "", "23", "2015-02-01", "2015-02-10"),
         {{"K32_KIESOIDO", 0}}, {}, {}},
        {"a leave without its end is skipped and named", K32("520", 0, 0, "", "23", "2016-03-10", nullptr), {},
         {"K32_KIESOIDO"},
         {"Ellenőrizze le a 00000000007 törzsszámú dolgozó 520 kódú jogcímének -Tól és -Ig mezőit!"}},
        {"a leave without its start is skipped and named", K32("520", 0, 0, "", "23", nullptr, "2016-03-10"), {},
         {"K32_KIESOIDO"},
         {"Ellenőrizze le a 00000000007 törzsszámú dolgozó 520 kódú jogcímének -Tól és -Ig mezőit!"}},
        {"code 00 is no leave", K32("100", 0, 0, "", "00", "2016-03-10", "2016-03-19"), {}, {"K32_KIESOIDO"}, {}},
    };
    for (const Case& c : cases) {
        KRecord r;
        QStringList messages;
        // The year 2016 bounds the leave days, and messages collects one line per leave with a
        // missing date.
        MapK32Row(r, c.row, 2016, messages);
        ExpectFields(r, c.out, c.empty, c.name);
        EXPECT_EQ(messages, c.messages) << c.name;
    }
}

// ---- the day array

struct Period {
    const char* from;
    const char* to;
};

// Turns the runs of one status from day indexes into date texts through dateOf, in array order.
std::vector<std::pair<QString, QString>> Runs(const KDayArray& a, char status) {
    std::vector<std::pair<QString, QString>> out;
    for (const auto& [s, t] : a.runs(status)) out.emplace_back(Text(a.dateOf(s)), Text(a.dateOf(t)));
    return out;
}

TEST(KDayArray, PeriodsOfTheYear) {
    struct Case {
        const char* name;
        KForm form;
        const char* entry;
        const char* exit;
        const char* kind;
        std::vector<Period> absences;
        char status;  // the runs looked at
        std::vector<Period> expected;
    };
    // In K30, the March 10 to May 2 absence and the overlapping March 1 to May 5 absence split the
    // year. March 10 to April 20 does not. In K32, every absence is exempt and is clipped to the
    // year and to the employment. The one-day absence on December 31 gives no run, while the one
    // on January 1 does.
    const Case cases[] = {
        {"all year, no absence", KForm::K30, nullptr, nullptr, "1", {}, 'I', {{"2016.01.01", "2016.12.31"}}},
        {"K30: an absence over two months does not interrupt", KForm::K30, nullptr, nullptr, "1",
         {{"2016-03-10", "2016-04-20"}}, 'I', {{"2016.01.01", "2016.12.31"}}},
        {"K30: one over three months splits", KForm::K30, nullptr, nullptr, "1", {{"2016-03-10", "2016-05-02"}}, 'I',
         {{"2016.01.01", "2016.03.09"}, {"2016.05.03", "2016.12.31"}}},
        {"K32: every absence is exempt", KForm::K32, nullptr, nullptr, "1", {{"2016-03-10", "2016-04-20"}}, 'N',
         {{"2016.03.10", "2016.04.20"}}},
        {"overlapping leave is one period", KForm::K32, nullptr, nullptr, "1",
         {{"2016-03-01", "2016-03-20"}, {"2016-03-15", "2016-04-05"}}, 'N', {{"2016.03.01", "2016.04.05"}}},
        {"K30: overlapping leave over three months splits once", KForm::K30, nullptr, nullptr, "1",
         {{"2016-03-01", "2016-04-20"}, {"2016-04-15", "2016-05-05"}}, 'I',
         {{"2016.01.01", "2016.02.29"}, {"2016.05.06", "2016.12.31"}}},
        {"an absence to December 31 ends on the year's last day", KForm::K32, nullptr, nullptr, "1",
         {{"2016-11-01", "2016-12-31"}}, 'N', {{"2016.11.01", "2016.12.31"}}},
        {"an absence from the year before is clipped to January 1", KForm::K32, nullptr, nullptr, "1",
         {{"2015-12-01", "2016-01-10"}}, 'N', {{"2016.01.01", "2016.01.10"}}},
        {"an absence into the next year is clipped to December 31", KForm::K32, nullptr, nullptr, "1",
         {{"2016-12-20", "2017-02-10"}}, 'N', {{"2016.12.20", "2016.12.31"}}},
        {"an absence wholly in another year is no day", KForm::K32, nullptr, nullptr, "1",
         {{"2015-01-01", "2015-12-31"}, {"2017-01-01", "2017-12-31"}}, 'N', {}},
        {"an absence ending before it starts is no day", KForm::K32, nullptr, nullptr, "1",
         {{"2016-05-10", "2016-05-01"}}, 'N', {}},
        {"rows without dates are skipped", KForm::K32, nullptr, nullptr, "1",
         {{nullptr, "2016-05-01"}, {"2016-05-10", nullptr}, {nullptr, nullptr}}, 'N', {}},
        {"entry and exit inside the year", KForm::K30, "2016-03-01", "2016-06-30", "1", {}, 'I',
         {{"2016.03.01", "2016.06.30"}}},
        {"an absence outside the employment is overwritten", KForm::K32, "2016-03-01", "2016-06-30", "1",
         {{"2016-01-10", "2016-02-10"}, {"2016-06-20", "2016-08-01"}}, 'N', {{"2016.06.20", "2016.06.30"}}},
        {"entry in an earlier year and exit in a later one", KForm::K30, "2010-05-01", "2017-01-31", "1", {}, 'I',
         {{"2016.01.01", "2016.12.31"}}},
        {"kind 6 gives no K30 period", KForm::K30, nullptr, nullptr, "6", {}, 'I', {}},
        {"kind 6 still has K32 days", KForm::K32, nullptr, nullptr, "6", {}, 'I', {{"2016.01.01", "2016.12.31"}}},
        {"a run starting on the last day is not a period", KForm::K32, nullptr, nullptr, "1",
         {{"2016-12-31", "2016-12-31"}}, 'N', {}},
        {"a leave that starts on January 1", KForm::K32, nullptr, nullptr, "1", {{"2016-01-01", "2016-01-01"}}, 'N',
         {{"2016.01.01", "2016.01.01"}}},
    };
    for (const Case& c : cases) {
        KEmployee e;
        e.number = QStringLiteral("00000000009");
        e.entry = c.entry ? D(c.entry) : 0;
        e.exit = c.exit ? D(c.exit) : 0;
        e.kindOfEmployment = QString::fromLatin1(c.kind);
        std::vector<KAbsence> absences;
        for (const Period& p : c.absences)
            absences.push_back({QStringLiteral("520"), p.from ? D(p.from) : 0, p.to ? D(p.to) : 0});
        QStringList messages;
        const KDayArray a = BuildDayArray(c.form, 2016, e, absences, messages);
        // 2016 is a leap year, so every array has 366 days whatever the employment.
        ASSERT_EQ(a.days(), 366);
        std::vector<std::pair<QString, QString>> expected;
        for (const Period& p : c.expected) expected.emplace_back(QString::fromLatin1(p.from), QString::fromLatin1(p.to));
        EXPECT_EQ(Runs(a, c.status), expected) << c.name;
    }
}

TEST(KDayArray, RowsWithoutDatesAreNamedOnceEach) {
    KEmployee e;
    e.number = QStringLiteral("00000000009");
    QStringList messages;
    // There is one message per row missing either date, in input order. The complete 522 row adds
    // none.
    BuildDayArray(KForm::K30, 2016, e,
                  {{QStringLiteral("520"), 0, D("2016-05-01")}, {QStringLiteral("521"), D("2016-05-01"), 0},
                   {QStringLiteral("522"), D("2016-05-01"), D("2016-05-02")}},
                  messages);
    EXPECT_EQ(messages, (QStringList{"Ellenőrizze le a 00000000009 törzsszámú dolgozó 520 kódú jogcímének -Tól és -Ig "
                                     "mezőit!",
                                     "Ellenőrizze le a 00000000009 törzsszámú dolgozó 521 kódú jogcímének -Tól és -Ig "
                                     "mezőit!"}));
}

TEST(KDayArray, DaysOfFarOffDatesStayOutsideTheArray) {
    const KDayArray a(2016);
    // Days count from 1. The day before January 1 is 0, and far dates fall outside 1..366 instead
    // of being clamped.
    EXPECT_EQ(a.dayOf(D("2016-01-01")), 1);
    EXPECT_EQ(a.dayOf(D("2016-12-31")), 366);
    EXPECT_EQ(a.dayOf(D("2015-12-31")), 0);
    EXPECT_LT(a.dayOf(D("1900-01-01")), 0);
    EXPECT_GT(a.dayOf(D("2900-01-01")), 366);
    EXPECT_EQ(KDayArray(2015).days(), 365);
}

// ---- the second parts

TEST(K30Completion, DerivedRowsCreditAndMonths) {
    struct Case {
        const char* name;
        std::map<const char*, long long> in;
        int months;
        std::map<const char*, long long> out;
        std::vector<const char*> empty;
    };
    // Worked derived cases: cost C = B − D, so 1000 − 900 = 100 and 50 − 45 = 5, and C stays unset
    // without D. Row 48 becomes the stored value plus months, at most 12, so 10 + 5 gives 12. A
    // credit of exactly 108 000 stays in row 49, while 108 001 clears row 49 and stays in row 50.
    const Case cases[] = {
        {"costs of rows 8 and 9", {{"K30_S8B", 1000}, {"K30_S8D", 900}, {"K30_S9B", 50}, {"K30_S9D", 45}}, 0,
         {{"K30_S8C", 100}, {"K30_S9C", 5}}, {}},
        {"row 8 cost stays empty without its base", {{"K30_S8B", 1000}}, 0, {}, {"K30_S8C", "K30_S9C"}},
        {"row 29 totals",
         {{"K30_S16B", 1}, {"K30_S19B", 2}, {"K30_S20B", 4}, {"K30_S20C", 8}, {"K30_S20D", 16}, {"K30_S26C", 32},
          {"K30_S26D", 64}, {"K30_S27B", 128}, {"K30_S28B", 256}, {"K30_S28C", 512}},
         0, {{"K30_S29B", 1 + 2 + 4 + 128 + 256}, {"K30_S29C", 8 + 32 + 512}, {"K30_S29D", 16 + 64}}, {}},
        {"months with wages", {}, 7, {{"K30_S48A", 7}}, {}},
        {"months with wages at most twelve", {{"K30_S48A", 10}}, 5, {{"K30_S48A", 12}}, {}},
        {"credit of exactly 108000 stays in row 49", {{"K30_S49A", 108000}, {"K30_S50A", 108000}}, 0,
         {{"K30_S49A", 108000}, {"K30_S50A", 0}}, {}},
        {"one forint more moves to row 50", {{"K30_S49A", 108001}, {"K30_S50A", 108001}}, 0,
         {{"K30_S49A", 0}, {"K30_S50A", 108001}}, {}},
    };
    for (const Case& c : cases) {
        KRecord r;
        for (const auto& [f, v] : c.in) r.numbers[QString::fromLatin1(f)] = v;
        // An empty employee and an untouched 2016 array, so only the numbers in the case drive the
        // result.
        CompleteK30(r, KEmployee{}, c.months, KDayArray(2016));
        ExpectFields(r, c.out, c.empty, c.name);
    }
}

TEST(K30Completion, ExitDateAndAtMostElevenPeriods) {
    KEmployee e;
    e.number = QStringLiteral("00000000009");
    e.exit = D("2016-12-20");
    // Thirteen one-day absences (days 2, 22, ..., 242) cut the year into fourteen runs.
    KDayArray a(2016);
    // Days 2 + 20i for i = 0..12 are set to 'N'. The runs are [1,1], [3,21], [23,41] and so on,
    // fourteen in all, so the eleventh run is days 183–201.
    for (int i = 0; i < 13; ++i) a.set(2 + 20 * i, 2 + 20 * i, 'N');
    KRecord r;
    CompleteK30(r, e, 0, a);
    EXPECT_EQ(Text(r.dates.value("K30_S36A")), "2016.12.20");
    EXPECT_EQ(Text(r.dates.value("K30_S51AA")), "2016.01.01");
    EXPECT_EQ(Text(r.dates.value("K30_S51AB")), "2016.01.01");
    EXPECT_EQ(Text(r.dates.value("K30_S51BA")), "2016.01.03");
    EXPECT_EQ(Text(r.dates.value("K30_S51KA")), "2016.07.01");  // days 183 to 201
    EXPECT_EQ(Text(r.dates.value("K30_S51KB")), "2016.07.19");
    // Slots a) to k) hold eleven periods. The twelfth slot, l), stays unset although runs remain.
    EXPECT_FALSE(r.dates.contains("K30_S51LA"));
    EXPECT_FALSE(r.dates.contains("K30_S51LB"));
}

TEST(K32Completion, UpperLimitContributionsAndMissingCodes) {
    struct Case {
        const char* name;
        KEmployee employee;
        std::map<const char*, long long> in;
        std::map<const char*, long long> out;
        const char* missing;
        const char* member;
    };
    auto employee = [](const char* entry, const char* exit, const char* fund, const char* pensioner, const char* nyugjar) {
        KEmployee e;
        e.entry = entry ? D(entry) : 0;
        e.exit = exit ? D(exit) : 0;
        e.privateFund = QString::fromLatin1(fund);
        e.pensioner = QString::fromLatin1(pensioner);
        e.pensionContribution = QString::fromLatin1(nyugjar);
        return e;
    };
    // Worked limits: a full year is 366 × 14 500 = 5 307 000. Leaving on June 30 removes the 184
    // days of July to December and 10 exempt days, and the 9 000 000 base is cut down to that
    // limit. Joining on March 1 removes 31 + 29 = 60 days. The child-care part is 1100 × 1.5 % =
    // 16.5, giving 17, so 517 − 17 = 500. Otherwise 100 × 8.5 % = 8.5 gives 9. The rate check is
    // unrounded: 100 010 × 0.5 % = 500.05, so 481 is 19.05 off and passes, while 480 is 20.05 off
    // and gets code "4".
    const Case cases[] = {
        {"a full year", employee(nullptr, nullptr, "", "N", "I"),
         {{"K32_JARKOTJOV", 1000000}, {"K32_NYJ1", 85000}},
         {{"K32_FELSOHATAR", 5307000}, {"K32_NYJALAP1", 1000000}, {"K32_NYJ1", 85000}, {"K32_GYNYJ1", 0}}, "0", "N"},
        {"left on June 30, with exempt days", employee("2010-01-01", "2016-06-30", "", "N", "I"),
         {{"K32_KIESOIDO", 10}, {"K32_JARKOTJOV", 9000000}, {"K32_NYJ1", 0}},
         {{"K32_FELSOHATAR", (366 - 10 - 184) * 14500}, {"K32_NYJALAP1", (366 - 10 - 184) * 14500}}, "4", "N"},
        {"joined on March 1", employee("2016-03-01", nullptr, "0104", "N", "I"), {},
         {{"K32_FELSOHATAR", (366 - 60) * 14500}, {"K32_NYJALAP1", 0}}, "0", "I"},
        {"child-care base at 1.5 % for a fund member", employee(nullptr, nullptr, "0104", "N", "I"),
         {{"K32_JARKOTJOV", 100000}, {"K32_GYNYALAP1", 1100}, {"K32_NYJ1", 517}},
         {{"K32_GYNYJ1", 17}, {"K32_NYJALAP1", 100000 - 1100}, {"K32_NYJ1", 500}}, "0", "I"},
        {"child-care base at 8.5 % otherwise, half away", employee(nullptr, nullptr, "", "N", "I"),
         {{"K32_JARKOTJOV", 100000}, {"K32_GYNYALAP1", 100}, {"K32_NYJ1", 8500}},
         {{"K32_GYNYJ1", 9}, {"K32_NYJALAP1", 99900}, {"K32_NYJ1", 8491}}, "0", "N"},
        {"a pensioner", employee(nullptr, nullptr, "", "I", "I"), {{"K32_JARKOTJOV", 1000}, {"K32_NYJ1", 85}}, {}, "2",
         "N"},
        {"no pension contribution", employee(nullptr, nullptr, "", "I", "N"), {{"K32_JARKOTJOV", 1000}, {"K32_NYJ1", 85}},
         {}, "3", "N"},
        {"withheld 20 Ft off the rate is still right", employee(nullptr, nullptr, "", "N", "I"),
         {{"K32_JARKOTJOV", 100000}, {"K32_NYJ1", 8520}}, {}, "0", "N"},
        {"more than 20 Ft off the rate", employee(nullptr, nullptr, "", "N", "I"),
         {{"K32_JARKOTJOV", 100000}, {"K32_NYJ1", 8521}}, {}, "4", "N"},
        {"a member's rate is half a per cent", employee(nullptr, nullptr, "0104", "N", "I"),
         {{"K32_JARKOTJOV", 100010}, {"K32_NYJ1", 481}}, {}, "0", "I"},
        {"compared unrounded: 20.05 Ft off is off", employee(nullptr, nullptr, "0104", "N", "I"),
         {{"K32_JARKOTJOV", 100010}, {"K32_NYJ1", 480}}, {}, "4", "I"},
    };
    for (const Case& c : cases) {
        KRecord r;
        for (const auto& [f, v] : c.in) r.numbers[QString::fromLatin1(f)] = v;
        QStringList messages;
        // The day array is built without absences, so K32_KIESOIDO from the case's input is the
        // only exempt count in play.
        CompleteK32(r, c.employee, BuildDayArray(KForm::K32, 2016, c.employee, {}, messages));
        ExpectFields(r, c.out, {}, c.name);
        // The missing code and membership are texts. Membership is "I" exactly where the employee
        // has a fund code.
        EXPECT_EQ(r.texts.value("K32_ELMARAD1"), QString::fromLatin1(c.missing)) << c.name;
        EXPECT_EQ(r.texts.value("K32_MNYPTAG1"), QString::fromLatin1(c.member)) << c.name;
    }
}

TEST(K32Completion, InsuredAndExemptPeriods) {
    KEmployee e;
    e.number = QStringLiteral("00000000009");
    e.entry = D("2016-02-01");
    e.exit = D("2016-11-30");
    std::vector<KAbsence> absences;
    // Ten absences: nine are written, the tenth is left to the editor.
    for (int m = 2; m <= 11; ++m)
        absences.push_back({QStringLiteral("520"), FromQDate(QDate(2016, m, 10)), FromQDate(QDate(2016, m, 11))});
    QStringList messages;
    const KDayArray a = BuildDayArray(KForm::K32, 2016, e, absences, messages);
    KRecord r;
    CompleteK32(r, e, a);
    // The insured period runs from entry to exit.
    EXPECT_EQ(Text(r.dates.value("K32_BIZTTOL1")), "2016.02.01");
    EXPECT_EQ(Text(r.dates.value("K32_BIZTIG1")), "2016.11.30");
    EXPECT_EQ(Text(r.dates.value("K32_KIESTOL1")), "2016.02.10");
    EXPECT_EQ(Text(r.dates.value("K32_KIESIG1")), "2016.02.11");
    EXPECT_EQ(Text(r.dates.value("K32_KIESTOL9")), "2016.10.10");
    EXPECT_EQ(Text(r.dates.value("K32_KIESIG9")), "2016.10.11");
    EXPECT_FALSE(r.dates.contains("K32_KIESTOL10"));
    // Every absence has both dates, so none is named in a message.
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace dv::test
