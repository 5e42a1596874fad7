#include "records/List_PenztarAdatsz.h"

#include <QCheckBox>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>

#include "core/DataModule1.h"
#include "listkit/ListReportPreview.h"
#include "listkit/WorkTableList.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/RowProgress.h"

namespace dv {

TList_PenztarAdatszForm::TList_PenztarAdatszForm(TDM1& dm, QWidget* owner)
    : WorkplaceEmployeeRangeForm(dm, QStringLiteral("Eseti listák/Adatszolgáltatás a pénztártagok pénztárválasztásáról"),
                                 owner) {
    setObjectName(QStringLiteral("List_PenztarAdatszForm"));
    for (Table* t : {&dm.TableErtekkeszlet, &dm.TableMhely, &dm.TableDolgozo, &dm.TableSzamfejt,
                     &dm.TableCegek})
        useTable(*t);
    useFunds();
    CheckBox1 = new QCheckBox(QStringLiteral("Javító, modosító adatszolgáltatás :"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setLayoutDirection(Qt::RightToLeft);
    addOption(CheckBox1);
    finishLayout();
    // The check box comes last in the tab order, after the buttons.
    setTabOrder(BitBtn2, CheckBox1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    layout()->addWidget(ProgressBar1);
}

TList_PenztarAdatszForm::~TList_PenztarAdatszForm() = default;

FundChoiceSelection TList_PenztarAdatszForm::selection() const {
    return {MaskEdit1->value(), MaskEdit2->value(), MaskEdit5->value(), MaskEdit6->value(), CheckBox1->isChecked()};
}

bool TList_PenztarAdatszForm::TablaLetrehoz(const QString& tableName) {
    RowProgress progress(ProgressBar1);
    if (!CreateFundChoiceTable(dm(), tableName)) return false;
    FillFundChoiceTable(
        dm(), tableName, selection(), [&progress](int rows) { progress.start(rows); }, [&progress] { progress.step(); });
    return true;
}

bool TList_PenztarAdatszForm::run(const std::function<void(TList_PenztarAdatszQRForm&)>& preview) {
    // The report form lives for one run.
    std::unique_ptr<TList_PenztarAdatszQRForm> report;
    WorkTableRun r;
    r.stem = kFundChoiceStem;
    r.fill = [this](TDM1&, const QString& table) { return TablaLetrehoz(table); };
    r.preview = [&] {
        report = std::make_unique<TList_PenztarAdatszQRForm>(dm());
        preview(*report);
    };
    return RunWorkTableList(dm(), r);
}

void TList_PenztarAdatszForm::BitBtn1Click() {
    run([](TList_PenztarAdatszQRForm& report) { PreviewListReport(report); });
}

}  // namespace dv
