#include "lists/List_JarulOssz.h"

#include <QCheckBox>
#include <QLabel>

#include "core/DataModule1.h"
#include "core/Paths.h"
#include "listkit/BandComputedList.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "payroll/SocialTaxAllowance.h"
#include "platform/base/Rounding.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

// ---- selection window

TList_JarulOsszForm::TList_JarulOsszForm(TDM1& dm, QWidget* owner)
    : OwnQueriesSelectionForm(
          dm, QStringLiteral("Összesítő listák/Járulék összesítő"), QStringLiteral("List_JarulOsszForm"),
          {&dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek}, owner) {
    CurrencyEdit1 = addMonthEdit(QStringLiteral("CurrencyEdit1"));
    addEditLine(QStringLiteral("Hónap :"), CurrencyEdit1);
    std::tie(DateEdit1, DateEdit2) = addPaymentDateRangeLine();
    addWorkplaceRangeLine(*this);
    addEmployeeRangeLine(*this);
    CheckBox1 = addItemizedOption();
    CheckBoxListaDatum = addCurrentDateOption();
    addOption(CheckBoxListaDatum);
    finishLayout();
}

void TList_JarulOsszForm::FormShow() {
    presetMonthAndPaymentDates(CurrencyEdit1, nullptr, DateEdit1, DateEdit2);
    presetRangesFromPayroll(*this, QStringLiteral("SF_MHKOD"));
}

JarulOsszSelection TList_JarulOsszForm::selection() const {
    const QString payroll = dm().TableSzamfejt.tableName();
    const QString employees = dm().TableDolgozo.tableName();
    const int month = monthOf(CurrencyEdit1);
    const QDate from = dateOf(DateEdit1), to = dateOf(DateEdit2);
    const QString join = QStringLiteral("Join '%1'").arg(employees);
    const QString on = QStringLiteral("On SF_DGTORZSSZAM=DG_TORZSSZAM");
    // The employees with a row of the month in the workplace range.
    auto listed = [&](ListStatement& s) {
        s.lines << join << on;
        ListConditions where(s);
        where.range(QStringLiteral("SF_DGTORZSSZAM"), MaskEdit5->value(), MaskEdit6->value());
        where.equals(QStringLiteral("SF_HONAP"), month);
        where.range(QStringLiteral("SF_MHKOD"), MaskEdit1->value(), MaskEdit2->value());
        where.dateRange(QStringLiteral("SF_KIFIZDAT"), QStringLiteral("datum_tol"), from, QStringLiteral("datum_ig"), to);
    };
    JarulOsszSelection s;
    s.groups.lines << QStringLiteral("Select Distinct DG_ALKMIN as pALKMIN From '%1'").arg(payroll);
    listed(s.groups);
    s.groups.lines << QStringLiteral("Order By DG_ALKMIN");

    s.employees.lines << QStringLiteral("Select Distinct SF_DGTORZSSZAM As pDOLGOZO, DG_NEV, DG_ALKMIN From '%1'").arg(payroll);
    listed(s.employees);
    s.employees.lines << QStringLiteral("Order By DG_ALKMIN, SF_DGTORZSSZAM");

    // A listed employee counts with all his rows of the month and payment dates, whatever their workplace.
    s.rows.lines << QStringLiteral("Select SF_DGTORZSSZAM, SF_JCKOD, SF_OSSZEG, SF_JARALAP, DG_ALKMIN From '%1'").arg(payroll)
                 << join << on;
    {
        ListConditions where(s.rows);
        where.range(QStringLiteral("SF_DGTORZSSZAM"), MaskEdit5->value(), MaskEdit6->value());
        where.equals(QStringLiteral("SF_HONAP"), month);
        where.dateRange(QStringLiteral("SF_KIFIZDAT"), QStringLiteral("datum_tol"), from, QStringLiteral("datum_ig"), to);
    }
    s.rows.lines << QStringLiteral("Order By DG_ALKMIN, SF_DGTORZSSZAM");

    s.month = CurrencyEdit1->value();
    s.workplaces = RangeText(MaskEdit1, MaskEdit2);
    s.employeesEcho = RangeText(MaskEdit5, MaskEdit6);
    s.itemized = CheckBox1->isChecked();
    return s;
}

}  // namespace dv
