#pragma once
// "Új jogcím": one pay item of the loaded month added or changed. The dialog prepares a row of the
// session's working copy through the pay item model and neither posts nor cancels it: the payroll
// window does, by the dialog's result.

#include <QHash>
#include <memory>
#include <vector>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace dv {

class TDM1;
class DataFieldBinding;
class MaskEdit;
class PayItemModel;
class PayrollSession;
class ValueLineEdit;

class TUjJogcimForm : public Form {
    Q_OBJECT
public:
    TUjJogcimForm(TDM1& dm, PayrollSession& session, QWidget* owner = nullptr);
    ~TUjJogcimForm() override;

    // 0 new item, 1 change the working copy's current row.
    void UjJogcimBeallit(int mode);
    PayItemModel& model() { return *model_; }
    void Frissit();

protected:
    void showEvent(QShowEvent* event) override;
    void enterPressed(QWidget* field) override;
    bool pickList(QWidget* field) override;
    bool canClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindFields();
    void setValueFieldsEnabled(bool on);
    void SzerkesztesExit(QWidget* field);
    void codeExit();

    TDM1& dm_;
    PayrollSession& session_;
    std::unique_ptr<PayItemModel> model_;
    std::vector<std::unique_ptr<DataFieldBinding>> bindings_;
    MaskEdit* code_ = nullptr;
    QLabel* codeName_ = nullptr;       // Label13
    QLabel* workplaceName_ = nullptr;  // Label14
    QHash<int, ValueLineEdit*> fields_;  // by Tag; the period dates under 20 and 21
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool bound_ = false;
};

}  // namespace dv
