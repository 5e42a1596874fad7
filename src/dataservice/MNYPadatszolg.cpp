#include "dataservice/MNYPadatszolg.h"

#include <QApplication>
#include <QComboBox>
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
#include "dataservice/List_MNYPadatszOsszQR.h"
#include "dataservice/MnypFiles.h"
#include "listkit/ListReportPreview.h"
#include "pickers/KivalasztSQL.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

namespace {

const QString kNotPossible = QStringLiteral("A műveletet nem lehet végrehajtani...");

}  // namespace

TMNYPadatszolgForm::TMNYPadatszolgForm(TDM1& dm, QWidget* owner)
    : ExportWindow("MNYPadatszolgForm", QStringLiteral("Szerviz/MNYP adatszolgáltatás"), owner), dm_(dm) {
    auto* top = new QGridLayout;
    outer()->addLayout(top);
    auto caption = [&](const QString& text, int row, int col) { top->addWidget(new QLabel(text, this), row, col); };
    auto line = [&](const char* name, const QString& text, int row) {
        return AddReadOnlyLine(this, top, row, text, name, 4);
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
    // The name beside the code follows what is typed.
    connect(fund_, &QLineEdit::textChanged, this, [this] { Frissit(); });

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

    auto* folderLines = new ExportFolderLines(this, top, 4, 3, false);
    folder_ = folderLines->Edit1;
    folderLines->BitBtn5->setAutoDefault(true);  // as this window's "..." has always been
    folderLines->setQuestion([this](const QString&, const QString&) { return ChooseMnypFolder(); });
    // Cancelling falls back to the export folder of the fund and month, as the empty field always did.
    connect(folderLines, &ExportFolderLines::folderChanged, this, [this] {
        chosenFolder_ = folder_->text();
        MakeMnypFileNames();
    });
    control_ = line("Edit4", QStringLiteral("Fájlnév kontrol :"), 5);
    subfolder_ = line("Edit5", QStringLiteral("Alkönyvtár :"), 6);
    header_ = line("Edit2", QStringLiteral("Fájlnév fej :"), 7);
    item_ = line("Edit3", QStringLiteral("Fájlnév tétel :"), 8);
    top->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    outer()->addLayout(buttons);
    query_ = addButton(buttons, "BitBtn1", QStringLiteral("Lekérdezés"));
    files_ = addButton(buttons, "BitBtn4", QStringLiteral("Adatszolg."));
    sheet_ = addButton(buttons, "BitBtn3", QStringLiteral("Összesítő"));
    exit_ = addButton(buttons, "BitBtn2", QStringLiteral("Kilépés"));
    setCancelButton(exit_);
    phase_ = addPhaseLabel(buttons, 60);
    progress_ = addProgressBar(buttons, "ProgressBar1", true, 1);

    summaryGrid_ = new DbGrid(DbGrid::Mode::Editing, this);
    summaryGrid_->setObjectName(QStringLiteral("DBGrid1"));
    summaryGrid_->setMaximumHeight(DesignHeight(70));
    outer()->addWidget(summaryGrid_);
    memberGrid_ = new DbGrid(DbGrid::Mode::Editing, this);
    memberGrid_->setObjectName(QStringLiteral("DBGrid2"));
    outer()->addWidget(memberGrid_, 1);
    setUpGrid(summaryGrid_, mdFoglOssz, MnypSummaryFields());
    setUpGrid(memberGrid_, mdHaviForg, MnypMemberFields());

    connect(query_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(files_, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(sheet_, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(exit_, &QPushButton::clicked, this, [this] { close(); });
    for (MaskEdit* e : {month_, fund_})
        connect(e, &QLineEdit::textChanged, this, [this] { NyomtatasMehet(); });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { ComboBoxChange(kind_); });
    connect(sort_, &QComboBox::currentIndexChanged, this, [this] { ComboBoxChange(sort_); });
    checkOnLeaving({month_, fund_});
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

void TMNYPadatszolgForm::setUpGrid(DbGrid* grid, MemTable& table, const std::vector<FieldDef>& fields) {
    table.setFieldDefs(fields);
    grid->setDataSet(&table);
    grid->setColumns(EditableColumns(fields, 60));  // a company or fund name whole
    grid->model().setEditingAllowed(true);
    WireRowEditing(grid, table, this, [this, grid, &table] { postPendingGridEdit(grid, table); });
}

void TMNYPadatszolgForm::postPendingGridEdit(DbGrid* grid, MemTable& table) {
    if (table.state() == DataSetState::Edit || table.state() == DataSetState::Insert) {
        grid->setFocus(Qt::OtherFocusReason);
        table.post();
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
        ShowError(QStringLiteral("A pénztárkód és a hónap szám kell legyen."), kExportHandlerCaption);
        return QString();
    }
    return ChooseExportFileName(variant, QStringLiteral("MNYP adatszolgáltatás fájlok"));
}

void TMNYPadatszolgForm::BitBtn1Click() {
    bool done = false;
    bool found = true;
    {
        Run run(*this, {query_});
        MnypRequest request;
        request.month = month();
        request.fundCode = fundCode();
        request.declarationKind = kindCode_->text();
        request.declarationSort = sortCode_->text();
        request.itemFileName = FileNamePart(item_->text());
        request.today = today();
        MnypProgress progress;
        progress.phase = [this](const QString& p) { phase_->setText(p); };
        progress.step = stepsOn(progress_);
        {
            WaitCursor wait;
            try {
                found = FillMnypTables(dm_, request, mdHaviForg, mdFoglOssz, progress);
                done = found;
                if (found) compiledInPart_ = false;
            } catch (const NumberTooWideError& e) {
                compiledInPart_ = true;
                ShowError(e.text(), kExportHandlerCaption);
            } catch (const std::exception& e) {
                compiledInPart_ = true;
                ShowError(QString::fromUtf8(e.what()), kExportHandlerCaption);
            }
        }
        summaryGrid_->reload();
        memberGrid_->reload();
    }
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
    if (!companyFound()) {
        ShowMessage(kNotPossible);
        return;
    }
    if (!mdHaviForg.active() || !mdFoglOssz.active()) {
        ShowCollectFirst();
        return;
    }
    if (compiledInPart_) {
        ShowIncompleteCompilation();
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
    {
        Run run(*this, {});
        MnypWriteHooks hooks;
        hooks.phase = [this](const QString& p) { phase_->setText(p); };
        hooks.step = stepsOn(progress_);
        QStringList failures;
        hooks.failed = [&failures](const QString& file, const QString& reason, bool data) {
            failures << (data ? DataRefusalHeading(file)
                              : QStringLiteral("Hiba történt a(z) ") + file + QStringLiteral(" fájl írása során..."))
                     + QLatin1Char('\r') + reason;
        };
        bool all = false;
        {
            WaitCursor wait;
            all = WriteMnypFiles(dm_, request, mdHaviForg, mdFoglOssz, hooks);
        }
        for (const QString& f : failures) ShowError(f, QStringLiteral("Üzenet"));
        if (all) ShowMessage(QStringLiteral("Az adatszolgáltatás fájlok elkészültek."));
    }
    summaryGrid_->reload();
    memberGrid_->reload();
}

void TMNYPadatszolgForm::BitBtn3Click() {
    if (!companyFound()) {
        ShowMessage(kNotPossible);
        return;
    }
    if (!mdHaviForg.active() || !mdFoglOssz.active()) {
        ShowCollectFirst();
        return;
    }
    postPendingGridEdit(summaryGrid_, mdFoglOssz);
    WaitCursor wait;
    TList_MNYPadatszOsszQRForm report(dm_, mdFoglOssz, header_->text(), item_->text());
    PreviewListReport(report);
}

}  // namespace dv
