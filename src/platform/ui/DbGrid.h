#pragma once
// A read-only grid over a dataset: one row per record in the dataset's order and filter, columns
// chosen by field name with their titles and pixel widths, and a current row tied to the dataset's
// cursor both ways (a click or an arrow key moves the dataset; a move of the dataset moves the grid).
// The rows are read once per reload (the pick lists and the search dialog show small tables), each
// remembered by its bookmark, so painting never moves the dataset's cursor.
#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "platform/db/DataSet.h"

namespace dv {

// The text a grid shows for a field: dates as "YYYY.MM.DD", NULL as nothing.
QString GridCellText(const Field& f);
// A number through a whole-number display format of '#' (a digit where there is one), '0' (a digit
// always) and other characters kept as they stand between digits: 182609 through "## ### ##0" is
// "182 609". The number is rounded half away from zero; digits beyond the format go in front.
QString WholeNumberText(double value, const QString& format);

struct DbGridColumn {
    QString fieldName;
    QString title;   // empty: the field's display label
    // Design pixels, shown scaled to the running font and never narrower than the title; 0 leaves the
    // column present but zero pixels wide.
    int width = 64;
    bool visible = true;
    bool bold = false;  // a bold title marks the search column
    QString displayFormat = {};  // a number's whole-number format (WholeNumberText); empty: as stored
};

class DbGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DbGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setDataSet(DataSet* ds) { dataSet_ = ds; }
    void setColumns(std::vector<DbGridColumn> columns);
    const std::vector<DbGridColumn>& columns() const { return columns_; }
    std::vector<DbGridColumn>& columnsRef() { return columns_; }
    // Reads every row of the dataset again; the dataset's cursor ends where it was.
    void reload();
    int rowOf(const Bookmark& b) const;
    Bookmark bookmarkAt(int row) const;
    void titleChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    DataSet* dataSet_ = nullptr;
    std::vector<DbGridColumn> columns_;
    std::vector<Bookmark> bookmarks_;
    std::vector<QStringList> texts_;
};

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);
    ~DbGrid() override;

    // The dataset is not owned; it must outlive the grid or be taken away with setDataSet(nullptr).
    void setDataSet(DataSet* ds);
    DataSet* dataSet() const { return dataSet_; }
    void setColumns(std::vector<DbGridColumn> columns);
    const std::vector<DbGridColumn>& columns() const { return model_.columns(); }
    int columnCountShown() const { return static_cast<int>(model_.columns().size()); }
    void setColumnTitleBold(int column, bool bold);
    void setColumnWidthPx(int column, int width);
    // The grid's width that shows every visible column whole: frame, row indicator, columns, scroll bar.
    int widthForColumns() const;
    void setColumnVisible(int column, bool visible);
    // Re-reads the rows and puts the grid on the dataset's current row.
    void reload();
    int rowCountShown() const { return model_.rowCount(); }
    int currentRowShown() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
    // Text shown in a cell (for tests and hints).
    QString cellText(int row, int column) const;
    // Columns can be dragged to another place (the grid then reports columnMoved; the owner rebuilds
    // the columns in their new order).
    void setColumnsMovable(bool on);
    DbGridModel& model() { return model_; }

signals:
    void titleClicked(int column);
    void columnMoved(int from, int to);
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);

private:
    void followDataSet();
    void applyLayout();
    int shownWidth(int column) const;
    void onCurrentChanged(const QModelIndex& current);

    DbGridModel model_;
    DataSet* dataSet_ = nullptr;
    int observer_ = 0;
    bool syncing_ = false;
};

}  // namespace dv
