#pragma once
// The selection window of the list "Jogcím összesítő" (report form and its logic in List_JogcimOsszQR.h).

#include "listkit/ReportSelectionForm.h"
#include "lists/List_JogcimOsszQR.h"

namespace dv {

class TList_JogcimOsszForm : public OwnQueriesSelectionForm<TList_JogcimOsszQRForm, JogcimOsszSelection>,
                             public WorkplaceAndEmployeeRanges,
                             public PaymentPlaceRange {
    Q_OBJECT
public:
    explicit TList_JogcimOsszForm(TDM1& dm, QWidget* owner = nullptr);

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

    JogcimOsszSelection selection() const override;

protected:
    void FormShow() override;
};

}  // namespace dv
