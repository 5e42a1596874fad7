#pragma once
// Everything the running program wires together, in one object that main owns for the program's run:
// the data module, the open company, the main window, the backup and company windows and the
// master-data windows in the registry, and the hooks of the program log and the PDF export. The
// measurement tools build the same object, so what they report is what the program does.

#include "app/CompanyWindows.h"
#include "app/Fomenu.h"
#include "core/DataModule1.h"
#include "masterdata/CompanyContext.h"

namespace dv {

class ProgramWiring {
public:
    ProgramWiring();
    // Takes back every hook that points into this object: nothing reaches it once it is gone.
    ~ProgramWiring();
    ProgramWiring(const ProgramWiring&) = delete;
    ProgramWiring& operator=(const ProgramWiring&) = delete;

    TDM1& dataModule() { return dataModule_; }
    CompanyContext& company() { return company_; }
    TFomenuForm& mainWindow() { return window_; }

private:
    // Declaration order is construction order: the window needs the module, the company windows both.
    TDM1 dataModule_;
    CompanyContext company_;
    TFomenuForm window_;
    ProgramCompanyWindows companyWindows_;
};

}  // namespace dv
