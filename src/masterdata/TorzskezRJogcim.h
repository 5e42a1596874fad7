#pragma once
// "Törzskezelés/Rendszeres jogcím": the pay elements each employee gets or pays every month, with
// their amount or percent and, for a deduction, its beneficiary. Browsing walks every employee's rows;
// the employee and the element must exist (F2 picks them), the dates are checked on leaving them, and
// a new row starts with 0 as sequence number, amount and percent.

#include <memory>
#include <vector>

#include "platform/ui/MasterDataForm.h"

class QLabel;
class QTabWidget;

namespace dv {

class TDM1;
class DateEdit;
class DateFieldBinding;

class TTorzskezRJogcimForm : public MasterDataForm {
    Q_OBJECT
public:
    explicit TTorzskezRJogcimForm(TDM1& dm, QWidget* owner = nullptr);
    ~TTorzskezRJogcimForm() override;

    void TableNyitZar(int mode);
    void Frissit() override;
    // The existence checks of the employee and element fields.
    void DBEditExit(ValueLineEdit* field);

    ValueLineEdit* edit(const QString& field) const;
    QLabel* employeeName() const { return employeeName_; }
    QLabel* elementName() const { return elementName_; }
    QTabWidget* pages() const { return pages_; }

protected:
    void newRecordDefaults() override;
    void editingStarted() override;
    void browsingStarted() override;
    void beforePost() override;
    void deleteRecord() override;
    void browsePickList() override;
    void enterJump(QWidget* field, int tag) override;
    bool pickList(QWidget* field) override;

private:
    void SetRecurringDefaults();
    DateEdit* bindDate(DateEdit* edit, const QString& field, int tag);

    TDM1& dm_;
    QTabWidget* pages_ = nullptr;
    ValueLineEdit* employee_ = nullptr;
    ValueLineEdit* element_ = nullptr;
    QLabel* employeeName_ = nullptr;
    QLabel* elementName_ = nullptr;
    std::vector<std::unique_ptr<DateFieldBinding>> dateBindings_;
    std::vector<DateEdit*> dates_;
    bool checkingExit_ = false;
};

}  // namespace dv
