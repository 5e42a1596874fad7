#pragma once
// A grid that edits a dataset in place: one row per record, chosen columns, and while the dataset is
// being edited or a record is being added, the edited row shows the record's pending values and its
// editable cells write into them. Rows are read again whenever the dataset is back to browsing. A
// column may offer a fixed list ("0 - pihenőnap" ...): the chosen entry stores its first character.
// Leaving the edited row is announced (rowLeft); the owner posts or cancels.

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <map>
#include <vector>

#include "platform/db/DataSet.h"

namespace dv {

struct EditGridColumn {
    QString field;
    QString title;
    int width = 64;
    bool editable = false;
    QStringList choices;  // a drop-down list; the first character of the chosen entry is stored
    QString editMask;     // an edit mask for the cell's editor
    int maxLength = 0;
};

class EditGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EditGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setDataSet(DataSet* ds) { dataSet_ = ds; }
    void setColumns(std::vector<EditGridColumn> columns);
    const std::vector<EditGridColumn>& columns() const { return columns_; }
    void reload();
    // The row whose cells show (and take) the dataset's pending record; -1 while browsing.
    int pendingRow() const { return pendingRow_; }
    void setPendingRow(int row);
    // Cells of editable columns take values only while this is on.
    void setEditingAllowed(bool on) { editingAllowed_ = on; }
    bool editingAllowed() const { return editingAllowed_; }
    Bookmark bookmarkAt(int row) const;
    int rowOf(const Bookmark& b) const;
    // Writes a value into the pending record (the calendar puts the row into edit state first). A
    // value its field cannot take (letters in a number) is refused: the cell keeps showing it, the
    // field its last value, and the record is held back from posting until the cell is mended.
    bool setCell(int row, int column, const QString& value);
    // "A(z) <column title> mezőben nem érvényes ...": the first refused cell of the pending row, or empty.
    QString refusedMessage() const;
    int refusedColumn() const;
    std::function<bool(int row)> beginRowEdit;

    int rowCount(const QModelIndex& = QModelIndex()) const override;
    int columnCount(const QModelIndex& = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString liveText(int column) const;

    DataSet* dataSet_ = nullptr;
    std::vector<EditGridColumn> columns_;
    std::vector<Bookmark> bookmarks_;
    std::vector<QStringList> texts_;
    int pendingRow_ = -1;
    bool editingAllowed_ = false;
    std::map<int, QString> refused_;  // column -> the text its field refused, for the pending row
};

class EditGrid : public QTableView {
    Q_OBJECT
public:
    explicit EditGrid(QWidget* parent = nullptr);
    ~EditGrid() override;
    void setDataSet(DataSet* ds);
    void setColumns(std::vector<EditGridColumn> columns);
    EditGridModel& model() { return model_; }
    // Reads the rows again and stands on the dataset's current record (or on the pending record).
    void reload();
    QString cellText(int row, int column) const;
    int currentRowShown() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
    // Keys typed into editable cells: only these characters are taken, one at a time, as the cell's
    // value; every other character (and Enter, Insert, Delete) is swallowed. Empty: ordinary editing.
    void setDirectKeys(const QString& chars) { directKeys_ = chars; }

signals:
    // The user moved off the edited row to another row.
    void rowLeft(int fromRow, int toRow);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

    EditGridModel model_;
    DataSet* dataSet_ = nullptr;
    int observer_ = 0;
    bool syncing_ = false;
    QString directKeys_;
};

}  // namespace dv
