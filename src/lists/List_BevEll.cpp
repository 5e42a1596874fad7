#include "lists/List_BevEll.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <map>
#include <set>

#include "core/DataModule1.h"
#include "core/EngineSetup.h"
#include "listkit/ListConditions.h"
#include "listkit/ListLayout.h"
#include "listkit/ListReportPreview.h"
#include "listkit/WorkTableList.h"
#include "payroll/SocialTaxAllowance.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/RowProgress.h"

namespace dv {

// ---- selection window

TList_BevEllForm::TList_BevEllForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Összesítő listák/Bevallás ellenőrző - Utalandó tételek"), owner) {
    setObjectName(QStringLiteral("List_BevEllForm"));
    for (Table* t : {&dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek}) useTable(*t);
    BitBtn1->setText(QStringLiteral("Lista"));

    addWorkplaceRangeLine(*this);
    addEmployeeRangeLine(*this);

    auto* months = new QWidget(this);
    auto* monthLine = new QHBoxLayout(months);
    monthLine->setContentsMargins(0, 0, 0, 0);
    for (int m = 0; m < 12; ++m) {
        const QString n = QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0'));
        cbHo[m] = new QCheckBox(n, months);
        cbHo[m]->setObjectName(QStringLiteral("cbHo") + n);
        monthLine->addWidget(cbHo[m]);
    }
    addEditLine(QStringLiteral("Utalandó"), months);

    auto* soleTrader = new QWidget(this);
    auto* soleLine = new QHBoxLayout(soleTrader);
    soleLine->setContentsMargins(0, 0, 0, 0);
    EditEV = new QLineEdit(soleTrader);
    EditEV->setObjectName(QStringLiteral("EditEV"));
    EditEV->setReadOnly(true);
    EditEV->setFixedWidth(EditEV->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 16);
    LabelEVNev = new QLabel(soleTrader);
    LabelEVNev->setObjectName(QStringLiteral("LabelEVNev"));
    soleLine->addWidget(EditEV);
    soleLine->addWidget(LabelEVNev, 1);
    addEditLine(QStringLiteral("EV :"), soleTrader);
    // In a box of its own, so the line keeps the edit as wide as a tax identifier.
    auto* taxIdBox = new QWidget(this);
    auto* taxIdLine = new QHBoxLayout(taxIdBox);
    taxIdLine->setContentsMargins(0, 0, 0, 0);
    EditEVAdoazon = new QLineEdit(taxIdBox);
    EditEVAdoazon->setObjectName(QStringLiteral("EditEVAdoazon"));
    EditEVAdoazon->setReadOnly(true);
    EditEVAdoazon->setFixedWidth(EditEV->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 16);
    taxIdLine->addWidget(EditEVAdoazon);
    taxIdLine->addStretch(1);
    addEditLine(QStringLiteral("EV adóazon. :"), taxIdBox);
    CheckBoxEVNelkul = new QCheckBox(QStringLiteral("Egyéni Vállalkozó nélkül"), this);
    CheckBoxEVNelkul->setObjectName(QStringLiteral("CheckBoxEVNelkul"));
    addOption(CheckBoxEVNelkul);
    setLastControl(MaskEdit6);
    finishLayout();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedHeight(ListBox1->fontMetrics().height() * 3 + 8);
    ListBox1->setFocusPolicy(Qt::NoFocus);
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) {
        outer->addWidget(ProgressBar1);
        outer->addWidget(ListBox1);
    }
}

TList_BevEllForm::~TList_BevEllForm() = default;

void TList_BevEllForm::findSoleTrader() {
    Table& companies = dm().TableCegek;
    if (!companies.locate(QStringLiteral("CG_KOD"), CurrentCompanyCode(dm()))) return;
    const QString taxId = companies.fieldByName(QStringLiteral("CG_EVADOAZ")).asString();
    EditEVAdoazon->setText(taxId);
    ListStatement st;
    st.lines << QStringLiteral("Select DG_TORZSSZAM, DG_NEV From '%1'").arg(dm().TableDolgozo.tableName())
             << QStringLiteral("Inner Join '%1'").arg(dm().TableSzamfejt.tableName())
             << QStringLiteral("On SF_DGTORZSSZAM=DG_TORZSSZAM");
    {
        ListConditions where(st);
        where.equals(QStringLiteral("DG_ADOAZ"), taxId.trimmed());
    }
    st.lines << QStringLiteral("Order By DG_TORZSSZAM");
    Query& q = dm().Query1;
    SharedQueryUse use(q);
    q.close();
    q.setDatabaseName(dm().TableSzamfejt.databaseName());
    OpenListStatement(q, st);
    // No tax identifier finds nobody: an empty one binds no value that a row could equal.
    if (taxId.trimmed().isEmpty() || q.eof()) {
        ListBox1->addItem(QStringLiteral("Nem található egyéni vállalkozó a számfejtésben."));
        LabelEVNev->clear();
        return;
    }
    EditEV->setText(q.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString());
    LabelEVNev->setText(q.fieldByName(QStringLiteral("DG_NEV")).asString());
}

void TList_BevEllForm::FormShow() {
    findSoleTrader();
    presetRangesFromPayroll(*this);
}

BevEllSelection TList_BevEllForm::selection() const {
    BevEllSelection s;
    s.workplaceFrom = MaskEdit1->value().trimmed();
    s.workplaceTo = MaskEdit2->value().trimmed();
    s.employeeFrom = MaskEdit5->value().trimmed();
    s.employeeTo = MaskEdit6->value().trimmed();
    for (int m = 0; m < 12; ++m) s.months[m] = cbHo[m]->isChecked();
    s.soleTrader = EditEV->text().trimmed();
    s.withoutSoleTrader = CheckBoxEVNelkul->isChecked();
    return s;
}

bool TList_BevEllForm::run(const std::function<void(TList_BevEllQRForm&)>& preview) {
    auto report = std::make_unique<TList_BevEllQRForm>(dm());
    const BevEllSelection s = selection();
    report->setMonths(s.months);
    WorkTableRun run;
    run.stem = work_table::kReturnCheck;
    run.fill = [this, &s](TDM1& module, const QString& table) {
        if (!CreateBevEllTable(module, table)) return false;
        RowProgress progress(ProgressBar1);
        progress.start(150);
        FillBevEllRows(module, table, s, [&] { progress.step(); });
        return true;
    };
    run.preview = [&] { preview(*report); };
    return RunWorkTableList(dm(), run);
}

void TList_BevEllForm::BitBtn1Click() {
    // Both buttons rest while the table is built and previewed.
    BitBtn2->setEnabled(false);
    struct Enable {
        QPushButton* button;
        ~Enable() { button->setEnabled(true); }
    } enable{BitBtn2};
    run([](TList_BevEllQRForm& report) { PreviewListReport(report); });
}

}  // namespace dv
