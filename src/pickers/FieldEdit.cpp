#include "pickers/FieldEdit.h"

#include "core/Catalogue.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

ValueLineEdit* MakeFieldEdit(const QString& base, const QString& field, QWidget* parent) {
    const FieldDef* def = nullptr;
    for (const FieldDef& f : CatalogueTable(base).fields)
        if (f.name == field) def = &f;
    ValueLineEdit* edit = def && !def->editMask.isEmpty()
                              ? static_cast<ValueLineEdit*>(new MaskEdit(def->editMask, parent))
                              : new ValueLineEdit(parent);
    if (def && def->editMask.isEmpty() && def->size > 0) edit->setMaxLength(def->size);
    edit->setObjectName(field);
    return edit;
}

}  // namespace dv
