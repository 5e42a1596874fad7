#pragma once
// The small grid windows of the master data (items to transfer, pension funds) and the tax form grids:
// a table in an editable grid and the buttons "Felvitel", "Módosít" (F12), "Törlés" (Delete),
// "Rögzítés", "Mégsem", "Kilépés". The window follows the table's own state: browsing (grid read-only)
// or editing one row (grid editable, "Rögzítés" and "Mégsem" live); leaving the edited row in the grid
// saves it as "Rögzítés" does. The required columns still empty are named: in a note under the grid
// while the row is edited, and in a message when the row is to be saved without them. A master-data
// window also takes Insert and asks before a save, as the record windows do.

#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dv {

class GridEditForm : public Form {
    Q_OBJECT
public:
    explicit GridEditForm(QWidget* owner = nullptr);
    ~GridEditForm() override;

    // By tag: 5 add, 6 modify, 7 delete, 9 cancel, 10 exit, 11 post.
    void BitBtnClick(int tag);
    // The buttons and the grid after a change of the table's state.
    void DataSource1StateChange();
    // Just before a post: false refuses it (the window has told why) and the row stays in editing.
    bool DataSource1UpdateData();
    void FormResize();
    QPushButton* button(int tag) const;
    DbGrid* grid() const { return grid_; }
    bool editing() const;
    // The titles of the required columns the edited row leaves empty.
    QStringList missingColumns() const;
    QLabel* requiredNote() const { return requiredNote_; }

protected:
    // Set-up from the subclass's constructor: the table (open) and the grid's columns; `above` is put
    // between the grid and the buttons.
    void setUp(DataSet* dataSet, std::vector<DbGridColumn> columns, QWidget* above = nullptr);
    // The columns a row is not saved without, by field name; named by their column titles.
    void setRequiredColumns(QStringList fields);
    // As the record windows of the master data: Insert adds a row, and a save asks first ("Valóban
    // hozzá szeretné adni a rekordot?" / "Valóban módosítani szeretné a rekordot?"; No gives the row up,
    // as "Mégsem" does).
    void setLikeRecordWindows(bool on) { likeRecordWindows_ = on; }
    // Detaches the grid from the table; a subclass closing its table first calls it.
    void detach();
    // Checks of the pending row before it is posted.
    virtual bool rowAcceptable() { return true; }
    virtual void afterMove() {}

    bool formKeyDown(QKeyEvent* event) override;
    void escapePressed(QWidget* focus) override;
    bool canClose() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // True when the row is no longer edited: saved, or given up at the question.
    bool post();
    void showRequiredEmpty();
    QStringList missingFields() const;
    int columnOf(const QString& field) const;
    void cancelEdit();
    void onRowLeft(int from, int to);

    DataSet* dataSet_ = nullptr;
    DbGrid* grid_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QLabel* requiredNote_ = nullptr;
    QStringList required_;
    bool likeRecordWindows_ = false;
    QPushButton* buttons_[12] = {};
    int observer_ = 0;
    DataSetState lastState_ = DataSetState::Inactive;
};

}  // namespace dv
