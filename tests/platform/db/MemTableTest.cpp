// The in-memory table: structure from another dataset, changes through the cursor, sorting and locate.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DbFixture.h"
#include "platform/db/MemTable.h"

namespace dv::test {
namespace {

class MemTableTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db->createTable(jogcimDef());
        openTable(src, "Jogcim");
        for (const char* c : {"327", "3271", "327A", "1000", "26"})
            addRow(src, c, QString("név %1").arg(c));
        src.fieldByName("JC_NEV").setDisplayLabel("Megnevezés");
        m.copyStructure(src);
        m.open();
    }
    void add(const QString& code, const QString& name) {
        m.append();
        m.fieldByName("JC_KOD").setAsString(code);
        m.fieldByName("JC_NEV").setAsString(name);
        m.post();
    }
    QStringList col(const char* name = "JC_KOD") {
        QStringList out;
        for (m.first(); !m.eof(); m.next())
            out << m.fieldByName(name).asString();
        return out;
    }
    Table src;
    MemTable m;
};

TEST_F(MemTableTest, StructureAndLabelsCopied) {
    EXPECT_EQ(m.fieldNames(), src.fieldNames());
    EXPECT_EQ(m.fieldByName("JC_NEV").displayLabel(), "Megnevezés");
    EXPECT_EQ(m.fieldByName("JC_NEV").size(), 10);
    EXPECT_EQ(m.fieldByName("JC_DATUM").dataType(), FieldType::Date);
    EXPECT_TRUE(m.isEmpty());
    // The same value rules as a table: text cut to size, empty text NULL.
    m.append();
    m.fieldByName("JC_KOD").setAsString("12345");
    m.fieldByName("JC_NEV").setAsString("");
    m.post();
    EXPECT_EQ(m.fieldByName("JC_KOD").asString(), "1234");
    EXPECT_TRUE(m.fieldByName("JC_NEV").isNull());
}

TEST_F(MemTableTest, AppendInsertEditDeleteAndCloseEmpties) {
    add("B", "b");
    add("D", "d");
    m.first();
    m.next();    // on D
    m.insert();  // before the current row
    m.fieldByName("JC_KOD").setAsString("C");
    m.post();
    EXPECT_EQ(col(), (QStringList{"B", "C", "D"}));
    m.locate("JC_KOD", QString("C"));
    m.edit();
    m.fieldByName("JC_NEV").setAsString("cc");
    m.post();
    EXPECT_EQ(col("JC_NEV"), (QStringList{"b", "cc", "d"}));
    m.locate("JC_KOD", QString("C"));
    m.remove();
    EXPECT_EQ(m.fieldByName("JC_KOD").asString(), "D");
    EXPECT_EQ(col(), (QStringList{"B", "D"}));
    m.close();
    m.open();
    EXPECT_EQ(m.recordCount(), 0);
}

TEST_F(MemTableTest, SortKeepsCurrentRowAndBookmarks) {
    for (const char* c : {"328", "3271", "327A", "327", "a10", "A2"})
        add(c, c);
    m.locate("JC_KOD", QString("327A"));
    const Bookmark mark = m.bookmark();
    m.sortOnFields("JC_KOD");
    EXPECT_EQ(m.fieldByName("JC_KOD").asString(), "327A");
    EXPECT_EQ(col(), (QStringList{"327", "3271", "327A", "328", "A2", "a10"}));
    m.sortOnFields("JC_KOD", true);
    EXPECT_EQ(col(), (QStringList{"327", "3271", "327A", "328", "a10", "A2"}));
    m.gotoBookmark(mark);
    EXPECT_EQ(m.fieldByName("JC_KOD").asString(), "327A");
    EXPECT_EQ(m.recNo(), 3);
}

TEST_F(MemTableTest, SortOnSeveralFieldsIsStable) {
    add("2", "x");
    add("1", "y");
    add("2", "a");
    add("1", "y");
    m.last();
    m.edit();
    m.fieldByName("JC_FLAG").setAsString("L");  // marks the later of the two equal rows
    m.post();
    m.sortOnFields("JC_KOD;JC_NEV");
    EXPECT_EQ(col(), (QStringList{"1", "1", "2", "2"}));
    EXPECT_EQ(col("JC_NEV"), (QStringList{"y", "y", "a", "x"}));
    EXPECT_EQ(col("JC_FLAG"), (QStringList{"", "L", "", ""}));
}

// A posted row moved into its place leaves the rows, and the current one, exactly as the whole stable
// sort after each post does: rows appended, inserted, edited and deleted at random over few keys (so
// that many are equal, empty ones among them), from rows that stood out of order to begin with, and
// rows written around the cursor.
TEST_F(MemTableTest, RowPlacedAfterPostStandsWhereTheWholeSortPutsIt) {
    for (const char* byFields : {"JC_KOD;JC_DARAB", "JC_FLAG;JC_KOD", "JC_OSSZEG;JC_FLAG"}) {
        const QString order = QString::fromLatin1(byFields);
        MemTable placed, sorted;
        for (MemTable* t : {&placed, &sorted}) {
            t->copyStructure(src);
            t->open();
        }
        quint32 seed = 12345;
        const auto draw = [&](quint32 n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        int tag = 0;
        const auto fill = [&](MemTable& t, quint32 a, quint32 b, quint32 f, int name) {
            const char* codes[] = {"1", "2", "2A", "10"};
            t.fieldByName("JC_KOD").setAsString(codes[a]);
            if (b == 0)
                t.fieldByName("JC_DARAB").clear();
            else
                t.fieldByName("JC_DARAB").setAsInteger(static_cast<int>(b));
            t.fieldByName("JC_FLAG").setAsString(f == 0 ? QString() : QString(QChar(u'a' + f)));
            t.fieldByName("JC_OSSZEG").setAsFloat(f == 2 ? 0.5 : double(b));
            t.fieldByName("JC_NEV").setAsString(QString::number(name));
        };
        const auto rowsOf = [](MemTable& t) {
            QStringList out;
            for (t.first(); !t.eof(); t.next())
                out << t.fieldByName("JC_NEV").asString();
            return out;
        };
        // Out of order before the sort is kept.
        for (int i = 0; i < 6; ++i) {
            const quint32 a = draw(4), b = draw(3), f = draw(3);
            ++tag;
            for (MemTable* t : {&placed, &sorted}) {
                t->append();
                fill(*t, a, b, f, tag);
                t->post();
            }
        }
        placed.afterPost = [&](DataSet& d) { static_cast<MemTable&>(d).sortCurrentRowIntoPlace(order); };
        sorted.afterPost = [&](DataSet& d) { static_cast<MemTable&>(d).sortOnFields(order); };
        for (int step = 0; step < 400; ++step) {
            const quint32 what = draw(5), a = draw(4), b = draw(3), f = draw(3);
            const int at = placed.isEmpty() ? 0 : static_cast<int>(draw(static_cast<quint32>(placed.recordCount())));
            ++tag;
            for (MemTable* t : {&placed, &sorted}) {
                t->first();
                t->moveBy(at);
                if (what == 3 && !t->isEmpty() && t->recordCount() > 8) {
                    t->remove();
                    continue;
                }
                if (what == 4) {  // written around the cursor: out of order until the next post
                    std::vector<QVariant> counts;
                    for (int i = t->recordCount(); i > 0; --i)
                        counts.emplace_back(i % 3);
                    t->setFieldOfRows("JC_DARAB", counts);
                    continue;
                }
                if (what == 2 && !t->isEmpty())
                    t->edit();
                else if (what == 1)
                    t->insert();
                else
                    t->append();
                fill(*t, a, b, f, tag);
                t->post();
            }
            const QString placedCurrent = placed.fieldByName("JC_NEV").asString();
            ASSERT_EQ(placedCurrent, sorted.fieldByName("JC_NEV").asString()) << byFields << " step " << step;
            ASSERT_EQ(rowsOf(placed), rowsOf(sorted)) << byFields << " step " << step;
        }
    }
}

TEST_F(MemTableTest, FieldOfRowsWrittenInTheCurrentOrderAsTheFieldStoresIt) {
    for (const char* c : {"C", "A", "B"})
        add(c, c);
    m.sortOnFields("JC_KOD");
    m.locate("JC_KOD", QString("B"));
    m.setFieldOfRows("JC_NEV", {QVariant("első név hosszú"), QVariant(), QVariant(QString())});
    EXPECT_EQ(m.fieldByName("JC_KOD").asString(), "B");  // still on the row it was on
    EXPECT_EQ(col(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(col("JC_NEV"), (QStringList{"első név h", "", ""}));
    m.first();
    EXPECT_FALSE(m.fieldByName("JC_NEV").isNull());
    m.next();
    EXPECT_TRUE(m.fieldByName("JC_NEV").isNull());
    m.next();
    EXPECT_TRUE(m.fieldByName("JC_NEV").isNull());  // empty text is NULL, as after a post
    // One value per row: a short list changes nothing.
    EXPECT_THROW(m.setFieldOfRows("JC_NEV", {QVariant("x")}), EngineError);
    EXPECT_EQ(col("JC_NEV"), (QStringList{"első név h", "", ""}));
}

TEST_F(MemTableTest, LocateExactAndPrefix) {
    for (src.first(); !src.eof(); src.next()) {
        m.append();
        for (int i = 0; i < src.fieldCount(); ++i)
            m.field(i).setStoredValue(src.field(i).storedValue());
        m.post();
    }
    EXPECT_TRUE(m.locate("JC_KOD", QString("327")));
    EXPECT_EQ(m.recNo(), 3);  // copied in key order: 1000, 26, 327
    EXPECT_TRUE(m.locate("JC_NEV", QString("NÉV 327A"), {true, false}));
    EXPECT_EQ(m.fieldByName("JC_KOD").asString(), "327A");
    EXPECT_TRUE(m.locate("JC_KOD", QString("10"), {false, true}));
    EXPECT_EQ(m.fieldByName("JC_KOD").asString(), "1000");
    EXPECT_FALSE(m.locate("JC_KOD", QString("9"), {false, true}));
    EXPECT_EQ(m.fieldByName("JC_KOD").asString(), "1000");
}

// A sort field every row shares decides nothing, but one that differs in a single row, even the last,
// still comes first.
TEST(MemTableSort, SharedFieldsDecideNothingOneDifferentRowStillCounts) {
    struct Case {
        const char* name;
        std::vector<std::vector<const char*>> rows;  // A, B, C
        const char* order;
        QStringList expected;                        // B;C of the rows after the sort
    };
    const Case cases[] = {
        {"A shared", {{"x", "2", "a"}, {"x", "1", "b"}, {"x", "1", "a"}}, "A;B;C", {"1a", "1b", "2a"}},
        {"A differs in the last row",
         {{"x", "2", "a"}, {"x", "1", "b"}, {"w", "9", "z"}},
         "A;B;C",
         {"9z", "1b", "2a"}},
        {"B shared in the middle", {{"x", "5", "b"}, {"y", "5", "a"}, {"x", "5", "a"}}, "A;B;C", {"5a", "5b", "5a"}},
        {"every field shared keeps the order", {{"x", "5", "a"}, {"x", "5", "a"}}, "A;B;C", {"5a", "5a"}},
    };
    for (const Case& c : cases) {
        MemTable m;
        m.setFieldDefs({FieldDef{"A", FieldType::String, 5}, FieldDef{"B", FieldType::String, 5},
                        FieldDef{"C", FieldType::String, 5}});
        m.open();
        for (const auto& r : c.rows) {
            m.append();
            for (int i = 0; i < 3; ++i)
                m.field(i).setAsString(QString::fromLatin1(r[static_cast<size_t>(i)]));
            m.post();
        }
        m.sortOnFields(QString::fromLatin1(c.order));
        QStringList got;
        for (m.first(); !m.eof(); m.next())
            got << m.fieldByName("B").asString() + m.fieldByName("C").asString();
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Locating by a constant name finds what locating by the name's text finds, in the copy's current
// order, with an edit pending posted first; a miss stays on the row it was on.
TEST_F(MemTableTest, LocateByConstantNameAsByText) {
    static constexpr FieldName kKod{"JC_KOD", u"JC_KOD", 6};
    for (const char* c : {"327", "26", "327", "1000"})
        add(c, QString("név %1").arg(c));
    struct Case {
        const char* wanted;
        bool found;
        int recNo;  // where the cursor stands afterwards
    };
    const Case cases[] = {{"327", true, 1}, {"1000", true, 4}, {"26", true, 2}, {"32", false, 2},
                          {"3271", false, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(m.locate(kKod, QString(c.wanted)), c.found) << c.wanted;
        EXPECT_EQ(m.recNo(), c.recNo) << c.wanted;
        if (c.found) {
            EXPECT_EQ(m.fieldByName(kKod).asString(), c.wanted);
            const int byConstant = m.recNo();
            m.first();
            EXPECT_TRUE(m.locate("JC_KOD", QString(c.wanted)));
            EXPECT_EQ(m.recNo(), byConstant) << c.wanted;
        }
    }
    m.last();
    m.edit();
    m.fieldByName(kKod).setAsString("999");
    EXPECT_TRUE(m.locate(kKod, QString("999")));  // the edit is posted before the search
    EXPECT_EQ(m.state(), DataSetState::Browse);
    EXPECT_EQ(m.recNo(), 4);
}

// A locate on one constant name looks for the value in its stored form (a number given as text, an
// empty text as the empty value), takes the first match in the current order after a sort, and
// leaves out the rows a filter hides.
TEST_F(MemTableTest, LocateByConstantNameSeeksStoredFormInOrderAndFilter) {
    static constexpr FieldName kDarab{"JC_DARAB", u"JC_DARAB", 8};
    static constexpr FieldName kNev{"JC_NEV", u"JC_NEV", 6};
    struct Row {
        const char* code;
        const char* name;  // "" is stored empty
        int count;
    };
    for (const Row& r : {Row{"D", "", 5}, Row{"A", "a", 7}, Row{"C", "c", 5}, Row{"B", "", 9}}) {
        m.append();
        m.fieldByName("JC_KOD").setAsString(r.code);
        m.fieldByName("JC_NEV").setAsString(r.name);
        m.fieldByName("JC_DARAB").setAsInteger(r.count);
        m.post();
    }
    struct Case {
        const char* what;
        bool sorted;
        const char* filter;
        const FieldName* field;
        QVariant value;
        const char* expected;  // the code of the row found; nullptr when none
    };
    const Case cases[] = {
        {"number given as text", false, "", &kDarab, QString("5"), "D"},
        {"number as float", false, "", &kDarab, 9.0, "B"},
        {"empty text finds the empty value", false, "", &kNev, QString(""), "D"},
        {"first in the sorted order", true, "", &kDarab, 5, "C"},
        {"first empty after sort", true, "", &kNev, QVariant(), "B"},
        {"filter hides the first match", false, "JC_KOD <> 'D'", &kDarab, 5, "C"},
        {"filter hides every match", false, "JC_KOD = 'A'", &kDarab, 5, nullptr},
        {"no such value", false, "", &kDarab, 6, nullptr},
    };
    for (const Case& c : cases) {
        m.setFiltered(false);
        m.setFilter(QString());
        m.sortOnFields(c.sorted ? QStringLiteral("JC_KOD") : QStringLiteral("JC_OSSZEG"));
        if (*c.filter) {
            m.setFilter(QString::fromLatin1(c.filter));
            m.setFiltered(true);
        }
        m.last();
        const QString before = m.fieldByName("JC_KOD").asString();
        const bool found = m.locate(*c.field, c.value);
        EXPECT_EQ(found, c.expected != nullptr) << c.what;
        EXPECT_EQ(m.fieldByName("JC_KOD").asString(), c.expected ? QString(c.expected) : before) << c.what;
    }
}

// A text written into a text field stores what the field's general conversion stores: cut to whole
// characters, empty as the empty value, a control character refused with the field's message.
TEST_F(MemTableTest, TextWrittenAsTheFieldStoresIt) {
    const QString emoji = QString::fromUtf8("abcdefghi\xF0\x9F\x98\x80z");  // the tenth character is one emoji
    const QString cases[] = {QString("rövid"), QString("Árvíztűrő tükörfúrógép"), emoji, QString(),
                             QString("a\tb"), QString("ab") + QChar(0x7F)};
    int refused = 0;
    for (const QString& text : cases) {
        Field& f = m.fieldByName("JC_NEV");
        m.append();
        QVariant expected;
        QString refusal;
        try {
            f.setValue(QVariant(text));
            expected = f.storedValue();
        } catch (const EngineError& e) {
            refusal = e.message();
        }
        m.cancel();
        m.append();
        if (!refusal.isEmpty()) {
            ++refused;
            try {
                f.setAsString(text);
                ADD_FAILURE() << "accepted: " << text.toStdString();
            } catch (const EngineError& e) {
                EXPECT_EQ(e.message(), refusal);
            }
        } else {
            f.setAsString(text);
            EXPECT_EQ(f.storedValue(), expected) << text.toStdString();
            EXPECT_EQ(f.storedValue().isNull(), text.isEmpty()) << text.toStdString();
            if (text == emoji) {
                EXPECT_EQ(f.asString(), QString::fromUtf8("abcdefghi\xF0\x9F\x98\x80"));  // pair kept whole
            }
        }
        m.cancel();
    }
    EXPECT_EQ(refused, 2);  // the tab and the DEL
}

// An amount written into a number field stores what the general conversion stores: an amount field
// keeps it as given, a whole-number field rounds it, and neither takes a NaN or an infinity.
TEST_F(MemTableTest, AmountWrittenAsTheFieldStoresIt) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* field;
        double amount;
        QVariant stored;  // invalid: refused
    };
    const Case cases[] = {
        {"JC_OSSZEG", 1234.5, 1234.5},   {"JC_OSSZEG", -0.25, -0.25},     {"JC_OSSZEG", std::nan(""), {}},
        {"JC_OSSZEG", -inf, {}},         {"JC_DARAB", 2.5, qint64(3)},    {"JC_DARAB", inf, {}},
    };
    for (const Case& c : cases) {
        Field& f = m.fieldByName(c.field);
        m.append();
        QString refusal;
        try {
            f.setValue(QVariant(c.amount));
        } catch (const EngineError& e) {
            refusal = e.message();
        }
        m.cancel();
        m.append();
        try {
            f.setAsFloat(c.amount);
            EXPECT_TRUE(c.stored.isValid()) << c.field << " " << c.amount;
            EXPECT_EQ(f.storedValue(), c.stored) << c.field << " " << c.amount;
            EXPECT_EQ(f.storedValue().typeId(), c.stored.typeId()) << c.field << " " << c.amount;
        } catch (const EngineError& e) {
            EXPECT_FALSE(c.stored.isValid()) << c.field << " " << c.amount;
            EXPECT_EQ(e.message(), refusal);
        }
        m.cancel();
    }
}

// A field named by a constant name finds its field again after the dataset is opened with other
// fields, in another order or after it was closed; with the same fields it keeps finding the same one.
TEST(MemTableNames, ConstantNamesFollowTheFieldsOfEachOpening) {
    static constexpr FieldName kB{"B", u"B", 1};
    static constexpr FieldName kLowerC{"c", u"c", 1};
    struct Opening {
        const char* name;
        std::vector<const char*> fields;
        int bAt;  // the place of B, -1 when there is none
        int cAt;  // the place of C (named in lower case)
    };
    const Opening openings[] = {
        {"first", {"A", "B", "C"}, 1, 2},
        {"same again", {"A", "B", "C"}, 1, 2},
        {"reordered", {"C", "A", "B"}, 2, 0},
        {"fewer", {"C"}, -1, 0},
        {"wider", {"X", "Y", "C", "B"}, 3, 2},
    };
    MemTable m;
    for (const Opening& o : openings) {
        std::vector<FieldDef> defs;
        for (const char* f : o.fields)
            defs.push_back(FieldDef{f, FieldType::String, 10});
        m.close();
        m.setFieldDefs(defs);
        m.open();
        if (o.bAt < 0)
            EXPECT_THROW(m.fieldByName(kB), EngineError) << o.name;
        else
            EXPECT_EQ(&m.fieldByName(kB), &m.field(o.bAt)) << o.name;
        EXPECT_EQ(&m.fieldByName(kLowerC), &m.field(o.cAt)) << o.name;
        EXPECT_EQ(&m.fieldByName(kLowerC), &m.fieldByName(QStringLiteral("C"))) << o.name;
    }
    m.close();
    EXPECT_THROW(m.fieldByName(kLowerC), EngineError);  // a closed dataset has no fields
}

}  // namespace
}  // namespace dv::test
