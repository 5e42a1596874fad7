#include "payroll/EmployeeOfMonth.h"

#include "core/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Values.h"

namespace dv {

bool ValidityStartsAfter(const QVariant& validityStart, DateTime day) {
    // Dates are stored as ISO text: they compare as text.
    const QString start = validityStart.toString();
    return day != 0 && !start.isEmpty() && start > IsoDateText(day);
}

std::optional<std::int64_t> EarlierEmployeeCopy(Database& db, const QString& companyCode, const QString& number,
                                                DateTime day) {
    if (day == 0) return std::nullopt;
    const QString iso = IsoDateText(day);
    const QString history = CompanyTableName(QStringLiteral("DolgRegi"), companyCode);
    if (!db.tableExists(history)) return std::nullopt;
    Statement kept = db.prepare(QStringLiteral("SELECT DG_SORSZAM FROM %1 WHERE DG_TORZSSZAM = ? AND DG_ERVENYVEG >= ? "
                                               "AND (DG_ERVENYKEZD IS NULL OR DG_ERVENYKEZD = '' OR DG_ERVENYKEZD <= ?) "
                                               "ORDER BY DG_ERVENYVEG, DG_SORSZAM LIMIT 1")
                                    .arg(QuoteIdentifier(history)));
    kept.bindAll({number, iso, iso});
    if (!kept.step()) return std::nullopt;
    return kept.value(0).toLongLong();
}

DateTime RecordDayOfMonth(int year, int month) {
    return month == 12 ? EncodeDate(year, 12, 31) : EncodeDate(year, month + 1, 1) - 1;
}

}  // namespace dv
