#include "records/List_Foglig.h"

#include "core/DataModule1.h"
#include "listkit/ListReportPreview.h"

namespace dv {

TList_FogligForm::TList_FogligForm(TDM1& dm, QWidget* owner)
    : WorkplaceEmployeeRangeForm(dm, QStringLiteral("Eseti listák/Foglalkoztatói igazolás"), owner) {
    setObjectName(QStringLiteral("List_FogligForm"));
    for (Table* t : {&dm.TableErtekkeszlet, &dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt,
                     &dm.TableCegek})
        useTable(*t);
    report_ = std::make_unique<TList_FogligQRForm>(dm);
    finishLayout();
}

TList_FogligForm::~TList_FogligForm() = default;

void TList_FogligForm::BitBtn1Click() {
    RunFilteredPayrollList(dm(), statement(), *report_, [this] { PreviewListReport(*report_); });
}

void TList_FogligForm::FormClose() {
    report_.reset();
}

}  // namespace dv
