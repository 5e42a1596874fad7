// How fields store and read values: NULL rules, size cuts, rounding into integer fields, dates as ISO
// text, and the declared SQL types that carry the field types through the database.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "DbFixture.h"
#include "platform/db/EngineError.h"
#include "platform/db/Field.h"
#include "platform/db/Values.h"

#include <cmath>
#include <functional>
#include <limits>

namespace dv::test {
namespace {

// Each test starts from one saved Jogcim row whose JC_KOD is "100", already reopened for editing,
// so a test only sets fields and reads them back.
class FieldValues : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db->createTable(jogcimDef());
        openTable(t, "Jogcim");
        // The row is posted once so that it exists in the database for stored() to find by JC_KOD.
        // edit() then reopens it so that field setters are accepted.
        t.append();
        t.fieldByName("JC_KOD").setAsString("100");
        t.post();
        t.edit();
    }
    // What the database file holds for a column of the row, as SQLite shows it.
    QString stored(const char* column) {
        // Posting first writes the pending values so the SELECT sees them. Reopening with edit()
        // afterwards lets the next case in a loop keep writing to the same row.
        t.post();
        // quote() shows a text in single quotes and a missing value as the bare word NULL, which
        // is how the cases tell an empty text from NULL.
        Statement s = db->prepare(QString("SELECT quote(%1) FROM Jogcim WHERE JC_KOD='100'").arg(column));
        EXPECT_TRUE(s.step());
        const QString v = s.value(0).toString();
        t.edit();
        return v;
    }
    Table t;
};

// JC_NEV keeps at most 10 characters. An empty text is stored as NULL yet reads back as "", while
// a single space stays a real value, so only the empty text becomes NULL.
TEST_F(FieldValues, TextIsCutAndEmptyIsNull) {
    struct Case {
        QString in;
        QString quoted;
        QString read;
    };
    const Case cases[] = {
        {"Alapbér", "'Alapbér'", "Alapbér"},
        {"Őrzésvédelmi pótlék", "'Őrzésvédel'", "Őrzésvédel"},  // 10 characters, accents count as one
        {"", "NULL", ""},
        {" ", "' '", " "},
    };
    for (const auto& c : cases) {
        t.fieldByName("JC_NEV").setAsString(c.in);
        EXPECT_EQ(stored("JC_NEV"), c.quoted) << c.in.toStdString();
        EXPECT_EQ(t.fieldByName("JC_NEV").asString(), c.read);
        EXPECT_EQ(t.fieldByName("JC_NEV").isNull(), c.quoted == "NULL");
    }
}

// A cut is never silent to whoever listens: every way of writing a text tells the table's onTextCut
// the field, the whole text and the part kept, after the kept part was stored; a text that fits (an
// emoji counting as one character) tells nothing.
TEST_F(FieldValues, ACutTellsTheWholeTextAndThePartKept) {
    struct Told {
        QString field, whole, kept, storedThen;
    };
    std::vector<Told> told;
    // The handler records what the field holds at the moment of the call, so storedThen shows
    // whether the kept part was already written before the listener ran.
    t.onTextCut = [&](const Field& f, const QString& whole, const QString& kept) {
        told.push_back({f.fieldName(), whole, kept, f.asString()});
    };
    // QString keeps the emoji as a surrogate pair, so counting UTF-16 units would give 11 and cut
    // a text that actually fits.
    const QString tenWithEmoji = QString::fromUtf8("abcdefghi\xF0\x9F\x98\x80");  // 10 characters, 11 units
    struct Case {
        const char* name;
        std::function<void()> write;
        QString whole;  // null: nothing told
        QString kept;
    };
    // Numbers and dates are first turned into text and then cut like any other text. 123456
    // becomes "123456" and is cut to 4 for JC_KOD, and serial 42370 becomes "2016.01.01" and is
    // cut to one character for JC_FLAG.
    const Case cases[] = {
        {"text that fits", [&] { t.fieldByName("JC_NEV").setAsString("Alapbér"); }, {}, {}},
        {"text too long", [&] { t.fieldByName("JC_NEV").setAsString("Őrzésvédelmi pótlék"); },
         "Őrzésvédelmi pótlék", "Őrzésvédel"},
        {"variant too long", [&] { t.fieldByName("JC_NEV").setValue(QVariant(QString("Műszakpótlék 30%"))); },
         "Műszakpótlék 30%", "Műszakpótl"},
        {"number into a short text", [&] { t.fieldByName("JC_KOD").setAsFloat(123456); }, "123456", "1234"},
        {"date into a short text", [&] { t.fieldByName("JC_FLAG").setAsDateTime(42370); }, "2016.01.01", "2"},
        {"emoji that fits", [&] { t.fieldByName("JC_NEV").setAsString(tenWithEmoji); }, {}, {}},
        {"emoji as a variant", [&] { t.fieldByName("JC_NEV").setValue(QVariant(tenWithEmoji)); }, {}, {}},
    };
    for (const Case& c : cases) {
        // The list is cleared per case so each case sees only its own notifications; a cut must
        // give exactly one.
        told.clear();
        c.write();
        if (c.whole.isNull()) {
            EXPECT_TRUE(told.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(told.size(), 1u) << c.name;
        EXPECT_EQ(told[0].whole, c.whole) << c.name;
        EXPECT_EQ(told[0].kept, c.kept) << c.name;
        EXPECT_EQ(told[0].storedThen, c.kept) << c.name;
    }
    // cancel() drops the edited row, so none of the cut values reach the database.
    t.cancel();
}

// A new row's JC_DARAB is NULL but reads as 0 and as an empty text. Only the stored form, NULL
// against 0, tells it apart from a zero that was set.
TEST_F(FieldValues, NumbersKeepNullApartFromZero) {
    Field& n = t.fieldByName("JC_DARAB");
    Field& f = t.fieldByName("JC_OSSZEG");
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(n.asInteger(), 0);
    EXPECT_EQ(f.asFloat(), 0.0);
    EXPECT_EQ(n.asString(), "");
    n.setAsInteger(0);
    EXPECT_FALSE(n.isNull());
    EXPECT_EQ(stored("JC_DARAB"), "0");
    // clear() returns the field to NULL rather than to zero.
    n.clear();
    EXPECT_EQ(stored("JC_DARAB"), "NULL");
}

TEST_F(FieldValues, FloatIntoIntegerRoundsHalfAwayFromZero) {
    struct Case {
        double in;
        qint64 out;
    };
    // Halves go away from zero on both signs: 2.5 gives 3, -2.5 gives -3 and -0.5 gives -1. 2.4999
    // and 0.49 go down, and banker's rounding would have given 2 for 2.5.
    const Case cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {1234.5, 1235}, {-0.5, -1}, {0.49, 0}};
    for (const auto& c : cases) {
        t.fieldByName("JC_DARAB").setAsFloat(c.in);
        EXPECT_EQ(t.fieldByName("JC_DARAB").asInteger(), c.out) << c.in;
    }
    // Text is read with a decimal comma and then rounded the same way, so "12,5" becomes 12.5 and
    // then 13. Text that is no number throws EngineError instead of storing 0.
    t.fieldByName("JC_DARAB").setAsString("12,5");
    EXPECT_EQ(t.fieldByName("JC_DARAB").asInteger(), 13);
    EXPECT_THROW(t.fieldByName("JC_DARAB").setAsString("tizenkettő"), EngineError);
    EXPECT_THROW(t.fieldByName("JC_DARAB").setAsFloat(3e10), EngineError);  // beyond 32 bits
}

// A date is stored as 'YYYY-MM-DD' text, read back as the same day serial, and shown as
// YYYY.MM.DD.
TEST_F(FieldValues, DatesAreIsoTextAndTheEmptyDateIsNull) {
    Field& d = t.fieldByName("JC_DATUM");
    const double jan31 = 42400;  // 2016-01-31
    d.setAsDateTime(jan31);
    EXPECT_EQ(stored("JC_DATUM"), "'2016-01-31'");
    EXPECT_EQ(d.asDateTime(), jan31);
    EXPECT_EQ(d.asString(), "2016.01.31");
    struct Case {
        QString text;
        QString quoted;
    };
    const Case cases[] = {
        {"2016.02.29", "'2016-02-29'"}, {"2016.3.1.", "'2016-03-01'"}, {"    .  .  ", "NULL"}, {"", "NULL"}};
    for (const auto& c : cases) {
        d.setAsString(c.text);
        EXPECT_EQ(stored("JC_DATUM"), c.quoted) << c.text.toStdString();
    }
    // Serial 0 is taken as the empty date: the field becomes NULL instead of 1899-12-30 and reads
    // back as 0.
    d.setAsDateTime(0);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.asDateTime(), 0.0);
    // 2015 is not a leap year, so February 29 is refused rather than moved to March.
    EXPECT_THROW(d.setAsString("2015.02.29"), EngineError);
}

// Days count from serial 0, which is 1899-12-30, in both directions. A fraction is dropped, so
// 42400.75 is still 2016-01-31, and 36585 checks the leap day of 2000.
TEST(IsoDates, DaySerialsAsIsoText) {
    struct Case {
        double serial;
        const char* text;
    };
    const Case cases[] = {
        {0, "1899-12-30"},       {1, "1899-12-31"},        {-1, "1899-12-29"},     {42400, "2016-01-31"},
        {42400.75, "2016-01-31"}, {36585, "2000-02-29"},   {-657434, "0100-01-01"}, {-693593, "0001-01-01"},
        {2958465, "9999-12-31"},
    };
    for (const auto& c : cases) EXPECT_EQ(IsoDateText(c.serial), QString::fromLatin1(c.text)) << c.serial;
}

// Case and spaces are ignored, and text after the parenthesis, such as NOT NULL, is ignored too. A
// size is read only from a closed parenthesis whose first argument is a number, so "CHAR(12" and
// "CHAR(x)" give 0 and "char(4 , 1)" gives 4. Empty or unknown text falls back to String.
TEST(SqlTypes, DeclaredTypesCarryFieldTypes) {
    struct Case {
        const char* decl;
        FieldType type;
        int size;
    };
    const Case cases[] = {{"CHAR(6)", FieldType::String, 6},      {"char ( 30 )", FieldType::String, 30},
                          {"VARCHAR(11)", FieldType::String, 11}, {"SMALLINT", FieldType::SmallInt, 0},
                          {"INT", FieldType::Integer, 0},         {"INTEGER", FieldType::Integer, 0},
                          {"FLOAT", FieldType::Float, 0},         {"NUMERIC(10,2)", FieldType::Float, 0},
                          {"MONEY", FieldType::Currency, 0},      {"DATE", FieldType::Date, 0},
                          {"TIME", FieldType::Time, 0},           {"TIMESTAMP", FieldType::DateTime, 0},
                          {"BOOLEAN", FieldType::Boolean, 0},     {"TEXT", FieldType::Memo, 0},
                          {"AUTOINC", FieldType::AutoInc, 0},     {"  char(4 , 1)", FieldType::String, 4},
                          {"CHAR(12", FieldType::String, 0},      {"CHAR(x)", FieldType::String, 0},
                          {"varchar (7) NOT NULL", FieldType::String, 7}, {"", FieldType::String, 0},
                          {"(5)", FieldType::String, 0},          {"DOUBLE PRECISION", FieldType::Float, 0}};
    for (const auto& c : cases) {
        // size starts at -1 so the checks show that the parse writes 0 even when it finds no size.
        int size = -1;
        EXPECT_EQ(FieldTypeFromSql(c.decl, &size), c.type) << c.decl;
        EXPECT_EQ(size, c.size) << c.decl;
    }
    // Every type survives the round trip through its declared text.
    for (int code = 1; code <= 16; ++code) {
        // Codes 1 to 16 are cast straight to FieldType, and each is declared with size 8 and must
        // parse back to the same type.
        const auto type = static_cast<FieldType>(code);
        int size = 0;
        EXPECT_EQ(FieldTypeFromSql(SqlTypeFor(type, 8), &size), type) << code;
    }
}

TEST(ValueOrder, CodesCompareByteByByte) {
    // Each entry must sort before the next. Digits compare as characters, not numbers, so "1000"
    // comes before "26" and "327" before "3271" and "327A". Upper-case A comes before a, and Á
    // comes after both because its code is greater.
    const QStringList sorted = {"1000", "26", "327", "3271", "327A", "328", "A", "a", "Á"};
    for (int i = 0; i + 1 < sorted.size(); ++i)
        EXPECT_LT(CompareValues(sorted[i], sorted[i + 1]), 0) << sorted[i].toStdString();
    EXPECT_LT(CompareValues(QVariant(), QVariant(QString("0"))), 0);  // NULL first
    // Integer 2 and floating 2.0 compare equal, so numbers compare by value across types. The
    // third argument true makes text comparison ignore case.
    EXPECT_EQ(CompareValues(QVariant(qint64(2)), QVariant(2.0)), 0);
    EXPECT_EQ(CompareValues(QString("abc"), QString("ABC"), true), 0);
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

// What a field lets into the database: whole characters, no control characters outside a memo's line
// breaks, dates of the years 1900..2099, finite amounts.
TEST(FieldValueRules, StoredFormOrRefusal) {
    // The Field is built with a null table and a bare definition, so toStored is tested on its
    // own, without a database.
    auto field = [](FieldType type, int size = 0) {
        FieldDef d;
        d.name = "X_MEZO";
        d.type = type;
        d.size = size;
        return Field(nullptr, d, 0, 0);
    };
    struct Case {
        const char* name;
        FieldType type;
        int size;
        QVariant in;
        QVariant stored;  // invalid: refused
    };
    const QString emoji = QString::fromUtf8("ab\xF0\x9F\x98\x80" "cd");  // a, b, one emoji, c, d
    const double inf = std::numeric_limits<double>::infinity();
    // The cut counts whole characters: size 3 keeps a, b and the emoji, and size 2 stops before
    // it, so a surrogate pair is never split.
    const Case cases[] = {
        {"cut after the emoji", FieldType::String, 3, emoji, QString::fromUtf8("ab\xF0\x9F\x98\x80")},
        {"cut before the emoji", FieldType::String, 2, emoji, QString("ab")},
        {"short enough", FieldType::String, 5, emoji, emoji},
        {"accented letters", FieldType::String, 4, QString("Árvíztűrő"), QString("Árví")},
        {"NUL", FieldType::String, 10, QString("ab") + QChar(0) + "c", {}},
        {"line feed in a text", FieldType::String, 10, QString("ab\ncd"), {}},
        {"carriage return in a text", FieldType::String, 10, QString("ab\rcd"), {}},
        {"line break in a memo", FieldType::Memo, 0, QString("ab\r\ncd"), QString("ab\r\ncd")},
        {"NUL in a memo", FieldType::Memo, 0, QString("ab") + QChar(0), {}},
        {"date of the year 216", FieldType::Date, 0, QString("0216.03.01"), {}},
        {"date of 1899", FieldType::Date, 0, QString("1899.12.31"), {}},
        {"date of 2100", FieldType::Date, 0, QString("2100.01.01"), {}},
        {"first day", FieldType::Date, 0, QString("1900.01.01"), QString("1900-01-01")},
        {"last day", FieldType::Date, 0, QString("2099.12.31"), QString("2099-12-31")},
        {"empty date", FieldType::Date, 0, QString("    .  .  "), QVariant()},
        {"NaN amount", FieldType::Float, 0, std::nan(""), {}},
        {"infinite amount", FieldType::Float, 0, inf, {}},
        {"NaN typed", FieldType::Float, 0, QString("nan"), {}},
        {"infinity typed", FieldType::Currency, 0, QString("inf"), {}},
        {"an amount", FieldType::Float, 0, QString("1234,5"), 1234.5},
    };
    for (const auto& c : cases) {
        const Field f = field(c.type, c.size);
        // An invalid expected value means refusal, except for the empty date. Its stored form,
        // NULL, is itself an invalid QVariant, so that case is picked out by name.
        const bool refused = !c.stored.isValid() && QString(c.name) != "empty date";
        if (refused) {
            EXPECT_THROW(f.toStored(c.in), EngineError) << c.name;
            continue;
        }
        QVariant got;
        ASSERT_NO_THROW(got = f.toStored(c.in)) << c.name;
        EXPECT_EQ(got, c.stored) << c.name;
    }
}

// The inline answers must be Qt's own for every kind of value a row or a caller can hold: a wrong
// "null" would drop a value from a save, a wrong type would bind it as something else.
TEST(InlineVariantQuestions, AgreeWithQt) {
    // dummy provides a non-null address, so the void* values include both a null and a non-null
    // pointer.
    int dummy = 0;
    const std::vector<QVariant> values = {
        QVariant(),
        QVariant(QString()),
        QVariant(QString("")),
        QVariant(QString("x")),
        QVariant(qint64(0)),
        QVariant(qint64(-5)),
        QVariant(0.0),
        QVariant(std::nan("")),
        QVariant(QByteArray()),
        QVariant(QByteArray("ab")),
        QVariant(true),
        QVariant(3),
        QVariant::fromValue(nullptr),
        QVariant::fromValue(static_cast<void*>(nullptr)),
        QVariant::fromValue(static_cast<void*>(&dummy)),
        QVariant(QMetaType::fromType<QString>()),
        QVariant(QMetaType::fromType<qint64>()),
        QVariant(QMetaType()),
    };
    // Each value is checked against QVariant's own isNull and typeId. The list covers the cases
    // where being null is least obvious: a null versus an empty QString, NaN, null pointers, and
    // variants holding only a metatype.
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(IsNullValue(values[i]), values[i].isNull()) << "value " << i;
        EXPECT_EQ(TypeIdOf(values[i]), values[i].typeId()) << "value " << i;
    }
}

}  // namespace
}  // namespace dv::test
