#pragma once
// The "EFO igazolás" window: the ranges, the pay element and the payment period chosen, the
// certificates previewed.

#include <QCheckBox>
#include <memory>

#include "listkit/ListSelectionForm.h"
#include "records/List_EFOigazolasQR.h"

namespace dv {

class TList_EFOigazolasForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges, public PaymentPlaceRange {
    Q_OBJECT
public:
    explicit TList_EFOigazolasForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_EFOigazolasForm() override;

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    MaskEdit* MaskEdit7;
    QCheckBox* CheckBox1;

    TList_EFOigazolasQRForm* report() const { return report_.get(); }
    ListStatement statement() const;

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_EFOigazolasQRForm> report_;
};

}  // namespace dv
