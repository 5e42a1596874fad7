#pragma once
// What the steps of one employee's month computation read and write.
//
// How a step is written: a step is a free function `void StepName(PayrollContext& ctx)` (the routines
// keep the names the payroll rules give them). It reads the period (`payrollMonth`, `paymentDate`,
// `processingYear`, `monthAlreadyComputed`), the employee by field name (`ctx.employee().text("DG_MHKOD")`),
// pay elements by code (`payElement` / `requirePayElement`), settings of value set "0" (`settingNumber`,
// `settingText`, which raise MissingSettingError), the calendar (`calendar`, `dayKind`), workplaces,
// recurring pay elements and dependants, the year-to-date totals and the method bases; and it writes
// its items into the working copy only through the item routines (PutComputedItem, AppendComputedItem
// and FillItemHeader in ItemRecords.h). Messages go through `notify` (the context's notifier), never to
// a window directly.
// A step that cannot go on raises a PayrollError (or lets an EngineError through); the chain stops
// there and the working copy keeps what earlier steps wrote. A step keeps no state of its own: what a
// later step needs lives here (add a member here, reset in beginComputation, when a new kind is needed).

#include <QHash>
#include <QString>
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/base/Dates.h"
#include "core/ValueSets.h"
#include "platform/base/Rounding.h"
#include "payroll/PayrollFields.h"
#include "payroll/PayrollNotifier.h"
#include "payroll/PayrollStore.h"
#include "payroll/Record.h"
#include "payroll/YearTotals.h"

namespace dv {

class MemTable;

// The six summed bases of the percentage methods, one per method that uses one.
struct MethodBases {
    double B5 = 0, B6 = 0, B7 = 0, B9 = 0, B11 = 0, B12 = 0;
};

class PayrollContext {
public:
    // The working copy must already have the payroll table's structure (PayrollStore::prepareWorkingCopy).
    // Everything the engine tells or asks the user goes to the notifier (not owned).
    PayrollContext(PayrollStore& store, MemTable& workingCopy, PayrollNotifier& notifier);
    // The pay element index points into this context's own rows.
    PayrollContext(const PayrollContext&) = delete;
    PayrollContext& operator=(const PayrollContext&) = delete;

    // ---- the period of the computation
    int processingYear = 0;             // defaults to the program's processing year
    int payrollMonth = 0;               // 1..12
    DateTime paymentDate = 0;           // the payment date (for carried-over rows: the recording date)
    bool monthAlreadyComputed = false;  // the employee has a stored row in the month, any payment date
    // The payroll month, checked: raises PayrollPeriodError when it is not 1..12.
    int month() const;
    // The payment date, checked: raises PayrollPeriodError when it is empty.
    DateTime payment() const;

    // ---- company, store and working copy
    const QString& companyCode() const { return store_.companyCode(); }
    PayrollStore& store() { return store_; }
    MemTable& workingCopy() { return copy_; }
    // The previous year's store, when the company has one there (may be null).
    PayrollStore* previousYear() const { return previous_; }
    // The company's row. While a chain runs (between beginRun and endRun) it is read once and kept, since
    // several steps ask for it; outside a run every call reads it afresh.
    const std::optional<Record>& company();
    void beginRun();
    void endRun();
    bool inRun() const { return inRun_; }
    // The values the item header (FillItemHeader) stored in a row, kept while a run lasts and its
    // employee stays: every row of the run gets the same header. Empty outside a run.
    std::vector<QVariant>& runItemHeader() { return itemHeader_; }
    // The same for the cost objects a new item row takes from the employee (FillCostObjects).
    std::vector<QVariant>& runCostObjects() { return costObjects_; }
    void setPreviousYear(PayrollStore* store) { previous_ = store; }

    // ---- master data
    // Reads pay elements, calendar and workplaces from the store (once per session or after they were
    // changed). Settings are kept as read until the database changes: a chain run checks that once
    // as it starts, any other ask every time, so a changed setting reaches the next computation.
    void loadMasterData();
    // Makes the employee current: his record as it held in the payroll month with the month's employment
    // (PayrollStore::employeeOfMonth; set the month first), recurring pay elements and dependants. Totals and method bases start again from
    // zero. Raises MissingEmployeeError when the number is unknown.
    void setEmployee(const QString& torzsszam);
    const Record& employee() const { return employee_; }
    const std::vector<Record>& recurringItems() const { return recurring_; }
    const std::vector<Record>& dependants() const { return dependants_; }

    const Record* payElement(const QString& code) const;         // null when the code has none
    const Record& requirePayElement(const QString& code) const;  // raises MissingPayElementError
    const std::map<QString, Record>& payElements() const { return payElements_; }
    // The codes whose rows of earlier months add to the year-to-date totals (YearTotalCodes).
    const QStringList& yearTotalCodes() const { return yearTotalCodes_; }
    // What the rows of a code add to the totals (YearRoles); null when the code has no pay element.
    const YearRole* yearRole(const QString& code) const;

    // The company's value sets, which the settings below are read from.
    const ValueSets& valueSets() const { return valueSets_; }
    // EK_ERTEKNUM / EK_ERTEKCHAR of ("0", key), 0 / empty when the row has no value; MissingSettingError
    // when there is no such row.
    double settingNumber(const QString& key) const;
    QString settingText(const QString& key) const;
    bool hasSetting(const QString& key) const { return setting(key).exists; }
    // A setting that holds a percentage (3.9), as the exact rate 39/1000; MissingSettingError.
    Rate settingRate(const QString& key) const { return PercentRate(settingNumber(key)); }

    const std::vector<CalendarDay>& calendar() const { return calendar_; }
    // The day kind in the employee's work schedule (DG_MUNKAREND; empty: the base column). Raises
    // MissingCalendarColumnError for a schedule the calendar has no column for.
    QString dayKind(const CalendarDay& day) const;
    int calendarColumn() const;  // 0 base, 1..9 schedules; raises as dayKind
    // The calendar column of that employee record's schedule, as calendarColumn.
    static int CalendarColumnOf(const Record& employee);

    const Record* workplace(const QString& code) const;  // null when none

    // ---- values of one computation
    YearToDateTotals& totals() { return totals_; }
    const YearToDateTotals& totals() const { return totals_; }
    MethodBases& methodBases() { return bases_; }
    // What the allowance categories plan for the month, made by the first of their steps and taken by
    // the others (it follows only the employee, the settings and the period, which a computation does
    // not change); empty until then.
    std::any& discountPlans() { return discountPlans_; }
    // Starts a computation: totals, method bases and the allowance plans back to empty.
    void beginComputation();
    // The year-to-date totals as AccumulateYearTotals last made them, with what they were made of: a
    // later computation of the same payment takes them again while nothing in the database changed
    // (the payment loaded without computing, then computed when its first item is taken). Forgotten
    // with the employee and the master data.
    struct KeptYearTotals {
        QString employee;
        int month = 0;
        DateTime payment = 0;
        PayrollStore::DataVersion read;
        YearToDateTotals totals;
    };
    std::optional<KeptYearTotals>& keptYearTotals() { return keptYearTotals_; }

    // ---- a pass over the month's priced items
    // While a pass lasts (an object of this class alive), the absence fee's correction of the employee's
    // month is read once for every item it prices and every note of what an item was priced with: the
    // earlier months it reads cannot change while the items of one month are gone through.
    class PricingPass {
    public:
        explicit PricingPass(PayrollContext& ctx) : ctx_(ctx) { ++ctx_.pricingPasses_; }
        ~PricingPass() {
            if (--ctx_.pricingPasses_ == 0) ctx_.keptCorrection_.reset();
        }
        PricingPass(const PricingPass&) = delete;
        PricingPass& operator=(const PricingPass&) = delete;

    private:
        PayrollContext& ctx_;
    };
    // The correction kept in the pass (empty until read); null outside a pass.
    std::optional<Fraction>* keptAbsenceFeeCorrection() { return pricingPasses_ > 0 ? &keptCorrection_ : nullptr; }

    // ---- the item the pay item dialog prepares
    // Whether the amount of the row being prepared was computed, could not be computed (the user was
    // told why), or was not computed since the preparation began. The pay item model notes it; the
    // session takes it over when the row is posted, and keeps a row whose amount failed from being saved.
    enum class PreparedAmount { NotComputed, Computed, Failed };
    PreparedAmount preparedAmount = PreparedAmount::NotComputed;

    // ---- the user: notices and questions
    PayrollNotifier& notifier() const { return notifier_; }
    // A step's notice (information).
    void notify(const QString& text) const { notifier_.message(text); }

    // For fixtures and sessions that read master data elsewhere.
    void setEmployeeRecord(Record employee, std::vector<Record> recurring = {},
                           std::vector<Record> dependants = {});
    void setCalendar(std::vector<CalendarDay> days) { calendar_ = std::move(days); }

private:
    PayrollStore& store_;
    MemTable& copy_;
    PayrollNotifier& notifier_;
    ValueSets valueSets_;
    PayrollStore* previous_ = nullptr;
    Record employee_{QStringLiteral("Dolgozo")};
    std::vector<Record> recurring_;
    std::vector<Record> dependants_;
    std::map<QString, Record> payElements_;
    QHash<QString, const Record*> payElementIndex_;  // into payElements_
    QStringList yearTotalCodes_;
    QHash<QString, YearRole> yearRoles_;
    std::map<QString, Record> workplaces_;
    std::vector<CalendarDay> calendar_;
    YearToDateTotals totals_;
    std::optional<KeptYearTotals> keptYearTotals_;
    // The employee's master rows as last read, kept while nothing but payroll rows this store wrote
    // changed in the database: the payments of his month are loaded one after another.
    struct KeptEmployee {
        QString torzsszam;
        PayrollStore::DataVersion read;
        DateTime day = 0;  // the day whose copy of the record was read
        Record employee;  // with the entry and exit of the month's employment
        std::vector<Record> recurring, dependants;
    };
    std::optional<KeptEmployee> keptEmployee_;
    MethodBases bases_;
    std::any discountPlans_;
    int pricingPasses_ = 0;
    std::optional<Fraction> keptCorrection_;
    // A setting as read from the value sets (key "0"): whether its row exists, and its two values.
    struct Setting {
        bool exists = false;
        std::optional<double> number;
        std::optional<QString> text;
    };
    const Setting& setting(const QString& key) const;
    void forgetChangedSettings() const;
    mutable std::map<QString, Setting> settings_;
    mutable PayrollStore::DataVersion settingsRead_;
    bool inRun_ = false;
    bool companyRead_ = false;
    std::vector<QVariant> itemHeader_;
    std::vector<QVariant> costObjects_;
    std::optional<Record> company_;
};

}  // namespace dv
