#pragma once
// The data service windows in the window registry, under the names the main menu opens, each over the
// data module it is given.

namespace dv {

class TDM1;

void RegisterDataServiceWindows(TDM1& dm);

}  // namespace dv
