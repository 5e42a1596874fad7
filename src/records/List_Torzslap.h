#pragma once
// "Listázás/Dolgozó": the selection window of the employee master sheets. The user gives a range of
// employee numbers and may ask for name order; "Lekérdezés" previews one sheet per employee.

#include <memory>

#include "listkit/ListSelectionForm.h"

class QCheckBox;
class QLabel;

namespace dv {

class TList_TorzslapQRForm;

class TList_TorzslapForm : public ListSelectionForm {
    Q_OBJECT
public:
    explicit TList_TorzslapForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_TorzslapForm() override;

    MaskEdit* MaskEdit5;  // employee number from
    MaskEdit* MaskEdit6;  // employee number to
    QLabel* Label5;       // the names beside them
    QLabel* Label6;
    QCheckBox* CheckBox1;  // "ABC sorrend :"

    TList_TorzslapQRForm* report() const { return report_.get(); }

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_TorzslapQRForm> report_;
};

}  // namespace dv
