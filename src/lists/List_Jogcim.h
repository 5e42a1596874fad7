#pragma once
// The selection window of the list "Listázás jogcímenként" (report form and its logic in List_JogcimQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_JogcimQR.h"

namespace dv {

class TList_JogcimForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges, public PaymentPlaceRange {
    Q_OBJECT
public:
    explicit TList_JogcimForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_JogcimForm() override;

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    MaskEdit* MaskEdit7;
    QLabel* Label31;

    TList_JogcimQRForm* report() const { return report_.get(); }
    ListStatement statement() const;
    JogcimEcho echo() const;

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_JogcimQRForm> report_;
};

}  // namespace dv
