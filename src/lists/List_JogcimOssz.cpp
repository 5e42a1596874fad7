#include "lists/List_JogcimOssz.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

// ---- selection window

TList_JogcimOsszForm::TList_JogcimOsszForm(TDM1& dm, QWidget* owner)
    : OwnQueriesSelectionForm(dm, QStringLiteral("Összesítő listák/Jogcím összesítő"),
                              QStringLiteral("List_JogcimOsszForm"),
                              {&dm.TableKifhely, &dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo,
                               &dm.TableSzamfejt, &dm.TableCegek},
                              owner) {
    std::tie(CurrencyEdit1, CurrencyEdit2) = addMonthRangeLine();
    std::tie(DateEdit1, DateEdit2) = addPaymentDateRangeLine();
    addWorkplaceRangeLine(*this);
    addPaymentPlaceRangeLine(*this);
    addEmployeeRangeLine(*this);
    const CodeRange codes = addCodeRangeLine(QStringLiteral("Jogcím (F2) :"), CodeKind::PayElement,
                                             QStringLiteral("MaskEdit7"), QStringLiteral("MaskEdit8"),
                                             QStringLiteral("Label11"), QStringLiteral("Label12"));
    MaskEdit7 = codes.from;
    MaskEdit8 = codes.to;
    std::tie(MaskEdit9, MaskEdit10, MaskEdit11, MaskEdit12) = addProjectAndCollectorLines();

    CheckBox1 = addItemizedOption();
    CheckBoxListaDatum = addCurrentDateOption();
    addOption(CheckBoxListaDatum);
    finishLayout();
}

void TList_JogcimOsszForm::FormShow() {
    presetMonthAndPaymentDates(CurrencyEdit1, CurrencyEdit2, DateEdit1, DateEdit2);
    presetRangesFromPayroll(*this, QStringLiteral("SF_MHKOD"));
    presetRange(QStringLiteral("SF_DGKHKOD"), MaskEdit3, MaskEdit4);
    presetRange(QStringLiteral("SF_JCKOD"), MaskEdit7, MaskEdit8);
    presetRange(QStringLiteral("SF_MUNKSZAM"), MaskEdit9, MaskEdit10);
    presetRange(QStringLiteral("SF_GYUJTO"), MaskEdit11, MaskEdit12);
}

JogcimOsszSelection TList_JogcimOsszForm::selection() const {
    const QString payroll = dm().TableSzamfejt.tableName();
    const QDate from = dateOf(DateEdit1), to = dateOf(DateEdit2);
    // The code range stands in all three statements: the rows and totals are walked along the codes, so
    // the same rows come out as with the codes alone narrowing them.
    auto conditions = [&](ListStatement& s) {
        ListConditions where(s);
        where.range(QStringLiteral("SF_DGTORZSSZAM"), MaskEdit5->value(), MaskEdit6->value());
        where.monthRange(monthOf(CurrencyEdit1), monthOf(CurrencyEdit2));
        where.range(QStringLiteral("SF_MHKOD"), MaskEdit1->value(), MaskEdit2->value());
        where.range(QStringLiteral("SF_DGKHKOD"), MaskEdit3->value(), MaskEdit4->value());
        where.range(QStringLiteral("SF_JCKOD"), MaskEdit7->value(), MaskEdit8->value());
        where.optionalRange(QStringLiteral("SF_MUNKSZAM"), MaskEdit9->value(), MaskEdit10->value());
        where.optionalRange(QStringLiteral("SF_GYUJTO"), MaskEdit11->value(), MaskEdit12->value());
        where.dateRange(QStringLiteral("SF_KIFIZDAT"), QStringLiteral("datum_tol"), from, QStringLiteral("datum_ig"), to);
    };
    JogcimOsszSelection s;
    s.codes.lines << QStringLiteral("Select Distinct SF_JCKOD As pJOGCIM From '%1'").arg(payroll);
    conditions(s.codes);
    s.codes.lines << QStringLiteral("Order By SF_JCKOD");

    s.rows.lines << QStringLiteral("Select SF_DGTORZSSZAM, SF_DGNEV, SF_JCKOD, SF_JCNEV, SF_OSSZEG, SF_NAP, SF_ORA "
                                   "From '%1'")
                        .arg(payroll);
    conditions(s.rows);
    s.rows.lines << QStringLiteral("Order By SF_JCKOD, SF_DGTORZSSZAM, SF_HONAP, SF_KIFIZDAT, SF_SORSZAM");

    s.totals.lines << QStringLiteral("Select SF_JCKOD, SUM(SF_OSSZEG) As Osszeg, SUM(SF_NAP) As Nap, SUM(SF_ORA) As Ora "
                                     "From '%1'")
                          .arg(payroll);
    conditions(s.totals);
    s.totals.lines << QStringLiteral("Group By SF_JCKOD") << QStringLiteral("Order By SF_JCKOD");

    s.months = CurrencyEdit1->value() + QStringLiteral(" - ") + CurrencyEdit2->value();
    s.dates = DateEdit1->valueText() + QStringLiteral(" - ") + DateEdit2->valueText();
    s.workplaces = RangeText(MaskEdit1, MaskEdit2);
    s.employees = RangeText(MaskEdit5, MaskEdit6);
    s.payElements = RangeText(MaskEdit7, MaskEdit8);
    s.itemized = CheckBox1->isChecked();
    return s;
}

}  // namespace dv
