#pragma once
// "EFO igazolás": the yearly certificate for a person employed under the simplified-employment scheme,
// for the personal income tax return: every payment of the chosen pay element with its payment date,
// month, working period, days of entitlement and amount, their totals, the wage-basis sentence chosen
// by the person's occupation code and the fixed texts of the form. One certificate per employee, each
// on a new page.

#include "listkit/QueryList.h"
#include "platform/base/Dates.h"

namespace dv {

// The days of a working period, both ends counted, from the dates' day numbers each rounded half away
// from zero; an empty date counts as day 0.
long long EntitlementDays(DateTime from, DateTime to);

class TList_EFOigazolasQRForm : public QueryListReport {
public:
    explicit TList_EFOigazolasQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

private:
    long long days_ = 0;
    double amount_ = 0;
    QString occupation_;  // DG_FEOR of the certificate's employee
};

}  // namespace dv
