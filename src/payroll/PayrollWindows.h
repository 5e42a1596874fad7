#pragma once
// The payroll windows in the window registry, each opened over the data module it is given: the
// payroll window once per mode ("TSzamfejtForm(0)" individual, "TSzamfejtForm(1)" group), the
// carried-over data and the discount repair tool.

namespace dv {

class TDM1;

void RegisterPayrollWindows(TDM1& dm);

}  // namespace dv
