#include "records/List_Adatlap.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "listkit/ListReportPreview.h"
#include "masterdata/PayElementRefresh.h"
#include "platform/ui/BarProgress.h"
#include "platform/ui/MaskEdit.h"
#include "records/AnnualDataSheet.h"

namespace dv {

TList_AdatlapForm::TList_AdatlapForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Eseti listák/Adatlap"), owner) {
    setObjectName(QStringLiteral("List_AdatlapForm"));
    for (Table* t : {&dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    const QList<QWidget*> before = findChildren<QWidget*>();
    addWorkplaceRangeLine(*this);
    for (QWidget* w : findChildren<QWidget*>())
        if (!before.contains(w)) w->hide();
    addEmployeeRangeLine(*this);
    setLastControl(MaskEdit6);
    BitBtn1->setText(QStringLiteral("Lekérdezés"));
    BitBtn3 = new QPushButton(QStringLiteral("Jogcímek aktualizálása"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { JogcimFeltolt(); });
    addOption(BitBtn3);
    finishLayout();
    setTabOrder(MaskEdit6, BitBtn3);
    setTabOrder(BitBtn3, BitBtn1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    layout()->addWidget(ProgressBar1);
}

TList_AdatlapForm::~TList_AdatlapForm() = default;

void TList_AdatlapForm::FormShow() {
    presetRangesFromPayroll(*this);
    // The company's pay elements have no data-sheet addresses yet.
    if (PayElementsLackCodes(dm(), PayElementCodes::DataSheet)) JogcimFeltolt();
}

void TList_AdatlapForm::JogcimFeltolt() {
    RunOnWaitingButton(BitBtn3, [this] { RefreshPayElementsFromReference(dm(), TableJCMOD); });
}

bool TList_AdatlapForm::TablaLetrehoz(const QString& tableName) {
    return FillAnnualSheetTable(dm(), tableName, MaskEdit5->value().trimmed(), MaskEdit6->value().trimmed(),
                                ProgressOnBar(ProgressBar1));
}

void TList_AdatlapForm::BitBtn1Click() {
    BitBtn3->setEnabled(false);
    struct Enable {
        QPushButton* button;
        ~Enable() { button->setEnabled(true); }
    } enable{BitBtn3};
    RunAnnualDataSheet(
        dm(), [this](const QString& name) { return TablaLetrehoz(name); },
        [](TList_AdatlapQRForm& report) { PreviewListReport(report); });
}

}  // namespace dv
