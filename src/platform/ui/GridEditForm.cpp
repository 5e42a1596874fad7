#include "platform/ui/GridEditForm.h"

#include "platform/ui/MasterDataForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "platform/db/EngineError.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"

namespace dv {

GridEditForm::GridEditForm(QWidget* owner) : Form(owner) {}

GridEditForm::~GridEditForm() {
    detach();
}

void GridEditForm::detach() {
    if (dataSet_ && observer_) dataSet_->removeObserver(observer_);
    observer_ = 0;
    if (grid_) grid_->setDataSet(nullptr);
    dataSet_ = nullptr;
}

void GridEditForm::setUp(DataSet* dataSet, std::vector<DbGridColumn> columns, QWidget* above) {
    dataSet_ = dataSet;
    auto* outer = new QVBoxLayout(this);
    grid_ = new DbGrid(DbGrid::Mode::Editing, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSet(dataSet);
    grid_->setColumns(std::move(columns));
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    outer->addWidget(grid_, 1);
    if (above) outer->addWidget(above);
    requiredNote_ = new QLabel(this);
    requiredNote_->setObjectName(QStringLiteral("RequiredNote"));
    requiredNote_->setWordWrap(true);
    MasterDataForm::KeepRoomWhenHidden(requiredNote_);
    requiredNote_->hide();
    outer->addWidget(requiredNote_);

    buttonPanel_ = new QWidget(this);
    buttonPanel_->setObjectName(QStringLiteral("Panel1"));
    buttonPanel_->setMinimumHeight(DesignHeight(40));
    const struct {
        int tag;
        const char* caption;
        const char* hint;
    } defs[] = {{5, "Felvitel", "Ins"}, {6, "Módosít", "F12"}, {7, "Törlés", "Del"},
                {11, "Rögzítés", ""},   {9, "Mégsem", ""},     {10, "Kilépés", "ESC"}};
    int x = 8;
    for (const auto& d : defs) {
        auto* b = new QPushButton(QString::fromUtf8(d.caption), buttonPanel_);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(d.tag));
        b->setProperty("Tag", d.tag);
        b->setToolTip(QString::fromUtf8(d.hint));
        b->setGeometry(DesignRect(x, 6, 90, 28));
        x += 96;
        buttons_[d.tag] = b;
        const int tag = d.tag;
        connect(b, &QPushButton::clicked, this, [this, tag] { BitBtnClick(tag); });
    }
    outer->addWidget(buttonPanel_);
    setCancelButton(buttons_[9]);
    setKeyPreview(true);

    connect(grid_, &DbGrid::rowLeft, this, &GridEditForm::onRowLeft);
    observer_ = dataSet->addObserver([this](DataEvent e, const Field*) {
        if (e == DataEvent::StateChanged || e == DataEvent::Opened) {
            if (dataSet_->state() != lastState_) DataSource1StateChange();
        }
        if (e == DataEvent::Scrolled || e == DataEvent::Opened || e == DataEvent::StateChanged) afterMove();
        if (e == DataEvent::StateChanged || e == DataEvent::FieldChanged || e == DataEvent::DataChanged)
            showRequiredEmpty();
    });
    dataSet->first();
    grid_->reload();
    DataSource1StateChange();
}

void GridEditForm::setRequiredColumns(QStringList fields) {
    required_ = std::move(fields);
    showRequiredEmpty();
}

QStringList GridEditForm::missingFields() const {
    QStringList missing;
    if (!editing()) return missing;
    for (const QString& name : required_)
        if (const Field* field = dataSet_->findField(name); field && field->asString().trimmed().isEmpty())
            missing << name;
    return missing;
}

int GridEditForm::columnOf(const QString& field) const {
    const auto& columns = grid_->columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].fieldName == field) return static_cast<int>(i);
    return -1;
}

QStringList GridEditForm::missingColumns() const {
    QStringList titles;
    for (const QString& name : missingFields()) {
        const int column = columnOf(name);
        const QString title = column >= 0 ? grid_->columns()[static_cast<size_t>(column)].title : QString();
        titles << (title.isEmpty() ? dataSet_->findField(name)->displayLabel() : title);
    }
    return titles;
}

void GridEditForm::showRequiredEmpty() {
    if (!requiredNote_ || !dataSet_) return;
    const QStringList missing = missingColumns();
    requiredNote_->setText(missing.isEmpty() ? QString() : MasterDataForm::RequiredEmptyText(missing));
    requiredNote_->setVisible(!missing.isEmpty());
}

QPushButton* GridEditForm::button(int tag) const {
    return tag >= 0 && tag < 12 ? buttons_[tag] : nullptr;
}

bool GridEditForm::editing() const {
    return dataSet_ && (dataSet_->state() == DataSetState::Edit || dataSet_->state() == DataSetState::Insert);
}

void GridEditForm::DataSource1StateChange() {
    lastState_ = dataSet_->state();
    const bool on = editing();
    for (int tag : {5, 6, 7})
        buttons_[tag]->setEnabled(!on);
    buttons_[9]->setEnabled(on);
    buttons_[11]->setEnabled(on);
    if (on) {
        grid_->model().setEditingAllowed(true);
        grid_->setFocus(Qt::OtherFocusReason);
    } else {
        grid_->model().setEditingAllowed(false);
    }
    grid_->reload();
}

bool GridEditForm::DataSource1UpdateData() {
    if (!rowAcceptable()) return false;
    grid_->model().setEditingAllowed(false);
    return true;
}

bool GridEditForm::post() {
    if (!editing()) return true;
    // A cell still being typed into gives its text first.
    grid_->setFocus(Qt::OtherFocusReason);
    if (const QString refused = grid_->model().refusedMessage(); !refused.isEmpty()) {
        ShowMessage(refused);
        const int row = grid_->model().pendingRow();
        grid_->setCurrentIndex(grid_->model().index(row, grid_->model().refusedColumn()));
        return false;
    }
    if (const QStringList missing = missingFields(); !missing.isEmpty()) {
        ShowMessage(MasterDataForm::RequiredEmptyText(missingColumns()));
        // On to the first of them, to be typed in.
        if (const int column = columnOf(missing.first()); column >= 0)
            grid_->setCurrentIndex(grid_->model().index(grid_->model().pendingRow(), column));
        return false;
    }
    if (!DataSource1UpdateData()) return false;
    if (likeRecordWindows_ && !AskYesNo(MasterDataForm::PostQuestion(dataSet_->state() == DataSetState::Insert))) {
        cancelEdit();
        grid_->reload();
        return true;
    }
    try {
        dataSet_->post();
    } catch (const SilentAbort&) {
        grid_->model().setEditingAllowed(true);
        return false;
    } catch (const EngineError& e) {
        if (!ReloadWhenChangedMeanwhile(*dataSet_, e)) {
            grid_->model().setEditingAllowed(true);
            throw;
        }
        grid_->reload();
        return false;
    }
    return true;
}

void GridEditForm::cancelEdit() {
    if (!editing()) return;
    grid_->model().setEditingAllowed(false);
    dataSet_->cancel();
}

void GridEditForm::onRowLeft(int, int to) {
    const Bookmark target = grid_->model().bookmarkAt(to);
    if (post()) {
        if (target.valid() && dataSet_->bookmarkValid(target)) dataSet_->gotoBookmark(target);
        grid_->reload();
    } else {
        grid_->reload();  // back on the row still being edited
    }
}

void GridEditForm::BitBtnClick(int tag) {
    switch (tag) {
        case 5:
            if (!editing()) dataSet_->append();
            break;
        case 6:
            if (!editing() && !dataSet_->isEmpty()) dataSet_->edit();
            break;
        case 7:
            if (editing() || dataSet_->isEmpty()) break;
            if (AskYesNo(QStringLiteral("Valóban törölni szeretné a rekordot?"))) dataSet_->remove();
            grid_->reload();
            break;
        case 9:
            cancelEdit();
            break;
        case 10:
            close();
            break;
        case 11:
            post();
            break;
        default:
            break;
    }
}

bool GridEditForm::formKeyDown(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            escapePressed(nullptr);
            return true;
        case Qt::Key_Insert:
            if (!likeRecordWindows_) return false;
            BitBtnClick(5);
            return true;
        case Qt::Key_Delete:
            BitBtnClick(7);
            return true;
        case Qt::Key_F12:
            BitBtnClick(6);
            return true;
        default:
            return false;
    }
}

void GridEditForm::escapePressed(QWidget*) {
    if (editing())
        cancelEdit();
    else
        close();
}

bool GridEditForm::canClose() {
    if (!editing()) return AskYesNo(QStringLiteral("Valóban ki szeretne lépni?"));
    if (!AskAbortEditing()) return false;
    cancelEdit();
    return true;
}

void GridEditForm::FormResize() {
    // "Kilépés" keeps to the right edge, but never over "Mégsem". A window too narrow for the design
    // widths (a 640-pixel screen) narrows all six buttons alike, so none is pushed past the edge.
    QPushButton* exit = buttons_[10];
    if (!exit) return;
    const int left = DesignWidth(8), gap = DesignWidth(6);
    const int room = (buttonPanel_->width() - left - 5 * gap) / 6;
    const int width = std::max(std::min(DesignWidth(90), room), 0);
    const int tags[] = {5, 6, 7, 11, 9};
    int x = left;
    for (int tag : tags) {
        if (buttons_[tag]->isHidden()) continue;  // a window without that button closes the gap
        buttons_[tag]->setGeometry(x, buttons_[tag]->y(), width, buttons_[tag]->height());
        x += width + gap;
    }
    exit->setGeometry(std::max(buttonPanel_->width() - width, x), exit->y(), width, exit->height());
}

void GridEditForm::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    FormResize();
}

}  // namespace dv
