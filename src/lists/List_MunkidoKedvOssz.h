#pragma once
// The selection window of the list "Munkaidő kedvezmény összesítő" (report form and its logic in List_MunkidoKedvOsszQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_MunkidoKedvOsszQR.h"

namespace dv {

class TList_MunkidoKedvOsszForm : public ListSelectionForm {
    Q_OBJECT
public:
    explicit TList_MunkidoKedvOsszForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_MunkidoKedvOsszForm() override;

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;

    TList_MunkidoKedvOsszQRForm* report() const { return report_.get(); }
    ListStatement statement() const;

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_MunkidoKedvOsszQRForm> report_;
};

}  // namespace dv
