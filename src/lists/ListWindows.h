#pragma once
// The payroll lists in the window registry, under the class names the main menu opens.

namespace dv {

class TDM1;

void RegisterListWindows(TDM1& dm);

}  // namespace dv
