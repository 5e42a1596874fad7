#include "dataservice/InsuredPeriodSums.h"

#include <cmath>

#include "platform/base/Rounding.h"

namespace dv {

namespace {

std::int64_t WholeDay(DateTime d) {
    return static_cast<std::int64_t>(std::floor(d));
}

void TakeDiscountCode(PeriodSums& target, const NyenyiEmployeeTerms* employee) {
    // The last code that applies stays: plus over normal, extra over plus.
    target.discountCode = QStringLiteral("01");
    if (employee && employee->startPlus) target.discountCode = QStringLiteral("05");
    if (employee && employee->startExtra) target.discountCode = QStringLiteral("06");
}

}  // namespace

void PeriodSums::add(const PeriodSums& o) {
    serviceDays += o.serviceDays;
    pensionEarnings += o.pensionEarnings;
    rewards += o.rewards;
    pensionDeducted += o.pensionDeducted;
    pensionPaid += o.pensionPaid;
    insuranceBase += o.insuranceBase;
    insurancePaid += o.insurancePaid;
    discountCode = o.discountCode;
    start15Base += o.start15Base;
    start15Computed += o.start15Computed;
    start15Paid += o.start15Paid;
    start25Base += o.start25Base;
    start25Computed += o.start25Computed;
    start25Paid += o.start25Paid;
}

void AccumulateNyenyiItem(PeriodSums& t, const NyenyiPayrollItem& item, const NyenyiPayElement& element,
                          const NyenyiEmployeeTerms* employee) {
    if (element.contributionCode > QLatin1String("00") && employee && employee->employmentKind != QLatin1String("1")) {
        if (employee->employmentKind == QLatin1String("6"))
            t.serviceDays = 0;
        else
            t.serviceDays -= item.days;
    }
    const QString& code = element.code;
    if (code == QLatin1String("300")) {
        t.pensionEarnings += item.contributionBase;
        t.pensionDeducted += item.amount;
        t.pensionPaid += item.amount;
    }
    if (element.contributionRow == 2) {
        t.pensionEarnings -= item.amount;
        t.rewards += item.amount;
    }
    if (code == QLatin1String("330")) {
        t.insuranceBase += item.contributionBase;
        t.insurancePaid += item.amount;
    }
    if (code == QLatin1String("327")) {
        TakeDiscountCode(t, employee);
        t.start15Base += item.contributionBase;
        t.start15Computed += item.amount;
        t.start15Paid += item.amount;
        t.insuranceBase += item.contributionBase;
    }
    if (code == QLatin1String("328")) {
        TakeDiscountCode(t, employee);
        t.start25Base += item.contributionBase;
        t.start25Computed += item.amount;
        t.start25Paid += item.amount;
        t.insuranceBase += item.contributionBase;
    }
}

std::int64_t PeriodServiceDays(DateTime from, DateTime to, const QString& employmentKind) {
    if (employmentKind == QLatin1String("1") || employmentKind == QLatin1String("6")) return 0;
    return RoundHalfAway(static_cast<long double>(to) - from + 1);
}

void InsuredPeriodTables::clear() {
    days_.clear();
    spans_.clear();
    months_.clear();
}

void InsuredPeriodTables::FillWorkDays(const QString& employee, DateTime from, DateTime to) {
    const std::int64_t first = WholeDay(from);
    const std::int64_t last = WholeDay(to);
    if (last < first) return;
    spans_.emplace(employee, Span{days_.size(), static_cast<DateTime>(first), last - first + 1});
    for (std::int64_t d = first; d <= last; ++d)
        days_.push_back({employee, static_cast<DateTime>(d), kInsuredWork});
}

void InsuredPeriodTables::MarkLeaveDays(const QString& status, const QString& employee, DateTime from,
                                        DateTime to) {
    const std::int64_t first = WholeDay(from);
    const std::int64_t last = WholeDay(to);
    const auto [begin, end] = spans_.equal_range(employee);
    for (auto it = begin; it != end; ++it) {
        const Span& s = it->second;
        const std::int64_t spanFirst = WholeDay(s.from);
        const std::int64_t lo = std::max(first, spanFirst);
        const std::int64_t hi = std::min(last, spanFirst + s.count - 1);
        for (std::int64_t d = lo; d <= hi; ++d)
            days_[s.first + static_cast<size_t>(d - spanFirst)].status = status;
    }
}

void InsuredPeriodTables::AddToMonthRow(const QString& status, const NyenyiPayrollItem& item,
                                        const NyenyiPayElement& element, const NyenyiEmployeeTerms* employee) {
    PeriodSums& row = months_[MonthKey{item.employee, item.month, status}];
    AccumulateNyenyiItem(row, item, element, employee);
}

std::vector<InsuredPeriod> InsuredPeriodTables::BuildInsurancePeriods(
    const std::function<bool(const QString&)>& keepsWholeYear,
    const std::function<const NyenyiEmployeeTerms*(const QString&)>& termsOf) {
    // A working month without a pension insurance base adds nothing worth attaching.
    for (auto it = months_.begin(); it != months_.end();) {
        if (std::get<2>(it->first) == kInsuredWork && it->second.insuranceBase == 0)
            it = months_.erase(it);
        else
            ++it;
    }
    std::vector<InsuredPeriod> periods;
    size_t i = 0;
    while (i < days_.size()) {
        const InsuredDay& head = days_[i];
        if (keepsWholeYear(head.employee)) {
            ++i;
            continue;
        }
        const int month = DecodeDate(head.day).month;
        size_t j = i + 1;
        while (j < days_.size() && days_[j].status == head.status && days_[j].employee == head.employee &&
               DecodeDate(days_[j].day).month == month)
            ++j;
        if (const NyenyiEmployeeTerms* terms = termsOf(head.employee)) {
            InsuredPeriod p{head.status, head.employee, head.day, days_[j - 1].day, {}};
            p.sums.serviceDays = PeriodServiceDays(p.from, p.to, terms->employmentKind);
            periods.push_back(std::move(p));
        }
        i = j;
    }
    days_.clear();
    spans_.clear();

    for (const auto& [key, sums] : months_) {
        const auto& [employee, month, status] = key;
        for (InsuredPeriod& p : periods) {
            if (p.employee != employee || p.status != status) continue;
            if (DecodeDate(p.from).month != month || DecodeDate(p.to).month != month) continue;
            p.sums.add(sums);
            break;  // once: the first period of the month takes the month's sums
        }
    }
    return periods;
}

}  // namespace dv
