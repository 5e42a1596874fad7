#pragma once
// The selection window of the list "Kifizetési lista" (report form and its logic in List_KifizQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_KifizQR.h"

namespace dv {

class TList_KifizForm : public PaymentDateAndPlacesForm {
    Q_OBJECT
public:
    explicit TList_KifizForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_KifizForm() override;

    TList_KifizQRForm* report() const { return report_.get(); }
    // The statement of the print button for the edits as they are.
    ListStatement statement() const;

protected:
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_KifizQRForm> report_;
};

}  // namespace dv
