#pragma once
// The selection window of the list "Járulék összesítő" (report form and its logic in List_JarulOsszQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_JarulOsszQR.h"

namespace dv {

class TList_JarulOsszForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_JarulOsszForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_JarulOsszForm() override;

    MaskEdit* CurrencyEdit1;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBoxListaDatum;

    TList_JarulOsszQRForm* report() const { return report_.get(); }
    JarulOsszSelection selection() const;
    void run(const std::function<void()>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_JarulOsszQRForm> report_;
};

}  // namespace dv
