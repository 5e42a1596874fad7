#include "tax/FormTableGrid.h"

#include <QHBoxLayout>
#include <QLabel>

#include "core/Catalogue.h"
#include "pickers/KivalasztSQL.h"
#include "platform/db/Table.h"
#include "platform/ui/DesignGeometry.h"

namespace dv {

std::vector<EditGridColumn> FormTableColumns(const Table& table, const QString& base, const QStringList& fixed,
                                             const QString& nameField) {
    std::vector<EditGridColumn> columns;
    for (const QString& name : CatalogueTable(base).handleFieldOrder()) {
        EditGridColumn c;
        c.field = name;
        const Field& f = table.fieldByName(name);
        c.title = f.displayLabel();
        const bool person = fixed.contains(name);
        c.editable = !person && !f.isLookup();
        c.maxLength = f.size();
        c.width = name == nameField ? 200 : (person ? 100 : 80);
        columns.push_back(c);
    }
    return columns;
}

PersonLine MakePersonLine(QWidget* parent) {
    PersonLine p;
    p.panel = new QWidget(parent);
    p.line = new QHBoxLayout(p.panel);
    p.line->setContentsMargins(0, 0, 0, 0);
    p.number = new QLabel(p.panel);
    p.number->setObjectName(QStringLiteral("DBText1"));
    p.number->setMinimumWidth(DesignWidth(100));
    p.name = new QLabel(p.panel);
    p.name->setObjectName(QStringLiteral("DBText2"));
    p.line->addWidget(p.number);
    p.line->addWidget(p.name, 1);
    return p;
}

bool PickEmployee(Table& employees, QWidget* owner) {
    TKivalasztSQLForm picker(owner);
    picker.SqlPickListSetup(&employees,
                            {&employees.fieldByName(QStringLiteral("DG_TORZSSZAM")),
                             &employees.fieldByName(QStringLiteral("DG_NEV"))},
                            {73, 336}, WhereClause(), 0);
    picker.exec();
    return picker.SqlPickListChosen();
}

}  // namespace dv
