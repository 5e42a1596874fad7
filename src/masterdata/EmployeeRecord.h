#pragma once
// The employee record's rules without a window: the values a new employee starts with, the values
// derived from others (holiday days by age, the family allowance, weekly hours, discount periods),
// the limits of single fields, and saving a modified record together with the version it replaces.
// The employee window applies them; the take-over and the import reuse the holiday rule.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/EmploymentPeriods.h"
#include "platform/base/Dates.h"

namespace dv {

class Database;
class DataSet;
class Table;

// ---- holiday
// Holiday days of the processing year by age (processing year − birth year; day and month ignored):
// 20 below 25 years, one more day at 25, 28, 31, 33, 35, 37, 39, 41, 43 and 45 years. An empty birth
// date, or one after the processing year, gives 20.
int HolidayDaysByBirthDate(DateTime birthDate, int processingYear);
// Carried-over + this year's + additional days, an empty value counting as 0.
double HolidayTotal(const QVariant& carriedOver, const QVariant& thisYear, const QVariant& additional);

// The leave of a year an employment begins or ends in: the part of the whole year's leave (the base
// and the age extra days) that the employment's calendar days in the year are of the year's days; a
// fraction of half a day or more counts as a whole day, a smaller one is dropped. Each employment of
// the year is counted on its own (its leave is settled when it ends) and the parts are added, so a
// person hired again in the year gets the part of both.
struct YearLeavePart {
    DateTime first = 0;  // the employment's first and last day within the year
    DateTime last = 0;
    int days = 0;   // its calendar days in the year
    int leave = 0;  // its part of the leave, rounded
};
struct YearLeave {
    int wholeYear = 20;  // the days of a whole year (base and age extra)
    int days = 20;       // what the year gives: the whole year's days or the sum of the parts
    int yearDays = 365;
    bool partial = false;  // an employment began or ended within the year, or none holds a day of it
    std::vector<YearLeavePart> parts;
    // The sick leave: the part the record holds (its own employment's, the latest); -1 when that
    // employment holds no day of the year, and for the leave, whose parts are added.
    int recordPart = -1;
};
// From the person's employments (any order; an empty entry counts from the year's start, an empty exit
// to its end). Without any employment (no entry date yet) the whole year.
YearLeave LeaveOfYear(int wholeYearDays, const std::vector<EmploymentPeriod>& employments, int year);
// How the days were counted, for the clerk: "Javasolt tárgyévi szabadság: 18 nap …".
QString YearLeaveText(const YearLeave& leave, int year);

// ---- sick leave
// The sick leave of a whole year: 15 working days.
inline constexpr int kSickLeaveDaysOfYear = 15;
// The sick leave of the year from the person's employments (any order; an empty entry counts from before
// the year, an empty exit to its end). The Labour Code proportions it for an employment that begins in
// the year, not for one that ends in it: an employment begun before the year gives the whole 15 days,
// one begun in it the part that the days from its entry to the year's last day are of the year's days
// (a fraction of half a day or more counting as a whole day, a smaller one dropped), whenever it ends.
// Each employment holding a day of the year has its own part, and what one leaves unused does not pass
// to the next: `days` is the part of the latest employment, the one the record holds, and `parts` show
// each (an earlier one's stays on the copy kept of its record). In the parts, `first` and `last` are the
// employment's days within the year and `days` the days counted: from the entry to the year's end (the
// whole year for one begun before it). Without any employment (no entry date yet) the whole year.
YearLeave SickLeaveOfYear(const std::vector<EmploymentPeriod>& employments, int year);
// How the days were counted, for the clerk: "Javasolt betegszabadság: 12 nap …".
QString SickLeaveText(const YearLeave& sickLeave, int year);

// ---- new record
// The yes/no flags a new record starts with "I", and those that start with "N".
const QStringList& EmployeeFlagsStartingYes();
const QStringList& EmployeeFlagsStartingNo();
void SetYesNoDefaults(DataSet& employee);
// The nine fields never stored empty: each gets its default only where it is empty.
void SetEmployeeDefaults(DataSet& employee);
// Everything a freshly appended record gets: flags, holiday days (birth date still empty), the
// defaults, and the day and way ("M") of its creation.
void NewEmployeeDefaults(DataSet& employee, int processingYear, DateTime today);

// ---- fields the window checks
// The fields that must hold a text before "Rögzítés" may be pressed.
const QStringList& EmployeeFieldsRequiredForSave();
struct ValueSetField {
    const char* field;
    const char* type;  // EK_TIPUS
};
// The code fields checked against (and picked from) a value set, with their types.
const std::vector<ValueSetField>& EmployeeValueSetFields();
// The type of a value-set code field, or the empty text.
QString ValueSetTypeOf(const QString& field);

// ---- derived values
// The amount per child for n children counted (value-set settings "33", "34", "35"); nullopt when the
// setting is missing.
using SettingReader = std::function<std::optional<double>(const QString& key)>;
struct FamilyAllowance {
    bool ok = true;       // false: the amount per child is missing, nothing may change
    double amount = 0;    // the allowance (the current one when no child counts)
    QString missingKey;   // the setting that was missing
    bool counted = false; // a child or a further dependant counts
};
// Children × amount per child, the per-child amount chosen by children + counted children; with
// nobody counted the current amount stays.
FamilyAllowance ComputeFamilyAllowance(const QVariant& current, const QVariant& children,
                                       const QVariant& countedChildren, const SettingReader& settings);
// The same from the record's own fields ("Családi kedvezmény", "Gyermekek száma", "Beszámító gyermekek").
FamilyAllowance FamilyAllowanceOf(const DataSet& employee, const SettingReader& settings);
// Writes a computed allowance (FamilyAllowance::amount) into the record (in insert or edit state): "Számított érték" always,
// "Családi kedvezmény" too when replaceAmount. The employee window does so when a child count is
// typed (a new record, or a changed count replaces an amount entered by hand), the import for every
// employee with a child count.
void ApplyFamilyAllowance(DataSet& employee, double amount, bool replaceAmount);
double WeeklyHours(double dailyHours);
// Employment types that work no fixed hours (as text above "5" or below "1").
bool EmploymentTypeClearsHours(const QString& code);
// The derived dates of a discount period started on a day: the rate changes two years later and the
// period ends the day before the third anniversary. A start on 29 February changes on 28 February and
// ends on 28 February (the day before 1 March).
DateTime DiscountChangeDate(DateTime start);
DateTime DiscountEndDate(DateTime start);
// The discount categories whose start date fills their change and end dates: {start, change, end}.
struct DiscountPeriodFields {
    const char* start;
    const char* change;
    const char* end;
};
const std::vector<DiscountPeriodFields>& DiscountPeriods();

// ---- limits (an empty value passes each of them)
bool LeavingDateAllowed(DateTime date, int processingYear);
bool PensionSupplementsAllowed(const QString& employee, const QString& employer);
bool FirstMarriageAmountAllowed(const QString& text);
bool WholeNumberInRange(const QString& text, int lowest, int highest);
// A number as typed into a field: a decimal comma or point; nullopt for no number, 0 for blank.
std::optional<double> NumberOfText(const QString& text);

// ---- versions of a record
// Every stored value of the record, by field name, in the table's order.
using RecordSnapshot = std::vector<std::pair<QString, QVariant>>;
RecordSnapshot SnapshotEmployeeRecord(const DataSet& employee);
DateTime SnapshotDate(const RecordSnapshot& snapshot, const QString& field);
// A version is kept when the new validity start is set and later than the old one (an empty old
// start counts as earlier than any day).
bool HistoryRowDue(DateTime oldStart, DateTime newStart);
// A person who left and is hired again under the same number: the saved row's entry lies after the
// exit it replaces. The replaced row is kept as a version whatever the validity start, so the earlier
// employment is not lost.
bool RehireDue(DateTime oldExit, DateTime newEntry);
// The number of the next history row: the highest number + 1, so a gap never repeats a number.
int NextHistoryNumber(Table& history);
// The columns of the history view after the running number, with their headings.
const std::vector<std::pair<QString, QString>>& EmployeeHistoryColumns();

// ---- a correction of every month
// The fields of the record a computed month reads (the payroll and the monthly returns), its key and
// the fields that date a version apart.
const QStringList& FieldsMonthsRead();
// A save that keeps no version (the validity start not moved forward, no re-hire) corrects the record
// for every month it covers: each month computed again takes the new values. What such a save changes
// of the fields the months read, and the months of the year computed with the old values whose
// computation the change alters: of the months with payroll rows of the employee that read the record,
// not a kept copy (core/EmployeeCopies.h: a change dated after them, an earlier employment's months),
// each field concerns those that read it. An entry or exit date concerns only the months from the
// earlier of its old and new date to the later one (an empty date: beyond the year); the leave and sick
// leave allowances none (the computation only checks the days taken against them); any other field every
// month. The person's names (name, birth name, mother's name, birthplace, title) and an empty field the
// save fills with its default are not counted, nor a field that concerns no computed month.
struct UndatedCorrection {
    QStringList fields;                         // the changed fields, in the table's order
    std::vector<std::vector<int>> fieldMonths;  // beside `fields`: the months each concerns, ascending
    std::vector<int> months;                    // all of them, ascending
    bool empty() const { return fields.isEmpty() || months.empty(); }
};
UndatedCorrection UndatedCorrectionOf(const DataSet& employee, const RecordSnapshot& snapshot, Database& db,
                                      const QString& payrollTable, int year);
// The question that tells the clerk which months were computed with the old values and offers to date
// the change instead ("Igen": back to the record to date it; "Nem": saved as a correction).
// `caption` names a field as the window labels it; a field that concerns fewer months than all those
// named is followed by its own.
QString UndatedCorrectionQuestion(const UndatedCorrection& correction, int year,
                                  const std::function<QString(const QString&)>& caption);

// ---- a change dated before the current employment
// A person hired again under the same number has one record, the current employment's; each month of an
// earlier employment reads that employment's kept copy, whatever the current validity
// (core/EmployeeCopies.h). So a save that moves "Rekord érvényesség kezdete" to a day before the
// current entry cannot date a change of an earlier employment's month: what it gives is the months of
// the year from the start's month on, split by the employment each belongs to.
struct ChangeBeforeEntry {
    DateTime start = 0;        // the validity start typed
    DateTime entry = 0;        // the current employment's entry
    std::vector<int> reached;  // the current employment's months from the start on, which take the change
    std::vector<int> earlier;  // an earlier employment's months from the start on, which keep their copy
    bool empty() const { return earlier.empty(); }
};
// `employments` as the save leaves them (the kept ones and the edited record's last). Empty when the
// validity start did not change, lies on or after the current entry, or no earlier employment's month
// of the year follows it.
ChangeBeforeEntry ChangeBeforeEntryOf(DateTime oldStart, DateTime newStart,
                                      const std::vector<EmploymentPeriod>& employments, int year);
// The refusal that names those months and says how an earlier employment's month is corrected.
QString ChangeBeforeEntryRefusal(const ChangeBeforeEntry& change, int year);

// The history row could not be written; the employee record was not saved either.
class HistoryWriteError : public std::runtime_error {
public:
    explicit HistoryWriteError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The payroll rows of the computed months could not be read or noted before an undated correction; the
// employee record was not saved either.
class PayrollNoteError : public std::runtime_error {
public:
    explicit PayrollNoteError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// Posts the employee record in edit or insert state. With a snapshot (a modification) the version it
// replaces is written to the history table when it is due, in the same transaction: both are stored
// or neither. A modification that keeps no version and changes a field pricing reads notes first, in
// the same transaction, the payroll rows the record as it was priced (payroll/CorrectionNotes.h). A
// refused post of the employee (SilentAbort, EngineError) propagates with the record still in editing;
// a failure of the history row throws HistoryWriteError, one of the notes PayrollNoteError, the record
// still in editing.
void PostEmployee(Table& employee, Table& history, const RecordSnapshot* snapshot);

// Deletes the current employee with its recurring pay elements and, when asked, its dependants and
// history rows, all in one transaction. The tables are given by name in the employee's database.
struct EmployeeTables {
    QString recurringItems;  // RJogcim_<code>
    QString dependants;      // Hozzatartozo_<code>
    QString history;         // DolgRegi_<code>
};
void DeleteEmployee(Table& employee, const EmployeeTables& tables, bool withDependantsAndHistory);

}  // namespace dv
