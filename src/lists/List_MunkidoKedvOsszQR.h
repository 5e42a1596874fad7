#pragma once
// "Munkaidő kedvezmény összesítő": for a range of months, every employee and payment date with a
// working-time allowance ("108"), the contribution base and amount of that payment's "390" rows, and
// the totals of the period. The shared query holds the employee and date pairs; the payroll handle is
// filtered to one pair's rows at a time, of any month (a "390" row of another month on the same
// payment belongs to it).

#include <functional>
#include <memory>

#include "listkit/FilteredPayrollList.h"

namespace dv {

class TList_MunkidoKedvOsszQRForm : public FilteredPayrollReport {
public:
    explicit TList_MunkidoKedvOsszQRForm(TDM1& dm, std::function<QString()> echoPeriod = {});
    void QuickRep1BeforePrint() override;

private:
    double baseTotal_ = 0;
    double amountTotal_ = 0;
};

}  // namespace dv
