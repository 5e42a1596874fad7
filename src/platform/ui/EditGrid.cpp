#include "platform/ui/EditGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "platform/ui/DataFieldBinding.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {

// Editors by column: a fixed list, a masked edit, or a plain one limited to the field's size.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(EditGridModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const EditGridColumn& c = model_.columns()[static_cast<size_t>(index.column())];
        if (!c.choices.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->addItems(c.choices);
            return box;
        }
        if (!c.editMask.isEmpty()) return new MaskEdit(c.editMask, parent);
        auto* e = new ValueLineEdit(parent);
        if (c.maxLength > 0) e->setMaxLength(c.maxLength);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            for (int i = 0; i < box->count(); ++i)
                if (!text.isEmpty() && box->itemText(i).startsWith(text)) box->setCurrentIndex(i);
        } else if (auto* e = qobject_cast<ValueLineEdit*>(editor)) {
            e->setValueText(text);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            if (box->currentIndex() >= 0) model_.setCell(index.row(), index.column(), box->currentText().left(1));
        } else if (auto* e = qobject_cast<ValueLineEdit*>(editor)) {
            model_.setCell(index.row(), index.column(), e->valueText());
        }
    }

private:
    EditGridModel& model_;
};

}  // namespace

void EditGridModel::setColumns(std::vector<EditGridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void EditGridModel::reload() {
    // The rows can only be walked while browsing; a pending record keeps the rows read before it.
    if (dataSet_ && dataSet_->active() && dataSet_->state() != DataSetState::Browse) return;
    beginResetModel();
    bookmarks_.clear();
    texts_.clear();
    if (dataSet_ && dataSet_->active()) {
        const Bookmark here = dataSet_->bookmark();
        dataSet_->disableControls();
        for (dataSet_->first(); !dataSet_->eof(); dataSet_->next()) {
            bookmarks_.push_back(dataSet_->bookmark());
            QStringList row;
            for (const EditGridColumn& c : columns_) {
                const Field* f = dataSet_->findField(c.field);
                row << (f ? GridCellText(*f) : QString());
            }
            texts_.push_back(row);
        }
        if (here.valid() && dataSet_->bookmarkValid(here)) dataSet_->gotoBookmark(here);
        dataSet_->enableControls();
    }
    endResetModel();
}

void EditGridModel::setPendingRow(int row) {
    if (row == pendingRow_) {
        if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return;
    }
    beginResetModel();
    pendingRow_ = row;
    // Refused texts belong to the record that was pending; the dataset lets them go with it.
    refused_.clear();
    endResetModel();
}

Bookmark EditGridModel::bookmarkAt(int row) const {
    return row >= 0 && row < static_cast<int>(bookmarks_.size()) ? bookmarks_[static_cast<size_t>(row)] : Bookmark{};
}

int EditGridModel::rowOf(const Bookmark& b) const {
    for (size_t i = 0; i < bookmarks_.size(); ++i)
        if (bookmarks_[i] == b) return static_cast<int>(i);
    return -1;
}

int EditGridModel::rowCount(const QModelIndex&) const {
    const int stored = static_cast<int>(bookmarks_.size());
    return pendingRow_ >= stored ? pendingRow_ + 1 : stored;
}

int EditGridModel::columnCount(const QModelIndex&) const {
    return static_cast<int>(columns_.size());
}

QString EditGridModel::liveText(int column) const {
    const Field* f = dataSet_ ? dataSet_->findField(columns_[static_cast<size_t>(column)].field) : nullptr;
    return f ? GridCellText(*f) : QString();
}

QVariant EditGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    if (index.row() == pendingRow_ && dataSet_ && dataSet_->active()) {
        const auto refused = refused_.find(index.column());
        return refused != refused_.end() ? refused->second : liveText(index.column());
    }
    if (index.row() >= static_cast<int>(texts_.size())) return {};
    return texts_[static_cast<size_t>(index.row())].value(index.column());
}

bool EditGridModel::setCell(int row, int column, const QString& value) {
    if (!dataSet_ || column < 0 || column >= columnCount()) return false;
    const EditGridColumn& c = columns_[static_cast<size_t>(column)];
    if (!c.editable || !editingAllowed_) return false;
    if (row != pendingRow_ && !(beginRowEdit && beginRowEdit(row))) return false;
    Field& field = dataSet_->fieldByName(c.field);
    bool taken = true;
    try {
        field.setAsString(value);
    } catch (const EngineError& e) {
        if (e.code() != EngineCode::ConvertError) throw;
        taken = false;
    }
    if (taken) {
        refused_.erase(column);
        dataSet_->holdPost(c.field, QString());
    } else {
        refused_[column] = value;
        dataSet_->holdPost(c.field, InvalidValueMessage(c.title, FieldValueNoun(&field), value.trimmed()));
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return taken;
}

int EditGridModel::refusedColumn() const {
    return refused_.empty() ? -1 : refused_.begin()->first;
}

QString EditGridModel::refusedMessage() const {
    if (refused_.empty()) return QString();
    const auto& [column, text] = *refused_.begin();
    const EditGridColumn& c = columns_[static_cast<size_t>(column)];
    return InvalidValueMessage(c.title, FieldValueNoun(dataSet_ ? dataSet_->findField(c.field) : nullptr),
                               text.trimmed());
}

bool EditGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid()) return false;
    return setCell(index.row(), index.column(), value.toString());
}

QVariant EditGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return columns_[static_cast<size_t>(section)].title;
}

Qt::ItemFlags EditGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && editingAllowed_ && columns_[static_cast<size_t>(index.column())].editable &&
        (index.row() == pendingRow_ || beginRowEdit))
        f |= Qt::ItemIsEditable;
    return f;
}

EditGrid::EditGrid(QWidget* parent) : QTableView(parent) {
    setModel(&model_);
    setItemDelegate(new CellDelegate(model_, this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &EditGrid::onCurrentChanged);
}

EditGrid::~EditGrid() {
    setDataSet(nullptr);
}

void EditGrid::setDataSet(DataSet* ds) {
    if (dataSet_ && observer_) dataSet_->removeObserver(observer_);
    observer_ = 0;
    dataSet_ = ds;
    model_.setDataSet(ds);
    if (ds)
        observer_ = ds->addObserver([this](DataEvent e, const Field*) {
            if (syncing_) return;
            if (e == DataEvent::Opened || e == DataEvent::Closed || e == DataEvent::DataChanged ||
                e == DataEvent::StateChanged || e == DataEvent::Scrolled)
                reload();
            else if (e == DataEvent::FieldChanged && model_.pendingRow() >= 0)
                model_.setPendingRow(model_.pendingRow());
        });
}

void EditGrid::setColumns(std::vector<EditGridColumn> columns) {
    model_.setColumns(columns);
    for (size_t i = 0; i < columns.size(); ++i)
        setColumnWidth(static_cast<int>(i), DesignColumnWidth(horizontalHeader(), static_cast<int>(i), columns[i].width));
}

void EditGrid::reload() {
    if (syncing_) return;
    syncing_ = true;
    const QModelIndex was = currentIndex();
    const int column = was.isValid() ? was.column() : 0;
    int row = -1;
    if (dataSet_ && dataSet_->active()) {
        const DataSetState st = dataSet_->state();
        if (st == DataSetState::Browse) {
            model_.setPendingRow(-1);
            model_.reload();
            row = model_.rowOf(dataSet_->bookmark());
        } else if (st == DataSetState::Edit) {
            const int at = model_.rowOf(dataSet_->bookmark());
            model_.setPendingRow(at);
            row = at;
        } else if (st == DataSetState::Insert) {
            // A new record is shown after the stored rows until it is posted.
            if (model_.pendingRow() < 0) model_.setPendingRow(model_.rowCount());
            row = model_.pendingRow();
        }
    } else {
        model_.setPendingRow(-1);
        model_.reload();
    }
    if (row >= 0) setCurrentIndex(model_.index(row, column));
    syncing_ = false;
}

QString EditGrid::cellText(int row, int column) const {
    return model_.data(model_.index(row, column), Qt::DisplayRole).toString();
}

void EditGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (syncing_ || !dataSet_ || !dataSet_->active()) return;
    const int from = previous.isValid() ? previous.row() : -1;
    if (model_.pendingRow() >= 0 && current.row() != model_.pendingRow()) {
        emit rowLeft(model_.pendingRow(), current.row());
        return;
    }
    if (dataSet_->state() != DataSetState::Browse || !current.isValid() || current.row() == from) return;
    const Bookmark b = model_.bookmarkAt(current.row());
    if (!b.valid()) return;
    syncing_ = true;
    dataSet_->gotoBookmark(b);
    syncing_ = false;
}

void EditGrid::keyPressEvent(QKeyEvent* event) {
    if (!directKeys_.isEmpty()) {
        const QModelIndex at = currentIndex();
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Insert:
            case Qt::Key_Delete:
                event->accept();
                return;
            default:
                break;
        }
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            if (at.isValid() && directKeys_.contains(text.at(0))) model_.setCell(at.row(), at.column(), text.left(1));
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

}  // namespace dv
