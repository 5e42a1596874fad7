#pragma once
// "Adó/M29 összesítés": compiles the employer's tax assessment sheets (kind "E") of a range of workplaces
// and tax ids from the income certificates of the employees whose declaration asks for it.

#include "listkit/CompilationWindow.h"

class QPushButton;

namespace dv {

class TAdo_M29osszForm : public CompilationWindow {
    Q_OBJECT
public:
    explicit TAdo_M29osszForm(TDM1& dm, QWidget* owner = nullptr);

    MaskEdit* MaskEdit1;  // workplace from, to
    MaskEdit* MaskEdit2;
    MaskEdit* MaskEdit5;  // tax id from, to
    MaskEdit* MaskEdit6;
    QLabel* Label5;  // the workplaces' names
    QLabel* Label6;

    void M29osszesit();

protected:
    void FormShow() override;
    void BitBtn1Click() override;
};

}  // namespace dv
