#pragma once
// The selection window of the list "Magán-nyugdíjpénztári lista" (report form and its logic in List_MNYPQR.h).

#include <QProgressBar>

#include "listkit/ListSelectionForm.h"
#include "lists/List_MNYPQR.h"

namespace dv {

class TList_MNYPForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges, public PaymentPlaceRange {
    Q_OBJECT
public:
    explicit TList_MNYPForm(TDM1& dm, QWidget* owner = nullptr);

    MaskEdit *CurrencyEdit1, *CurrencyEdit2;
    DateEdit *DateEdit1, *DateEdit2;
    MaskEdit *MaskEdit7, *MaskEdit8;
    QProgressBar* ProgressBar1;

    MnypSelection selection() const;
    bool run(const std::function<void(TList_MNYPQRForm&)>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
};

}  // namespace dv
