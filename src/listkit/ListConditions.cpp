#include "listkit/ListConditions.h"

namespace dv {

QString ListConditions::bind(const QVariant& value) {
    const QString name = QStringLiteral("f%1").arg(++next_);
    statement_.values.emplace_back(name, value);
    return QLatin1Char(':') + name;
}

void ListConditions::add(const QString& condition) {
    statement_.lines << (first_ ? QStringLiteral("Where ") : QStringLiteral("And ")) + condition;
    first_ = false;
}

void ListConditions::range(const QString& field, const QString& from, const QString& to) {
    const QString f = bind(from.trimmed());
    const QString t = bind(to.trimmed());
    add(QStringLiteral("%1 >= %2 And %1 <= %3").arg(field, f, t));
}

void ListConditions::monthRange(int from, int to) {
    const QString f = bind(from);
    const QString t = bind(to);
    add(QStringLiteral("SF_HONAP >= %1 And SF_HONAP <= %2").arg(f, t));
}

void ListConditions::equals(const QString& field, const QVariant& value) {
    add(QStringLiteral("%1 = %2").arg(field, bind(value)));
}

void ListConditions::boundsWhenGiven(const QString& field, const QString& from, const QString& to) {
    if (!from.trimmed().isEmpty()) add(QStringLiteral("%1 >= %2").arg(field, bind(from.trimmed())));
    if (!to.trimmed().isEmpty()) add(QStringLiteral("%1 <= %2").arg(field, bind(to.trimmed())));
}

void ListConditions::optionalRange(const QString& field, const QString& from, const QString& to) {
    const QString f = from.trimmed(), t = to.trimmed();
    if (!f.isEmpty() && !t.isEmpty()) {
        add(QStringLiteral("%1 >= %2").arg(field, bind(f)));
        add(QStringLiteral("%1 <= %2").arg(field, bind(t)));
    } else if (!f.isEmpty()) {
        add(QStringLiteral("(%1 >= %2 Or %1 Is Null)").arg(field, bind(f)));
    } else if (!t.isEmpty()) {
        add(QStringLiteral("(%1 <= %2 Or %1 Is Null)").arg(field, bind(t)));
    }
}

void ListConditions::dateEquals(const QString& field, const QString& param, const QDate& date) {
    statement_.values.emplace_back(param, date);
    add(QStringLiteral("%1 = :%2").arg(field, param));
}

void ListConditions::dateRange(const QString& field, const QString& fromParam, const QDate& from,
                               const QString& toParam, const QDate& to) {
    statement_.values.emplace_back(fromParam, from);
    statement_.values.emplace_back(toParam, to);
    add(QStringLiteral("%1 >= :%2").arg(field, fromParam));
    add(QStringLiteral("%1 <= :%2").arg(field, toParam));
}

void ListConditions::fixed(const QString& condition) {
    add(condition);
}

}  // namespace dv
