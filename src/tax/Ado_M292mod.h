#pragma once
// The two sub-sheet grids of the employer's tax assessment, alike but for their table and columns:
// "Adó/Gyermekek" edits the dependants and children whose month codes give the family allowance, and
// "Adó/Adóstárs" the co-debtors (kept only; nothing reads them). The claimant's employee number is
// never typed: while a row is being edited or added, the "..." button beside it picks the employee.
// The claimant's number and name stand under the grid.

#include <functional>

#include "tax/FormTableGrid.h"

namespace dv {

class TDM1;
class Table;

class SubSheetGridForm : public FormTableEditor {
    Q_OBJECT
public:
    QPushButton* EditButton = nullptr;  // "...": the employee picker of the employee-number column

    // The employee picker; a chosen employee's number goes into the edited row.
    void DBGrid1EditButtonClick();

protected:
    // `prefix` is the table's field prefix ("M292"); `columns` gives the grid's columns of the open
    // table, the employee number first.
    SubSheetGridForm(TDM1& dm, Table& table, const QString& prefix,
                     const std::function<std::vector<DbGridColumn>(const Table&)>& columns, QWidget* owner);
};

class TAdo_M292modForm : public SubSheetGridForm {
    Q_OBJECT
public:
    explicit TAdo_M292modForm(TDM1& dm, QWidget* owner = nullptr);
};

class TAdo_M294modForm : public SubSheetGridForm {
    Q_OBJECT
public:
    explicit TAdo_M294modForm(TDM1& dm, QWidget* owner = nullptr);
};

}  // namespace dv
