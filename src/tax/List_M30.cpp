#include "tax/List_M30.h"

#include <QPushButton>

#include "core/DataModule1.h"
#include "listkit/ListReportPreview.h"
#include "platform/ui/MaskEdit.h"
#include "tax/List_M30QR.h"

namespace dv {

TList_M30Form::TList_M30Form(TDM1& dm, QWidget* owner) : ListSelectionForm(dm, QStringLiteral("Adó/M30 lista"), owner) {
    setObjectName(QStringLiteral("List_M30Form"));
    for (Table* t : {&dm.TableMhely, &dm.TableDolgozo, &dm.TableCegek})
        useTable(*t);
    report_ = std::make_unique<TList_M30QRForm>(dm);

    addWorkplaceAndEmployeeRangeLines(*this);
    BitBtn1->setText(QStringLiteral("Lekérdezés"));
    finishLayout();
}

TList_M30Form::~TList_M30Form() = default;

void TList_M30Form::FormShow() {
    presetRangesFromPayroll(*this);
}

void TList_M30Form::BitBtn1Click() {
    if (!report_) return;
    report_->Run({MaskEdit1->value(), MaskEdit2->value(), MaskEdit5->value(), MaskEdit6->value()},
                 [this] { PreviewListReport(*report_); });
}

void TList_M30Form::FormClose() {
    report_.reset();
}

}  // namespace dv
