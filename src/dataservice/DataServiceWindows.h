#pragma once
// The windows of the data services in the window registry, each opened over the data module it is
// given, under the names the main menu opens.

namespace dv {

class TDM1;

void RegisterDataServiceWindows(TDM1& dm);

}  // namespace dv
