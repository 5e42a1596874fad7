#pragma once
// The selection window of the list "Kifizetési lista levonásokkal" (report form and its logic in List_KifizJarulQR.h).

#include "listkit/ListSelectionForm.h"
#include "lists/List_KifizJarulQR.h"

namespace dv {

class TList_KifizJarulForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_KifizJarulForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_KifizJarulForm() override;

    MaskEdit* CurrencyEdit1;
    MaskEdit* CurrencyEdit2;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBoxListaDatum;

    TList_KifizJarulQRForm* report() const { return report_.get(); }
    // The statements and echo of the print button for the edits as they are.
    KifizJarulSelection selection() const;
    // Generates the pages with the queries in place, then gives the queries back (also on failure).
    void run(const std::function<void()>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_KifizJarulQRForm> report_;
};

}  // namespace dv
