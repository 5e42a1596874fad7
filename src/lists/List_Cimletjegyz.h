#pragma once
// The selection window of the list "Címletjegyzék" (report form and its logic in List_CimletjegyzQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_CimletjegyzQR.h"

namespace dv {

class TList_CimletjegyzForm : public PaymentDateAndPlacesForm {
    Q_OBJECT
public:
    explicit TList_CimletjegyzForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_CimletjegyzForm() override;

    TList_CimletjegyzQRForm* report() const { return report_.get(); }
    ListStatement statement() const;

protected:
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_CimletjegyzQRForm> report_;
};

}  // namespace dv
