#pragma once
// "Havi adó/Havi adóbevallás összesítés": month, employee range and kind of the per-person return
// sheets to compile, the button that brings the pay elements' return rows up to date, and the run with
// its message list and two progress bars (within a phase, and the four phases).

#include "listkit/CompilationWindow.h"

class QComboBox;
class QListWidget;
class QProgressBar;

namespace dv {

class TMABosszesitesForm : public CompilationWindow {
    Q_OBJECT
public:
    explicit TMABosszesitesForm(TDM1& dm, QWidget* owner = nullptr);

    MaskEdit* MaskEdit1;  // month
    MaskEdit* MaskEdit5;  // employee number from, to
    MaskEdit* MaskEdit6;
    QLabel* Label9;
    QLabel* Label10;
    QComboBox* ComboBox1;  // kind
    QPushButton* BitBtn3;  // "Jogcímek aktualizálása"
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar2;
    QListWidget* ListBox1;

    void BitBtn3Click();

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace dv
