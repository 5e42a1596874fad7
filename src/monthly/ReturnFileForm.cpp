#include "monthly/ReturnFileForm.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "listkit/ListReportForm.h"
#include "monthly/EmployeeSheetCompilation.h"
#include "monthly/MonthEdit.h"
#include "monthly/ReturnFileFolder.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/DesignGeometry.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/WaitCursor.h"

namespace dv {

ReturnFileForm::ReturnFileForm(TDM1& dm, const char* objectName, const QString& caption, QWidget* owner)
    : ExportWindow(objectName, caption, owner), dm_(dm), companies_(dm.TableCegek) {
    auto* grid = new QGridLayout;
    outer()->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("Hónap :"), this), 0, 0);
    MaskEdit1 = new MaskEdit(QStringLiteral("99;0; "), this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setMaximumWidth(DesignWidth(40));
    grid->addWidget(MaskEdit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Jelleg :"), this), 1, 0);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(ReturnKinds());
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setMaximumWidth(DesignWidth(60));
    grid->addWidget(ComboBox1, 1, 1);
    folder = new ReturnFileFolder(this, grid, 2);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    outer()->addLayout(buttons);
    ProgressBar1 = addProgressBar(buttons, "ProgressBar1", false, 1);
    BitBtn1 = addButton(buttons, "BitBtn1", QStringLiteral("Adatszolg."));
    BitBtn2 = addButton(buttons, "BitBtn2", QStringLiteral("Kilépés"));
    setCancelButton(BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    connect(folder, &ReturnFileFolder::folderChanged, this, [this] {
        BuildReturnFileName();
        UpdateExportButton();
    });
    connect(MaskEdit1, &QLineEdit::textChanged, this, [this] {
        BuildReturnFileName();
        UpdateExportButton();
    });
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] {
        BuildReturnFileName();
        UpdateExportButton();
    });
    checkOnLeaving({MaskEdit1});
    setTabOrder(MaskEdit1, ComboBox1);
    setTabOrder(ComboBox1, BitBtn1);
    setKeyPreview(true);
    ResizeToDesign(this, 640, 170);
}

ReturnFileForm::~ReturnFileForm() = default;

QString ReturnFileForm::companyCode() const {
    return CurrentCompanyCode(dm_);
}

int ReturnFileForm::month() const {
    return MaskEdit1->value().trimmed().toInt();
}

void ReturnFileForm::FormShow() {
    const QString code = companyCode();
    if (!code.isEmpty()) {
        Statement st = dm_.TableSzamfejt.database()->prepare(
            QStringLiteral("SELECT MAX(SF_HONAP) FROM %1").arg(QuoteIdentifier(CompanyTableName(QStringLiteral("Szamfejt"), code))));
        if (st.step() && !st.value(0).isNull()) MaskEdit1->setValue(QString::number(st.value(0).toInt()));
    }
    folder->ensureFolder();
    BuildReturnFileName();
    UpdateExportButton();
    MaskEdit1->setFocus();
}

void ReturnFileForm::BuildReturnFileName() {
    const QString code = companyCode();
    const bool found = !code.isEmpty() && dm_.TableCegek.active() && dm_.TableCegek.locate(QStringLiteral("CG_KOD"), code);
    folder->setFileName(found ? composeFileName(folder->folder(), code, MaskEdit1->value(), ComboBox1->currentText())
                              : QString());
}

void ReturnFileForm::UpdateExportButton() {
    BitBtn1->setEnabled(!MaskEdit1->value().trimmed().isEmpty() && !folder->folder().trimmed().isEmpty() &&
                        !folder->fileName().trimmed().isEmpty());
}

void ReturnFileForm::SzerkesztesExit() {
    CheckLeftMonth(MaskEdit1);
    BuildReturnFileName();
    UpdateExportButton();
}

bool EnterFromKindToButton(const QKeyEvent* event, const QComboBox* kind, QPushButton* button) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || QApplication::focusWidget() != kind || !button->isEnabled()) return false;
    button->setFocus();
    return true;
}

bool ReturnFileForm::formKeyDown(QKeyEvent* event) {
    return EnterFromKindToButton(event, ComboBox1, BitBtn1) || Form::formKeyDown(event);
}

void ReturnFileForm::BitBtn1Click() {
    const int m = month();
    // Leaving the month has shown "Ilyen hónap nem létezik!" already (a click on the button leaves it);
    // a month 13 must still not reach a file.
    if (m < 1 || m > 12) {
        MaskEdit1->setFocus();
        return;
    }
    Run run(*this, {BitBtn1});
    bool written = false;
    {
        WaitCursor wait;
        written = writeFile(folder->fileName());
    }
    if (written) {
        ProgressBar1->setValue(ProgressBar1->maximum());
        ShowMessage(QStringLiteral("Az adatszolgáltatás fájl elkészült."));
    }
}

}  // namespace dv
