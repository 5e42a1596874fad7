#include "core/EmployeeCopies.h"

#include <cmath>

#include "core/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Values.h"

namespace dv {

namespace {

StoredEmployeeCopy ReadCopy(Statement& st) {
    StoredEmployeeCopy copy;
    const int n = st.columnCount();
    copy.values.reserve(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        copy.columns << st.columnName(c);
        copy.declaredTypes << st.columnDeclType(c);
        copy.values.push_back(st.value(c));
    }
    return copy;
}

}  // namespace

DateTime RecordDayOfMonth(int year, int month) {
    return month == 12 ? EncodeDate(year, 12, 31) : EncodeDate(year, month + 1, 1) - 1;
}

DateTime ValidityDay(const QVariant& validityStart) {
    if (validityStart.isNull()) return 0;
    switch (validityStart.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::LongLong:
        case QMetaType::Int:
            return std::floor(validityStart.toDouble());
        default:
            return std::floor(SerialFromIso(validityStart.toString()));
    }
}

bool ValidityStartsAfter(const QVariant& validityStart, DateTime day) {
    const DateTime start = ValidityDay(validityStart);
    return day != 0 && start != 0 && start > std::floor(day);
}

QVariant StoredEmployeeCopy::value(const QString& column) const {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0) return values[static_cast<size_t>(i)];
    return QVariant();
}

std::optional<StoredEmployeeCopy> KeptCopyHeldOn(Database& db, const QString& companyCode,
                                                 const QString& number, DateTime day,
                                                 const QVariant& currentValidityStart) {
    if (!ValidityStartsAfter(currentValidityStart, day)) return std::nullopt;
    const QString history = CompanyTableName(QStringLiteral("DolgRegi"), companyCode);
    if (!db.tableExists(history)) return std::nullopt;
    // Stored dates are ISO text: their first ten characters compare as the days they name.
    const QString iso = IsoDateText(std::floor(day));
    Statement kept = db.prepare(
        QStringLiteral(
            "SELECT * FROM %1 WHERE DG_TORZSSZAM = ? AND substr(DG_ERVENYVEG, 1, 10) >= ? "
            "AND (DG_ERVENYKEZD IS NULL OR trim(DG_ERVENYKEZD) = '' OR substr(DG_ERVENYKEZD, 1, 10) <= ?) "
            "ORDER BY substr(DG_ERVENYVEG, 1, 10), DG_SORSZAM LIMIT 1")
            .arg(QuoteIdentifier(history)));
    kept.bindAll({number, iso, iso});
    if (!kept.step()) return std::nullopt;
    StoredEmployeeCopy copy = ReadCopy(kept);
    copy.kept = true;
    copy.historyNumber = copy.value(QStringLiteral("DG_SORSZAM")).toLongLong();
    return copy;
}

std::optional<StoredEmployeeCopy> EmployeeCopyHeldOn(Database& db, const QString& companyCode,
                                                     const QString& number, DateTime day) {
    Statement current =
        db.prepare(QStringLiteral("SELECT * FROM %1 WHERE DG_TORZSSZAM = ?")
                       .arg(QuoteIdentifier(CompanyTableName(QStringLiteral("Dolgozo"), companyCode))));
    current.bind(1, number);
    if (!current.step()) return std::nullopt;
    StoredEmployeeCopy row = ReadCopy(current);
    if (auto kept = KeptCopyHeldOn(db, companyCode, number, day, row.value(QStringLiteral("DG_ERVENYKEZD"))))
        return kept;
    return row;
}

}  // namespace dv
