#pragma once
// "Szabadság keret felhasználás": for each employee of the ranges the yearly holiday and sick-leave
// entitlement, then every payroll item of a leave-type pay element with its period and its days under
// holiday or sick leave, and the days used of each kind. Employees come from the employee table, so one
// without any leave item is listed with the entitlements alone.

#include "listkit/QueryList.h"
#include "platform/db/Query.h"

namespace dv {

class TList_SzabKerFelhQRForm : public ListReportForm {
public:
    explicit TList_SzabKerFelhQRForm(TDM1& dm);
    void QuickRep1BeforePrint() override;

    // Opens the employees of the statement; the items are fetched for each employee as it prints.
    void open(const ListStatement& employees);
    // Closes both queries and empties their statements.
    void release();

    Query Query1;  // the employees: pDOLGOZO, DG_NEV, DG_MHKOD, DG_SZABKER, DG_BETEGSZABKER
    Query Query2;  // the current employee's leave items

private:
    void openItems();

    DataSetRows employee_{Query1};
    DataSetRows item_{Query2};
    long long holidayUsed_ = 0;
    long long sickLeaveUsed_ = 0;
};

}  // namespace dv
