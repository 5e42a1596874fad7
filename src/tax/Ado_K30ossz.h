#pragma once
// "Adó/K30,32 összesítés": compiles the K30 or the K32 forms of a range of workplaces and employees
// from the year's payroll rows. "K30 összesít" needs all four edits; "K32 összesít" is always offered.

#include "lists/ListSelectionForm.h"

class QCheckBox;
class QPushButton;

namespace dv {

class TAdo_K30osszForm : public ListSelectionForm {
    Q_OBJECT
public:
    explicit TAdo_K30osszForm(TDM1& dm, QWidget* owner = nullptr);
    ~TAdo_K30osszForm() override;

    MaskEdit* MaskEdit1;   // workplace from, to
    MaskEdit* MaskEdit2;
    MaskEdit* MaskEdit5;   // employee from, to
    MaskEdit* MaskEdit6;
    QCheckBox* CheckBox1;  // "Hozott táppénz összesítésével"
    QPushButton* BitBtn4;  // "K32 összesít"

    // Tag 30 compiles K30, tag 32 K32.
    void BitBtnOsszClick(int tag);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
};

}  // namespace dv
