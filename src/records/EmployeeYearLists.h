#pragma once
// What the yearly lists of single employees over a workplace range and an employee range share: the
// selection window with its two ranges ("Munkahely (F2) :", "Dolgozó (F2) :"), the statement of the
// employees with payroll rows whose present workplace lies in the range, and the facts of the pay
// elements that the lists classify the payroll rows by, read once per run.

#include <QHash>
#include <QString>
#include <QStringList>

#include "listkit/ListSelectionForm.h"
#include "listkit/QueryList.h"
#include "platform/base/Rounding.h"

namespace dv {

class DataSet;
class DataSetRows;
class ListConditions;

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

// The pay element facts the yearly lists read for each payroll row, by code.
struct PayElementFacts {
    QString name;          // JC_NEV
    QString absenceCode;   // JC_JARULKOD
    int contributionRow;   // JC_JARULSOR (0 when unset)
    bool percentHealth;    // JC_EHOLEV = "I"
};
// Every pay element of the current company; a code missing here has no facts (empty name, no
// absence code, row 0, not liable).
QHash<QString, PayElementFacts> ReadPayElementFacts(TDM1& dm);

// The groups of a list that prints employee by employee: the payroll rows of the key query's employee.
void RowsOfKeyEmployee(ListConditions& where, DataSet& keys);
// Puts the employee table on the key query's employee; the employee's fields read empty when he has
// no record (never the record the table stood on).
void LocateKeyEmployee(TDM1& dm, DataSetRows& employee);

// A floating field of the current row taken exactly by its shortest decimal form (NULL is 0).
Fraction ExactAmount(DataSet& rows, const char* field);

}  // namespace dv
