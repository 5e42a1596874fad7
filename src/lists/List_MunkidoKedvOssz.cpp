/*
 * Selection window of the working-time allowance summary. Two month edits bound a query of
 * distinct employee and payment-date pairs whose payroll rows carry code "108" in that month
 * range. The print button hands that statement and the report, owned by the window, to
 * RunFilteredPayrollList, which then calls the preview. The report reads the year and both edits
 * through a lambda only when its header prints.
 */
#include "lists/List_MunkidoKedvOssz.h"

#include "core/Paths.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/ListReportPreview.h"
#include "platform/db/Query.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

// ---- selection window

TList_MunkidoKedvOsszForm::TList_MunkidoKedvOsszForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Összesítő listák/Munkaidő kedvezmény összesítő"), owner) {
    setObjectName(QStringLiteral("List_MunkidoKedvOsszForm"));
    for (Table* t : {&dm.TableSzamfejt, &dm.TableCegek}) useTable(*t);
    // Captures this, so the echoed period is whatever the edits hold at print time, not at
    // construction.
    report_ = std::make_unique<TList_MunkidoKedvOsszQRForm>(dm, [this] {
        return ProcessingYear() + QStringLiteral(". ") + CurrencyEdit1->value() + QStringLiteral(" - ") +
               CurrencyEdit2->value() + QStringLiteral(". ho");
    });
    // Two edits only: their tags are positions (Enter on the second goes to the print button).
    std::tie(CurrencyEdit1, CurrencyEdit2) = addMonthRangeLine();
    CurrencyEdit1->setProperty("Tag", 0);
    CurrencyEdit2->setProperty("Tag", 1);
    setLastControl(CurrencyEdit2);
    finishLayout();
}

TList_MunkidoKedvOsszForm::~TList_MunkidoKedvOsszForm() = default;

void TList_MunkidoKedvOsszForm::FormShow() {
    // Both edits start at the last payroll month, the second value of the SF_HONAP bounds; toInt
    // gives 0 when that text is empty or not a number.
    const int month = payrollFirstAndLast(QStringLiteral("SF_HONAP")).second.toInt();
    setMonth(CurrencyEdit1, month);
    setMonth(CurrencyEdit2, month);
}

ListStatement TList_MunkidoKedvOsszForm::statement() const {
    ListStatement s;
    // Distinct pairs mean one result row per employee and payment date, however many rows match,
    // and each such row becomes one detail band of the report.
    s.lines << QStringLiteral("Select Distinct SF_DGTORZSSZAM, SF_KIFIZDAT From '%1'").arg(dm().TableSzamfejt.tableName());
    ListConditions where(s);
    where.monthRange(monthOf(CurrencyEdit1), monthOf(CurrencyEdit2));
    where.fixed(QStringLiteral("SF_JCKOD='108'"));
    return s;
}

void TList_MunkidoKedvOsszForm::BitBtn1Click() {
    RunFilteredPayrollList(dm(), statement(), *report_, [this] { PreviewListReport(*report_); });
}

void TList_MunkidoKedvOsszForm::FormClose() {
    // Destroys the report, so report() returns null after the window closes.
    report_.reset();
}

}  // namespace dv
