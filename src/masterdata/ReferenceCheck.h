#pragma once
// The usage check of a delete: whether another table still names the record.

#include <QString>
#include <QVariant>

namespace dv {

class Table;

// Whether a row of the referring table has exactly that value in the field. The table is searched
// read-only and left closed and writable again.
bool IsReferenced(Table& referring, const QString& field, const QVariant& value);

}  // namespace dv
