#pragma once
// The selection window of the list "Jogcím összesítő" (report form and its logic in List_JogcimOsszQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_JogcimOsszQR.h"

namespace dv {

class TList_JogcimOsszForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges, public PaymentPlaceRange {
    Q_OBJECT
public:
    explicit TList_JogcimOsszForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_JogcimOsszForm() override;

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    MaskEdit* MaskEdit7;
    MaskEdit* MaskEdit8;
    MaskEdit* MaskEdit9;   // project number from (may be blank)
    MaskEdit* MaskEdit10;  // project number to
    MaskEdit* MaskEdit11;  // collector from
    MaskEdit* MaskEdit12;  // collector to
    QCheckBox* CheckBox1;
    QCheckBox* CheckBoxListaDatum;

    TList_JogcimOsszQRForm* report() const { return report_.get(); }
    JogcimOsszSelection selection() const;
    // Generates the pages with the queries in place, then gives the queries back (also on failure).
    void run(const std::function<void()>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_JogcimOsszQRForm> report_;
};

}  // namespace dv
