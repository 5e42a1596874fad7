#include "dataservice/EvgyONYPadatszolg.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/DataModule1.h"
#include "core/ExportFolder.h"
#include "core/Paths.h"
#include "dataservice/DataServiceGrid.h"
#include "dataservice/MnypData.h"
#include "dataservice/MnypFiles.h"
#include "dataservice/OnypMembers.h"
#include "pickers/KivalasztSQL.h"
#include "platform/base/Rounding.h"
#include "platform/db/Query.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {

const QString kNotPossible = QStringLiteral("A műveletet nem lehet végrehajtani...");
const QString kHandlerCaption = QStringLiteral("Üzenetkezelő");

}  // namespace

TEvgyONYPadatszolgForm::TEvgyONYPadatszolgForm(TDM1& dm, QWidget* owner) : Form(owner), dm_(dm) {
    setObjectName(QStringLiteral("EvgyONYPadatszolgForm"));
    setWindowTitle(QStringLiteral("Szerviz/Évgyűrűk ÖNYP adatszolgáltatás"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    outer->addLayout(top);
    auto caption = [&](const QString& text, int row) { top->addWidget(new QLabel(text, this), row, 0); };

    caption(QStringLiteral("Hónap :"), 0);
    month_ = new MaskEdit(QStringLiteral("99;1; "), this);
    month_->setObjectName(QStringLiteral("CurrencyEdit1"));
    month_->setAlignment(Qt::AlignRight);
    month_->setMaximumWidth(DesignWidth(40));
    top->addWidget(month_, 0, 1);
    caption(QStringLiteral("Jogcím (F2) :"), 1);
    code_ = new MaskEdit(QStringLiteral("999a;1; "), this);
    code_->setObjectName(QStringLiteral("MaskEdit7"));
    code_->setMaximumWidth(DesignWidth(60));
    top->addWidget(code_, 1, 1);
    codeName_ = new QLabel(this);
    codeName_->setObjectName(QStringLiteral("Label2"));
    top->addWidget(codeName_, 1, 2);
    setCodeField(code_);
    caption(QStringLiteral("Adatszolgáltatás könyvtára :"), 2);
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("Edit1"));
    folder_->setReadOnly(true);
    top->addWidget(folder_, 2, 1, 1, 2);
    chooseFolder_ = new QPushButton(QStringLiteral("..."), this);
    chooseFolder_->setObjectName(QStringLiteral("BitBtn5"));
    chooseFolder_->setMaximumWidth(DesignWidth(30));
    chooseFolder_->setAutoDefault(false);
    top->addWidget(chooseFolder_, 2, 3);
    caption(QStringLiteral("Fájlnév :"), 3);
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("Edit4"));
    file_->setReadOnly(true);
    top->addWidget(file_, 3, 1, 1, 2);
    top->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    query_ = button("BitBtn1", QStringLiteral("Lekérdezés"));
    write_ = button("BitBtn4", QStringLiteral("Adatszolg."));
    exit_ = button("BitBtn2", QStringLiteral("Kilépés"));
    setCancelButton(exit_);
    phase_ = new QLabel(this);
    phase_->setObjectName(QStringLiteral("Label3"));
    phase_->setMinimumWidth(DesignWidth(110));
    buttons->addWidget(phase_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setValue(0);
    buttons->addWidget(progress_, 1);

    grid_ = new EditGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    outer->addWidget(grid_, 1);
    const std::vector<FieldDef> fields = OnypMemberFields();
    mdONYP.setFieldDefs(fields);
    std::vector<EditGridColumn> columns;
    for (const FieldDef& f : fields) {
        EditGridColumn c;
        c.field = f.name;
        c.title = f.displayLabel;
        c.width = f.type == FieldType::String ? std::max(60, f.size * 8) : 90;
        // Employee number and name identify the row; the clerk corrects the rest.
        c.editable = f.name != QLatin1String("ON_DGTORZSSZAM") && f.name != QLatin1String("ON_DGNEV");
        c.editMask = f.editMask;
        c.maxLength = f.type == FieldType::String ? f.size : 11;
        columns.push_back(c);
    }
    grid_->setDataSet(&mdONYP);
    grid_->setColumns(std::move(columns));
    grid_->model().setEditingAllowed(true);
    WireRowEditing(grid_, mdONYP, this, [this] {
        if (mdONYP.state() == DataSetState::Edit) mdONYP.post();
    });

    connect(chooseFolder_, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(query_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(write_, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(exit_, &QPushButton::clicked, this, [this] { close(); });
    for (MaskEdit* e : {month_, code_}) {
        connect(e, &QLineEdit::textChanged, this, [this] {
            BuildOnypFileName();
            NyomtatasMehet();
        });
    }
    setKeyPreview(true);
    ResizeToDesign(this, 760, 480);

    for (Table* t : {&dm_.TableJogcim, &dm_.TableDolgozo, &dm_.TableSzamfejt, &dm_.TableCegek}) {
        if (t->active()) t->close();
        t->setReadOnly(true);
        t->open();
    }
}

TEvgyONYPadatszolgForm::~TEvgyONYPadatszolgForm() {
    grid_->setDataSet(nullptr);
    mdONYP.close();
    for (Table* t : {&dm_.TableJogcim, &dm_.TableDolgozo, &dm_.TableSzamfejt, &dm_.TableCegek}) {
        t->close();
        t->setReadOnly(false);
    }
}

void TEvgyONYPadatszolgForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TEvgyONYPadatszolgForm::FormShow() {
    phase_->clear();
    const QString payroll = dm_.TableSzamfejt.tableName();
    if (!payroll.isEmpty()) {
        const QString last = LastPayrollMonthText(dm_.Query1, payroll);
        if (!last.isEmpty()) month_->setValue(last);
    }
    try {
        folder_->setText(EnsureExportFolder(VoluntaryFundExport().kind));
    } catch (const FolderCreateError& e) {
        ShowError(e.text(), kHandlerCaption);
        folder_->clear();
    }
    month_->setFocus();
    Frissit();
    NyomtatasMehet();
}

bool TEvgyONYPadatszolgForm::companyFound() const {
    return dm_.TableCegek.active() && dm_.TableCegek.locate(QStringLiteral("CG_KOD"), MnypCompanyCode(dm_));
}

void TEvgyONYPadatszolgForm::Frissit() {
    QString name;
    const QString code = code_->value().trimmed();
    if (!code.isEmpty() && dm_.TableJogcim.active() && dm_.TableJogcim.locate(QStringLiteral("JC_KOD"), code))
        name = dm_.TableJogcim.fieldByName(QStringLiteral("JC_NEV")).asString();
    codeName_->setText(name);
    BuildOnypFileName();
}

void TEvgyONYPadatszolgForm::BuildOnypFileName() {
    const QString company = companyFound() ? MnypCompanyCode(dm_) : QString();
    file_->setText(dv::BuildOnypFileName(folder_->text(), company, ProcessingYear(), month_->value(), code_->value()));
}

void TEvgyONYPadatszolgForm::NyomtatasMehet() {
    bool on = true;
    for (const QString& t : {month_->value(), code_->value(), folder_->text(), file_->text()})
        on = on && !t.trimmed().isEmpty();
    query_->setEnabled(on);
}

void TEvgyONYPadatszolgForm::SzerkesztesExit(QWidget* field) {
    if (field == code_) {
        const QString code = code_->value().trimmed();
        if (!code.isEmpty() && !(dm_.TableJogcim.active() && dm_.TableJogcim.locate(QStringLiteral("JC_KOD"), code))) {
            ShowMessage(QStringLiteral("Ilyen jogcím nem létezik!"));
            code_->setValue(QString());
            code_->setFocus();
        }
    }
    Frissit();
    NyomtatasMehet();
}

bool TEvgyONYPadatszolgForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == month_ || watched == code_) && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            SzerkesztesExit(static_cast<QWidget*>(watched));
    }
    return Form::eventFilter(watched, event);
}

bool TEvgyONYPadatszolgForm::formKeyDown(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && QApplication::focusWidget() == code_) {
        Frissit();
        NyomtatasMehet();
        if (query_->isEnabled()) query_->setFocus();
        return true;
    }
    return Form::formKeyDown(event);
}

bool TEvgyONYPadatszolgForm::pickList(QWidget* field) {
    if (field != code_) return false;
    Table& elements = dm_.TableJogcim;
    TKivalasztSQLForm form(this);
    form.SqlPickListSetup(&elements,
                          {&elements.fieldByName(QStringLiteral("JC_KOD")), &elements.fieldByName(QStringLiteral("JC_NEV"))},
                          {25, 226}, WhereClause(), 0);
    form.exec();
    if (!form.SqlPickListChosen()) return false;
    code_->setValue(elements.fieldByName(QStringLiteral("JC_KOD")).asString());
    Frissit();
    return true;
}

void TEvgyONYPadatszolgForm::BitBtn5Click() {
    const QString proposed = FileNamePart(file_->text());
    folder_->setText(ChooseExportFileName(VoluntaryFundExport(), proposed, folder_->text()));
    BuildOnypFileName();
}

void TEvgyONYPadatszolgForm::BitBtn1Click() {
    query_->setEnabled(false);
    phase_->setText(QStringLiteral("Adatok kigyűjtése"));
    bool found = true, done = false;
    {
        WaitCursor wait;
        try {
            found = CollectOnypMembers(dm_, month_->value().trimmed().toInt(), code_->value(), mdONYP,
                                       [this](int pos, int max) {
                                           progress_->setMaximum(std::max(max, 1));
                                           progress_->setValue(pos);
                                       });
            done = found;
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()), kHandlerCaption);
        }
    }
    if (mdONYP.active() && mdONYP.state() != DataSetState::Browse) mdONYP.cancel();
    grid_->reload();
    progress_->setValue(0);
    phase_->clear();
    query_->setEnabled(true);
    NyomtatasMehet();
    if (!found) {
        ShowMessage(kNotPossible);
        return;
    }
    if (done) {
        ShowMessage(QStringLiteral("A lekérdezés befejeződött."));
        write_->setFocus();
    }
}

void TEvgyONYPadatszolgForm::BitBtn4Click() {
    if (!companyFound() || !mdONYP.active()) {
        ShowMessage(kNotPossible);
        return;
    }
    // An edit still open in the grid is not part of what is sent.
    if (mdONYP.state() == DataSetState::Edit || mdONYP.state() == DataSetState::Insert) mdONYP.cancel();
    phase_->setText(QStringLiteral("Fájl létrehozása"));
    const QString file = file_->text();
    QString failure;
    {
        WaitCursor wait;
        try {
            progress_->setMaximum(std::max(mdONYP.recordCount(), 1));
            WriteFileWhole(file, OnypFileBytes(mdONYP));
            progress_->setValue(progress_->maximum());
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    progress_->setValue(0);
    phase_->clear();
    grid_->reload();
    if (failure.isEmpty())
        ShowMessage(QStringLiteral("Az adatszolgáltatás fájl elkészült."));
    else
        ShowError(QStringLiteral("Hiba történt a(z) ") + file + QStringLiteral(" fájl írása során...\r") + failure,
                  QStringLiteral("Üzenet"));
}

}  // namespace dv
