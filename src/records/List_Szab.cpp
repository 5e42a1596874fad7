#include "records/List_Szab.h"

#include "listkit/ListConditions.h"
#include "listkit/ListReportPreview.h"
#include "platform/db/Query.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

TList_SzabForm::TList_SzabForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Eseti listák/Szabadság lista"), owner) {
    setObjectName(QStringLiteral("List_SzabForm"));
    for (Table* t : {&dm.TableErtekkeszlet, &dm.TableKifhely, &dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo,
                     &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    report_ = std::make_unique<TList_SzabQRForm>(dm);
    const CodeRange workplaces = addWorkplaceRangeLine();
    MaskEdit1 = workplaces.from;
    MaskEdit2 = workplaces.to;
    setLastControl(MaskEdit2);
    finishLayout();
}

TList_SzabForm::~TList_SzabForm() = default;

void TList_SzabForm::FormShow() {
    const auto [first, last] = payrollFirstAndLast(QStringLiteral("SF_DGMHKOD"));
    MaskEdit1->setValue(first);
    MaskEdit2->setValue(last);
}

ListStatement TList_SzabForm::statement() const {
    // Only the range: the report finds the workplaces with payroll rows in it as it reads their rows, in
    // one pass (a query of them alone would read the whole index that holds the workplace).
    ListStatement s;
    s.lines << QStringLiteral("Select :tol As MH_TOL, :ig As MH_IG");
    s.values = {{QStringLiteral("tol"), MaskEdit1->value().trimmed()},
                {QStringLiteral("ig"), MaskEdit2->value().trimmed()}};
    return s;
}

void TList_SzabForm::BitBtn1Click() {
    RunFilteredPayrollList(dm(), statement(), *report_, [this] { PreviewListReport(*report_); });
}

void TList_SzabForm::FormClose() {
    report_.reset();
}

}  // namespace dv
