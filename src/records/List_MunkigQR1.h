#pragma once
// The employer's certificate on leaving ("Munkáltatói igazolás"): one page per employee of the shared
// query, with the sick-leave days of the employee's payroll rows, the pension fund membership and the
// place for the signatures.

#include "listkit/FilteredPayrollList.h"

namespace dv {

class TList_MunkigQR1Form : public FilteredPayrollReport {
public:
    explicit TList_MunkigQR1Form(TDM1& dm);
    void QuickRep1BeforePrint() override;

    DataSetRows& employee() { return employee_; }
    DataSetRows& fund() { return fund_; }

private:
    // One certificate: the employee's rows summed, the employee and the fund looked up, the page filled.
    void QRBand2BeforePrint(Band& band);

    DataSetRows employee_;
    DataSetRows fund_;
};

}  // namespace dv
