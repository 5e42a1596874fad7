#include "lists/List_UtalTetel.h"

#include <QSet>

#include "core/DataModule1.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/WorkTableList.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

// ---- selection window

TList_UtalTetelForm::TList_UtalTetelForm(TDM1& dm, QWidget* owner)
    : ReportSelectionForm(
          dm, QStringLiteral("Összesítő listák/Utalandó tételek"), QStringLiteral("List_UtalTetelForm"),
          {&dm.TableMhely, &dm.TableSzamfejt, &dm.TableCegek, &dm.TableJogcim, &dm.TableNyugP}, owner) {
    useSqlPickLists();
    std::tie(CurrencyEdit1, CurrencyEdit2) = addMonthRangeLine();
    const CodeRange workplaces = addWorkplaceRangeLine();
    MaskEdit1 = workplaces.from;
    MaskEdit2 = workplaces.to;
    setLastControl(MaskEdit2);
    finishLayout();
}

void TList_UtalTetelForm::FormShow() {
    // Both months: the latest month of the payroll.
    const std::pair<QString, QString> months = payrollFirstAndLast(QStringLiteral("SF_HONAP"));
    setMonth(CurrencyEdit1, months.second.toInt());
    setMonth(CurrencyEdit2, months.second.toInt());
    presetRange(QStringLiteral("SF_DGMHKOD"), MaskEdit1, MaskEdit2);
}

TransferRanges TList_UtalTetelForm::ranges() const {
    return {monthOf(CurrencyEdit1), monthOf(CurrencyEdit2), MaskEdit1->value().trimmed(), MaskEdit2->value().trimmed()};
}

void TList_UtalTetelForm::run(const std::function<void()>& preview) {
    const TransferRanges r = ranges();
    const QStringList failures = RecalcTransferItems(dm(), r);
    for (const QString& failure : failures) ShowError(failure, QStringLiteral("Üzenetkezelő"));
    ListStatement s;
    s.lines << QStringLiteral("Select Utal.*, Jogc.JC_NEV From '%1' As Utal").arg(dm().TableUtal.tableName())
            << QStringLiteral("Join '%1' As Jogc").arg(dm().TableJogcim.tableName())
            << QStringLiteral("On Utal.UT_JCKOD=Jogc.JC_KOD") << QStringLiteral("Where Utal.UT_OSSZEG IS Not NULL")
            << QStringLiteral("And Utal.UT_OSSZEG<>0") << QStringLiteral("Order By UT_SZAMLA, UT_JCKOD");
    report_->setEcho(RangeText(MaskEdit1, MaskEdit2), CurrencyEdit1->value() + QStringLiteral(" - ") + CurrencyEdit2->value());
    RunQueryList(dm().Query1, s, preview);
}

}  // namespace dv
