#pragma once
// "Szerviz/Utalandó tételek karbantartása": the company's items to transfer in a grid. The employee
// field an item selects by (UT_DOLGKAPCS) must be a column of the employee table.

#include "platform/ui/GridEditForm.h"

class QLabel;

namespace dv {

class TDM1;

class TUtalModForm : public GridEditForm {
    Q_OBJECT
public:
    explicit TUtalModForm(TDM1& dm, QWidget* owner = nullptr);
    ~TUtalModForm() override;

    QLabel* codeLabel() const { return code_; }
    QLabel* nameLabel() const { return name_; }

protected:
    bool rowAcceptable() override;
    void afterMove() override;

private:
    TDM1& dm_;
    QLabel* code_ = nullptr;
    QLabel* name_ = nullptr;
};

}  // namespace dv
