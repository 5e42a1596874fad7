#pragma once
// "Adó/K30,32 összesítés": compiles the K30 or the K32 forms of a range of workplaces and employees
// from the year's payroll rows. "K30 összesít" needs all four edits; "K32 összesít" is always offered.

#include "tax/KRangeForm.h"

class QCheckBox;

namespace dv {

class TAdo_K30osszForm : public KRangeForm<CompilationWindow> {
    Q_OBJECT
public:
    explicit TAdo_K30osszForm(TDM1& dm, QWidget* owner = nullptr);

    QCheckBox* CheckBox1;  // "Hozott táppénz összesítésével"

    // Tag 30 compiles K30, tag 32 K32.
    void BitBtnClick(int tag) override;
};

}  // namespace dv
