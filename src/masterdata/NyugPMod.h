#pragma once
// "Szerviz/Nyugdíjpénztárak karbantartása": the common list of pension funds in a grid. The fund
// table is writable only while this window is open; a fund's type is chosen from value set "P"; a fund
// is not saved without its code.

#include "platform/ui/GridEditForm.h"

namespace dv {

class TDM1;

class TNyugPModForm : public GridEditForm {
    Q_OBJECT
public:
    explicit TNyugPModForm(TDM1& dm, QWidget* owner = nullptr);
    ~TNyugPModForm() override;

    // "<EK_ERTEK> <EK_ERTEKNEV>" of every row of value set "P", in the value-set table's order.
    static QStringList FundTypeChoices(TDM1& dm);

private:
    TDM1& dm_;
};

}  // namespace dv
