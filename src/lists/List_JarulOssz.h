#pragma once
// The selection window of the list "Járulék összesítő" (report form and its logic in List_JarulOsszQR.h).

#include "listkit/ReportSelectionForm.h"
#include "lists/List_JarulOsszQR.h"

namespace dv {

class TList_JarulOsszForm : public OwnQueriesSelectionForm<TList_JarulOsszQRForm, JarulOsszSelection>,
                            public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_JarulOsszForm(TDM1& dm, QWidget* owner = nullptr);

    MaskEdit* CurrencyEdit1;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBoxListaDatum;

    JarulOsszSelection selection() const override;

protected:
    void FormShow() override;
};

}  // namespace dv
