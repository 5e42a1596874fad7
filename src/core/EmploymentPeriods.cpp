#include "core/EmploymentPeriods.h"

#include <algorithm>
#include <map>

#include "core/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"

namespace dv {

namespace {

DateTime FirstDayOfMonth(int year, int month) {
    return EncodeDate(year, month, 1);
}

DateTime LastDayOfMonth(int year, int month) {
    return EncodeDate(year, month, DaysInMonth(year, month));
}

}  // namespace

bool EmploymentPeriod::holdsMonth(int year, int month) const {
    return overlaps(FirstDayOfMonth(year, month), LastDayOfMonth(year, month));
}

std::pair<DateTime, DateTime> EmploymentPeriod::daysNearestMonth(int year, int month) const {
    const DateTime first = FirstDayOfMonth(year, month), last = LastDayOfMonth(year, month);
    if (exit != 0 && exit < first) {
        const Ymd left = DecodeDate(exit);
        return {std::max(entry, FirstDayOfMonth(left.year, left.month)), exit};
    }
    if (entry != 0 && entry > last) {
        const Ymd begins = DecodeDate(entry);
        const DateTime monthEnd = LastDayOfMonth(begins.year, begins.month);
        return {entry, exit != 0 ? std::min(exit, monthEnd) : monthEnd};
    }
    return {std::max(entry, first), exit != 0 ? std::min(exit, last) : last};
}

EmploymentPeriods::EmploymentPeriods(const std::vector<EmploymentPeriod>& copiesOldestFirst) {
    if (copiesOldestFirst.empty()) return;
    // Of each entry, the exit of its latest copy: an exit entered or cleared later stands.
    std::map<DateTime, DateTime> exitOf;
    for (const EmploymentPeriod& copy : copiesOldestFirst)
        if (copy.entry != 0) exitOf[copy.entry] = copy.exit;
    const EmploymentPeriod now = copiesOldestFirst.back();
    periods_.push_back(now);
    // Walking back from the current employment: an earlier entry is a period of its own only when it
    // ended before the next kept one began.
    DateTime nextEntry = now.entry;
    for (auto it = exitOf.rbegin(); it != exitOf.rend(); ++it) {
        const auto [entry, exit] = *it;
        if (nextEntry == 0 || entry >= nextEntry) continue;
        if (exit == 0 || exit >= nextEntry) continue;
        periods_.push_back({entry, exit});
        nextEntry = entry;
    }
    std::reverse(periods_.begin(), periods_.end());
}

EmploymentPeriods EmploymentPeriods::Read(Database& db, const QString& companyCode, const QString& number) {
    std::vector<EmploymentPeriod> copies;
    const auto read = [&](const QString& table, const QString& order) {
        Statement st = db.prepare(QStringLiteral("SELECT DG_BELEPDAT, DG_KILEPDAT FROM %1 WHERE DG_TORZSSZAM = ?%2")
                                      .arg(QuoteIdentifier(table), order));
        st.bind(1, number);
        const auto day = [&](int c) {
            const QVariant v = st.value(c);
            return v.isNull() ? DateTime(0) : DateTime(SerialFromIso(v.toString()));
        };
        bool found = false;
        while (st.step()) {
            copies.push_back({day(0), day(1)});
            found = true;
        }
        return found;
    };
    const QString history = CompanyTableName(QStringLiteral("DolgRegi"), companyCode);
    if (db.tableExists(history)) read(history, QStringLiteral(" ORDER BY DG_SORSZAM"));
    if (!read(CompanyTableName(QStringLiteral("Dolgozo"), companyCode), QString())) return {};
    return EmploymentPeriods(copies);
}

EmploymentPeriods EmploymentPeriods::Read(Table& employees, const QString& number) {
    const QString code = CompanyCodeOfTable(employees.tableName());
    if (code.isEmpty()) return {};
    return Read(*employees.database(), code, number);
}

EmploymentPeriod EmploymentPeriods::ofMonth(int year, int month) const {
    if (periods_.empty()) return {};
    const DateTime first = EncodeDate(year, month, 1), last = EncodeDate(year, month, DaysInMonth(year, month));
    for (auto it = periods_.rbegin(); it != periods_.rend(); ++it)
        if (it->overlaps(first, last)) return *it;
    for (auto it = periods_.rbegin(); it != periods_.rend(); ++it)
        if (it->entry <= last) return *it;
    return periods_.front();
}

EmploymentPeriod EmploymentPeriods::ofDay(DateTime day) const {
    if (periods_.empty()) return {};
    for (auto it = periods_.rbegin(); it != periods_.rend(); ++it)
        if (it->entry <= day) return *it;
    return periods_.front();
}

DateTime EmploymentPeriods::exitInMonth(int year, int month) const {
    const DateTime exit = ofMonth(year, month).exit;
    if (exit == 0) return 0;
    const Ymd d = DecodeDate(exit);
    return d.year == year && d.month == month ? exit : 0;
}

std::vector<EmploymentPeriod> EmploymentPeriods::inYear(int year) const {
    std::vector<EmploymentPeriod> out;
    if (year < 1900) return out;
    const DateTime first = EncodeDate(year, 1, 1), last = EncodeDate(year, 12, 31);
    for (const EmploymentPeriod& p : periods_)
        if (p.overlaps(first, last)) out.push_back(p);
    return out;
}

std::vector<EmploymentPeriod> EmploymentPeriods::toList(int year, size_t most) const {
    std::vector<EmploymentPeriod> out = inYear(year);
    if (out.empty() && !periods_.empty()) out.push_back(periods_.back());
    if (out.size() > most) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(most));
    return out;
}

}  // namespace dv
