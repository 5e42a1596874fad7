#pragma once
// A change of an employee's record dated from a day, saved as the employee window saves it
// ("Rekord érvényesség kezdete" moved forward, then "Rögzítés"): the row as it stood goes to the change
// history with its validity ending the day before, and the current row takes the new values.

#include <QString>
#include <QVariant>
#include <stdexcept>
#include <utility>
#include <vector>

#include "masterdata/EmployeeRecord.h"
#include "platform/base/Dates.h"
#include "platform/db/Table.h"

namespace dv::test {

// `values`: field, new value; a null value empties the field, a day serial (double) sets a date field.
inline void SaveDatedChange(const QString& databaseName, const QString& companyCode, const QString& number,
                            DateTime validFrom, const std::vector<std::pair<QString, QVariant>>& values) {
    Table employees, history;
    employees.setDatabaseName(databaseName);
    employees.setTableName(QStringLiteral("Dolgozo_") + companyCode);
    history.setDatabaseName(databaseName);
    history.setTableName(QStringLiteral("DolgRegi_") + companyCode);
    employees.open();
    history.open();
    if (!employees.locate(QStringLiteral("DG_TORZSSZAM"), number))
        throw std::runtime_error("no such employee: " + number.toStdString());
    const RecordSnapshot before = SnapshotEmployeeRecord(employees);
    employees.edit();
    for (const auto& [name, value] : values) {
        Field& f = employees.fieldByName(name);
        if (value.isNull())
            f.clear();
        else if (f.dataType() == FieldType::Date && value.typeId() == QMetaType::Double)
            f.setAsDateTime(value.toDouble());
        else
            f.setValue(value);
    }
    employees.fieldByName(QStringLiteral("DG_ERVENYKEZD")).setAsDateTime(validFrom);
    PostEmployee(employees, history, &before);
    employees.close();
    history.close();
}

}  // namespace dv::test
