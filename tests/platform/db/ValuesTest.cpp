// How fields store and read values: NULL rules, size cuts, rounding into integer fields, dates as ISO
// text, and the declared SQL types that carry the field types through the database.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "DbFixture.h"

namespace dv::test {
namespace {

class FieldValues : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db->createTable(jogcimDef());
        openTable(t, "Jogcim");
        t.append();
        t.fieldByName("JC_KOD").setAsString("100");
        t.post();
        t.edit();
    }
    // What the database file holds for a column of the row, as SQLite shows it.
    QString stored(const char* column) {
        t.post();
        Statement s = db->prepare(QString("SELECT quote(%1) FROM Jogcim WHERE JC_KOD='100'").arg(column));
        EXPECT_TRUE(s.step());
        const QString v = s.value(0).toString();
        t.edit();
        return v;
    }
    Table t;
};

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
    n.clear();
    EXPECT_EQ(stored("JC_DARAB"), "NULL");
}

TEST_F(FieldValues, FloatIntoIntegerRoundsHalfAwayFromZero) {
    struct Case {
        double in;
        qint64 out;
    };
    const Case cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {1234.5, 1235}, {-0.5, -1}, {0.49, 0}};
    for (const auto& c : cases) {
        t.fieldByName("JC_DARAB").setAsFloat(c.in);
        EXPECT_EQ(t.fieldByName("JC_DARAB").asInteger(), c.out) << c.in;
    }
    t.fieldByName("JC_DARAB").setAsString("12,5");
    EXPECT_EQ(t.fieldByName("JC_DARAB").asInteger(), 13);
    EXPECT_THROW(t.fieldByName("JC_DARAB").setAsString("tizenkettő"), EngineError);
    EXPECT_THROW(t.fieldByName("JC_DARAB").setAsFloat(3e10), EngineError);  // beyond 32 bits
}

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
    d.setAsDateTime(0);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.asDateTime(), 0.0);
    EXPECT_THROW(d.setAsString("2015.02.29"), EngineError);
}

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
                          {"AUTOINC", FieldType::AutoInc, 0}};
    for (const auto& c : cases) {
        int size = -1;
        EXPECT_EQ(FieldTypeFromSql(c.decl, &size), c.type) << c.decl;
        EXPECT_EQ(size, c.size) << c.decl;
    }
    // Every type survives the round trip through its declared text.
    for (int code = 1; code <= 16; ++code) {
        const auto type = static_cast<FieldType>(code);
        int size = 0;
        EXPECT_EQ(FieldTypeFromSql(SqlTypeFor(type, 8), &size), type) << code;
    }
}

TEST(ValueOrder, CodesCompareByteByByte) {
    const QStringList sorted = {"1000", "26", "327", "3271", "327A", "328", "A", "a", "Á"};
    for (int i = 0; i + 1 < sorted.size(); ++i)
        EXPECT_LT(CompareValues(sorted[i], sorted[i + 1]), 0) << sorted[i].toStdString();
    EXPECT_LT(CompareValues(QVariant(), QVariant(QString("0"))), 0);  // NULL first
    EXPECT_EQ(CompareValues(QVariant(qint64(2)), QVariant(2.0)), 0);
    EXPECT_EQ(CompareValues(QString("abc"), QString("ABC"), true), 0);
}

}  // namespace
}  // namespace dv::test
