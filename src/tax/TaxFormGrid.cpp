#include "tax/TaxFormGrid.h"

#include <QHBoxLayout>
#include <QLabel>

#include "core/Catalogue.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DesignGeometry.h"

namespace dv {

std::vector<EditGridColumn> TaxFormGridColumns(DataSet& table, const QString& form, const QStringList& hidden) {
    const QString key = form + QStringLiteral("_DGTORZSSZAM");
    const QString name = form + QStringLiteral("_szarmDGNEV");
    std::vector<EditGridColumn> columns;
    for (const QString& field : CatalogueTable(form).handleFieldOrder()) {
        if (hidden.contains(field)) continue;
        EditGridColumn c;
        c.field = field;
        const Field& f = table.fieldByName(field);
        c.title = f.displayLabel();
        c.editable = field != key && !f.isLookup();
        c.maxLength = f.size();
        c.width = field == name ? 200 : (field == key ? 100 : 80);
        columns.push_back(c);
    }
    return columns;
}

EmployeeUnderGrid AddEmployeeUnderGrid(QWidget* parent) {
    auto* under = new QWidget(parent);
    auto* line = new QHBoxLayout(under);
    line->setContentsMargins(0, 0, 0, 0);
    auto* number = new QLabel(under);
    number->setObjectName(QStringLiteral("DBText1"));
    number->setMinimumWidth(DesignWidth(100));
    auto* name = new QLabel(under);
    name->setObjectName(QStringLiteral("DBText2"));
    line->addWidget(number);
    line->addWidget(name, 1);
    return {under, number, name};
}

}  // namespace dv
