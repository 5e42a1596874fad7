#include "monthly/StoredRows.h"

#include <QStringList>

#include "platform/db/Database.h"
#include "platform/db/Values.h"

namespace dv {

int StoredRows::indexOf(const QString& field) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QVariant StoredRows::value(size_t row, const QString& field) const {
    const int i = indexOf(field);
    if (i < 0 || row >= rows.size()) return {};
    return rows[row][size_t(i)];
}

QString StoredRows::text(size_t row, const QString& field) const {
    const int i = indexOf(field);
    if (i < 0 || row >= rows.size()) return {};
    return StoredField(fields[size_t(i)], rows[row][size_t(i)]).asString();
}

double StoredRows::date(size_t row, const QString& field) const {
    const QVariant v = value(row, field);
    return v.isNull() || !v.isValid() ? 0 : SerialFromIso(v.toString());
}

StoredRowsReader::StoredRowsReader(Database& db, const QString& table, const QString& condition, const QString& order)
    : db_(&db), fields_(db.describeTable(table).fields) {
    QStringList columns;
    for (const FieldDef& f : fields_)
        columns << QuoteIdentifier(f.name);
    sql_ = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1Char(',')), QuoteIdentifier(table));
    if (!condition.isEmpty()) sql_ += QStringLiteral(" WHERE ") + condition;
    if (!order.isEmpty()) sql_ += QStringLiteral(" ORDER BY ") + order;
}

StoredRows StoredRowsReader::read(const std::vector<QVariant>& values) const {
    StoredRows result;
    result.fields = fields_;
    Statement st = db_->prepare(sql_);
    st.bindAll(values);
    while (st.step()) {
        std::vector<QVariant> row(result.fields.size());
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = st.value(int(i));
        result.rows.push_back(std::move(row));
    }
    return result;
}

StoredRows ReadStoredRows(Database& db, const QString& table, const QString& condition,
                          const std::vector<QVariant>& values, const QString& order) {
    return StoredRowsReader(db, table, condition, order).read(values);
}

QString StoredField::asString() const {
    if (isNull()) return {};
    if (def_.type == FieldType::SmallInt || def_.type == FieldType::Integer) return QString::number(asInteger());
    return value_.toString();
}

std::int64_t StoredField::asInteger() const {
    return isNull() ? 0 : value_.toLongLong();
}

double StoredField::asFloat() const {
    return isNull() ? 0 : value_.toDouble();
}

double StoredField::asDateTime() const {
    if (isNull()) return 0;
    // Dates are kept as ISO text; a number stored in a date column is already a day number.
    if (value_.typeId() == QMetaType::QString) return SerialFromIso(value_.toString());
    return value_.toDouble();
}

}  // namespace dv
