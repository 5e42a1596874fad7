#pragma once
// "Adó/K30 Módosítás" and "Adó/K32 Módosítás": the company's K30 or K32 records in a grid, added
// ("Felvitel", Ins), corrected ("Módosít", F12), saved ("Rögzítés") or deleted ("Törlés", Del). The
// employee number is typed only into a new record and must name an employee; the K30 editor
// recomputes the row 29 totals on every save. The number and the name of the current record stand
// under the grid.

#include <memory>

#include "lists/ReadOnlyUse.h"
#include "masterdata/GridEditForm.h"

class QLabel;

namespace dv {

class Table;
class TDM1;

class KEditorForm : public GridEditForm {
    Q_OBJECT
public:
    ~KEditorForm() override;

    QLabel* DBText1 = nullptr;  // employee number of the current record
    QLabel* DBText2 = nullptr;  // and the name

protected:
    // `form` is "K30" or "K32".
    KEditorForm(TDM1& dm, const QString& form, QWidget* owner);
    bool rowAcceptable() override;
    void afterMove() override;
    bool formKeyDown(QKeyEvent* event) override;
    // Just before a save, once the employee has been found.
    virtual void beforePost(Table&) {}

private:
    void keyEditableOnInsert();

    TDM1& dm_;
    Table& table_;
    QString form_;
    std::vector<EditGridColumn> columns_;
    std::unique_ptr<ReadOnlyUse> employees_;
    int observer_ = 0;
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
