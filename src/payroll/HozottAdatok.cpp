#include "payroll/HozottAdatok.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "payroll/CarriedOver.h"
#include "payroll/PayrollFields.h"
#include "payroll/PayrollStore.h"
#include "pickers/Kivalaszt.h"
#include "platform/db/MemTable.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/MasterDataForm.h"

namespace dv {

THozottAdatokForm::THozottAdatokForm(TDM1& dm, QWidget* owner) : Form(owner), dm_(dm) {
    setObjectName(QStringLiteral("HozottAdatokForm"));
    setWindowTitle(QStringLiteral("Törzskezelés/Hozott Adatok"));
    store_ = StoreOfDataModule(dm_);
    session_ = std::make_unique<CarriedOverSession>(*store_, notifier_);
    tables_.open(dm_.TableDolgozo);

    auto* outer = new QVBoxLayout(this);
    auto* header = new QGridLayout;
    outer->addLayout(header);
    header->addWidget(new QLabel(QStringLiteral("Hónap :"), this), 0, 0);
    month_ = NewMonthField(this);
    header->addWidget(month_, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Rögzítés dátuma :"), this), 0, 2);
    date_ = NewDateField(this);
    header->addWidget(date_, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("Törzsszám (F2) :"), this), 1, 0);
    employee_ = NewEmployeeField(this);
    header->addWidget(employee_, 1, 1);
    employeeName_ = new QLabel(this);
    employeeName_->setObjectName(QStringLiteral("Label6"));
    header->addWidget(employeeName_, 1, 2, 1, 3);
    header->setColumnStretch(4, 1);
    setCodeField(employee_);
    // The name beside the number follows what is typed.
    connect(employee_, &QLineEdit::textChanged, this, [this] { Frissit(); });

    grid_ = new DbGrid(DbGrid::Mode::Editing, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setColumns(
        {{.fieldName = SF_JCKOD, .title = QStringLiteral("Jogcím kód"), .width = 70},
         {.fieldName = SF_JCNEV, .title = QStringLiteral("Jogcím név"), .width = 260},
         {.fieldName = SF_OSSZEG, .title = QStringLiteral("Összeg"), .width = 100, .editable = true}});
    grid_->model().setEditingAllowed(true);
    // A changed amount puts its row into editing; the row is posted when it is left.
    grid_->model().beginRowEdit = [this](int row) {
        MemTable& copy = session_->workingCopy();
        if (!session_->loaded()) return false;
        const Bookmark b = grid_->model().bookmarkAt(row);
        if (!b.valid()) return false;
        if (copy.bookmark() != b) copy.gotoBookmark(b);
        copy.edit();
        return true;
    };
    connect(grid_, &DbGrid::rowLeft, this, [this](int, int to) {
        MemTable& copy = session_->workingCopy();
        const Bookmark target = grid_->model().bookmarkAt(to);
        postPending();
        if (target.valid()) copy.gotoBookmark(target);
    });
    outer->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch(1);
    auto make = [&](const char* name, const QString& text, int tag) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setProperty("Tag", tag);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    save_ = make("BitBtn11", QStringLiteral("Rögzítés"), 11);
    discard_ = make("BitBtn9", QStringLiteral("Mégsem"), 9);
    exit_ = make("BitBtn10", QStringLiteral("Kilépés"), 0);
    exit_->setToolTip(QStringLiteral("ESC"));
    connect(save_, &QPushButton::clicked, this, [this] { BitBtnClick(11); });
    connect(discard_, &QPushButton::clicked, this, [this] { BitBtnClick(9); });
    connect(exit_, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    setCancelButton(exit_);

    ResizeToDesign(this, 560, 480);
}

THozottAdatokForm::~THozottAdatokForm() {
    grid_->setDataSet(nullptr);
    session_->discard();
}

void THozottAdatokForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (shown_) return;
    shown_ = true;
    month_->setValue(QStringLiteral("01"));
    Adatbeker();
    proposeDate();
}

void THozottAdatokForm::proposeDate() {
    const int m = month_->value().trimmed().toInt();
    if (m >= 1 && m <= 12) date_->setDate(session_->proposedRecordingDate(m));
}

void THozottAdatokForm::Adatbeker() {
    employee_->setValue(QString());
    Frissit();
    GombLetilt();
    grid_->setDataSet(nullptr);
    month_->setFocus();
    loadRequest_ = false;
}

void THozottAdatokForm::Frissit() {
    const QString number = employee_->value().trimmed();
    std::optional<Record> e;
    if (!number.isEmpty()) e = store_->employee(number);
    employeeName_->setText(e ? e->text(DG_NEV) : QString());
}

void THozottAdatokForm::GombLetilt() {
    save_->setEnabled(false);
    discard_->setEnabled(false);
    setKeyPreview(false);
    for (MaskEdit* f : {month_, static_cast<MaskEdit*>(date_), employee_})
        f->setReadOnly(false);
}

void THozottAdatokForm::GombEngedelyez() {
    save_->setEnabled(true);
    discard_->setEnabled(true);
    setKeyPreview(true);
    for (MaskEdit* f : {month_, static_cast<MaskEdit*>(date_), employee_})
        f->setReadOnly(true);
}

bool THozottAdatokForm::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QWidget*>(watched);
    if (field == employee_ && event->type() == QEvent::MouseButtonRelease) {
        employee_->selectAll();
    } else if ((field == month_ || field == employee_) && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) SzerkesztesExit(field);
    }
    return Form::eventFilter(watched, event);
}

void THozottAdatokForm::enterPressed(QWidget* field) {
    if (session_->loaded()) {
        Form::enterPressed(field);
        return;
    }
    if (field == employee_) {
        loadRequest_ = true;
        grid_->setFocus();
        return;
    }
    Form::enterPressed(field);
}

bool THozottAdatokForm::pickList(QWidget* field) {
    if (field != employee_ || session_->loaded() || !dm_.TableDolgozo.active()) return false;
    dm_.TableDolgozo.first();
    TKivalasztForm form(DataModulePickListSources(dm_), this);
    form.KivalasztBeallit(5, QString(), QStringLiteral("DG_TORZSSZAM"), 73, QStringLiteral("DG_NEV"), 336,
                          QStringLiteral("DG_MHKOD"), 0, 0);
    form.exec();
    if (!form.ErtekAtad()) return false;
    employee_->setValue(dm_.TableDolgozo.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString());
    Frissit();
    loadRequest_ = true;
    grid_->setFocus();
    return true;
}

void THozottAdatokForm::SzerkesztesExit(QWidget* field) {
    if (session_->loaded() || inExit_) return;
    inExit_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inExit_};
    if (field == month_) {
        proposeDate();
        return;
    }
    const QString number = employee_->value().trimmed();
    if (number.isEmpty()) {
        month_->setFocus();
        Frissit();
        return;
    }
    if (!store_->employee(number)) {
        loadRequest_ = false;
        ShowMessage(QStringLiteral("Ilyen törzsszám nem létezik!"));
        employee_->setFocus();
        employee_->setValue(QString());
        Frissit();
        return;
    }
    if (dm_.TableDolgozo.active()) dm_.TableDolgozo.locate(QStringLiteral("DG_TORZSSZAM"), number);
    if (loadRequest_) Mehet();
    Frissit();
}

void THozottAdatokForm::Mehet() {
    loadRequest_ = false;
    const QString number = employee_->value().trimmed();
    const DateTime date = date_->date().value_or(0);
    if (date == 0 || number.isEmpty()) return;
    if (!session_->load(number, month_->value().trimmed().toInt(), date)) return;
    GombEngedelyez();
    grid_->setDataSet(&session_->workingCopy());
    session_->workingCopy().first();
    grid_->reload();
    grid_->setFocus();
}

void THozottAdatokForm::postPending() {
    MemTable& copy = session_->workingCopy();
    if (copy.active() && copy.state() != DataSetState::Browse) copy.post();
}

void THozottAdatokForm::BitBtnClick(int tag) {
    if (!session_->loaded()) return;
    if (tag == 9) {
        session_->discard();
        Adatbeker();
    } else if (tag == 11) {
        postPending();
        // A refused save (shown) keeps what was typed.
        if (session_->save()) Adatbeker();
    }
}

void THozottAdatokForm::BitBtn10Click() {
    if (AskYesNo(QStringLiteral("Valóban kilép a törzskezelésből?"))) reject();
}

bool THozottAdatokForm::canClose() {
    return !session_->loaded() || AskAbortEditing();
}

}  // namespace dv
