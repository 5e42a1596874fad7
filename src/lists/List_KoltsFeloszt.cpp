#include "lists/List_KoltsFeloszt.h"

#include <QLabel>
#include <QPushButton>
#include <exception>
#include <set>

#include "core/DataModule1.h"
#include "core/EngineSetup.h"
#include "listkit/ListLayout.h"
#include "listkit/ListReportPreview.h"
#include "listkit/QueryList.h"
#include "listkit/WorkTableList.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/WhereClause.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/RowProgress.h"

namespace dv {

// ---- selection window

TList_KoltsFelosztForm::TList_KoltsFelosztForm(TDM1& dm, QWidget* owner)
    : ListSelectionForm(dm, QStringLiteral("Összesítő listák/Költségfelosztás"), owner) {
    setObjectName(QStringLiteral("List_KoltsFelosztForm"));
    for (Table* t : {&dm.TableMhely, &dm.TableJogcim, &dm.TableDolgozo, &dm.TableSzamfejt, &dm.TableCegek})
        useTable(*t);
    report_ = std::make_unique<TList_KoltsFelosztQRForm>(dm);
    CurrencyEdit1 = addMonthEdit(QStringLiteral("CurrencyEdit1"));
    addEditLine(QStringLiteral("Hónap :"), CurrencyEdit1);
    CheckBox1 = addItemizedOption();
    CheckBox1->setProperty("Tag", 2);
    ProgressBar1 = addProgressBar();
    finishLayout();
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { NyomtatasMehet(); });
}

TList_KoltsFelosztForm::~TList_KoltsFelosztForm() = default;

void TList_KoltsFelosztForm::FormShow() {
    setMonth(CurrencyEdit1, payrollFirstAndLast(QStringLiteral("SF_HONAP")).second.toInt());
}

void TList_KoltsFelosztForm::FormClose() {
    report_.reset();
}

bool TList_KoltsFelosztForm::run(const std::function<void(TList_KoltsFelosztQRForm&)>& preview) {
    BitBtn2->setEnabled(false);
    struct Restore {
        TList_KoltsFelosztForm* f;
        ~Restore() {
            for (Query* q : {&f->Query2, &f->Query1}) {
                q->close();
                q->sql().clear();
            }
            f->BitBtn2->setEnabled(true);
        }
    } restore{this};
    const QString database = dm().TableSzamfejt.databaseName();
    const QString payroll = dm().TableSzamfejt.tableName();
    const int month = monthOf(CurrencyEdit1);
    for (Query* q : {&Query1, &Query2}) {
        q->close();
        q->sql().clear();
        q->setDatabaseName(database);
    }
    Query1.sql() << QStringLiteral("Select Distinct SF_DGTORZSSZAM as pTORZSSZAM, SF_KIFIZDAT as pKIFIZDAT From '%1'")
                        .arg(payroll)
                 << QStringLiteral("Where SF_HONAP = :honap") << QStringLiteral("Order By pTORZSSZAM, pKIFIZDAT");
    BindVariant(Query1.paramByName(QStringLiteral("honap")), month);
    Query2.sql() << QStringLiteral("Select * From '%1'").arg(payroll)
                 << QStringLiteral("Join '%1'").arg(dm().TableJogcim.tableName()) << QStringLiteral("On SF_JCKOD=JC_KOD")
                 << QStringLiteral("Where SF_HONAP = :honap") << QStringLiteral("And SF_DGTORZSSZAM = :pTORZSSZAM")
                 << QStringLiteral("And SF_KIFIZDAT = :pKIFIZDAT") << QStringLiteral("Order By SF_JCKOD, SF_SORSZAM");
    Query1.open();
    return allocate(WorkTableName(work_table::kCostAllocation), preview);
}

bool TList_KoltsFelosztForm::allocate(const QString& tableName,
                                      const std::function<void(TList_KoltsFelosztQRForm&)>& preview) {
    Table& table = dm().Table1;
    if (!CreateCostAllocationTable(table.databaseName(), tableName)) return false;
    struct Detach {
        Table& t;
        ~Detach() {
            t.close();
            t.setTableName(QString());
        }
    } detach{table};
    RowProgress progress(ProgressBar1);
    try {
        table.close();
        table.setTableName(tableName);
        table.open();
        FillCostAllocationRows(Query1, Query2, table, monthOf(CurrencyEdit1), [&](int done, int total) {
            if (done == 0) progress.start(total);
            else progress.step();
        });
        table.first();
        report_->setSelection(CurrencyEdit1->value(), CheckBox1->isChecked());
        report_->setShowPrintDate(showPrintDate());
        preview(*report_);
        return true;
    } catch (const std::exception& e) {
        ShowError(WorkTableFailureText(QStringLiteral("HIBA történt az adatok felgyűjtésekor! "), FailureWhat(e)),
                  QStringLiteral("Üzenetkezelő"));
    }
    return false;
}

void TList_KoltsFelosztForm::BitBtn1Click() {
    run([](TList_KoltsFelosztQRForm& r) { PreviewListReport(r); });
}

}  // namespace dv
