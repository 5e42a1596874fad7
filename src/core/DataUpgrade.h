#pragma once
// Brings one table set (the templates, or a company's tables) up to this year's state, in place, through
// the data module's handles as they are named when it is called: empty employee flags become "N", some
// pay elements' monthly-return and certificate rows are corrected, the wage elements' flags of the absence
// fee's average are corrected where they are still the old template's, and the pay elements this year added
// are appended when missing, and the payroll table gets the indexes it lacks. It also test-opens every core table of the set, so a set with a missing
// table or field is found here. Running it again on an upgraded set changes nothing.
//
// Each step that writes runs in one transaction: a failure leaves that step's tables as they were before
// it (earlier steps stay done), closes the handles it opened, and reaches the caller.

namespace dv {

class TDM1;

void UpgradeCompanyData(TDM1& dm);

}  // namespace dv
