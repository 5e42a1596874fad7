#include "masterdata/MasterDataHelpers.h"

#include <QInputEvent>

#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "pickers/Kivalaszt.h"
#include "platform/db/Table.h"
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

bool RunPickList(TDM1& dm, QWidget* owner, int kind, const QString& filter, const QString& fieldA, int widthA,
                 const QString& fieldB, int widthB, int position) {
    TKivalasztForm form(DataModulePickListSources(dm), owner);
    form.KivalasztBeallit(kind, filter, fieldA, widthA, fieldB, widthB, QString(), 0, position);
    form.exec();
    return form.ErtekAtad();
}

bool IsReferenced(Table& referring, const QString& field, const QVariant& value) {
    referring.setReadOnly(true);
    referring.open();
    referring.first();
    const bool used = referring.locate(field, value);
    referring.close();
    referring.setReadOnly(false);
    return used;
}

bool ClickOnce::first(const QEvent* release) {
    const auto* input = dynamic_cast<const QInputEvent*>(release);
    const quint64 time = input ? input->timestamp() : 0;
    if (release == last_ && time == time_) return false;
    last_ = release;
    time_ = time;
    return true;
}

}  // namespace dv
