#pragma once
// "Havi adó/EV havi adóbevallás adatszolgáltatás": the sole trader's own monthly return of a range of
// months, written into the folder the window shows under a name it composes. The owner and the
// company's sole-trader data are found when the window opens and shown read-only.

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace dv {

class MaskEdit;
class TDM1;

class TMABEVadatszForm : public Form {
    Q_OBJECT
public:
    explicit TMABEVadatszForm(TDM1& dm, QWidget* owner = nullptr);
    ~TMABEVadatszForm() override;

    MaskEdit* MaskEdit1;  // first month
    MaskEdit* MaskEdit2;  // last month
    MaskEdit* MaskEdit5;  // the owner's employee number
    QLabel* Label9;       // the owner's name
    QComboBox* ComboBox1;
    QLineEdit* Edit3;     // sole-trader tax identifier
    QLineEdit* Edit5;     // insurance relation code of the return
    MaskEdit* MaskEdit3;  // TEAOR
    QLineEdit* Edit2;     // main activity
    QLineEdit* Edit1;     // folder
    QPushButton* BitBtn5;
    QLineEdit* Edit4;     // file
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar2;
    QListWidget* ListBox1;

    void FormShow();
    void BuildSoleTraderFileName();
    void UpdateExportButton();
    void BitBtn5Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool formKeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString companyCode() const;
    bool companyFound() const;
    // Leaving a month: "03" is written "3"; a month outside 1 to 12 is refused.
    void monthExit(MaskEdit* month);

    TDM1& dm_;
    bool shown_ = false;
};

}  // namespace dv
