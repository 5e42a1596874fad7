#pragma once
// The common calendar as a whole: the rebuild of a year, the fill of the nine work schedules from the
// base value, and the copy taken when the calendar window opens with its restore. Each of the three
// changes runs in one transaction: an error midway leaves the calendar exactly as it was, never a
// year without days for every company.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace dv {

class Database;

// One day as the rebuild makes it.
struct CalendarRebuildDay {
    int month = 0;
    int day = 0;
    double date = 0;   // day serial
    QString kind;      // "1" Monday to Friday, "0" Saturday and Sunday
    QString weekday;   // "H", "K", "Sze", "Cs", "P", "Szo", "V"
};
// Every day of the year in order: workdays Monday to Friday, rest days at the weekend, no holiday.
std::vector<CalendarRebuildDay> RebuiltYear(int year);
// The abbreviation of a weekday, 1 Monday .. 7 Sunday.
QString WeekdayAbbreviation(int dayOfWeek);

class CalendarTable {
public:
    // Called after each row: the step done and the steps in all. Throwing from it aborts the change.
    using Progress = std::function<void(int step, int steps)>;
    // Every row as stored, the columns in the table's order.
    struct Snapshot {
        QStringList columns;
        std::vector<std::vector<QVariant>> rows;
    };

    explicit CalendarTable(std::shared_ptr<Database> db, QString table = QStringLiteral("Naptar"));

    int rowCount();
    // Deletes every row and appends the days of the year, every schedule equal to the base value.
    void rebuild(int year, const Progress& progress = {});
    // NT_ERTEK1 .. NT_ERTEK9 := NT_ERTEK on every row.
    void fillSchedules(const Progress& progress = {});
    Snapshot snapshot();
    // The calendar back to the snapshot: every row deleted, the snapshot's rows appended.
    void restore(const Snapshot& snapshot, const Progress& progress = {});

private:
    std::shared_ptr<Database> db_;
    QString table_;
};

}  // namespace dv
