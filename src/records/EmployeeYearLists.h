#pragma once
// What the yearly lists of single employees over a workplace range and an employee range share: the
// selection window with its two ranges ("Munkahely (F2) :", "Dolgozó (F2) :") and the statement of the
// employees with payroll rows whose present workplace lies in the range; what they share beyond the
// window is in EmployeeYearListsLogic.h.

#include <QHash>
#include <QString>
#include <QStringList>

#include "listkit/ListSelectionForm.h"
#include "listkit/QueryList.h"
#include "records/EmployeeYearListsLogic.h"

namespace dv {

// A workplace range (MaskEdit1, MaskEdit2) and an employee range (MaskEdit5, MaskEdit6), all four
// required; Enter on MaskEdit6 goes to the print button. A window adds its own options and then
// calls finishLayout.
class WorkplaceEmployeeRangeForm : public ListSelectionForm, public WorkplaceAndEmployeeRanges {
    Q_OBJECT
public:
    WorkplaceEmployeeRangeForm(TDM1& dm, const QString& caption, QWidget* owner = nullptr);
    ~WorkplaceEmployeeRangeForm() override;

protected:
    // The distinct employee numbers with payroll rows in the employee range whose present workplace
    // (DG_MHKOD, not the workplace on the rows) lies in the workplace range, by number; `extra` are
    // fixed conditions of the list's own.
    ListStatement employeesWithPayroll(const QStringList& extra = {}) const;
    // The pension funds open while the window is, as the data module keeps them (read-only); closed
    // again with the window when this opened them.
    void useFunds();
    void done(int result) override;

private:
    void closeFunds();
    bool fundsOpened_ = false;
};

}  // namespace dv
