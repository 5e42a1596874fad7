#include "tax/List_K30.h"

#include "core/DataModule1.h"
#include "listkit/ListReportPreview.h"
#include "tax/List_K30QR.h"

namespace dv {

TList_K30Form::TList_K30Form(TDM1& dm, QWidget* owner)
    : KRangeForm<ListSelectionForm>(
          dm, QStringLiteral("Adó/K30,32 lista"), QStringLiteral("List_K30Form"),
          {&dm.TableMhely, &dm.TableDolgozo, &dm.TableK30, &dm.TableK32, &dm.TableCegek}, owner) {
    k30_ = std::make_unique<TList_K30QRForm>(dm);
    k32_ = std::make_unique<TList_K32QRForm>(dm);
    finishButtons(QStringLiteral("K30"), QStringLiteral("K32"));
}

TList_K30Form::~TList_K30Form() = default;

void TList_K30Form::BitBtnClick(int tag) {
    if (tag == 30 && k30_) k30_->Run(ranges(), [this] { PreviewListReport(*k30_); });
    if (tag == 32 && k32_) k32_->Run(ranges(), [this] { PreviewListReport(*k32_); });
}

void TList_K30Form::FormClose() {
    k30_.reset();
    k32_.reset();
}

}  // namespace dv
