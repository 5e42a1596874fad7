#pragma once
// A stored value changed behind the program's back (an outside edit of the database, or a database
// taken over or restored from elsewhere), past the checks the tables make on what is typed: a control
// character in a name, for one.

#include <QString>
#include <QVariant>

#include "platform/db/Database.h"

namespace dv::test {

inline void OutsideEdit(const QString& folder, const QString& table, const QString& keyField,
                        const QString& key, const QString& field, const QVariant& value) {
    Database::forName(folder)->exec(
        QStringLiteral("UPDATE \"%1\" SET %2 = ? WHERE %3 = ?").arg(table, field, keyField), {value, key});
}

}  // namespace dv::test
