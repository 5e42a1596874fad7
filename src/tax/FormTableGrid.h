#pragma once
// What the grid editors of the yearly tax forms share: one column per field of the form table in the
// catalogue's order, titled by the field's label (or its name), with the fields that name the person
// read-only; and the line under the grid that shows the current row's employee number and name.

#include <QStringList>
#include <vector>

#include "masterdata/EditGrid.h"

class QHBoxLayout;
class QLabel;
class QWidget;

namespace dv {

class Table;

// The columns of the open handle of the form table `base`; `fixed` are not editable (looked-up fields
// never are), `nameField` is the wide column of the employee's name.
std::vector<EditGridColumn> FormTableColumns(const Table& table, const QString& base, const QStringList& fixed,
                                             const QString& nameField);

struct PersonLine {
    QWidget* panel;
    QHBoxLayout* line;
    QLabel* number;  // "DBText1"
    QLabel* name;    // "DBText2", taking the free room
};
PersonLine MakePersonLine(QWidget* parent);

// The employee picker of the person column: the employees by number and name. True when one was
// chosen; the employees table then stands on it.
bool PickEmployee(Table& employees, QWidget* owner);

}  // namespace dv
