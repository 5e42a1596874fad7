#include "records/List_EFOigazolas.h"

#include <QPushButton>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "listkit/ListConditions.h"
#include "listkit/ListReportPreview.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

TList_EFOigazolasForm::TList_EFOigazolasForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Eseti listák/EFO igazolás"), owner) {
    setObjectName(QStringLiteral("List_EFOigazolasForm"));
    for (Table* t : {&dm.TableErtekkeszlet, &dm.TableKifhely, &dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo,
                     &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    report_ = std::make_unique<TList_EFOigazolasQRForm>(dm);
    std::tie(CurrencyEdit1, CurrencyEdit2) = addMonthRangeLine();
    std::tie(DateEdit1, DateEdit2) = addPaymentDateRangeLine();
    addWorkplaceRangeLine(*this);
    addPaymentPlaceRangeLine(*this);
    addEmployeeRangeLine(*this);
    MaskEdit7 = addCodeLine(QStringLiteral("Jogcím (F2) :"), CodeKind::PayElement, QStringLiteral("MaskEdit7"),
                            QStringLiteral("Label31"));
    CheckBox1 = new QCheckBox(QStringLiteral("Kilépett dolgozók nélkül"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    addOption(CheckBox1);
    // Enter on every edit moves on to the next control.
    finishLayout();
    // The check box comes last in the tab order, after the buttons.
    setTabOrder(BitBtn2, CheckBox1);
}

TList_EFOigazolasForm::~TList_EFOigazolasForm() = default;

void TList_EFOigazolasForm::FormShow() {
    setMonth(CurrencyEdit1, 1);
    setMonth(CurrencyEdit2, 12);
    DateEdit1->setValueText(ProcessingYear() + QStringLiteral(".01.01"));
    DateEdit2->setValueText(ProcessingYear() + QStringLiteral(".12.31"));
    presetRangesFromPayroll(*this);
    presetRange(QStringLiteral("SF_DGKHKOD"), MaskEdit3, MaskEdit4);
    if (dm().TableJogcim.locate(QStringLiteral("JC_KOD"), QStringLiteral("281A"))) MaskEdit7->setValue(QStringLiteral("281A"));
}

ListStatement TList_EFOigazolasForm::statement() const {
    ListStatement s;
    s.lines << QStringLiteral("Select * From '%1'").arg(dm().TableSzamfejt.tableName())
            << QStringLiteral("Inner Join '%1'").arg(dm().TableDolgozo.tableName())
            << QStringLiteral("On SF_DGTORZSSZAM=DG_TORZSSZAM");
    ListConditions where(s);
    where.range(QStringLiteral("SF_DGTORZSSZAM"), MaskEdit5->value(), MaskEdit6->value());
    where.monthRange(monthOf(CurrencyEdit1), monthOf(CurrencyEdit2));
    where.range(QStringLiteral("SF_DGMHKOD"), MaskEdit1->value(), MaskEdit2->value());
    where.range(QStringLiteral("SF_DGKHKOD"), MaskEdit3->value(), MaskEdit4->value());
    where.equals(QStringLiteral("SF_JCKOD"), MaskEdit7->value().trimmed());
    where.dateRange(QStringLiteral("SF_KIFIZDAT"), QStringLiteral("datum_tol"), dateOf(DateEdit1),
                    QStringLiteral("datum_ig"), dateOf(DateEdit2));
    if (CheckBox1->isChecked()) where.fixed(QStringLiteral("DG_KILEPDAT Is Null"));
    // By name, then by employee number: namesakes keep their certificates apart.
    s.lines << QStringLiteral("Order By SF_DGNEV, SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT");
    return s;
}

void TList_EFOigazolasForm::BitBtn1Click() {
    RunQueryList(dm().Query1, statement(), [this] { PreviewListReport(*report_); });
}

void TList_EFOigazolasForm::FormClose() {
    report_.reset();
}

}  // namespace dv
