#pragma once
// The selection window of the list "Munkaügyi adatok" (report form and its logic in List_StatQR.h).

#include <QProgressBar>

#include "listkit/ListSelectionForm.h"
#include "lists/List_StatQR.h"

namespace dv {

class TList_StatForm : public ListSelectionForm {
    Q_OBJECT
public:
    explicit TList_StatForm(TDM1& dm, QWidget* owner = nullptr);

    MaskEdit* CurrencyEdit1;
    MaskEdit* MaskEdit1;
    MaskEdit* MaskEdit2;
    QLabel* Label5;
    QLabel* Label6;
    QProgressBar* ProgressBar1;

    StatSelection selection() const;
    // The work table built and, when that succeeded, the report over it given to `preview`.
    bool run(const std::function<void(TList_StatQRForm&)>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
};

}  // namespace dv
