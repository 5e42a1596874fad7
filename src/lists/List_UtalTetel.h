#pragma once
// The selection window of the list "Utalandó tételek" (report form and its logic in List_UtalTetelQR.h).

#include "listkit/ReportSelectionForm.h"
#include "lists/List_UtalTetelQR.h"

namespace dv {

class TList_UtalTetelForm : public ReportSelectionForm<TList_UtalTetelQRForm> {
    Q_OBJECT
public:
    explicit TList_UtalTetelForm(TDM1& dm, QWidget* owner = nullptr);

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;
    MaskEdit* MaskEdit1;
    MaskEdit* MaskEdit2;

    TransferRanges ranges() const;
    // Recomputes the items (failures shown), then the listed items in the shared query for `preview`.
    void run(const std::function<void()>& preview) override;

protected:
    void FormShow() override;
};

}  // namespace dv
