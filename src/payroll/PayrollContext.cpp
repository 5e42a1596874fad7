#include "payroll/PayrollContext.h"

#include "platform/db/Database.h"

#include "core/EmployeeCopies.h"
#include "core/Paths.h"
#include "payroll/PayrollErrors.h"
#include "payroll/PayrollFields.h"

namespace dv {

PayrollContext::PayrollContext(PayrollStore& store, MemTable& workingCopy, PayrollNotifier& notifier)
    : processingYear(ProcessingYear().toInt()),
      store_(store),
      copy_(workingCopy),
      notifier_(notifier),
      valueSets_(store.database(), store.tableName(QStringLiteral("Ertekkeszlet"))) {}

int PayrollContext::month() const {
    if (payrollMonth < 1 || payrollMonth > 12)
        throw PayrollPeriodError(QStringLiteral("Hibás hónap: %1").arg(payrollMonth));
    return payrollMonth;
}

DateTime PayrollContext::payment() const {
    if (paymentDate == 0) throw PayrollPeriodError(QStringLiteral("Nincs megadva a kifizetés dátuma!"));
    return paymentDate;
}

void PayrollContext::loadMasterData() {
    payElements_ = store_.payElements();
    // Every item a step writes looks its pay element up: by hash, over the rows the map keeps.
    payElementIndex_.clear();
    payElementIndex_.reserve(static_cast<qsizetype>(payElements_.size()));
    for (const auto& [code, record] : payElements_)
        payElementIndex_.insert(code, &record);
    yearTotalCodes_ = YearTotalCodes(payElements_);
    yearRoles_ = YearRoles(payElements_);
    calendar_ = store_.calendar();
    workplaces_ = store_.workplaces();
    keptYearTotals_.reset();
    keptEmployee_.reset();
}

void PayrollContext::setEmployee(const QString& torzsszam) {
    const ReadTogether together(store_.database());  // the employee's master rows as one state of the file
    const PayrollStore::DataVersion now = store_.masterDataVersion();
    // The record of the payroll month with the month's employment (none set yet: the current row).
    const DateTime day =
        payrollMonth >= 1 && payrollMonth <= 12 ? RecordDayOfMonth(processingYear, payrollMonth) : DateTime(0);
    if (keptEmployee_ && now.others >= 0 && keptEmployee_->read == now && keptEmployee_->torzsszam == torzsszam &&
        keptEmployee_->day == day) {
        setEmployeeRecord(keptEmployee_->employee, keptEmployee_->recurring, keptEmployee_->dependants);
        return;
    }
    keptEmployee_.reset();
    auto e = store_.employeeOfMonth(torzsszam, processingYear, payrollMonth);
    if (!e) throw MissingEmployeeError(torzsszam);
    KeptEmployee kept{torzsszam, now, day, std::move(*e), store_.recurringItems(torzsszam), store_.dependants(torzsszam)};
    setEmployeeRecord(kept.employee, kept.recurring, kept.dependants);
    keptEmployee_ = std::move(kept);
}

void PayrollContext::setEmployeeRecord(Record employee, std::vector<Record> recurring,
                                       std::vector<Record> dependants) {
    employee_ = std::move(employee);
    recurring_ = std::move(recurring);
    dependants_ = std::move(dependants);
    keptYearTotals_.reset();
    keptCorrection_.reset();
    itemHeader_.clear();
    costObjects_.clear();
    beginComputation();
}

const Record* PayrollContext::payElement(const QString& code) const {
    return payElementIndex_.value(code, nullptr);
}

const YearRole* PayrollContext::yearRole(const QString& code) const {
    const auto it = yearRoles_.constFind(code);
    return it == yearRoles_.constEnd() ? nullptr : &*it;
}

const Record& PayrollContext::requirePayElement(const QString& code) const {
    const Record* r = payElement(code);
    if (!r) throw MissingPayElementError(code);
    return *r;
}

void PayrollContext::forgetChangedSettings() const {
    const PayrollStore::DataVersion now = store_.masterDataVersion();
    if (now == settingsRead_) return;
    settings_.clear();
    settingsRead_ = now;
}

const PayrollContext::Setting& PayrollContext::setting(const QString& key) const {
    // A run writes nothing to the database: its settings were checked as it began.
    if (!inRun_) forgetChangedSettings();
    auto it = settings_.find(key);
    if (it != settings_.end()) return it->second;
    Setting s;
    s.exists = valueSets_.hasCode(QStringLiteral("0"), key);
    if (s.exists) {
        s.number = valueSets_.settingNumber(key);
        s.text = valueSets_.settingText(key);
    }
    return settings_.emplace(key, std::move(s)).first->second;
}

double PayrollContext::settingNumber(const QString& key) const {
    const Setting& s = setting(key);
    if (!s.exists) throw MissingSettingError(key);
    return s.number.value_or(0);
}

QString PayrollContext::settingText(const QString& key) const {
    const Setting& s = setting(key);
    if (!s.exists) throw MissingSettingError(key);
    return s.text.value_or(QString());
}

int PayrollContext::calendarColumn() const {
    return CalendarColumnOf(employee_);
}

int PayrollContext::CalendarColumnOf(const Record& employee) {
    const QString schedule = employee.text(DG_MUNKAREND);
    if (schedule.isEmpty()) return 0;
    if (schedule.size() == 1 && schedule[0] >= QLatin1Char('1') && schedule[0] <= QLatin1Char('9'))
        return schedule[0].unicode() - '0';
    throw MissingCalendarColumnError(QString(NT_ERTEK) + schedule);
}

QString PayrollContext::dayKind(const CalendarDay& day) const {
    return day.kinds[static_cast<size_t>(calendarColumn())];
}

const Record* PayrollContext::workplace(const QString& code) const {
    const auto it = workplaces_.find(code);
    return it == workplaces_.end() ? nullptr : &it->second;
}

const std::optional<Record>& PayrollContext::company() {
    if (!inRun_ || !companyRead_) {
        company_ = store_.company();
        companyRead_ = inRun_;
    }
    return company_;
}

void PayrollContext::beginRun() {
    forgetChangedSettings();
    inRun_ = true;
    companyRead_ = false;
    itemHeader_.clear();
    costObjects_.clear();
}

void PayrollContext::endRun() {
    inRun_ = false;
    companyRead_ = false;
    itemHeader_.clear();
    costObjects_.clear();
}

void PayrollContext::beginComputation() {
    totals_ = YearToDateTotals{};
    bases_ = MethodBases{};
    discountPlans_.reset();
}

}  // namespace dv
