#pragma once
// "Szabadság lista": workplace by workplace, every employee with payroll rows there, the yearly holiday
// and sick-leave entitlement of the employee record and the holiday and sick-leave days taken, counted
// from the payroll rows of that workplace by the leave type of their pay element. Each workplace starts
// a new page.

#include <QHash>

#include "listkit/FilteredPayrollList.h"

namespace dv {

class TList_SzabQRForm : public FilteredPayrollReport {
public:
    explicit TList_SzabQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

private:
    // Prints the employee the group rows stand on and moves past that employee's rows.
    void printEmployee(Band& band);

    QHash<QString, QString> leaveTypes_;  // pay element code -> JC_SZABTIP
};

}  // namespace dv
