#include "records/List_MunkidoKedv.h"

#include "core/DataModule1.h"
#include "listkit/ListReportPreview.h"

namespace dv {

TList_MunkidoKedvForm::TList_MunkidoKedvForm(TDM1& dm, QWidget* owner)
    : SingleEmployeeForm(dm, QStringLiteral("Eseti listák/Munkaidő kedvezmény"),
                         QStringLiteral("List_MunkidoKedvForm"), owner) {
    report_ = std::make_unique<TList_MunkidoKedvQRForm>(dm);
}

TList_MunkidoKedvForm::~TList_MunkidoKedvForm() = default;

void TList_MunkidoKedvForm::BitBtn1Click() {
    RunQueryList(dm().Query1, WorkingTimeAllowanceStatement(dm(), employeeNumber()), [&] {
        if (locateEmployee()) PreviewListReport(*report_);
    });
}

void TList_MunkidoKedvForm::FormClose() {
    report_.reset();
}

}  // namespace dv
