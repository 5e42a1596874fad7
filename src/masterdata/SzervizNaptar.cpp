#include "masterdata/SzervizNaptar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DesignGeometry.h"

namespace dv {

namespace {
const QStringList kChoices = {QStringLiteral("0 - pihenőnap"), QStringLiteral("1 - munkanap"),
                              QStringLiteral("2 - fizetett ünnep")};
}

TSzervizNaptarForm::TSzervizNaptarForm(TDM1& dm, QWidget* owner) : Form(owner), dm_(dm) {
    setObjectName(QStringLiteral("SzervizNaptarForm"));
    setWindowTitle(QStringLiteral("Szerviz/Naptár"));
    ResizeToDesign(this, 760, 560);
    Table& t = dm_.TableNaptar;
    t.afterInsert = [this](DataSet& ds) { dm_.TableNaptarAfterInsert(ds); };
    t.open();
    calendar_ = std::make_unique<CalendarTable>(t.database(), t.tableName());
    snapshot_ = calendar_->snapshot();

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("Év :"), this));
    year_ = new QLineEdit(this);
    year_->setObjectName(QStringLiteral("MaskEdit1"));
    year_->setInputMask(QStringLiteral("9999;_"));
    year_->setReadOnly(true);
    year_->setFixedWidth(DesignWidth(60));
    top->addWidget(year_);
    top->addSpacing(DesignWidth(20));
    auto* legend = new QLabel(QStringLiteral("0 : pihenőnap    1 : munkanap    2 : fizetett ünnep"), this);
    legend->setObjectName(QStringLiteral("Label2"));
    top->addWidget(legend, 1);
    // The nine schedule columns, captioned "1" to "9", sit under this heading.
    auto* schedules = new QLabel(QStringLiteral("Munkarend"), this);
    schedules->setObjectName(QStringLiteral("Label3"));
    schedules->setStyleSheet(QStringLiteral("font-weight: bold;"));
    top->addWidget(schedules);
    // Gives way on a narrow screen rather than push the window wider than it.
    top->addSpacerItem(new QSpacerItem(DesignWidth(120), 0, QSizePolicy::Preferred, QSizePolicy::Minimum));

    grid_ = new DbGrid(DbGrid::Mode::Editing, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSet(&t);
    std::vector<DbGridColumn> columns = {
        {.fieldName = QStringLiteral("NT_HONAP"), .title = QStringLiteral("Hónap"), .width = 50},
        {.fieldName = QStringLiteral("NT_NAP"), .title = QStringLiteral("Sorsz."), .width = 50},
        {.fieldName = QStringLiteral("NT_DATUM"), .title = QStringLiteral("Dátum"), .width = 90},
        {.fieldName = QStringLiteral("NT_MEGN"), .title = QStringLiteral("Nap"), .width = 40},
        {.fieldName = QStringLiteral("NT_ERTEK"), .title = QStringLiteral("Alapérték"), .width = 70},
    };
    for (int i = 1; i <= 9; ++i)
        columns.push_back({.fieldName = QStringLiteral("NT_ERTEK%1").arg(i),
                           .title = QString::number(i),
                           .width = 36,
                           .editable = true,
                           .choices = kChoices,
                           .maxLength = 1});
    grid_->setColumns(std::move(columns));
    grid_->setDirectKeys(QStringLiteral("012"));
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->model().setEditingAllowed(true);
    // A cell changed while browsing puts its row into editing; the row is posted when it is left.
    grid_->model().beginRowEdit = [this](int row) {
        Table& t = dm_.TableNaptar;
        const Bookmark b = grid_->model().bookmarkAt(row);
        if (!b.valid()) return false;
        if (t.bookmark() != b) t.gotoBookmark(b);
        t.edit();
        return true;
    };
    connect(grid_, &DbGrid::rowLeft, this, [this](int, int to) {
        Table& t = dm_.TableNaptar;
        const Bookmark target = grid_->model().bookmarkAt(to);
        t.post();
        if (target.valid()) t.gotoBookmark(target);
        grid_->reload();
    });
    outer->addWidget(grid_, 1);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setValue(0);
    outer->addWidget(bar_);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    rebuild_ = new QPushButton(QStringLiteral("Törlés"), this);
    rebuild_->setObjectName(QStringLiteral("BitBtn1"));
    rebuild_->setToolTip(QStringLiteral("Alapérték és Munkarend mezők törlése:\n-hétfőtől péntekig munkanap\n"
                                        "-szombat és vasárnap pihenőnap"));
    fill_ = new QPushButton(QStringLiteral("Feltöltés"), this);
    fill_->setObjectName(QStringLiteral("BitBtn3"));
    fill_->setToolTip(QStringLiteral("Munkarend mezők feltöltése Alapértékkel"));
    exit_ = new QPushButton(QStringLiteral("Kilépés"), this);
    exit_->setObjectName(QStringLiteral("BitBtn2"));
    exit_->setToolTip(QStringLiteral("ESC"));
    buttons->addWidget(rebuild_);
    buttons->addWidget(fill_);
    buttons->addStretch(1);
    buttons->addWidget(exit_);
    setCancelButton(exit_);
    connect(rebuild_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(fill_, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(exit_, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(year_, &QLineEdit::textChanged, this, [this] { MaskEdit1Change(); });

    t.first();
    grid_->reload();
    year_->setText(ProcessingYear());
    MaskEdit1Change();
    exit_->setFocus(Qt::OtherFocusReason);
}

TSzervizNaptarForm::~TSzervizNaptarForm() {
    FormClose();
}

void TSzervizNaptarForm::MaskEdit1Change() {
    const bool ok = year_->text().trimmed().size() == 4;
    rebuild_->setEnabled(ok);
    fill_->setEnabled(ok);
}

CalendarTable::Progress TSzervizNaptarForm::progress() {
    return [this](int step, int steps) {
        bar_->setMaximum(steps);
        bar_->setValue(step);
        if (onStep) onStep(step);
    };
}

void TSzervizNaptarForm::reloadTable() {
    Table& t = dm_.TableNaptar;
    bar_->setValue(0);
    t.refresh();
    t.first();
    grid_->reload();
}

void TSzervizNaptarForm::BitBtn1Click() {
    Table& t = dm_.TableNaptar;
    t.afterInsert = nullptr;
    if (t.state() == DataSetState::Edit) t.post();
    try {
        if (AskYesNo(QStringLiteral("Valóban törli a Naptár tartalmát?")))
            calendar_->rebuild(year_->text().trimmed().toInt(), progress());
    } catch (const EngineError&) {
        reloadTable();
        t.afterInsert = [this](DataSet& ds) { dm_.TableNaptarAfterInsert(ds); };
        ShowMessage(QStringLiteral("Hiba történt a törlés során!"));
        return;
    } catch (...) {
        reloadTable();
        t.afterInsert = [this](DataSet& ds) { dm_.TableNaptarAfterInsert(ds); };
        throw;
    }
    reloadTable();
    t.afterInsert = [this](DataSet& ds) { dm_.TableNaptarAfterInsert(ds); };
}

void TSzervizNaptarForm::BitBtn3Click() {
    Table& t = dm_.TableNaptar;
    if (t.state() == DataSetState::Edit) t.post();
    try {
        if (AskYesNo(QStringLiteral("Valóban alapértékkel szeretné feltölteni a Naptár tartalmát?")))
            calendar_->fillSchedules(progress());
    } catch (const EngineError&) {
        reloadTable();
        ShowMessage(QStringLiteral("Hiba történt a feltöltés során!"));
        return;
    } catch (...) {
        reloadTable();
        throw;
    }
    reloadTable();
}

void TSzervizNaptarForm::BitBtn2Click() {
    close();
}

bool TSzervizNaptarForm::canClose() {
    if (closed_) return true;
    FormClose();
    return true;
}

void TSzervizNaptarForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    Table& t = dm_.TableNaptar;
    t.afterInsert = nullptr;
    if (t.active() && t.state() == DataSetState::Edit) t.post();
    grid_->setDataSet(nullptr);
    if (!AskYesNo(QStringLiteral("Menti a módosításokat?"))) {
        // The restore is whole or nothing; a failed one leaves the calendar as it stands and is told.
        try {
            calendar_->restore(snapshot_, progress());
        } catch (const EngineError& e) {
            ShowMessage(e.message());
        }
    }
    snapshot_ = {};
    if (t.active()) t.close();
}

}  // namespace dv
