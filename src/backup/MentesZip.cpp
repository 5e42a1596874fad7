#include "backup/MentesZip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/EngineError.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WindowRegistry.h"

namespace dv {

using namespace backup_text;

// ---- the company list ------------------------------------------------------------------------------------

TableCompanyDirectory::TableCompanyDirectory(QString folder) : folder_(std::move(folder)) {}

void TableCompanyDirectory::open() {
    if (table_.active()) return;
    table_.setDatabaseName(folder_);
    table_.setTableName(QStringLiteral("Cegek"));
    table_.setReadOnly(true);
    try {
        table_.open();
    } catch (...) {
        table_.setReadOnly(false);
        throw;
    }
}

void TableCompanyDirectory::close() {
    table_.close();
    table_.setReadOnly(false);
}

bool TableCompanyDirectory::isOpen() const {
    return table_.active();
}

std::optional<CompanyNames> TableCompanyDirectory::find(const QString& code) {
    if (!table_.active()) return std::nullopt;
    const std::vector<QVariant> key{code};
    // Lookup leaves the cursor where it was.
    if (table_.lookup(QStringLiteral("CG_KOD"), key, QStringLiteral("CG_KOD")).isNull()) return std::nullopt;
    return CompanyNames{table_.lookup(QStringLiteral("CG_KOD"), key, QStringLiteral("CG_NEV")).toString(),
                        table_.lookup(QStringLiteral("CG_KOD"), key, QStringLiteral("CG_RNEV")).toString()};
}

// ---- services ------------------------------------------------------------------------------------------

namespace {

BackupWindowServices& Services() {
    static BackupWindowServices services;
    return services;
}

// The filled-in services of one window: what was not handed in gets its default.
BackupWindowServices Resolved(BackupWindowServices s) {
    if (s.alias.isEmpty()) s.alias = CurrentAlias();
    if (s.aliasFolder.isEmpty())
        s.aliasFolder = EngineConfig::load().isAlias(s.alias) ? AliasPath(s.alias) : YearFolder();
    if (!s.companies) {
        const QString folder = s.aliasFolder;
        s.companies = [folder] { return std::make_unique<TableCompanyDirectory>(folder); };
    }
    if (!s.endProgram) s.endProgram = [] { QCoreApplication::exit(0); };
    return s;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int tag) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("Tag", tag);
    // Enter belongs to the fields (it moves on); a button is pressed by Space or the mouse.
    b->setAutoDefault(false);
    return b;
}

QPlainTextEdit* MakeNote(QWidget* parent, const char* name, const QStringList& lines) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setPlainText(lines.join(QLatin1Char('\n')));
    m->setReadOnly(true);
    m->setFocusPolicy(Qt::NoFocus);
    // The note's lines are broken where they are meant to break; a narrow screen scrolls them instead.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

}  // namespace

void SetBackupWindowServices(BackupWindowServices services) {
    Services() = std::move(services);
}

const BackupWindowServices& CurrentBackupWindowServices() {
    return Services();
}

// ---- the window ----------------------------------------------------------------------------------------

TMentesZipForm::TMentesZipForm(QWidget* owner) : Form(owner), services_(Resolved(Services())) {
    setWindowTitle(kWindowCaption);
    buildWidgets();

    BackupSettings settings;
    settings.alias = services_.alias;
    settings.aliasFolder = services_.aliasFolder;
    if (services_.catalogue) settings.catalogue = *services_.catalogue;
    // The restore closes every handle of the program, the window's own company list included.
    settings.closeAllHandles = [this] {
        if (services_.closeAllTables) services_.closeAllTables();
        if (companies_) companies_->close();
    };
    BackupHooks hooks;
    hooks.setRunning = [this](bool running) { setRunning(running); };
    hooks.filePercent = [this](int p) { showProgress(ProgressBar1, p); };
    hooks.totalPercent = [this](int p) { showProgress(ProgressBar2, p); };
    archive_ = std::make_unique<BackupArchive>(settings, hooks);

    companies_ = services_.companies();
    try {
        if (companies_) companies_->open();
    } catch (const EngineError& e) {
        // A damaged database is exactly when the window is needed: it stays usable for a restore, and every
        // company code is then unknown.
        ShowError(e.message(), kCaption);
    }
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    PageControl1->setCurrentIndex(0);
    Frissit();
    fitNotes();
}

void TMentesZipForm::fitNotes() {
    // Wide enough for the longest note line and every tab, as far as the screen allows.
    int widest = 0;
    for (const QPlainTextEdit* note : findChildren<QPlainTextEdit*>()) {
        const QStringList lines = note->toPlainText().split(QLatin1Char('\n'));
        for (const QString& line : lines)
            widest = std::max(widest, note->fontMetrics().horizontalAdvance(line));
        widest += 2 * (note->frameWidth() + static_cast<int>(note->document()->documentMargin()));
    }
    const int margins = 2 * (layout()->contentsMargins().left() + TabSheet1->layout()->contentsMargins().left()) +
                        DesignWidth(16);
    const int width = std::max(sizeHint().width(), widest + margins);
    resize(std::min(width, ScreenWorkArea(this).width()), sizeHint().height());
}

TMentesZipForm::~TMentesZipForm() {
    FormClose();
}

void TMentesZipForm::buildWidgets() {
    auto* root = new QVBoxLayout(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    {
        auto* l = new QVBoxLayout(TabSheet1);
        BitBtn1 = MakeButton(TabSheet1, "BitBtn1", kButtonBackup, 1);
        l->addWidget(BitBtn1, 0, Qt::AlignLeft);
        l->addWidget(MakeNote(TabSheet1, "Memo1", BackupNote()));
    }
    PageControl1->addTab(TabSheet1, kTabBackup);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    {
        auto* l = new QVBoxLayout(TabSheet2);
        auto* grid = new QGridLayout;
        grid->addWidget(MakeLabel(TabSheet2, "Label1", kLabelCode), 0, 0);
        MaskEdit1 = new MaskEdit(kCompanyCodeMask, TabSheet2);
        MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
        MaskEdit1->setMaxLength(3);
        setCodeField(MaskEdit1);
        grid->addWidget(MaskEdit1, 0, 1, Qt::AlignLeft);
        grid->addWidget(MakeLabel(TabSheet2, "Label2", kLabelName), 1, 0);
        Label4 = MakeLabel(TabSheet2, "Label4", QString());
        grid->addWidget(Label4, 1, 1);
        grid->addWidget(MakeLabel(TabSheet2, "Label3", kLabelShortName), 2, 0);
        Label5 = MakeLabel(TabSheet2, "Label5", QString());
        grid->addWidget(Label5, 2, 1);
        // The names beside the code follow what is typed.
        connect(MaskEdit1, &QLineEdit::textChanged, this, [this] { Frissit(); });
        l->addLayout(grid);
        BitBtn6 = MakeButton(TabSheet2, "BitBtn6", kButtonRestore, 6);
        l->addWidget(BitBtn6, 0, Qt::AlignLeft);
        l->addWidget(MakeNote(TabSheet2, "Memo2", RestoreNote()));
    }
    PageControl1->addTab(TabSheet2, kTabRestore);

    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    {
        auto* l = new QVBoxLayout(TabSheet3);
        l->addWidget(MakeNote(TabSheet3, "Memo3", FullRestoreNote()));
        BitBtn2 = MakeButton(TabSheet3, "BitBtn2", kButtonFullRestore, 2);
        l->addWidget(BitBtn2, 0, Qt::AlignLeft);
    }
    PageControl1->addTab(TabSheet3, kTabFullRestore);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        root->addWidget(bar);
    }

    BitBtn5 = MakeButton(this, "BitBtn5", kButtonExit, 0);
    BitBtn5->setToolTip(kButtonExitHint);
    root->addWidget(BitBtn5, 0, Qt::AlignRight);
    setCancelButton(BitBtn5);
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);

    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn6})
        connect(b, &QPushButton::clicked, this, [this, b] { BitBtnClick(b->property("Tag").toInt()); });
}

void TMentesZipForm::Frissit() {
    const QString code = MaskEdit1->value().trimmed();
    std::optional<CompanyNames> company;
    if (!code.isEmpty() && companies_) company = companies_->find(code);
    Label4->setText(company ? company->name : QString());
    Label5->setText(company ? company->shortName : QString());
}

void TMentesZipForm::MaskEdit1Exit() {
    if (checkingCode_) return;
    checkingCode_ = true;
    const bool known = CheckCompanyCodeField(MaskEdit1->value(), [this](const QString& code) {
        return companies_ && companies_->find(code).has_value();
    });
    if (!known) {
        MaskEdit1->setValue(QString());
        MaskEdit1->setFocus(Qt::OtherFocusReason);
        // Typing starts again at the first position.
        MaskEdit1->selectAll();
    }
    checkingCode_ = false;
    Frissit();
}

void TMentesZipForm::enterPressed(QWidget* field) {
    if (field == MaskEdit1) {
        BitBtn6->setFocus(Qt::TabFocusReason);
        return;
    }
    Form::enterPressed(field);
}

bool TMentesZipForm::pickList(QWidget* field) {
    if (field != MaskEdit1 || !services_.pickCompany) return false;
    const std::optional<QString> code = services_.pickCompany();
    if (!code) return false;
    MaskEdit1->setValue(*code);
    Frissit();
    return true;
}

bool TMentesZipForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MaskEdit1 && MaskEdit1) {
        if (event->type() == QEvent::FocusOut) {
            // Only a move to another field of this window leaves the field; a box or another window
            // coming to the front does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // The field finishes leaving first (it drops its selection then), so that a refused code
                // can put the focus back with the field empty and ready for typing.
                static_cast<QObject*>(MaskEdit1)->event(event);
                MaskEdit1Exit();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            MaskEdit1->selectAll();
        }
    }
    return Form::eventFilter(watched, event);
}

void TMentesZipForm::BitBtnClick(int tag) {
    switch (tag) {
        case 1:
            archive_->backupAction();
            break;
        case 6:
            archive_->restoreCompaniesAction(MaskEdit1->value());
            if (companies_ && !companies_->isOpen()) {
                try {
                    companies_->open();
                } catch (const EngineError& e) {
                    ShowError(e.message(), kCaption);
                }
                Frissit();
            }
            break;
        case 2:
            if (archive_->fullRestoreAction()) {
                // The live database was replaced (or was about to be): the program starts afresh on it.
                done(QDialog::Accepted);
                services_.endProgram();
            }
            break;
        default:
            break;
    }
}

void TMentesZipForm::setRunning(bool running) {
    PageControl1->tabBar()->setEnabled(!running);
    for (QWidget* w : {TabSheet1, TabSheet2, TabSheet3})
        w->setEnabled(!running);
    for (QPushButton* b : {BitBtn1, BitBtn6, BitBtn5, BitBtn2})
        b->setEnabled(!running);
}

void TMentesZipForm::showProgress(QProgressBar* bar, int percent) {
    bar->setValue(percent);
    // The work runs on this thread: paint now rather than when the event loop is back.
    if (bar->isVisible()) bar->repaint();
}

void TMentesZipForm::FormClose() {
    if (companies_) companies_->close();
}

void RegisterBackupWindows() {
    WindowRegistry::instance().add(QStringLiteral("TMentesZipForm"), [] { ShowModalForm<TMentesZipForm>(); });
}

}  // namespace dv
