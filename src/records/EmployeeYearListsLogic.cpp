#include "records/EmployeeYearListsLogic.h"

#include <cmath>

#include "core/DataModule1.h"
#include "listkit/DataSetRows.h"
#include "listkit/ListConditions.h"
#include "platform/db/Query.h"
#include "records/PreviousYearTable.h"

namespace dv {

QHash<QString, PayElementFacts> ReadPayElementFacts(TDM1& dm) {
    QHash<QString, PayElementFacts> facts;
    Query q;
    q.setDatabaseName(dm.TableJogcim.databaseName());
    q.sql() << QStringLiteral("Select JC_KOD, JC_NEV, JC_JARULKOD, JC_JARULSOR, JC_EHOLEV From %1")
                   .arg(QuotedTable(dm.TableJogcim.tableName()));
    q.open();
    for (q.first(); !q.eof(); q.next())
        facts.insert(q.fieldByName(QStringLiteral("JC_KOD")).asString(),
                     {q.fieldByName(QStringLiteral("JC_NEV")).asString(),
                      q.fieldByName(QStringLiteral("JC_JARULKOD")).asString(),
                      static_cast<int>(q.fieldByName(QStringLiteral("JC_JARULSOR")).asInteger()),
                      q.fieldByName(QStringLiteral("JC_EHOLEV")).asString() == QLatin1String("I")});
    q.close();
    return facts;
}

void RowsOfKeyEmployee(ListConditions& where, DataSet& keys) {
    where.equals(QStringLiteral("SF_DGTORZSSZAM"), keys.fieldByName(QStringLiteral("SF_DGTORZSSZAM")).asString());
}

void LocateKeyEmployee(TDM1& dm, DataSetRows& employee) {
    Table& employees = dm.TableDolgozo;
    const QString number = dm.Query1.fieldByName(QStringLiteral("SF_DGTORZSSZAM")).asString();
    employee.setAvailable(employees.active() && employees.locate(QStringLiteral("DG_TORZSSZAM"), number));
}

Fraction ExactAmount(DataSet& rows, const char* field) {
    const Field& f = rows.fieldByName(QString::fromLatin1(field));
    if (f.isNull()) return Fraction();
    const double v = f.asFloat();
    // Whole forints, the usual case, are exact as they are; others go by their shortest decimal form.
    if (std::abs(v) < 9e15 && v == std::trunc(v)) return Fraction(static_cast<std::int64_t>(v));
    return Fraction::FromDouble(v);
}

}  // namespace dv
