#include "dataservice/MNYPadatszolg.h"

#include <QApplication>
#include <QComboBox>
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
#include "dataservice/List_MNYPadatszOsszQR.h"
#include "dataservice/MnypFiles.h"
#include "listkit/ListReportPreview.h"
#include "pickers/KivalasztSQL.h"
#include "platform/db/EngineError.h"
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

TMNYPadatszolgForm::TMNYPadatszolgForm(TDM1& dm, QWidget* owner) : Form(owner), dm_(dm) {
    setObjectName(QStringLiteral("MNYPadatszolgForm"));
    setWindowTitle(QStringLiteral("Szerviz/MNYP adatszolgáltatás"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    outer->addLayout(top);
    auto caption = [&](const QString& text, int row, int col) { top->addWidget(new QLabel(text, this), row, col); };
    auto line = [&](const char* name, const QString& text, int row) {
        caption(text, row, 0);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        top->addWidget(e, row, 1, 1, 4);
        return e;
    };

    caption(QStringLiteral("Hónap :"), 0, 0);
    month_ = new MaskEdit(QStringLiteral("99;1; "), this);
    month_->setObjectName(QStringLiteral("CurrencyEdit1"));
    month_->setAlignment(Qt::AlignRight);
    month_->setMaximumWidth(DesignWidth(40));
    top->addWidget(month_, 0, 1);
    caption(QStringLiteral("MNYP (F2) :"), 1, 0);
    fund_ = new MaskEdit(QStringLiteral("9999;1; "), this);
    fund_->setObjectName(QStringLiteral("MaskEdit7"));
    fund_->setMaximumWidth(DesignWidth(60));
    top->addWidget(fund_, 1, 1);
    fundName_ = new QLabel(this);
    fundName_->setObjectName(QStringLiteral("Label2"));
    top->addWidget(fundName_, 1, 2, 1, 3);
    setCodeField(fund_);

    caption(QStringLiteral("Bevallás jellege :"), 2, 0);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("ComboBox1"));
    kind_->addItems({QStringLiteral("Nincs"), QStringLiteral("Felszámolás"), QStringLiteral("Végelszámolás"),
                     QStringLiteral("Átalakulás")});
    top->addWidget(kind_, 2, 1, 1, 2);
    kindCode_ = new QLabel(this);
    kindCode_->setObjectName(QStringLiteral("Label4"));
    top->addWidget(kindCode_, 2, 3);
    caption(QStringLiteral("Bevallás fajtája :"), 3, 0);
    sort_ = new QComboBox(this);
    sort_->setObjectName(QStringLiteral("ComboBox2"));
    sort_->addItems({QStringLiteral("Nincs"), QStringLiteral("Felszámolási eljárás kezdete"),
                     QStringLiteral("Felszámolási eljárás alatti időszak"),
                     QStringLiteral("Felszámolási eljárás befejezése")});
    top->addWidget(sort_, 3, 1, 1, 2);
    sortCode_ = new QLabel(this);
    sortCode_->setObjectName(QStringLiteral("Label5"));
    top->addWidget(sortCode_, 3, 3);

    folder_ = line("Edit1", QStringLiteral("Adatszolgáltatás könyvtára :"), 4);
    top->removeWidget(folder_);
    top->addWidget(folder_, 4, 1, 1, 3);
    chooseFolder_ = new QPushButton(QStringLiteral("..."), this);
    chooseFolder_->setObjectName(QStringLiteral("BitBtn5"));
    chooseFolder_->setMaximumWidth(DesignWidth(30));
    top->addWidget(chooseFolder_, 4, 4);
    control_ = line("Edit4", QStringLiteral("Fájlnév kontrol :"), 5);
    subfolder_ = line("Edit5", QStringLiteral("Alkönyvtár :"), 6);
    header_ = line("Edit2", QStringLiteral("Fájlnév fej :"), 7);
    item_ = line("Edit3", QStringLiteral("Fájlnév tétel :"), 8);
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
    files_ = button("BitBtn4", QStringLiteral("Adatszolg."));
    sheet_ = button("BitBtn3", QStringLiteral("Összesítő"));
    exit_ = button("BitBtn2", QStringLiteral("Kilépés"));
    setCancelButton(exit_);
    phase_ = new QLabel(this);
    phase_->setObjectName(QStringLiteral("Label3"));
    phase_->setMinimumWidth(DesignWidth(60));
    buttons->addWidget(phase_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setValue(0);
    buttons->addWidget(progress_, 1);

    summaryGrid_ = new EditGrid(this);
    summaryGrid_->setObjectName(QStringLiteral("DBGrid1"));
    summaryGrid_->setMaximumHeight(DesignHeight(70));
    outer->addWidget(summaryGrid_);
    memberGrid_ = new EditGrid(this);
    memberGrid_->setObjectName(QStringLiteral("DBGrid2"));
    outer->addWidget(memberGrid_, 1);
    setUpGrid(summaryGrid_, mdFoglOssz, MnypSummaryFields());
    setUpGrid(memberGrid_, mdHaviForg, MnypMemberFields());

    connect(chooseFolder_, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(query_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(files_, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(sheet_, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(exit_, &QPushButton::clicked, this, [this] { close(); });
    for (MaskEdit* e : {month_, fund_})
        connect(e, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { ComboBoxChange(kind_); });
    connect(sort_, &QComboBox::currentIndexChanged, this, [this] { ComboBoxChange(sort_); });
    setKeyPreview(true);
    ResizeToDesign(this, 900, 600);

    // What the window reads stays read-only while it is open.
    dm_.TableNyugP.open();
    for (Table* t : {&dm_.TableKifhely, &dm_.TableMhely, &dm_.TableJogcim, &dm_.TableDolgozo, &dm_.TableSzamfejt,
                     &dm_.TableCegek}) {
        if (t->active()) t->close();
        t->setReadOnly(true);
        t->open();
    }
    dm_.TableErtekkeszlet.open();
    kind_->setCurrentIndex(0);
    sort_->setCurrentIndex(0);
    kindCode_->clear();
    sortCode_->clear();
}

TMNYPadatszolgForm::~TMNYPadatszolgForm() {
    summaryGrid_->setDataSet(nullptr);
    memberGrid_->setDataSet(nullptr);
    mdHaviForg.close();
    mdFoglOssz.close();
    for (Table* t : {&dm_.TableKifhely, &dm_.TableMhely, &dm_.TableJogcim, &dm_.TableDolgozo, &dm_.TableSzamfejt,
                     &dm_.TableCegek}) {
        t->close();
        t->setReadOnly(false);
    }
}

void TMNYPadatszolgForm::setUpGrid(EditGrid* grid, MemTable& table, const std::vector<FieldDef>& fields) {
    table.setFieldDefs(fields);
    grid->setDataSet(&table);
    grid->setColumns(EditableColumns(fields, 60));  // a company or fund name whole
    grid->model().setEditingAllowed(true);
    WireRowEditing(grid, table, this, [this, grid, &table] { postPendingGridEdit(grid, table); });
}

void TMNYPadatszolgForm::postPendingGridEdit(EditGrid* grid, MemTable& table) {
    if (table.state() == DataSetState::Edit || table.state() == DataSetState::Insert) {
        grid->setFocus(Qt::OtherFocusReason);
        table.post();
    }
}

void TMNYPadatszolgForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMNYPadatszolgForm::FormShow() {
    phase_->clear();
    const QString payroll = dm_.TableSzamfejt.tableName();
    if (!payroll.isEmpty()) {
        Query& q = dm_.Query1;
        const QString last = LastPayrollMonthText(q, payroll);
        if (!last.isEmpty()) month_->setValue(last);
        q.sql() << QStringLiteral("Select Distinct SF_DGMNYP From '") + payroll +
                       QStringLiteral("' Where SF_DGMNYP Is Not Null Order By SF_DGMNYP");
        q.open();
        if (!q.isEmpty()) {
            q.first();
            fund_->setValue(q.fieldByName(QStringLiteral("SF_DGMNYP")).asString());
        }
        q.close();
        q.sql().clear();
    }
    Frissit();
    NyomtatasMehet();
}

int TMNYPadatszolgForm::month() const {
    return month_->value().trimmed().toInt();
}

QString TMNYPadatszolgForm::fundCode() const {
    return fund_->value();
}

bool TMNYPadatszolgForm::companyFound() const {
    return dm_.TableCegek.active() && dm_.TableCegek.locate(QStringLiteral("CG_KOD"), MnypCompanyCode(dm_));
}

QString TMNYPadatszolgForm::targetFolder() const {
    if (!chosenFolder_.isEmpty()) return chosenFolder_;
    try {
        return ExportFolderPath(PrivatePensionFundExport(fundCode(), month()).kind);
    } catch (const std::invalid_argument&) {
        // No fund or month yet: the year's export folder stands in until both are known.
        return ExportFolderPath(QStringLiteral("MNYP"));
    }
}

void TMNYPadatszolgForm::Frissit() {
    QString name;
    const QString code = fundCode().trimmed();
    if (!code.isEmpty() && dm_.TableNyugP.active() && dm_.TableNyugP.locate(QStringLiteral("NP_KOD"), code))
        name = dm_.TableNyugP.fieldByName(QStringLiteral("NP_NEV")).asString();
    fundName_->setText(name);
    MakeMnypFileNames();
}

void TMNYPadatszolgForm::MakeMnypFileNames() {
    const QString company = companyFound() ? MnypCompanyCode(dm_) : QString();
    const MnypFileNames names = dv::MakeMnypFileNames(targetFolder(), company, ProcessingYear(), month(), fundCode());
    folder_->setText(names.folder);
    subfolder_->setText(names.subfolder);
    header_->setText(names.header);
    item_->setText(names.item);
    control_->setText(names.control);
    NyomtatasMehet();
}

void TMNYPadatszolgForm::NyomtatasMehet() {
    bool on = true;
    for (const QString& t : {month_->value(), fund_->value(), folder_->text(), header_->text(), item_->text(),
                             control_->text(), subfolder_->text()})
        on = on && !t.trimmed().isEmpty();
    query_->setEnabled(on);
}

void TMNYPadatszolgForm::SzerkesztesExit(QWidget* field) {
    if (field == fund_) {
        const QString code = fundCode().trimmed();
        if (!code.isEmpty() && !(dm_.TableNyugP.active() && dm_.TableNyugP.locate(QStringLiteral("NP_KOD"), code))) {
            ShowMessage(QStringLiteral("Ez a kód nem létezik!"));
            fund_->setValue(QString());
            fund_->setFocus();
        }
    }
    Frissit();
    NyomtatasMehet();
}

void TMNYPadatszolgForm::ComboBoxChange(QComboBox* box) {
    static const char* const kinds[] = {"", "F", "V", "A"};
    static const char* const sorts[] = {"", "1", "2", "3"};
    const int i = std::clamp(box->currentIndex(), 0, 3);
    (box == kind_ ? kindCode_ : sortCode_)->setText(QString::fromLatin1(box == kind_ ? kinds[i] : sorts[i]));
}

bool TMNYPadatszolgForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == month_ || watched == fund_) && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            SzerkesztesExit(static_cast<QWidget*>(watched));
    }
    return Form::eventFilter(watched, event);
}

bool TMNYPadatszolgForm::formKeyDown(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && QApplication::focusWidget() == sort_) {
        if (query_->isEnabled()) query_->setFocus();
        return true;
    }
    return Form::formKeyDown(event);
}

bool TMNYPadatszolgForm::pickList(QWidget* field) {
    if (field != fund_) return false;
    Table& funds = dm_.TableNyugP;
    TKivalasztSQLForm form(this);
    form.SqlPickListSetup(&funds, {&funds.fieldByName(QStringLiteral("NP_KOD")), &funds.fieldByName(QStringLiteral("NP_NEV"))},
                          {35, 226}, WhereClause(), 0);
    form.exec();
    if (!form.SqlPickListChosen()) return false;
    fund_->setValue(funds.fieldByName(QStringLiteral("NP_KOD")).asString());
    Frissit();
    return true;
}

QString TMNYPadatszolgForm::ChooseMnypFolder() {
    ExportVariant variant;
    try {
        variant = PrivatePensionFundExport(fundCode(), month());
    } catch (const std::invalid_argument&) {
        ShowError(QStringLiteral("A pénztárkód és a hónap szám kell legyen."), kHandlerCaption);
        return QString();
    }
    return ChooseExportFileName(variant, QStringLiteral("MNYP adatszolgáltatás fájlok"));
}

void TMNYPadatszolgForm::BitBtn5Click() {
    // Cancelling falls back to the export folder of the fund and month, as the empty field always did.
    chosenFolder_ = ChooseMnypFolder();
    MakeMnypFileNames();
}

void TMNYPadatszolgForm::BitBtn1Click() {
    query_->setEnabled(false);
    MnypRequest request;
    request.month = month();
    request.fundCode = fundCode();
    request.declarationKind = kindCode_->text();
    request.declarationSort = sortCode_->text();
    request.itemFileName = FileNamePart(item_->text());
    request.today = today();
    MnypProgress progress;
    progress.phase = [this](const QString& p) { phase_->setText(p); };
    progress.step = [this](int pos, int max) {
        progress_->setMaximum(std::max(max, 1));
        progress_->setValue(pos);
    };
    bool done = false;
    bool found = true;
    {
        WaitCursor wait;
        try {
            found = FillMnypTables(dm_, request, mdHaviForg, mdFoglOssz, progress);
            done = found;
        } catch (const NumberTooWideError& e) {
            ShowError(e.text(), kHandlerCaption);
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()), kHandlerCaption);
        }
    }
    summaryGrid_->reload();
    memberGrid_->reload();
    progress_->setValue(0);
    phase_->clear();
    query_->setEnabled(true);
    NyomtatasMehet();
    if (!found) {
        ShowMessage(kNotPossible);
        return;
    }
    if (done) {
        progress_->setValue(progress_->maximum());
        ShowMessage(QStringLiteral("A lekérdezés befejeződött."));
        progress_->setValue(0);
        files_->setFocus();
    }
}

void TMNYPadatszolgForm::BitBtn4Click() {
    if (!companyFound() || !mdHaviForg.active() || !mdFoglOssz.active()) {
        ShowMessage(kNotPossible);
        return;
    }
    // An edit still open in a grid is not part of what is sent.
    summaryGrid_->setFocus();
    for (MemTable* t : {&mdHaviForg, &mdFoglOssz})
        if (t->state() == DataSetState::Edit || t->state() == DataSetState::Insert) t->cancel();
    MnypWriteRequest request;
    request.names.folder = folder_->text();
    request.names.subfolder = subfolder_->text();
    request.names.header = header_->text();
    request.names.item = item_->text();
    request.names.control = control_->text();
    request.month = month();
    request.fundCode = fundCode();
    request.today = today();
    MnypWriteHooks hooks;
    hooks.phase = [this](const QString& p) { phase_->setText(p); };
    hooks.step = [this](int pos, int max) {
        progress_->setMaximum(std::max(max, 1));
        progress_->setValue(pos);
    };
    QStringList failures;
    hooks.failed = [&failures](const QString& file, const QString& reason) {
        failures << QStringLiteral("Hiba történt a(z) ") + file + QStringLiteral(" fájl írása során...\r") + reason;
    };
    bool all = false;
    {
        WaitCursor wait;
        all = WriteMnypFiles(dm_, request, mdHaviForg, mdFoglOssz, hooks);
    }
    for (const QString& f : failures) ShowError(f, QStringLiteral("Üzenet"));
    if (all) ShowMessage(QStringLiteral("Az adatszolgáltatás fájlok elkészültek."));
    progress_->setValue(0);
    phase_->clear();
    summaryGrid_->reload();
    memberGrid_->reload();
}

void TMNYPadatszolgForm::BitBtn3Click() {
    if (!companyFound() || !mdHaviForg.active() || !mdFoglOssz.active()) {
        ShowMessage(kNotPossible);
        return;
    }
    postPendingGridEdit(summaryGrid_, mdFoglOssz);
    WaitCursor wait;
    TList_MNYPadatszOsszQRForm report(dm_, mdFoglOssz, header_->text(), item_->text());
    PreviewListReport(report);
}

}  // namespace dv
