#pragma once
// "Havi adó/Havi adóbevallás összesített adatok összesítés": month and kind of the employer's sheets to
// compile from the persons' sheets, the run with its two progress bars (person headers, and the stages).

#include "listkit/CompilationWindow.h"

class QComboBox;
class QProgressBar;

namespace dv {

class TMABOSZosszesitesForm : public CompilationWindow {
    Q_OBJECT
public:
    explicit TMABOSZosszesitesForm(TDM1& dm, QWidget* owner = nullptr);

    MaskEdit* MaskEdit1;   // month
    QComboBox* ComboBox1;  // kind
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar2;

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace dv
