#include "tax/Ado_K30ossz.h"

#include <QCheckBox>
#include <QPushButton>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "platform/prompt/Prompt.h"
#include "tax/K30K32Forms.h"

namespace dv {

TAdo_K30osszForm::TAdo_K30osszForm(TDM1& dm, QWidget* owner)
    : KRangeForm<CompilationWindow>(
          dm, QStringLiteral("Adó/K30,32 összesítés"), QStringLiteral("Ado_K30osszForm"),
          {&dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek}, owner) {
    useSqlPickLists();
    closeWithWindow(dm.TableK30);
    closeWithWindow(dm.TableK32);
    CheckBox1 = new QCheckBox(QStringLiteral("Hozott táppénz összesítésével"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    addOption(CheckBox1);
    finishButtons(QStringLiteral("K30 összesít"), QStringLiteral("K32 összesít"));
}

void TAdo_K30osszForm::BitBtnClick(int tag) {
    const RangeSelection typed = ranges();
    KSelection s;
    s.workplaceFrom = typed.workplaceFrom;
    s.workplaceTo = typed.workplaceTo;
    s.employeeFrom = typed.employeeFrom;
    s.employeeTo = typed.employeeTo;
    s.year = ProcessingYear().toInt();
    s.broughtSickPay = CheckBox1->isChecked();
    KCompilationResult result;
    // Both buttons wait while either form is compiled and come back however the run ended.
    const bool done = RunCompilationOnButton(BitBtn1, [&] {
        RunOnWaitingButton(BitBtn4, [&] { result = tag == 30 ? CompileK30(dm(), s) : CompileK32(dm(), s); });
    });
    if (!done) return;
    // Shown after the run, so no box holds the database locked for the other workstations.
    for (const QString& message : result.rowErrors) ShowError(message, QStringLiteral("Üzenet"));
    for (const QString& message : result.dateMessages) ShowMessage(message);
    ShowInformation(QStringLiteral("Az összesítés befejeződött!"), QStringLiteral("Üzenet"));
}

}  // namespace dv
