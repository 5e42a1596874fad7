#pragma once
// "Havi adó/EV havi adóbevallás adatszolgáltatás": the sole trader's own monthly return of a range of
// months, written into the folder the window shows under a name it composes. The owner and the
// company's sole-trader data are found when the window opens and shown read-only.

#include <memory>

#include "platform/ui/ExportWindow.h"

class QComboBox;
class QListWidget;

namespace dv {

class Database;
class MaskEdit;
class ReturnFileFolder;
class TDM1;

class TMABEVadatszForm : public ExportWindow {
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
    ReturnFileFolder* folder;
    QLineEdit* Edit1;      // the folder's line
    QPushButton* BitBtn5;  // the folder's "..."
    QLineEdit* Edit4;      // the file's line
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar2;
    QListWidget* ListBox1;

    void FormShow();
    void BuildSoleTraderFileName();
    void UpdateExportButton();
    void BitBtn1Click();

protected:
    void firstShow() override { FormShow(); }
    void restButtons(const std::vector<QPushButton*>&) override { UpdateExportButton(); }
    bool formKeyDown(QKeyEvent* event) override;
    // A month left: refused outside 1 to 12, and the file's name composed again.
    void fieldLeft(QWidget* month) override;

private:
    QString companyCode() const;
    bool companyFound() const;
    std::shared_ptr<Database> database() const;

    TDM1& dm_;
    mutable std::shared_ptr<Database> db_;
};

}  // namespace dv
