#include "tax/Ado_K30ossz.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "platform/db/EngineError.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MaskEdit.h"
#include "tax/K30K32Forms.h"

namespace dv {

TAdo_K30osszForm::TAdo_K30osszForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Adó/K30,32 összesítés"), owner) {
    setObjectName(QStringLiteral("Ado_K30osszForm"));
    for (Table* t : {&dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    useSqlPickLists();
    const CodeRange workplaces = addWorkplaceRangeLine();
    MaskEdit1 = workplaces.from;
    MaskEdit2 = workplaces.to;
    const CodeRange employees = addEmployeeRangeLine();
    MaskEdit5 = employees.from;
    MaskEdit6 = employees.to;
    setLastControl(MaskEdit6);
    CheckBox1 = new QCheckBox(QStringLiteral("Hozott táppénz összesítésével"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    addOption(CheckBox1);
    BitBtn1->setText(QStringLiteral("K30 összesít"));
    BitBtn1->setProperty("Tag", 30);
    BitBtn4 = new QPushButton(QStringLiteral("K32 összesít"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setProperty("Tag", 32);
    BitBtn4->setAutoDefault(false);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtnOsszClick(32); });
    finishLayout();
    // "K32 összesít" stands beside "K30 összesít", before "Kilépés".
    for (QHBoxLayout* line : findChildren<QHBoxLayout*>())
        if (const int at = line->indexOf(BitBtn1); at >= 0) line->insertWidget(at + 1, BitBtn4);
    setTabOrder(BitBtn1, BitBtn4);
    setTabOrder(BitBtn4, BitBtn2);
}

TAdo_K30osszForm::~TAdo_K30osszForm() {
    dm().TableK30.close();
    dm().TableK32.close();
}

void TAdo_K30osszForm::FormShow() {
    presetRange(QStringLiteral("SF_DGMHKOD"), MaskEdit1, MaskEdit2);
    presetRange(QStringLiteral("SF_DGTORZSSZAM"), MaskEdit5, MaskEdit6);
}

void TAdo_K30osszForm::BitBtn1Click() {
    BitBtnOsszClick(30);
}

void TAdo_K30osszForm::BitBtnOsszClick(int tag) {
    KSelection s;
    s.workplaceFrom = MaskEdit1->value();
    s.workplaceTo = MaskEdit2->value();
    s.employeeFrom = MaskEdit5->value();
    s.employeeTo = MaskEdit6->value();
    s.year = ProcessingYear().toInt();
    s.broughtSickPay = CheckBox1->isChecked();
    KCompilationResult result;
    bool done = false;
    // Both buttons wait while either form is compiled and come back however the run ended.
    RunOnWaitingButton(BitBtn1, [&] {
        RunOnWaitingButton(BitBtn4, [&] {
            try {
                result = tag == 30 ? CompileK30(dm(), s) : CompileK32(dm(), s);
                done = true;
            } catch (const SilentAbort&) {
                // The data module has said what was wrong with the record; nothing was changed.
            } catch (const EngineError& e) {
                ShowError(e.message(), QStringLiteral("Üzenetkezelő"));
            } catch (const std::exception& e) {
                ShowError(QString::fromUtf8(e.what()), QStringLiteral("Üzenetkezelő"));
            }
        });
    });
    if (!done) return;
    // Shown after the run, so no box holds the database locked for the other workstations.
    for (const QString& message : result.rowErrors) ShowError(message, QStringLiteral("Üzenet"));
    for (const QString& message : result.dateMessages) ShowMessage(message);
    ShowInformation(QStringLiteral("Az összesítés befejeződött!"), QStringLiteral("Üzenet"));
}

}  // namespace dv
