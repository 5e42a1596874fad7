#include "masterdata/ReferenceCheck.h"

#include "platform/db/Table.h"

namespace dv {

bool IsReferenced(Table& referring, const QString& field, const QVariant& value) {
    referring.setReadOnly(true);
    referring.open();
    referring.first();
    const bool used = referring.locate(field, value);
    referring.close();
    referring.setReadOnly(false);
    return used;
}

}  // namespace dv
