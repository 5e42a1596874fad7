#pragma once
// The selection window of a certificate for one employee: one employee number ("Dolgozó (F2) :"),
// no preset, the print button enabled once a number is typed, Enter on the number going to the print
// button. The window holds the employees, the payroll rows and the companies read-only while open.

#include "listkit/ListSelectionForm.h"

class QLabel;

namespace dv {

class SingleEmployeeForm : public ListSelectionForm {
    Q_OBJECT
public:
    SingleEmployeeForm(TDM1& dm, const QString& caption, const QString& objectName, QWidget* owner = nullptr);

    MaskEdit* MaskEdit5;  // the employee number
    QLabel* Label9;       // the name beside it

protected:
    // The typed number, trimmed.
    QString employeeNumber() const;
    // Puts the employee handle on the typed employee; false when the table has no such number (typed
    // past the check), which gives nothing to print and no message.
    bool locateEmployee();
};

}  // namespace dv
