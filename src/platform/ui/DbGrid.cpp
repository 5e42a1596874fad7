#include "platform/ui/DbGrid.h"

#include <QFont>
#include <QHeaderView>
#include <QScrollBar>

#include "platform/base/Dates.h"
#include "platform/base/Rounding.h"
#include "platform/ui/DesignGeometry.h"

namespace dv {

QString GridCellText(const Field& f) {
    if (f.isNull()) return QString();
    switch (f.dataType()) {
        case FieldType::Date:
            return DateToTextOrEmpty(f.asDateTime());
        case FieldType::Boolean:
            return f.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        default:
            return f.asString();
    }
}

QString WholeNumberText(double value, const QString& format) {
    const long long whole = RoundHalfAway(static_cast<long double>(value));
    const QString digits = QString::number(whole < 0 ? -whole : whole);
    QString out;
    int next = static_cast<int>(digits.size()) - 1;  // the digit to place, from the right
    for (int i = static_cast<int>(format.size()) - 1; i >= 0; --i) {
        const QChar c = format[i];
        if (c == QLatin1Char('#') || c == QLatin1Char('0')) {
            if (next >= 0) out.prepend(digits[next--]);
            else if (c == QLatin1Char('0')) out.prepend(QLatin1Char('0'));
        } else if (next >= 0 || format.left(i).contains(QLatin1Char('0'))) {
            out.prepend(c);  // a separator stands only where a digit follows on its left
        }
    }
    if (next >= 0) out.prepend(digits.left(next + 1));
    return whole < 0 ? QLatin1Char('-') + out : out;
}

void DbGridModel::setColumns(std::vector<DbGridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void DbGridModel::reload() {
    beginResetModel();
    bookmarks_.clear();
    texts_.clear();
    if (dataSet_ && dataSet_->active()) {
        DataSet& ds = *dataSet_;
        std::vector<const Field*> fields;
        for (const auto& c : columns_)
            fields.push_back(ds.findField(c.fieldName));
        auto cellText = [this](size_t column, const Field* f) {
            if (!f) return QString();
            const QString& format = columns_[column].displayFormat;
            const bool number = f->dataType() == FieldType::Float || f->dataType() == FieldType::Integer;
            return format.isEmpty() || f->isNull() || !number ? GridCellText(*f) : WholeNumberText(f->asFloat(), format);
        };
        const Bookmark here = ds.bookmark();
        ds.disableControls();
        try {
            for (ds.first(); !ds.eof(); ds.next()) {
                bookmarks_.push_back(ds.bookmark());
                QStringList row;
                for (size_t i = 0; i < fields.size(); ++i)
                    row << cellText(i, fields[i]);
                texts_.push_back(row);
            }
            if (here.valid() && ds.bookmarkValid(here))
                ds.gotoBookmark(here);
            else
                ds.first();
        } catch (...) {
            ds.enableControls();
            endResetModel();
            throw;
        }
        ds.enableControls();
    }
    endResetModel();
}

int DbGridModel::rowOf(const Bookmark& b) const {
    for (size_t i = 0; i < bookmarks_.size(); ++i)
        if (bookmarks_[i] == b) return static_cast<int>(i);
    return -1;
}

Bookmark DbGridModel::bookmarkAt(int row) const {
    if (row < 0 || row >= static_cast<int>(bookmarks_.size())) return {};
    return bookmarks_[static_cast<size_t>(row)];
}

int DbGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

int DbGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DbGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const auto& row = texts_[static_cast<size_t>(index.row())];
    return index.column() < row.size() ? row[index.column()] : QString();
}

QVariant DbGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const DbGridColumn& c = columns_[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) {
        if (!c.title.isEmpty()) return c.title;
        const Field* f = dataSet_ && dataSet_->active() ? dataSet_->findField(c.fieldName) : nullptr;
        return f ? f->displayLabel() : c.fieldName;
    }
    if (role == Qt::FontRole) {
        QFont font;
        font.setBold(c.bold);
        return font;
    }
    return {};
}

Qt::ItemFlags DbGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    setModel(&model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::titleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int oldVisual, int newVisual) { emit columnMoved(oldVisual, newVisual); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { onCurrentChanged(current); });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row(), i.column()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row(), i.column()); });
}

DbGrid::~DbGrid() {
    setDataSet(nullptr);
}

void DbGrid::setDataSet(DataSet* ds) {
    if (dataSet_ && observer_) dataSet_->removeObserver(observer_);
    observer_ = 0;
    dataSet_ = ds;
    model_.setDataSet(ds);
    if (ds)
        observer_ = ds->addObserver([this](DataEvent e, const Field*) {
            if (syncing_) return;
            if (e == DataEvent::Scrolled || e == DataEvent::DataChanged)
                followDataSet();
            else if (e == DataEvent::Opened || e == DataEvent::Closed)
                reload();
        });
    model_.reload();
}

void DbGrid::setColumns(std::vector<DbGridColumn> columns) {
    // A drag leaves the header's visual order changed; the new columns start in their given order.
    horizontalHeader()->blockSignals(true);
    for (int i = 0; i < horizontalHeader()->count(); ++i)
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(i), i);
    horizontalHeader()->blockSignals(false);
    model_.setColumns(std::move(columns));
    model_.reload();
    applyLayout();
    followDataSet();
}

int DbGrid::shownWidth(int column) const {
    return DesignColumnWidth(horizontalHeader(), column, model_.columns()[static_cast<size_t>(column)].width);
}

void DbGrid::applyLayout() {
    const auto& cols = model_.columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        const int c = static_cast<int>(i);
        setColumnHidden(c, !cols[i].visible);
        horizontalHeader()->resizeSection(c, shownWidth(c));
    }
}

int DbGrid::widthForColumns() const {
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden()) width += verticalHeader()->sizeHint().width();
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        if (!isColumnHidden(c)) width += horizontalHeader()->sectionSize(c);
    return width;
}

void DbGrid::setColumnTitleBold(int column, bool bold) {
    auto& cols = model_.columnsRef();
    if (column < 0 || column >= static_cast<int>(cols.size())) return;
    cols[static_cast<size_t>(column)].bold = bold;
    model_.titleChanged();
}

void DbGrid::setColumnWidthPx(int column, int width) {
    auto& cols = model_.columnsRef();
    if (column < 0 || column >= static_cast<int>(cols.size())) return;
    cols[static_cast<size_t>(column)].width = width;
    horizontalHeader()->resizeSection(column, shownWidth(column));
}

void DbGrid::setColumnVisible(int column, bool visible) {
    auto& cols = model_.columnsRef();
    if (column < 0 || column >= static_cast<int>(cols.size())) return;
    cols[static_cast<size_t>(column)].visible = visible;
    setColumnHidden(column, !visible);
}

void DbGrid::setColumnsMovable(bool on) {
    horizontalHeader()->setSectionsMovable(on);
}

void DbGrid::reload() {
    model_.reload();
    applyLayout();
    followDataSet();
}

QString DbGrid::cellText(int row, int column) const {
    return model_.data(model_.index(row, column), Qt::DisplayRole).toString();
}

void DbGrid::followDataSet() {
    if (!dataSet_ || !dataSet_->active() || model_.rowCount() == 0) return;
    const int row = dataSet_->eof() && dataSet_->bof() ? -1 : model_.rowOf(dataSet_->bookmark());
    if (row < 0) return;
    syncing_ = true;
    const int column = std::max(0, currentIndex().column());
    setCurrentIndex(model_.index(row, column));
    scrollTo(model_.index(row, column));
    syncing_ = false;
}

void DbGrid::onCurrentChanged(const QModelIndex& current) {
    if (syncing_ || !dataSet_ || !dataSet_->active() || !current.isValid()) return;
    const Bookmark b = model_.bookmarkAt(current.row());
    if (!b.valid() || b == dataSet_->bookmark()) return;
    syncing_ = true;
    try {
        dataSet_->gotoBookmark(b);
    } catch (...) {
        syncing_ = false;
        throw;
    }
    syncing_ = false;
}

}  // namespace dv
