#pragma once
// The company windows and the company switch in the running program: the switch over the program's
// per-company handles, the main window as the switch's shell, and the window registry entries.

#include <QString>

namespace dv {

class CompanySwitch;
class Table;
class TFomenuForm;

// The per-company handle of a base: the data module's when there is one, otherwise one kept here
// (one per base, on the company windows' database).
Table* CompanyHandle(const QString& base);

// Registers "TCegKivalForm" and "TTorzskezCegekForm", makes the company switch report to the main
// window, and gives the main window's start-up its company steps (when it runs on its own services).
void RegisterCompanyWindows(TFomenuForm& menu);
// The program's switch; nullptr before RegisterCompanyWindows.
CompanySwitch* ProgramCompanySwitch();

}  // namespace dv
