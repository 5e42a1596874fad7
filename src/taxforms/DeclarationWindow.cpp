#include "taxforms/DeclarationWindow.h"

#include "core/DataModule1.h"
#include "listkit/ListReportPreview.h"
#include "listkit/QueryList.h"
#include "platform/ui/MaskEdit.h"
#include "taxforms/DeclarationReport.h"

namespace dv {

DeclarationWindow::DeclarationWindow(TDM1& dm, const QString& caption, std::unique_ptr<DeclarationReport> report,
                                     Employees employees, QWidget* owner)
    : ListSelectionForm(dm, caption, owner), report_(std::move(report)), employees_(employees) {
    useTable(dm.TableMhely);
    useTable(dm.TableDolgozo);
    addWorkplaceAndEmployeeRangeLines(*this);
    finishLayout();
}

DeclarationWindow::~DeclarationWindow() = default;

void DeclarationWindow::FormShow() {
    presetRangesFromEmployees(*this);
}

void DeclarationWindow::BitBtn1Click() {
    ListStatement statement;
    statement.lines << QStringLiteral("Select * From '%1'").arg(dm().TableDolgozo.tableName())
                    << QStringLiteral("Where DG_TORZSSZAM >= :dgtol AND DG_TORZSSZAM <= :dgig")
                    << QStringLiteral("And DG_MHKOD >= :mhtol And DG_MHKOD <= :mhig");
    // Kinds 0, 7, 8 and 9 have no family allowance to declare.
    if (employees_ == Employees::AllowanceKinds)
        statement.lines << QStringLiteral(
            "And DG_ALKMIN <> '0' And DG_ALKMIN <> '7' And DG_ALKMIN <> '8' And DG_ALKMIN <> '9'");
    // The table's own order is its key's; said outright so the database cannot choose another.
    statement.lines << QStringLiteral("Order By DG_TORZSSZAM");
    statement.values = {{QStringLiteral("dgtol"), MaskEdit5->value().trimmed()},
                        {QStringLiteral("dgig"), MaskEdit6->value().trimmed()},
                        {QStringLiteral("mhtol"), MaskEdit1->value().trimmed()},
                        {QStringLiteral("mhig"), MaskEdit2->value().trimmed()}};
    RunQueryList(dm().Query1, statement, [this] { PreviewListReport(*report_); });
}

void DeclarationWindow::FormClose() {
    report_.reset();
}

}  // namespace dv
