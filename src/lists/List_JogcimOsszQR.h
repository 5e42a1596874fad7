#pragma once
// "Jogcím összesítő" (printed as "Bérösszesítő"): the payroll rows of a selection totalled per pay
// element code: amount, days and hours, and with "Tételes :" every row of the code with its employee
// before the code's total line. There is no grand total over the codes.
//
// The report form owns its three queries: the codes, the rows and the totals per code. The rows and the
// totals run in code order like the codes, so the report walks them in step with the codes (one
// statement each for the whole list, not two per code).

#include <functional>
#include <memory>

#include "listkit/QueryList.h"
#include "platform/db/Query.h"

namespace dv {

// What the print handler gives the report: the three statements and the echo of the selection.
struct JogcimOsszSelection {
    ListStatement codes;   // pJOGCIM, in code order
    ListStatement rows;    // the rows, by code and employee number
    ListStatement totals;  // SF_JCKOD, Osszeg, Nap, Ora, in code order
    QString months, dates, workplaces, employees, payElements;
    bool itemized = false;
};

class TList_JogcimOsszQRForm : public OwnQueriesReport {
public:
    explicit TList_JogcimOsszQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

    // Opens the queries for the selection (releaseQueries() gives them back).
    void open(const JogcimOsszSelection& selection);

    Query Query1;  // the codes
    Query Query2;  // the rows of the codes
    Query Query3;  // the totals of the codes

private:
    // Whether Query2 stands on a row of the current code (rows before it are skipped).
    bool onCodesRow();

    JogcimOsszSelection selection_;
    QString code_;  // the code whose rows are printing
};

}  // namespace dv
