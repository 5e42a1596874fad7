#include "masterdata/CalendarTable.h"

#include "platform/base/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/Values.h"

namespace dv {

namespace {
// A statement run once per row: prepared once through the database's cache.
void RunCached(Database& db, const QString& sql, const std::vector<QVariant>& values) {
    Statement st = db.prepare(sql);
    st.bindAll(values);
    st.run();
}
}  // namespace

QString WeekdayAbbreviation(int dayOfWeek) {
    static const char* const names[] = {"H", "K", "Sze", "Cs", "P", "Szo", "V"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromLatin1(names[dayOfWeek - 1]) : QString();
}

std::vector<CalendarRebuildDay> RebuiltYear(int year) {
    std::vector<CalendarRebuildDay> days;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= DaysInMonth(year, month); ++day) {
            CalendarRebuildDay d;
            d.month = month;
            d.day = day;
            d.date = EncodeDate(year, month, day);
            const int dow = DayOfWeek(d.date);
            d.kind = dow >= 6 ? QStringLiteral("0") : QStringLiteral("1");
            d.weekday = WeekdayAbbreviation(dow);
            days.push_back(d);
        }
    return days;
}

CalendarTable::CalendarTable(std::shared_ptr<Database> db, QString table) : db_(std::move(db)), table_(std::move(table)) {
    QuoteIdentifier(table_);
}

int CalendarTable::rowCount() {
    Statement st = db_->prepare(QStringLiteral("SELECT count(*) FROM %1").arg(QuoteIdentifier(table_)));
    st.step();
    return static_cast<int>(st.int64(0));
}

void CalendarTable::rebuild(int year, const Progress& progress) {
    const QString t = QuoteIdentifier(table_);
    const std::vector<CalendarRebuildDay> days = RebuiltYear(year);
    Transaction tx(*db_);
    db_->exec(QStringLiteral("DELETE FROM %1").arg(t));
    QString columns = QStringLiteral("NT_HONAP, NT_NAP, NT_DATUM, NT_ERTEK, NT_MEGN");
    // The nine schedules take the base value: parameter 4 again.
    QString marks = QStringLiteral("?1, ?2, ?3, ?4, ?5");
    for (int i = 1; i <= 9; ++i) {
        columns += QStringLiteral(", NT_ERTEK%1").arg(i);
        marks += QStringLiteral(", ?4");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, columns, marks);
    const int steps = static_cast<int>(days.size());
    int step = 0;
    for (const CalendarRebuildDay& d : days) {
        RunCached(*db_, sql, {d.month, d.day, IsoDateText(d.date), d.kind, d.weekday});
        if (progress) progress(++step, steps);
    }
    tx.commit();
    db_->noteChange(table_);
}

void CalendarTable::fillSchedules(const Progress& progress) {
    const QString t = QuoteIdentifier(table_);
    std::vector<qint64> ids;
    {
        Statement st = db_->prepare(QStringLiteral("SELECT rowid FROM %1 ORDER BY NT_DATUM").arg(t));
        while (st.step())
            ids.push_back(st.int64(0));
    }
    QString sets;
    for (int i = 1; i <= 9; ++i)
        sets += (i > 1 ? QStringLiteral(", ") : QString()) + QStringLiteral("NT_ERTEK%1 = NT_ERTEK").arg(i);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(t, sets);
    Transaction tx(*db_);
    const int steps = static_cast<int>(ids.size());
    int step = 0;
    for (qint64 id : ids) {
        RunCached(*db_, sql, {id});
        if (progress) progress(++step, steps);
    }
    tx.commit();
    db_->noteChange(table_);
}

CalendarTable::Snapshot CalendarTable::snapshot() {
    Snapshot s;
    Statement st = db_->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QuoteIdentifier(table_)));
    for (int i = 0; i < st.columnCount(); ++i)
        s.columns << st.columnName(i);
    while (st.step()) {
        std::vector<QVariant> row;
        for (int i = 0; i < st.columnCount(); ++i)
            row.push_back(st.value(i));
        s.rows.push_back(std::move(row));
    }
    return s;
}

void CalendarTable::restore(const Snapshot& snapshot, const Progress& progress) {
    const QString t = QuoteIdentifier(table_);
    QStringList quoted, marks;
    for (const QString& c : snapshot.columns) {
        quoted << QuoteIdentifier(c);
        marks << QStringLiteral("?");
    }
    Transaction tx(*db_);
    db_->exec(QStringLiteral("DELETE FROM %1").arg(t));
    if (!quoted.isEmpty()) {
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, quoted.join(QStringLiteral(", ")),
                                                                  marks.join(QStringLiteral(", ")));
        const int steps = static_cast<int>(snapshot.rows.size());
        int step = 0;
        for (const auto& row : snapshot.rows) {
            RunCached(*db_, sql, row);
            if (progress) progress(++step, steps);
        }
    }
    tx.commit();
    db_->noteChange(table_);
}

}  // namespace dv
