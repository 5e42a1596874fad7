#include "tax/Ado_M30ossz.h"

#include <QPushButton>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "masterdata/PayElementRefresh.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MaskEdit.h"
#include "tax/M30Certificate.h"

namespace dv {

namespace {

const QString kCompile = QStringLiteral("Összesít");
const QString kRefresh = QStringLiteral("Összesítő kódok feltöltése");

}  // namespace

TAdo_M30osszForm::TAdo_M30osszForm(TDM1& dm, QWidget* owner)
    : CompilationWindow(
          dm, QStringLiteral("Adó/M30 összesítés"), QStringLiteral("Ado_M30osszForm"),
          {&dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek}, owner) {
    useSqlPickLists();
    closeWithWindow(dm.TableM30);
    addWorkplaceAndEmployeeRangeLines(*this);
    BitBtn1->setText(kCompile);
    BitBtn3 = new QPushButton(kRefresh, this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { JogcimFeltolt(); });
    addOption(BitBtn3);
    finishLayout();
    setTabOrder(MaskEdit6, BitBtn1);
}

void TAdo_M30osszForm::FormShow() {
    presetRangesFromPayroll(*this);
    if (PayElementsLackCodes(dm(), PayElementCodes::Certificate)) JogcimFeltolt();
}

void TAdo_M30osszForm::JogcimFeltolt() {
    RunOnWaitingButton(
        BitBtn3, [this] { RefreshPayElementsFromReference(dm(), TableJC, PayElementCodes::Certificate); });
}

void TAdo_M30osszForm::BitBtn1Click() {
    M30osszesit();
}

void TAdo_M30osszForm::M30osszesit() {
    M30CompilationSelection s;
    s.workplaceFrom = MaskEdit1->value().trimmed();
    s.workplaceTo = MaskEdit2->value().trimmed();
    s.employeeFrom = MaskEdit5->value().trimmed();
    s.employeeTo = MaskEdit6->value().trimmed();
    s.year = ProcessingYear();
    M30CompilationResult result;
    if (!RunCompilationOnButton(BitBtn1, [&] { result = CompileM30(dm(), s); })) return;
    // Shown after the run, so no box holds the database locked for the other workstations.
    for (const QString& message : result.rowMessages) ShowMessage(message);
    // Who was left out, why, and where his papers come from.
    ShowInformation(M30CompilationDoneText(result), QStringLiteral("Üzenet"));
}

}  // namespace dv
