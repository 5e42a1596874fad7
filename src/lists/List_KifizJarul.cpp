#include "lists/List_KifizJarul.h"

#include <QCheckBox>
#include <QLabel>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "listkit/BandComputedList.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "platform/base/Rounding.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

// ---- selection window

TList_KifizJarulForm::TList_KifizJarulForm(TDM1& dm, QWidget* owner)
    : OwnQueriesSelectionForm(
          dm, QStringLiteral("Kifizetési listák/Kifizetési lista levonásokkal"),
          QStringLiteral("List_KifizJarulForm"),
          {&dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek}, owner) {
    // The to month is not required (an empty one runs to the end of the year).
    std::tie(CurrencyEdit1, CurrencyEdit2) = addMonthRangeLine(false);
    std::tie(DateEdit1, DateEdit2) = addPaymentDateRangeLine();
    addWorkplaceRangeLine(*this);
    addEmployeeRangeLine(*this);
    CheckBox1 = addItemizedOption();
    CheckBoxListaDatum = addCurrentDateOption();
    addOption(CheckBoxListaDatum);
    finishLayout();
}

void TList_KifizJarulForm::FormShow() {
    presetMonthAndPaymentDates(CurrencyEdit1, CurrencyEdit2, DateEdit1, DateEdit2);
    presetRangesFromPayroll(*this, QStringLiteral("SF_MHKOD"));
}

KifizJarulSelection TList_KifizJarulForm::selection() const {
    const QString payroll = dm().TableSzamfejt.tableName();
    const QString employees = dm().TableDolgozo.tableName();
    const int fromMonth = monthOf(CurrencyEdit1);
    // The to month is not required: without it the months run to the end of the year.
    const int toMonth = monthOf(CurrencyEdit2) > 0 ? monthOf(CurrencyEdit2) : 12;
    const QDate from = dateOf(DateEdit1), to = dateOf(DateEdit2);

    KifizJarulSelection s;
    auto common = [&](ListConditions& where) {
        where.range(QStringLiteral("SF_DGTORZSSZAM"), MaskEdit5->value(), MaskEdit6->value());
        where.monthRange(fromMonth, toMonth);
        where.range(QStringLiteral("SF_MHKOD"), MaskEdit1->value(), MaskEdit2->value());
        where.dateRange(QStringLiteral("SF_KIFIZDAT"), QStringLiteral("datum_tol"), from, QStringLiteral("datum_ig"), to);
    };
    s.employees.lines << QStringLiteral("Select Distinct SF_DGTORZSSZAM As pDOLGOZO, DG_NEV From '%1'").arg(payroll)
                      << QStringLiteral("Join '%1'").arg(employees) << QStringLiteral("On SF_DGTORZSSZAM=DG_TORZSSZAM");
    {
        ListConditions where(s.employees);
        common(where);
    }
    s.employees.lines << QStringLiteral("Order By SF_DGTORZSSZAM");

    s.dates.lines << QStringLiteral("Select Distinct SF_DGTORZSSZAM As pDOLGOZO2, SF_KIFIZDAT as pKIFIZDAT From '%1'")
                         .arg(payroll)
                  << QStringLiteral("Join '%1'").arg(employees) << QStringLiteral("On SF_DGTORZSSZAM=DG_TORZSSZAM");
    {
        ListConditions where(s.dates);
        common(where);
    }
    s.dates.lines << QStringLiteral("Order By SF_DGTORZSSZAM, SF_KIFIZDAT");

    // An employee and date chosen through the workplace range bring all their rows of the months,
    // whatever workplace a row has. Only the columns summed and the rows of the columns' codes are read:
    // the other rows add nothing, and a month of a large staff would otherwise be held whole.
    QStringList codes;
    for (const std::vector<QString>& set : DeductionColumnCodes())
        for (const QString& code : set) codes << QLatin1Char('\'') + code + QLatin1Char('\'');
    s.rows.lines << QStringLiteral("Select SF_DGTORZSSZAM, SF_KIFIZDAT, SF_JCKOD, SF_OSSZEG From '%1'").arg(payroll);
    {
        ListConditions where(s.rows);
        where.range(QStringLiteral("SF_DGTORZSSZAM"), MaskEdit5->value(), MaskEdit6->value());
        where.monthRange(fromMonth, toMonth);
        where.dateRange(QStringLiteral("SF_KIFIZDAT"), QStringLiteral("datum_tol"), from, QStringLiteral("datum_ig"), to);
        // The unary plus keeps the code index out of the plan: the codes' rows of every month would be
        // fetched one by one, where the payment date's index finds the month's rows.
        where.fixed(QStringLiteral("+SF_JCKOD In (%1)").arg(codes.join(QLatin1Char(','))));
    }
    s.rows.lines << QStringLiteral("Order By SF_DGTORZSSZAM, SF_KIFIZDAT");

    s.months = CurrencyEdit1->value() + QStringLiteral(" - ") + CurrencyEdit2->value();
    s.workplaces = RangeText(MaskEdit1, MaskEdit2);
    s.employeesEcho = RangeText(MaskEdit5, MaskEdit6);
    s.itemized = CheckBox1->isChecked();
    return s;
}

}  // namespace dv
