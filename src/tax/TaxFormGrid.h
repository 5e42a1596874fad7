#pragma once
// What the grid editors of the yearly form tables share: one column per field of the table in the
// catalogue's order (the employee number and the looked-up name read-only), and the current record's
// employee number and name under the grid.

#include <QStringList>
#include <vector>

#include "masterdata/EditGrid.h"

class QLabel;
class QWidget;

namespace dv {

class DataSet;

// `form` is the table's catalogue name ("M30", "K30" ...); `hidden` fields get no column.
std::vector<EditGridColumn> TaxFormGridColumns(DataSet& table, const QString& form, const QStringList& hidden = {});

struct EmployeeUnderGrid {
    QWidget* panel;
    QLabel* number;  // DBText1
    QLabel* name;    // DBText2
};
// The line under the grid, to which a window may add its own buttons.
EmployeeUnderGrid AddEmployeeUnderGrid(QWidget* parent);

}  // namespace dv
