#include "lists/List_Stat.h"

#include <QLabel>
#include <QPushButton>
#include <array>
#include <map>

#include "core/DataModule1.h"
#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "listkit/ListLayout.h"
#include "listkit/ListReportPreview.h"
#include "listkit/QueryList.h"
#include "listkit/WorkTableList.h"
#include "platform/base/Dates.h"
#include "platform/base/Rounding.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/db/WhereClause.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/RowProgress.h"

namespace dv {

// ---- selection window

TList_StatForm::TList_StatForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Összesítő listák/Munkaügyi adatok"), owner) {
    setObjectName(QStringLiteral("List_StatForm"));
    for (Table* t : {&dm.TableKifhely, &dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt,
                     &dm.TableCegek})
        useTable(*t);
    CurrencyEdit1 = addMonthEdit(QStringLiteral("CurrencyEdit1"));
    addEditLine(QStringLiteral("Hónap :"), CurrencyEdit1);
    const CodeRange workplaces = addWorkplaceRangeLine();
    MaskEdit1 = workplaces.from;
    MaskEdit2 = workplaces.to;
    Label5 = workplaces.fromName;
    Label6 = workplaces.toName;
    ProgressBar1 = addProgressBar();
    setLastControl(MaskEdit2);
    finishLayout();
}

void TList_StatForm::FormShow() {
    setMonth(CurrencyEdit1, payrollFirstAndLast(QStringLiteral("SF_HONAP")).second.toInt());
    // The workplaces of the whole workplace table, not only those with payroll rows.
    const auto [first, last] = firstAndLast(QStringLiteral("MH_KOD"), dm().TableMhely.tableName());
    MaskEdit1->setValue(first);
    MaskEdit2->setValue(last);
}

StatSelection TList_StatForm::selection() const {
    StatSelection s;
    s.year = ProcessingYear().toInt();
    s.month = monthOf(CurrencyEdit1);
    s.workplaceFrom = MaskEdit1->value();
    s.workplaceTo = MaskEdit2->value();
    return s;
}

bool TList_StatForm::run(const std::function<void(TList_StatQRForm&)>& preview) {
    const StatSelection s = selection();
    std::unique_ptr<TList_StatQRForm> report;
    WorkTableRun work;
    work.stem = work_table::kLabourStatistics;
    work.fillFailure = QStringLiteral("HIBA történt az adatok felgyűjtésekor! ");
    work.fill = [&](TDM1& m, const QString& name) {
        RowProgress progress(ProgressBar1);
        progress.start(100);
        if (!CreateListTable(m.Table1.databaseName(), name)) return false;
        return ComputeStatistics(m, s, [&] { progress.step(); });
    };
    work.preview = [&] {
        report = std::make_unique<TList_StatQRForm>(dm());
        report->setShowPrintDate(showPrintDate());
        preview(*report);
    };
    return RunWorkTableList(dm(), work);
}

void TList_StatForm::BitBtn1Click() {
    BitBtn2->setEnabled(false);
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{BitBtn2};
    run([](TList_StatQRForm& r) { PreviewListReport(r); });
}

}  // namespace dv
