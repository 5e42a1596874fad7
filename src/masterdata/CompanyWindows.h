#pragma once
// The company windows and the company switch in the running program: the switch over the program's
// per-company handles, the main window as the switch's shell, and the window registry entries.

#include <QString>

namespace dv {

class CompanySwitch;
class Table;
class TFomenuForm;

// The per-company handles the switch names (one per base, on the year's alias), until the data
// module owns them.
Table* CompanyHandle(const QString& base);

// Registers "TCegKivalForm" and "TTorzskezCegekForm", makes the company switch report to the main
// window, and gives the main window's start-up its company steps (when it runs on its own services).
void RegisterCompanyWindows(TFomenuForm& menu);
// The program's switch; nullptr before RegisterCompanyWindows.
CompanySwitch* ProgramCompanySwitch();

}  // namespace dv
