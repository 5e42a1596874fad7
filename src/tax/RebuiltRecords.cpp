#include "tax/RebuiltRecords.h"

#include "core/DataModule1.h"
#include "lists/ListConditions.h"
#include "lists/QueryList.h"
#include "pickers/PickerSupport.h"
#include "platform/db/Query.h"

namespace dv {

void DeleteRecordsOfPayrollRanges(TDM1& dm, const QString& formTable, const QString& keyField,
                                  const RangeSelection& s) {
    ListStatement statement;
    statement.lines << QStringLiteral("Delete From '%1'").arg(formTable)
                    << QStringLiteral("Where %1 In (Select SF_DGTORZSSZAM From '%2'")
                           .arg(keyField, dm.TableSzamfejt.tableName());
    ListConditions where(statement);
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
