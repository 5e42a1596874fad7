#include "monthly/MABEVadatsz.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "listkit/ListReportForm.h"
#include "monthly/EmployeeSheetCompilation.h"
#include "monthly/MonthEdit.h"
#include "monthly/ReturnFileFolder.h"
#include "monthly/ReturnFileForm.h"
#include "monthly/SoleTraderReturn.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WaitCursor.h"

namespace dv {

TMABEVadatszForm::TMABEVadatszForm(TDM1& dm, QWidget* owner)
    : ExportWindow("MABEVadatszForm", QStringLiteral("Havi adó/EV havi adóbevallás adatszolgáltatás"), owner), dm_(dm) {
    auto* top = new QGridLayout;
    outer()->addLayout(top);
    auto caption = [&](const QString& text, int row, int column = 0) {
        top->addWidget(new QLabel(text, this), row, column);
    };
    auto lineEdit = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto maskEdit = [&](const char* name, const QString& mask, int width) {
        auto* e = new MaskEdit(mask, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(DesignWidth(width));
        return e;
    };

    caption(QStringLiteral("Hónap :"), 0);
    auto* months = new QHBoxLayout;
    MaskEdit1 = maskEdit("MaskEdit1", QStringLiteral("99;0; "), 30);
    MaskEdit2 = maskEdit("MaskEdit2", QStringLiteral("99;0; "), 30);
    for (MaskEdit* m : {MaskEdit1, MaskEdit2}) m->setAlignment(Qt::AlignRight);
    months->addWidget(MaskEdit1);
    months->addWidget(new QLabel(QStringLiteral("-tól"), this));
    months->addWidget(MaskEdit2);
    months->addWidget(new QLabel(QStringLiteral("-ig"), this));
    months->addStretch(1);
    top->addLayout(months, 0, 1, 1, 2);

    caption(QStringLiteral("Dolgozó :"), 1);
    MaskEdit5 = maskEdit("MaskEdit5", QStringLiteral("99999999999;0; "), 100);
    top->addWidget(MaskEdit5, 1, 1);
    Label9 = new QLabel(this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setMinimumWidth(DesignWidth(200));
    top->addWidget(Label9, 1, 2);

    caption(QStringLiteral("Jelleg :"), 2);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(ReturnKinds());
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setMaximumWidth(DesignWidth(60));
    top->addWidget(ComboBox1, 2, 1);

    caption(QStringLiteral("EV adóazon. :"), 3);
    Edit3 = lineEdit("Edit3");
    Edit3->setMaximumWidth(DesignWidth(100));
    top->addWidget(Edit3, 3, 1);
    caption(QStringLiteral("Adatsz. Alk. min. :"), 4);
    Edit5 = lineEdit("Edit5");
    Edit5->setMaximumWidth(DesignWidth(40));
    top->addWidget(Edit5, 4, 1);
    caption(QStringLiteral("TEAOR :"), 5);
    MaskEdit3 = maskEdit("MaskEdit3", QStringLiteral("999999;0; "), 70);
    top->addWidget(MaskEdit3, 5, 1);
    caption(QStringLiteral("Fő tevékenység :"), 6);
    Edit2 = lineEdit("Edit2");
    top->addWidget(Edit2, 6, 1, 1, 2);

    folder = new ReturnFileFolder(this, top, 7);
    Edit1 = folder->Edit1;
    BitBtn5 = folder->BitBtn5;
    Edit4 = folder->Edit4;
    top->setColumnStretch(2, 1);

    // The owner and the company's data are shown, never typed here.
    for (QWidget* w : {static_cast<QWidget*>(MaskEdit5), static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit5),
                       static_cast<QWidget*>(MaskEdit3), static_cast<QWidget*>(Edit2)})
        w->setEnabled(false);

    ProgressBar1 = addProgressBar(outer(), "ProgressBar1", false);
    ProgressBar2 = addProgressBar(outer(), "ProgressBar2", false);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumHeight(DesignWidth(60));
    outer()->addWidget(ListBox1);

    auto* buttons = new QHBoxLayout;
    outer()->addLayout(buttons);
    buttons->addStretch(1);
    BitBtn1 = addButton(buttons, "BitBtn1", QStringLiteral("Adatszolg."));
    BitBtn2 = addButton(buttons, "BitBtn2", QStringLiteral("Kilépés"));
    setCancelButton(BitBtn2);

    connect(folder, &ReturnFileFolder::folderChanged, this, [this] {
        BuildSoleTraderFileName();
        UpdateExportButton();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    for (MaskEdit* m : {MaskEdit1, MaskEdit2}) {
        connect(m, &QLineEdit::textChanged, this, [this] {
            BuildSoleTraderFileName();
            UpdateExportButton();
        });
    }
    checkOnLeaving({MaskEdit1, MaskEdit2});
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] {
        BuildSoleTraderFileName();
        UpdateExportButton();
    });
    setTabOrder(MaskEdit1, MaskEdit2);
    setTabOrder(MaskEdit2, ComboBox1);
    setTabOrder(ComboBox1, BitBtn1);
    setKeyPreview(true);
    ResizeToDesign(this, 600, 400);
    UpdateExportButton();
}

TMABEVadatszForm::~TMABEVadatszForm() = default;

QString TMABEVadatszForm::companyCode() const {
    return CurrentCompanyCode(dm_);
}

std::shared_ptr<Database> TMABEVadatszForm::database() const {
    // The window opens no table, so nothing else need hold the company's database while it reads: a
    // handle let go after the line that asked for it would leave the read on a closed connection. The
    // window keeps it while it is open.
    if (!db_ && !dm_.TableSzamfejt.tableName().isEmpty()) db_ = dm_.TableSzamfejt.database();
    return db_;
}

bool TMABEVadatszForm::companyFound() const {
    const std::shared_ptr<Database> db = database();
    return db && !companyCode().isEmpty() && ReadSoleTraderCompany(*db, companyCode()).has_value();
}

void TMABEVadatszForm::FormShow() {
    Label9->clear();
    const std::shared_ptr<Database> db = database();
    if (db && !companyCode().isEmpty()) {
        try {
            if (const auto company = ReadSoleTraderCompany(*db, companyCode())) {
                Edit3->setText(company->soleTraderTaxId);
                Edit5->setText(company->insuranceCode);
                MaskEdit3->setValue(company->activityCode);
                Edit2->setText(company->mainActivity);
                if (!company->soleTraderTaxId.trimmed().isEmpty()) {
                    if (const auto owner = FindSoleTraderOwner(*db, companyCode(), company->soleTraderTaxId)) {
                        MaskEdit5->setValue(owner->number);
                        Label9->setText(owner->name);
                        const int month = LatestOwnerMonth(*db, companyCode(), owner->number);
                        if (month > 0) {
                            MaskEdit1->setValue(QString::number(month));
                            MaskEdit2->setValue(QString::number(month));
                        }
                    } else {
                        ListBox1->addItem(QStringLiteral("Nem található egyéni vállalkozó a számfejtésben."));
                    }
                }
            }
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()), kExportHandlerCaption);
        }
    }
    folder->ensureFolder();
    MaskEdit1->setFocus();
    BuildSoleTraderFileName();
    UpdateExportButton();
}

void TMABEVadatszForm::BuildSoleTraderFileName() {
    Edit4->setText(SoleTraderReturnFileName(Edit1->text(), companyFound() ? companyCode() : QString(),
                                            MaskEdit1->value(), MaskEdit2->value(), ComboBox1->currentText()));
}

void TMABEVadatszForm::UpdateExportButton() {
    bool on = true;
    for (const QString& t : {MaskEdit1->value(), MaskEdit2->value(), MaskEdit5->value(), ComboBox1->currentText(),
                             Edit1->text(), Edit4->text()})
        on = on && !t.trimmed().isEmpty();
    BitBtn1->setEnabled(on);
}

void TMABEVadatszForm::fieldLeft(QWidget* month) {
    CheckLeftMonth(static_cast<MaskEdit*>(month));
    BuildSoleTraderFileName();
    UpdateExportButton();
}

bool TMABEVadatszForm::formKeyDown(QKeyEvent* event) {
    return EnterFromKindToButton(event, ComboBox1, BitBtn1) || Form::formKeyDown(event);
}

void TMABEVadatszForm::BitBtn1Click() {
    const std::shared_ptr<Database> db = database();
    if (!db) return;
    {
        Run run(*this, {BitBtn1});
        ProgressBar1->setMaximum(2);
        ProgressBar1->setValue(1);
        SoleTraderRequest request;
        request.companyCode = companyCode();
        request.ownerNumber = MaskEdit5->value().trimmed();
        request.firstMonth = MaskEdit1->value().trimmed().toInt();
        request.lastMonth = MaskEdit2->value().trimmed().toInt();
        request.year = ProcessingYear().toInt();
        bool written = false;
        {
            WaitCursor wait;
            written = WriteSoleTraderReturn(*db, request, Edit4->text(), [this](int done, int phases) {
                ProgressBar2->setMaximum(phases);
                ProgressBar2->setValue(done);
            });
        }
        if (written) {
            ProgressBar1->setValue(ProgressBar1->maximum());
            ShowMessage(QStringLiteral("Az adatszolgáltatás fájl elkészült."));
        }
    }
    // Disabling the button during the run moved the focus away; it returns for the next run.
    if (BitBtn1->isEnabled()) BitBtn1->setFocus();
}

}  // namespace dv
