#pragma once
// The selection window of the list "Utalandó tételek" (report form and its logic in List_UtalTetelQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_UtalTetelQR.h"

namespace dv {

class TList_UtalTetelForm : public ListSelectionForm {
    Q_OBJECT
public:
    explicit TList_UtalTetelForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_UtalTetelForm() override;

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;
    MaskEdit* MaskEdit1;
    MaskEdit* MaskEdit2;

    TList_UtalTetelQRForm* report() const { return report_.get(); }
    TransferRanges ranges() const;
    // Recomputes the items (failures shown), then the listed items in the shared query for `preview`.
    void run(const std::function<void()>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_UtalTetelQRForm> report_;
};

}  // namespace dv
