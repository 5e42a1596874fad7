#pragma once
// "Kifizetési lista": for one payment date, every employee's net payable ("750") grouped by payment
// place, one payment place per page, each line with a dotted place for the signature, and the place's
// total. The shared query holds the payment places with rows on the date; the payroll handle is
// filtered to one place's net payable rows at a time.

#include <memory>

#include "listkit/FilteredPayrollList.h"

namespace dv {

class TList_KifizQRForm : public FilteredPayrollReport {
public:
    explicit TList_KifizQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

private:
    Band* header_;
    double placeTotal_ = 0;
};

}  // namespace dv
