#pragma once
// "Szerviz/Javítás": the service tool that recodes wrongly given January discounts and lists each
// row it recoded. The work is RepairWrongDiscounts; the window runs it and shows its report.

#include <memory>

#include "platform/ui/Form.h"

class QListWidget;
class QProgressBar;
class QPushButton;

namespace dv {

class TDM1;
class MaskEdit;
class PayrollStore;

class TSzervizJavForm : public Form {
    Q_OBJECT
public:
    explicit TSzervizJavForm(TDM1& dm, QWidget* owner = nullptr);
    ~TSzervizJavForm() override;

    void BitBtn1Click();
    void NyomtatasMehet();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDM1& dm_;
    std::unique_ptr<PayrollStore> store_;
    QPushButton* run_ = nullptr;
    QPushButton* exit_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QListWidget* list_ = nullptr;
    MaskEdit* ranges_[4] = {};  // MaskEdit1, MaskEdit2, MaskEdit5, MaskEdit6
    bool shown_ = false;
};

}  // namespace dv
