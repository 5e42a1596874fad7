#pragma once
// "Szabadság keret felhasználás": for each employee of the ranges the yearly holiday and sick-leave
// entitlement, then every payroll item of a leave-type pay element with its period and its days under
// holiday or sick leave, and the days used of each kind. Employees come from the employee table, so one
// without any leave item is listed with the entitlements alone.

#include <memory>

#include "listkit/ListSelectionForm.h"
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

class TList_SzabKerFelhForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    explicit TList_SzabKerFelhForm(TDM1& dm, QWidget* owner = nullptr);
    ~TList_SzabKerFelhForm() override;

    TList_SzabKerFelhQRForm* report() const { return report_.get(); }
    ListStatement statement() const;
    // Generates with the queries in place, then gives them back (also on failure).
    void run(const std::function<void()>& preview);

protected:
    void FormShow() override;
    void BitBtn1Click() override;
    void FormClose() override;

private:
    std::unique_ptr<TList_SzabKerFelhQRForm> report_;
};

}  // namespace dv
