#include "lists/List_MNYP.h"

#include <QLabel>

#include "core/DataModule1.h"
#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/ListReportPreview.h"
#include "listkit/WorkTableList.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/RowProgress.h"

namespace dv {

// ---- selection window

TList_MNYPForm::TList_MNYPForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Kifizetési listák/Magán-nyugdíjpénztári lista"), owner) {
    setObjectName(QStringLiteral("List_MNYPForm"));
    for (Table* t : {&dm.TableErtekkeszlet, &dm.TableNyugP, &dm.TableKifhely, &dm.TableMhely, &dm.TableDolgozo,
                     &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    std::tie(CurrencyEdit1, CurrencyEdit2) = addMonthRangeLine();
    std::tie(DateEdit1, DateEdit2) = addPaymentDateRangeLine();
    addWorkplaceRangeLine(*this);
    addPaymentPlaceRangeLine(*this);
    addEmployeeRangeLine(*this);
    const CodeRange funds = addCodeRangeLine(QStringLiteral("MNYP (F2)"), CodeKind::PensionFund,
                                             QStringLiteral("MaskEdit7"), QStringLiteral("MaskEdit8"),
                                             QStringLiteral("Label11"), QStringLiteral("Label12"), false);
    MaskEdit7 = funds.from;
    MaskEdit8 = funds.to;
    ProgressBar1 = addProgressBar();
    setLastControl(MaskEdit8);
    finishLayout();
}

void TList_MNYPForm::FormShow() {
    presetMonthAndPaymentDates(CurrencyEdit1, CurrencyEdit2, DateEdit1, DateEdit2);
    presetRangesFromPayroll(*this);
    presetRange(QStringLiteral("SF_DGKHKOD"), MaskEdit3, MaskEdit4);
    Query& q = dm().Query1;
    SharedQueryUse use(q);
    q.sql() << QStringLiteral("Select SF_DGMNYP From '%1'").arg(dm().TableSzamfejt.tableName())
            << QStringLiteral("Where SF_DGMNYP Is Not Null") << QStringLiteral("Order By SF_DGMNYP");
    q.open();
    if (q.isEmpty()) return;
    q.first();
    MaskEdit7->setValue(q.fieldByName(QStringLiteral("SF_DGMNYP")).asString());
    q.last();
    MaskEdit8->setValue(q.fieldByName(QStringLiteral("SF_DGMNYP")).asString());
}

MnypSelection TList_MNYPForm::selection() const {
    MnypSelection s;
    s.monthFrom = monthOf(CurrencyEdit1);
    s.monthTo = monthOf(CurrencyEdit2);
    s.dateFrom = dateOf(DateEdit1);
    s.dateTo = dateOf(DateEdit2);
    s.workplaceFrom = MaskEdit1->value();
    s.workplaceTo = MaskEdit2->value();
    s.placeFrom = MaskEdit3->value();
    s.placeTo = MaskEdit4->value();
    s.employeeFrom = MaskEdit5->value();
    s.employeeTo = MaskEdit6->value();
    s.fundFrom = MaskEdit7->value();
    s.fundTo = MaskEdit8->value();
    return s;
}

bool TList_MNYPForm::run(const std::function<void(TList_MNYPQRForm&)>& preview) {
    const MnypSelection s = selection();
    std::unique_ptr<TList_MNYPQRForm> report;
    WorkTableRun work;
    work.stem = work_table::kPensionFundList;
    work.fill = [&](TDM1& m, const QString& name) {
        RowProgress progress(ProgressBar1);
        return FillMnypTable(
            m, name, s, [&](int rows) { progress.start(rows); }, [&] { progress.step(); });
    };
    work.preview = [&] {
        report = std::make_unique<TList_MNYPQRForm>(dm(), s);
        report->setShowPrintDate(showPrintDate());
        preview(*report);
    };
    return RunWorkTableList(dm(), work);
}

void TList_MNYPForm::BitBtn1Click() {
    run([](TList_MNYPQRForm& r) { PreviewListReport(r); });
}

}  // namespace dv
