#include "masterdata/PayElementStore.h"

#include "masterdata/ReferenceCheck.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace dv {

bool PayElementInPayroll(Table& payroll, const QString& code) {
    return IsReferenced(payroll, QStringLiteral("SF_JCKOD"), code);
}

void DeletePayElementWithRecurring(Table& payElements, Table& recurring) {
    const QString code = payElements.fieldByName(QStringLiteral("JC_KOD")).asString();
    QString folder, recurringTable;
    SplitTableText(recurring.tableName(), &folder, &recurringTable);
    std::shared_ptr<Database> db = payElements.database();
    try {
        Transaction tx(*db);
        db->exec(QStringLiteral("DELETE FROM %1 WHERE RJ_JCKOD = ?1").arg(QuoteIdentifier(recurringTable)),
                 {code});
        db->noteChange(recurringTable);
        payElements.remove();
        tx.commit();
    } catch (...) {
        // Rolled back: the handle shows the stored rows again.
        payElements.refresh();
        throw;
    }
    if (recurring.active()) recurring.refresh();
}

}  // namespace dv
