#include "records/List_NYENYI.h"

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "listkit/ListReportPreview.h"
#include "platform/db/Query.h"
#include "records/PreviousYearTable.h"

namespace dv {

TList_NYENYIForm::TList_NYENYIForm(TDM1& dm, QWidget* owner)
    : WorkplaceEmployeeRangeForm(dm, QStringLiteral("Eseti listák/NYENYI ") + ProcessingYear(), owner) {
    setObjectName(QStringLiteral("List_NYENYIForm"));
    for (Table* t : {&dm.TableErtekkeszlet, &dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo,
                     &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    useFunds();
    report_ = std::make_unique<TList_NYENYIQRForm>(dm);
    finishLayout();
}

TList_NYENYIForm::~TList_NYENYIForm() = default;

ListStatement TList_NYENYIForm::statement() const {
    // Only employees with a legal-relationship code of the record.
    return employeesWithPayroll({QStringLiteral("SF_DGTORZSSZAM In (Select Distinct DG_TORZSSZAM From %1 "
                                                "Where DG_NYENYIJOGVKOD > '00')")
                                     .arg(QuotedTable(dm().TableDolgozo.tableName()))});
}

void TList_NYENYIForm::BitBtn1Click() {
    RunFilteredPayrollList(dm(), statement(), *report_, [this] { PreviewListReport(*report_); });
}

void TList_NYENYIForm::FormClose() {
    report_.reset();
}

}  // namespace dv
