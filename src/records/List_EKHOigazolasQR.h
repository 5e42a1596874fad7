#pragma once
// "Eseti listák/EKHO igazolás": the yearly certificate given to one employee on the income taxed under
// the simplified public-burden contribution (EKHO) and the EKHO deducted from it, split by rate, with
// the months of entitlement. The figures are sums over all the employee's payroll rows of the
// processing year, computed while the page prints.

#include "listkit/CurrentRecordReport.h"

namespace dv {

// The figures of the certificate, over the payroll rows of one employee.
struct EkhoFigures {
    double income = 0;       // "282A"
    long long months = 0;    // payroll months with a "282A" row
    double deducted15 = 0;   // "320A", "320B", "320C"
    double deducted111 = 0;  // "340C"
    double incomeTax = 0;    // "320A", the personal income tax part of the 15 %
};
EkhoFigures SumEkhoFigures(TDM1& dm, const QString& employee);

// The page for the employee the employee handle stands on.
class TList_EKHOigazolasQRForm : public CurrentRecordReport {
public:
    explicit TList_EKHOigazolasQRForm(TDM1& dm);

private:
    void QRBand1BeforePrint(Band& band);
};

}  // namespace dv
