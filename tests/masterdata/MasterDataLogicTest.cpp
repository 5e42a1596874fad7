// The value-set reader, the employee field names of the items to transfer, and the calendar's rebuild,
// fill and restore with their whole-or-nothing behaviour.
#include <gtest/gtest.h>

#include "CompanyFixture.h"
#include "core/Paths.h"
#include "masterdata/CalendarTable.h"
#include "masterdata/ItemsToTransfer.h"
#include "core/ValueSets.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollErrors.h"
#include "payroll/PayrollStore.h"
#include "RecordingNotifier.h"
#include "platform/db/EngineError.h"

namespace dv {
namespace {

// Each test starts with companies 001 and 002, so every per-company value-set table used below
// exists, and company 002 serves as the untouched neighbour in the isolation test.
class ValueSetTest : public test::CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        addCompany(QStringLiteral("001"));
        addCompany(QStringLiteral("002"));
    }
    // Writes one row into the given company's value-set table; INSERT OR REPLACE lets a test put
    // the same type and code twice, the later values replacing the earlier ones, and text defaults
    // to a null value.
    void put(const char* company, const char* type, const char* code, const QVariant& name, const QVariant& num,
             const QVariant& text = {}) {
        db->exec(QStringLiteral("INSERT OR REPLACE INTO Ertekkeszlet_%1 (EK_TIPUS, EK_ERTEK, EK_ERTEKNEV, "
                                "EK_ERTEKNUM, EK_ERTEKCHAR) VALUES (?, ?, ?, ?, ?)")
                     .arg(QString::fromLatin1(company)),
                 {QString::fromLatin1(type), QString::fromUtf8(code), name, num, text});
    }
};

TEST_F(ValueSetTest, CodesCompareExactly) {
    put("001", "N", "A", QStringLiteral("Férfi"), {});
    put("001", "ZZ", "01", QStringLiteral("Egyműszakos"), {});
    // The reader is built from the folder and company code, so the rows must be written before
    // this line.
    const ValueSets sets = ValueSets::ForCompany(folder, QStringLiteral("001"));
    struct Case {
        const char* type;
        const char* code;
        std::optional<QString> name;
    } cases[] = {
        {"N", "A", QStringLiteral("Férfi")},
        {"N", "a", std::nullopt},   // lower case is another code
        {"N", "A ", std::nullopt},  // so is a trailing blank
        {"ZZ", "01", QStringLiteral("Egyműszakos")},
        {"ZZ", "1", std::nullopt},
        {"1", "A", std::nullopt},  // the code of another type
        {"N", "", std::nullopt},
        {"N", "A' OR '1'='1", std::nullopt},  // a typed quote is a value, not SQL
    };
    // A miss must come back as no value rather than an empty name, which keeps a stored empty name
    // and an absent code apart.
    for (const Case& c : cases)
        EXPECT_EQ(sets.codeName(QString::fromLatin1(c.type), QString::fromUtf8(c.code)), c.name)
            << c.type << "/" << c.code;
    // The OrEmpty variant turns the same miss into an empty string for callers that only display
    // the name.
    EXPECT_EQ(sets.codeNameOrEmpty(QStringLiteral("N"), QStringLiteral("a")), QString());
}

TEST_F(ValueSetTest, SettingsAreEachCompanysOwn) {
    put("001", "0", "32", {}, 111000.0);
    put("002", "0", "32", {}, 111000.0);
    put("001", "0", "02", {}, {}, QStringLiteral("Kiss Anna"));
    // The minimum wage changes in company 001 only.
    db->exec(QStringLiteral("UPDATE Ertekkeszlet_001 SET EK_ERTEKNUM = 127500 WHERE EK_TIPUS='0' AND EK_ERTEK='32'"));
    const ValueSets a = ValueSets::ForCompany(folder, QStringLiteral("001"));
    const ValueSets b = ValueSets::ForCompany(folder, QStringLiteral("002"));
    EXPECT_EQ(a.settingNumber(QStringLiteral("32")), 127500.0);
    EXPECT_EQ(b.settingNumber(QStringLiteral("32")), 111000.0);
    EXPECT_EQ(a.settingText(QStringLiteral("02")), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(b.settingText(QStringLiteral("02")), std::nullopt);
    // A code that was never written reads as no value rather than zero.
    EXPECT_EQ(a.settingNumber(QStringLiteral("99")), std::nullopt);
    // The payroll computation reads the same rows: company 001's next computation sees the new wage,
    // also when its context was made before the change.
    PayrollStore storeA(folder, QStringLiteral("001")), storeB(folder, QStringLiteral("002"));
    MemTable copyA, copyB;
    test::RecordingNotifier notifier;
    PayrollContext ctxA(storeA, copyA, notifier), ctxB(storeB, copyB, notifier);
    ctxA.loadMasterData();
    ctxB.loadMasterData();
    EXPECT_EQ(ctxA.settingNumber(QStringLiteral("32")), 127500.0);
    EXPECT_EQ(ctxB.settingNumber(QStringLiteral("32")), 111000.0);
    db->exec(QStringLiteral("UPDATE Ertekkeszlet_001 SET EK_ERTEKNUM = 129000 WHERE EK_TIPUS='0' AND EK_ERTEK='32'"));
    // The new value shows through a context whose master data was loaded before this update, so
    // settingNumber reads the current row rather than a copy taken at load time.
    EXPECT_EQ(ctxA.settingNumber(QStringLiteral("32")), 129000.0);
    EXPECT_EQ(ctxB.settingNumber(QStringLiteral("32")), 111000.0);
    // Unlike ValueSets, the context turns a missing setting into MissingSettingError, and the
    // empty notifier below shows the refusal goes out as an exception, not a message.
    EXPECT_THROW(ctxA.settingNumber(QStringLiteral("99")), MissingSettingError);
    EXPECT_TRUE(notifier.texts().isEmpty());
}

// A percent setting reads as the rate the payroll computes with: a row without a number is 0 %, a
// missing row is none (the payroll refuses to compute without it).
TEST_F(ValueSetTest, APercentSettingIsTheRateThePayrollComputesWith) {
    put("001", "0", "20", {}, 1.5);
    put("001", "0", "21", {}, {});
    // Removes code 99 in case the company fixture seeded it, so the missing-row case is certain.
    db->exec(QStringLiteral("DELETE FROM Ertekkeszlet_001 WHERE EK_TIPUS = '0' AND EK_ERTEK = '99'"));
    const ValueSets sets = ValueSets::ForCompany(folder, QStringLiteral("001"));
    // The stored number is a percent: 1.5 becomes 15/1000, an exact fraction rather than the
    // double 0.015.
    EXPECT_EQ(sets.settingRate(QStringLiteral("20")), std::optional<Rate>(Rate(15, 1000)));
    // A row whose number is null reads as a zero rate, not as a missing setting.
    EXPECT_EQ(sets.settingRate(QStringLiteral("21")), std::optional<Rate>(Rate(0)));
    EXPECT_EQ(sets.settingRate(QStringLiteral("99")), std::nullopt);
    PayrollStore store(folder, QStringLiteral("001"));
    MemTable copy;
    test::RecordingNotifier notifier;
    PayrollContext ctx(store, copy, notifier);
    ctx.loadMasterData();
    // The context must give the same rate as the reader for both the numbered and the null row, so
    // the payroll and the screens cannot disagree.
    EXPECT_EQ(ctx.settingRate(QStringLiteral("20")), *sets.settingRate(QStringLiteral("20")));
    EXPECT_EQ(ctx.settingRate(QStringLiteral("21")), *sets.settingRate(QStringLiteral("21")));
    EXPECT_THROW(ctx.settingRate(QStringLiteral("99")), MissingSettingError);
}

TEST_F(ValueSetTest, ATableNameThatIsNoIdentifierIsRefused) {
    // The table name carries a quote and a comment marker; the constructor must reject it with
    // EngineError before any SQL is built from it.
    EXPECT_THROW(ValueSets(db, QStringLiteral("Ertekkeszlet_001\" --")), EngineError);
}

TEST(ItemsToTransfer, OnlyEmployeeColumnsAreAccepted) {
    struct Case {
        const char* typed;
        std::optional<QString> name;
    } cases[] = {
        {"DG_MHKOD", QStringLiteral("DG_MHKOD")},
        {"dg_mhkod", QStringLiteral("DG_MHKOD")},
        {" DG_NEM ", QStringLiteral("DG_NEM")},
        {"", std::nullopt},
        {"MH_KOD", std::nullopt},
        {"DG_MHKOD = DG_MHKOD OR 1", std::nullopt},
        {"DG_MHKOD\"; DROP TABLE Dolgozo_001; --", std::nullopt},
    };
    // Accepted names come back trimmed and upper-cased; an empty name, a column of another table
    // and names with SQL text appended all come back as no value.
    for (const Case& c : cases) EXPECT_EQ(EmployeeFieldName(QString::fromUtf8(c.typed)), c.name) << c.typed;
}

class CalendarTest : public test::CompanyTest {
protected:
    struct Day {
        QString date, weekday, base;
        QStringList schedules;
    };
    // Reads one calendar row by ISO date: column 2 is the date, 3 the base value, 4 the weekday,
    // and columns 5 to 13 the nine schedules; a date with no row gives an empty Day.
    Day day(const char* iso) {
        auto st = db->prepare(QStringLiteral("SELECT * FROM Naptar WHERE NT_DATUM = ?"));
        st.bind(1, QString::fromLatin1(iso));
        Day d;
        if (!st.step()) return d;
        d.date = st.value(2).toString();
        d.base = st.value(3).toString();
        d.weekday = st.value(4).toString();
        for (int i = 5; i < 14; ++i)
            d.schedules << st.value(i).toString();
        return d;
    }
};

TEST_F(CalendarTest, Rebuilding2016GivesEveryDayOnceWithWeekendsFree) {
    // Puts a value of 2 into one schedule before rebuilding, so the count of mismatches below
    // would catch a row the rebuild failed to overwrite.
    db->exec(QStringLiteral("UPDATE Naptar SET NT_ERTEK3 = '2' WHERE NT_DATUM = '2016-03-15'"));
    CalendarTable calendar(db);
    int lastStep = 0, steps = 0;
    // The progress callback receives the step just done and the total; the last call must report
    // 366 of 366 for a leap year.
    calendar.rebuild(2016, [&](int step, int all) {
        lastStep = step;
        steps = all;
    });
    EXPECT_EQ(calendar.rowCount(), 366);
    EXPECT_EQ(steps, 366);
    EXPECT_EQ(lastStep, 366);
    const Day jan1 = day("2016-01-01"), jan2 = day("2016-01-02"), feb29 = day("2016-02-29");
    EXPECT_EQ(jan1.weekday, QStringLiteral("P"));
    EXPECT_EQ(jan1.base, QStringLiteral("1"));
    EXPECT_EQ(jan2.weekday, QStringLiteral("Szo"));
    EXPECT_EQ(jan2.base, QStringLiteral("0"));
    EXPECT_EQ(feb29.weekday, QStringLiteral("H"));
    EXPECT_EQ(day("2016-01-03").weekday, QStringLiteral("V"));
    EXPECT_EQ(day("2016-12-31").weekday, QStringLiteral("Szo"));
    // Every schedule equals the base column; no day is a paid holiday.
    QString mismatch = QStringLiteral("SELECT count(*) FROM Naptar WHERE NT_ERTEK NOT IN ('0','1')");
    // IS NOT compares nulls as values, so a null schedule next to a non-null base also counts as a
    // mismatch; a zero count means every base is 0 or 1 and all nine schedules equal it.
    for (int i = 1; i <= 9; ++i) mismatch += QStringLiteral(" OR NT_ERTEK%1 IS NOT NT_ERTEK").arg(i);
    EXPECT_EQ(rows(QStringLiteral("Naptar")), 366);
    {
        auto st = db->prepare(mismatch);
        st.step();
        EXPECT_EQ(st.int64(0), 0);
    }
    auto st = db->prepare(QStringLiteral("SELECT count(*) FROM Naptar WHERE NT_ERTEK = '1'"));
    st.step();
    // 2016 starts on a Friday and has 52 whole weeks plus a Friday and a Saturday, so it has 52 ×
    // 5 + 1 = 261 weekdays.
    EXPECT_EQ(st.int64(0), 261);  // the weekdays of 2016
    // A non-leap year yields 365 days.
    EXPECT_EQ(RebuiltYear(2015).size(), 365u);
}

TEST_F(CalendarTest, AFailureMidwayLeavesTheCalendarAsItWas) {
    // The odd schedule value is the witness that a failed rebuild or fill did not overwrite the
    // stored rows.
    db->exec(QStringLiteral("UPDATE Naptar SET NT_ERTEK3 = '2' WHERE NT_DATUM = '2016-03-15'"));
    CalendarTable calendar(db);
    const auto before = calendar.snapshot();
    ASSERT_GT(before.rows.size(), 0u);
    // Builds a progress callback that throws an engine error at the given step, so each operation
    // fails after it has already written part of its rows.
    const auto failAt = [](int at) {
        return [at](int step, int) {
            if (step == at) throw EngineError(EngineCode::SqlError, QStringLiteral("disk I/O error"));
        };
    };
    // Step 200 is well inside the 366 days; the snapshot comparison proves every row written
    // before the throw was rolled back.
    EXPECT_THROW(calendar.rebuild(2016, failAt(200)), EngineError);
    EXPECT_EQ(calendar.snapshot().rows, before.rows);
    EXPECT_THROW(calendar.fillSchedules(failAt(100)), EngineError);
    EXPECT_EQ(calendar.snapshot().rows, before.rows);
    // Rebuilds without a failure, which clears the witness value, so a failed restore can be told
    // apart from a successful one.
    calendar.rebuild(2016);
    EXPECT_THROW(calendar.restore(before, failAt(300)), EngineError);
    // Index 2 of the schedule list is the column the witness was written to; 15 March 2016 is a
    // Tuesday, so the rebuilt value is 1.
    EXPECT_EQ(day("2016-03-15").schedules.value(2), QStringLiteral("1"));  // still the rebuilt year
    // The restore without a callback brings back the snapshot exactly, witness included.
    calendar.restore(before);
    EXPECT_EQ(calendar.snapshot().rows, before.rows);
    EXPECT_EQ(day("2016-03-15").schedules.value(2), QStringLiteral("2"));
}

TEST_F(CalendarTest, FillCopiesTheBaseIntoEverySchedule) {
    // Changes the first and the ninth schedule so the fill is seen to reach both ends of the nine
    // columns.
    db->exec(QStringLiteral("UPDATE Naptar SET NT_ERTEK1 = '2', NT_ERTEK9 = '0' WHERE NT_DATUM = '2016-03-15'"));
    CalendarTable calendar(db);
    calendar.fillSchedules();
    const Day d = day("2016-03-15");
    EXPECT_EQ(d.schedules, QStringList(9, d.base));
}

}  // namespace
}  // namespace dv
