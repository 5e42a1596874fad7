#include "records/EmployeeYearLists.h"

#include "core/DataModule1.h"
#include "listkit/ListConditions.h"
#include "platform/db/Query.h"
#include "platform/ui/MaskEdit.h"
#include "records/PreviousYearTable.h"

namespace dv {

WorkplaceEmployeeRangeForm::WorkplaceEmployeeRangeForm(TDM1& dm, const QString& caption, QWidget* owner)
    : ListSelectionForm(dm, caption, owner) {
    addWorkplaceAndEmployeeRangeLines(*this);
}

WorkplaceEmployeeRangeForm::~WorkplaceEmployeeRangeForm() {
    closeFunds();
}

void WorkplaceEmployeeRangeForm::useFunds() {
    Table& funds = dm().TableNyugP;
    if (funds.active()) return;
    funds.open();
    fundsOpened_ = true;
}

void WorkplaceEmployeeRangeForm::closeFunds() {
    if (fundsOpened_) dm().TableNyugP.close();
    fundsOpened_ = false;
}

void WorkplaceEmployeeRangeForm::done(int result) {
    ListSelectionForm::done(result);
    closeFunds();
}

ListStatement WorkplaceEmployeeRangeForm::employeesWithPayroll(const QStringList& extra) const {
    ListStatement s;
    s.lines << QStringLiteral("Select Distinct SF_DGTORZSSZAM From %1").arg(QuotedTable(dm().TableSzamfejt.tableName()))
            << QStringLiteral("Inner Join %1").arg(QuotedTable(dm().TableDolgozo.tableName()))
            << QStringLiteral("On SF_DGTORZSSZAM=DG_TORZSSZAM");
    ListConditions where(s);
    where.range(QStringLiteral("SF_DGTORZSSZAM"), MaskEdit5->value(), MaskEdit6->value());
    where.range(QStringLiteral("DG_MHKOD"), MaskEdit1->value(), MaskEdit2->value());
    for (const QString& condition : extra) where.fixed(condition);
    s.lines << QStringLiteral("Order By SF_DGTORZSSZAM");
    return s;
}

}  // namespace dv
