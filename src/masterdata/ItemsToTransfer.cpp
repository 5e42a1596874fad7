#include "masterdata/ItemsToTransfer.h"

#include "core/Catalogue.h"

namespace dv {

std::optional<QString> EmployeeFieldName(const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty()) return std::nullopt;
    for (const FieldDef& f : CatalogueTable(QStringLiteral("Dolgozo")).fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return f.name;
    return std::nullopt;
}

QString NotAnEmployeeFieldText() {
    return QStringLiteral("A dolgozó kapcsolat csak a dolgozó törzsadatainak egy mezője lehet!");
}

}  // namespace dv
