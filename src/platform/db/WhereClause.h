#pragma once
// Values bound to statements by their type, where clauses that carry their values apart from the text,
// and the prefix search of a typed text: what the pick lists, the grid search and the lists share.
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "platform/db/FieldType.h"

namespace dv {

class DataSet;
class Param;

// What a typed text found: a row, no row, or nothing because the text is no value of the column's
// type (letters against a number or date column). A failing database is none of these: it is thrown.
enum class PrefixSearch { Found, NotFound, NotAValue };
// Goes to the first row whose field starts with the text, ignoring case.
PrefixSearch FindPrefix(DataSet& data, const QString& field, const QString& text);

// Binds a value read from a field (Field::value(): text, integer, float, Boolean, dates as day serials)
// as a parameter of the field's type, so that it compares with the column as the column is stored.
void BindTyped(Param& p, FieldType type, const QVariant& value);
// Binds a caller's value by its own type (QString, integers, double, bool, QDate).
void BindVariant(Param& p, const QVariant& value);

// A where clause with placeholders (":name") and their values: values never go into the text.
struct WhereClause {
    QString text;
    std::vector<std::pair<QString, QVariant>> params;
    WhereClause() = default;
    WhereClause(const QString& t) : text(t) {}                  // NOLINT: a plain clause without values
    WhereClause(const char* t) : text(QString::fromUtf8(t)) {}  // NOLINT
    WhereClause(QString t, std::vector<std::pair<QString, QVariant>> p)
        : text(std::move(t)), params(std::move(p)) {}
};

}  // namespace dv
