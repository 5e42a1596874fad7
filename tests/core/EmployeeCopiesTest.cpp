// The copy of an employee's record that held on a month's last day, the one rule the payroll, the
// monthly returns and the employer's sheets read a month's record by. Each case is an employee row and
// the copies its dated changes kept, each marked by its own wage, and the wage of the copy a month must
// read, worked out from the dates by hand.
#include <gtest/gtest.h>

#include <vector>

#include "core/Catalogue.h"
#include "core/EmployeeCopies.h"
#include "platform/db/Database.h"
#include "support/TempHome.h"

namespace dv {
namespace {

const QString kNumber = QStringLiteral("00000000001");
const QString kOther = QStringLiteral("00000000002");

DateTime D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

struct Copy {
    int row;            // DG_SORSZAM, in the order the copies were kept
    const char* start;  // DG_ERVENYKEZD as stored; nullptr: empty
    const char* end;    // DG_ERVENYVEG as stored; nullptr: empty
    double wage;
    const char* number = nullptr;  // another person's copy; nullptr: the employee's own
};

struct Month {
    int month;
    double wage;  // the wage of the copy that held on the month's last day
    bool kept;    // whether that copy is a kept one (else the current row)
};

struct Case {
    const char* name;
    const char* currentStart;  // the current row's DG_ERVENYKEZD; nullptr: never dated
    double currentWage;
    std::vector<Copy> copies;
    std::vector<Month> months;  // of 2016
};

class EmployeeCopiesTest : public test::HomeTest {
protected:
    void SetUp() override {
        db = Database::open(home.file("2016"));
        for (const char* base : {"Dolgozo", "DolgRegi"}) {
            TableDef def = CatalogueTable(QString::fromLatin1(base));
            for (FieldDef& f : def.fields)
                f.required = false;
            db->createTable(def, CompanyTableName(QString::fromLatin1(base), QStringLiteral("001")));
        }
        // The company "002" has no change history at all.
        TableDef def = CatalogueTable(QStringLiteral("Dolgozo"));
        for (FieldDef& f : def.fields)
            f.required = false;
        db->createTable(def, CompanyTableName(QStringLiteral("Dolgozo"), QStringLiteral("002")));
    }
    void TearDown() override { db.reset(); }

    static QVariant Text(const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); }

    void given(const Case& c) {
        db->exec(QStringLiteral("DELETE FROM Dolgozo_001"));
        db->exec(QStringLiteral("DELETE FROM DolgRegi_001"));
        for (const QString& n : {kNumber, kOther})
            db->exec(
                QStringLiteral("INSERT INTO Dolgozo_001 (DG_TORZSSZAM, DG_NEV, DG_ERVENYKEZD, DG_ALAPBER) "
                               "VALUES (?, 'Kiss Anna', ?, ?)"),
                {n, Text(c.currentStart), c.currentWage});
        for (const Copy& k : c.copies)
            db->exec(
                QStringLiteral("INSERT INTO DolgRegi_001 (DG_SORSZAM, DG_TORZSSZAM, DG_NEV, DG_ERVENYKEZD, "
                               "DG_ERVENYVEG, DG_ALAPBER) VALUES (?, ?, 'Kiss Anna', ?, ?, ?)"),
                {k.row, k.number ? QString::fromLatin1(k.number) : kNumber, Text(k.start), Text(k.end),
                 k.wage});
    }

    std::shared_ptr<Database> db;
};

TEST(RecordDayOfMonth, IsTheMonthsLastDay) {
    EXPECT_EQ(RecordDayOfMonth(2016, 1), D(2016, 1, 31));
    EXPECT_EQ(RecordDayOfMonth(2016, 2), D(2016, 2, 29));  // 2016 is a leap year
    EXPECT_EQ(RecordDayOfMonth(2015, 2), D(2015, 2, 28));
    EXPECT_EQ(RecordDayOfMonth(2016, 4), D(2016, 4, 30));
    EXPECT_EQ(RecordDayOfMonth(2016, 12), D(2016, 12, 31));
}

// The current row's validity start as each reader holds it: the payroll's record and the window's table
// as a day serial, the returns' rows as the stored text. A start on the day itself has begun by then,
// whatever time of day is stored with it.
TEST(ValidityStartsAfter, ComparesTheDayTheStartNames) {
    const DateTime march31 = D(2016, 3, 31);
    struct StartCase {
        const char* name;
        QVariant start;
        bool after;
    };
    const StartCase cases[] = {
        {"serial, the next day", QVariant(D(2016, 4, 1)), true},
        {"serial, the day itself", QVariant(D(2016, 3, 31)), false},
        {"serial with a time of day on the day itself", QVariant(D(2016, 3, 31) + 0.75), false},
        {"serial, the day before", QVariant(D(2016, 3, 30)), false},
        {"text, the next day", QVariant(QStringLiteral("2016-04-01")), true},
        {"text, the day itself", QVariant(QStringLiteral("2016-03-31")), false},
        {"text with a time on the day itself", QVariant(QStringLiteral("2016-03-31 10:00:00")), false},
        {"text with a time on the next day", QVariant(QStringLiteral("2016-04-01 00:00:00")), true},
        {"never dated: null", QVariant(), false},
        {"never dated: empty text", QVariant(QString()), false},
        {"never dated: zero serial", QVariant(0.0), false},
    };
    for (const StartCase& c : cases)
        EXPECT_EQ(ValidityStartsAfter(c.start, march31), c.after) << c.name;
    // No day asked: the current row.
    EXPECT_FALSE(ValidityStartsAfter(QVariant(D(2016, 4, 1)), 0));
}

TEST_F(EmployeeCopiesTest, EachMonthReadsTheCopyThatHeldOnItsLastDay) {
    const std::vector<Case> cases = {
        {"no change kept: the current row, dated or not",
         "2016-01-01",
         90,
         {},
         {{1, 90, false}, {12, 90, false}}},
        // Valid to 15 March and from 16 March (to 30 June): March's last day is the second copy's,
        // February's the first's; from 1 July the current row.
        {"changes dated 16 March and 1 July",
         "2016-07-01",
         90,
         {{1, "2016-01-01", "2016-03-15", 80}, {2, "2016-03-16", "2016-06-30", 85}},
         {{2, 80, true}, {3, 85, true}, {6, 85, true}, {7, 90, false}, {12, 90, false}}},
        // A copy ending on 31 March holds on March's last day; April's is the current row's.
        {"a copy ending exactly on the month's last day",
         "2016-04-01",
         90,
         {{1, "2016-01-01", "2016-03-31", 80}},
         {{3, 80, true}, {4, 90, false}}},
        // 2016 is a leap year: a copy valid to 29 February is February's, one valid to 28 February is not.
        {"a copy ending on 29 February 2016",
         "2016-03-01",
         90,
         {{1, "2016-01-01", "2016-02-29", 80}},
         {{1, 80, true}, {2, 80, true}, {3, 90, false}}},
        {"a copy ending on 28 February 2016",
         "2016-02-29",
         90,
         {{1, "2016-01-01", "2016-02-28", 80}},
         {{1, 80, true}, {2, 90, false}}},
        // A copy ending inside the month is not its last day's; nothing kept for April (the current row
        // dated 1 May, the copy ending 15 March): the current row.
        {"a copy ending inside the month, and a month nothing was kept for",
         "2016-05-01",
         90,
         {{1, "2016-01-01", "2016-03-15", 80}},
         {{2, 80, true}, {3, 90, false}, {4, 90, false}}},
        // The record had no validity start when the change was kept: the copy holds from the beginning.
        {"a copy of a record never dated",
         "2016-06-01",
         90,
         {{1, nullptr, "2016-05-31", 80}},
         {{1, 80, true}, {5, 80, true}, {6, 90, false}}},
        // A change saved without moving the validity start is a correction of every month: a current row
        // never dated holds in every month, whatever copies lie in the table.
        {"the current row never dated",
         nullptr,
         90,
         {{1, "2016-01-01", "2016-07-31", 80}},
         {{3, 90, false}, {8, 90, false}}},
        // A copy without a validity end holds on no day.
        {"a copy without a validity end",
         "2016-06-01",
         90,
         {{1, "2016-01-01", nullptr, 80}},
         {{3, 90, false}}},
        // Two copies holding the day (a re-hire's copy and a later dated change's): the one ending first;
        // two ending the same day: the one kept first.
        {"two copies holding the day",
         "2016-10-01",
         90,
         {{1, "2016-01-01", "2016-08-31", 80}, {2, "2016-01-01", "2016-09-30", 85}},
         {{3, 80, true}, {8, 80, true}, {9, 85, true}, {10, 90, false}}},
        {"two copies ending the same day",
         "2016-07-01",
         90,
         {{2, "2016-01-01", "2016-06-30", 80}, {1, "2016-01-01", "2016-06-30", 85}},
         {{3, 85, true}}},
        // A re-hire on 1 September keeps the first employment's row valid to 31 August without moving the
        // validity start: the current row still holds in March (its dates come from the employments).
        {"a re-hire, the validity start not moved",
         "2016-01-01",
         90,
         {{1, "2016-01-01", "2016-08-31", 80}},
         {{3, 90, false}, {9, 90, false}}},
        // The same re-hire with the validity start moved to the new entry: March reads the copy.
        {"a re-hire, the validity start moved to the new entry",
         "2016-09-01",
         90,
         {{1, "2016-01-01", "2016-08-31", 80}},
         {{3, 80, true}, {9, 90, false}}},
        // Another person's copies are never taken.
        {"another person's copy",
         "2016-05-01",
         90,
         {{1, "2016-01-01", "2016-03-31", 70, "00000000002"}, {2, "2016-01-01", "2016-04-30", 80}},
         {{3, 80, true}, {4, 80, true}, {5, 90, false}}},
        // Dates stored with a time of day compare by their day.
        {"dates stored with a time of day",
         "2016-04-01 00:00:00",
         90,
         {{1, "2016-03-01 12:00:00", "2016-03-31 00:00:00", 80}},
         {{2, 90, false}, {3, 80, true}, {4, 90, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        given(c);
        for (const Month& m : c.months) {
            const DateTime day = RecordDayOfMonth(2016, m.month);
            const std::optional<StoredEmployeeCopy> copy =
                EmployeeCopyHeldOn(*db, QStringLiteral("001"), kNumber, day);
            ASSERT_TRUE(copy) << m.month;
            EXPECT_EQ(copy->value(QStringLiteral("DG_ALAPBER")).toDouble(), m.wage) << "month " << m.month;
            EXPECT_EQ(copy->kept, m.kept) << "month " << m.month;
            EXPECT_EQ(copy->value(QStringLiteral("dg_torzsszam")).toString(), kNumber) << "month " << m.month;
            // The reader that has read the current row with its validity start asks for the kept copy only.
            const std::optional<StoredEmployeeCopy> kept =
                KeptCopyHeldOn(*db, QStringLiteral("001"), kNumber, day, Text(c.currentStart));
            EXPECT_EQ(kept.has_value(), m.kept) << "month " << m.month;
            if (kept) {
                EXPECT_EQ(kept->value(QStringLiteral("DG_ALAPBER")).toDouble(), m.wage)
                    << "month " << m.month;
            }
        }
        // No day asked: the current row.
        const std::optional<StoredEmployeeCopy> undated =
            EmployeeCopyHeldOn(*db, QStringLiteral("001"), kNumber, 0);
        ASSERT_TRUE(undated);
        EXPECT_FALSE(undated->kept);
    }
}

// An employee without a row has no copy; a company without a change history reads the current row.
TEST_F(EmployeeCopiesTest, NoRowNoCopyAndNoHistoryTheCurrentRow) {
    EXPECT_FALSE(EmployeeCopyHeldOn(*db, QStringLiteral("001"), kNumber, D(2016, 3, 31)));
    db->exec(QStringLiteral("INSERT INTO Dolgozo_002 (DG_TORZSSZAM, DG_ERVENYKEZD, DG_ALAPBER) "
                            "VALUES (?, '2016-08-01', 100)"),
             {kNumber});
    const std::optional<StoredEmployeeCopy> copy =
        EmployeeCopyHeldOn(*db, QStringLiteral("002"), kNumber, D(2016, 3, 31));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->kept);
    EXPECT_EQ(copy->value(QStringLiteral("DG_ALAPBER")).toDouble(), 100.0);
}

}  // namespace
}  // namespace dv
