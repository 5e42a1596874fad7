#include "records/List_EKHOigazolas.h"

#include "listkit/ListReportPreview.h"

namespace dv {

TList_EKHOigazolasForm::TList_EKHOigazolasForm(TDM1& dm, QWidget* owner)
    : SingleEmployeeForm(dm, QStringLiteral("Eseti listák/EKHO igazolás"),
                         QStringLiteral("List_EKHOigazolasForm"), owner) {
    report_ = std::make_unique<TList_EKHOigazolasQRForm>(dm);
}

TList_EKHOigazolasForm::~TList_EKHOigazolasForm() = default;

void TList_EKHOigazolasForm::BitBtn1Click() {
    if (locateEmployee()) PreviewListReport(*report_);
}

void TList_EKHOigazolasForm::FormClose() {
    report_.reset();
}

}  // namespace dv
