#pragma once
// "Adó/K30 Módosítás" and "Adó/K32 Módosítás": the company's K30 or K32 records in a grid, added
// ("Felvitel", Ins), corrected ("Módosít", F12), saved ("Rögzítés") or deleted ("Törlés", Del). The
// employee number is typed only into a new record and must name an employee; the K30 editor
// recomputes the row 29 totals on every save. The number and the name of the current record stand
// under the grid.

#include "tax/FormTableGrid.h"

namespace dv {

class Table;
class TDM1;

class KEditorForm : public FormTableEditor {
    Q_OBJECT
protected:
    // `form` is "K30" or "K32".
    KEditorForm(TDM1& dm, const QString& form, QWidget* owner);
    bool rowAcceptable() override;
    bool formKeyDown(QKeyEvent* event) override;
    // The employee number is typed into a new record only.
    void tableStateChanged() override;
    // Just before a save, once the employee has been found.
    virtual void beforePost(Table&) {}

private:
    std::vector<DbGridColumn> columns_;
    bool keyEditable_ = false;
};

class TAdo_K30modForm : public KEditorForm {
    Q_OBJECT
public:
    explicit TAdo_K30modForm(TDM1& dm, QWidget* owner = nullptr);

protected:
    void beforePost(Table& k30) override;
};

class TAdo_K32modForm : public KEditorForm {
    Q_OBJECT
public:
    explicit TAdo_K32modForm(TDM1& dm, QWidget* owner = nullptr);
};

}  // namespace dv
