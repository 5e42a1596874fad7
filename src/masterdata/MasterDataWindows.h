#pragma once
// The master-data windows of payment places, workplaces, value sets, the calendar, the items to
// transfer and the pension funds in the window registry, each opened over the data module it is given.

namespace dv {

class TDM1;

void RegisterMasterDataWindows(TDM1& dm);

}  // namespace dv
