#include "payroll/Record.h"

#include "payroll/PayrollErrors.h"
#include "platform/db/DataSet.h"

namespace dv {

Record Record::FromCurrent(const DataSet& data, const QString& table) {
    Record r(table);
    for (int i = 0; i < data.fieldCount(); ++i) {
        const Field& f = data.field(i);
        if (f.isLookup()) continue;
        r.values_.insert(f.fieldName().toUpper(), f.value());
    }
    return r;
}

QVariant Record::value(const QString& field) const {
    // Keys are stored upper-case and callers nearly always name them so: try the name as given first.
    auto it = values_.constFind(field);
    if (it == values_.constEnd()) it = values_.constFind(field.toUpper());
    if (it == values_.constEnd()) throw MissingFieldError(table_, field);
    return *it;
}

QString Record::text(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

double Record::number(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

qint64 Record::integer(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? 0 : v.toLongLong();
}

DateTime Record::date(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace dv
