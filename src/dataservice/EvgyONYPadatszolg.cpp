#include "dataservice/EvgyONYPadatszolg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>

#include "core/DataModule1.h"
#include "core/StoredText.h"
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
#include "platform/ui/DbGrid.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {

const QString kNotPossible = QStringLiteral("A műveletet nem lehet végrehajtani...");

}  // namespace

TEvgyONYPadatszolgForm::TEvgyONYPadatszolgForm(TDM1& dm, QWidget* owner)
    : ExportWindow("EvgyONYPadatszolgForm", QStringLiteral("Szerviz/Évgyűrűk ÖNYP adatszolgáltatás"), owner), dm_(dm) {
    auto* top = new QGridLayout;
    outer()->addLayout(top);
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
    // The name beside the code follows what is typed.
    connect(code_, &QLineEdit::textChanged, this, [this] { Frissit(); });
    folderLines_ = new ExportFolderLines(this, top, 2, 2, true);
    folder_ = folderLines_->Edit1;
    file_ = folderLines_->Edit4;
    // Cancelling the dialog keeps the folder shown.
    folderLines_->setQuestion([](const QString& folder, const QString& proposedName) {
        return ChooseExportFileName(VoluntaryFundExport(), proposedName, folder);
    });
    top->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    outer()->addLayout(buttons);
    query_ = addButton(buttons, "BitBtn1", QStringLiteral("Lekérdezés"));
    write_ = addButton(buttons, "BitBtn4", QStringLiteral("Adatszolg."));
    exit_ = addButton(buttons, "BitBtn2", QStringLiteral("Kilépés"));
    setCancelButton(exit_);
    phase_ = addPhaseLabel(buttons, 110);
    progress_ = addProgressBar(buttons, "ProgressBar1", true, 1);

    grid_ = new DbGrid(DbGrid::Mode::Editing, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    outer()->addWidget(grid_, 1);
    const std::vector<FieldDef> fields = OnypMemberFields();
    mdONYP.setFieldDefs(fields);
    std::vector<DbGridColumn> columns;
    for (const FieldDef& f : fields) {
        DbGridColumn c;
        c.fieldName = f.name;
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

    connect(folderLines_, &ExportFolderLines::folderChanged, this, [this] { BuildOnypFileName(); });
    connect(query_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(write_, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(exit_, &QPushButton::clicked, this, [this] { close(); });
    for (MaskEdit* e : {month_, code_}) {
        connect(e, &QLineEdit::textChanged, this, [this] {
            BuildOnypFileName();
            NyomtatasMehet();
        });
    }
    checkOnLeaving({month_, code_});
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
        ShowError(e.text(), kExportHandlerCaption);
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

bool TEvgyONYPadatszolgForm::formKeyDown(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && QApplication::focusWidget() == code_) {
        Frissit();
        NyomtatasMehet();
        // On to "Lekérdezés" once it may be pressed; till then to the next field, as from any field.
        if (query_->isEnabled())
            query_->setFocus();
        else
            focusNextChild();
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

void TEvgyONYPadatszolgForm::BitBtn1Click() {
    bool found = true, done = false;
    {
        Run run(*this, {query_});
        phase_->setText(QStringLiteral("Adatok kigyűjtése"));
        {
            WaitCursor wait;
            try {
                found = CollectOnypMembers(dm_, month_->value().trimmed().toInt(), code_->value(), mdONYP,
                                           stepsOn(progress_));
                done = found;
                if (found) collectedInPart_ = false;
            } catch (const std::exception& e) {
                collectedInPart_ = true;
                ShowError(QString::fromUtf8(e.what()), kExportHandlerCaption);
            }
        }
        if (mdONYP.active() && mdONYP.state() != DataSetState::Browse) mdONYP.cancel();
        grid_->reload();
    }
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
    if (!companyFound()) {
        ShowMessage(kNotPossible);
        return;
    }
    if (!mdONYP.active()) {
        ShowCollectFirst();
        return;
    }
    if (collectedInPart_) {
        ShowIncompleteCompilation();
        return;
    }
    // An edit still open in the grid is not part of what is sent.
    if (mdONYP.state() == DataSetState::Edit || mdONYP.state() == DataSetState::Insert) mdONYP.cancel();
    const QString file = file_->text();
    QString failure;
    {
        Run run(*this, {});
        phase_->setText(QStringLiteral("Fájl létrehozása"));
        {
            WaitCursor wait;
            try {
                progress_->setMaximum(std::max(mdONYP.recordCount(), 1));
                WriteFileWhole(file, OnypFileBytes(mdONYP));
                progress_->setValue(progress_->maximum());
            } catch (const StoredTextRefused& e) {
                failure = DataRefusalHeading(file) + QLatin1Char('\r') + e.text();
            } catch (const std::exception& e) {
                failure = QStringLiteral("Hiba történt a(z) ") + file + QStringLiteral(" fájl írása során...\r") +
                          QString::fromUtf8(e.what());
            }
        }
    }
    grid_->reload();
    if (failure.isEmpty())
        ShowMessage(QStringLiteral("Az adatszolgáltatás fájl elkészült."));
    else
        ShowError(failure, QStringLiteral("Üzenet"));
}

}  // namespace dv
