#include "tax/RebuiltRecords.h"

#include "core/DataModule1.h"
#include "listkit/ListConditions.h"
#include "listkit/QueryList.h"
#include "platform/db/Query.h"
#include "platform/db/WhereClause.h"

namespace dv {

void DeleteRecordsOfPayrollRanges(TDM1& dm, const QString& formTable, const QString& keyField,
                                  const RangeSelection& s) {
    ListStatement statement;
    // Each record looks for a payroll row of its employee through the payroll's index, instead of the
    // whole range of payroll rows being gathered first: the cost follows the records, not the year.
    statement.lines << QStringLiteral("Delete From '%1'").arg(formTable)
                    << QStringLiteral("Where Exists (Select 1 From '%1'").arg(dm.TableSzamfejt.tableName());
    ListConditions where(statement);
    where.fixed(QStringLiteral("SF_DGTORZSSZAM = %1").arg(keyField));
    where.range(QStringLiteral("SF_DGTORZSSZAM"), s.employeeFrom, s.employeeTo);
    where.range(QStringLiteral("SF_DGMHKOD"), s.workplaceFrom, s.workplaceTo);
    statement.lines << QStringLiteral(")");
    Query& q = dm.Query1;
    SharedQueryUse use(q);
    q.sql() << statement.lines;
    for (const auto& [name, value] : statement.values) BindVariant(q.paramByName(name), value);
    q.execSQL();
}

}  // namespace dv
