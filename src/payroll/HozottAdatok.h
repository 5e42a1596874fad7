#pragma once
// "Törzskezelés/Hozott Adatok": amounts carried over from before for an employee and a month, typed
// into a grid of the pay elements "800" and above and stored as payroll rows with the recording date.
// The rules live in the carried-over session; the window binds its fields and buttons to it.

#include <memory>

#include "payroll/PayrollWindowSupport.h"
#include "payroll/PromptNotifier.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace dv {

class TDM1;
class Table;
class CarriedOverSession;
class DateEdit;
class DbGrid;
class MaskEdit;
class PayrollStore;

class THozottAdatokForm : public Form {
    Q_OBJECT
public:
    explicit THozottAdatokForm(TDM1& dm, QWidget* owner = nullptr);
    ~THozottAdatokForm() override;

    CarriedOverSession& session() { return *session_; }
    void Adatbeker();
    void Frissit();
    void GombLetilt();
    void GombEngedelyez();

protected:
    void showEvent(QShowEvent* event) override;
    void enterPressed(QWidget* field) override;
    bool pickList(QWidget* field) override;
    bool canClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void proposeDate();
    void SzerkesztesExit(QWidget* field);
    void Mehet();
    void BitBtnClick(int tag);
    void BitBtn10Click();
    void postPending();

    TDM1& dm_;
    PromptNotifier notifier_;
    std::unique_ptr<PayrollStore> store_;
    std::unique_ptr<CarriedOverSession> session_;
    ReadOnlyTables tables_;
    bool loadRequest_ = false;
    bool shown_ = false;
    bool inExit_ = false;
    MaskEdit* month_ = nullptr;
    DateEdit* date_ = nullptr;
    MaskEdit* employee_ = nullptr;
    QLabel* employeeName_ = nullptr;  // Label6
    DbGrid* grid_ = nullptr;
    QPushButton* save_ = nullptr;     // BitBtn11
    QPushButton* discard_ = nullptr;  // BitBtn9
    QPushButton* exit_ = nullptr;     // BitBtn10
};

}  // namespace dv
