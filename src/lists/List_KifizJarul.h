#pragma once
// The selection window of the list "Kifizetési lista levonásokkal" (report form and its logic in List_KifizJarulQR.h).

#include "listkit/ReportSelectionForm.h"
#include "lists/List_KifizJarulQR.h"

namespace dv {

class TList_KifizJarulForm : public OwnQueriesSelectionForm<TList_KifizJarulQRForm, KifizJarulSelection>,
                             public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_KifizJarulForm(TDM1& dm, QWidget* owner = nullptr);

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBoxListaDatum;

    KifizJarulSelection selection() const override;

protected:
    void FormShow() override;
};

}  // namespace dv
