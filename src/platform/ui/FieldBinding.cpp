#include "platform/ui/FieldBinding.h"

namespace dv {

FieldLink::FieldLink(ValueLineEdit* edit, FieldBinding* binding) : QObject(edit), edit_(edit), binding_(binding) {
    binding_->setListener([this] { refresh(); });
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (refreshing_ || !binding_->editable()) return;
        binding_->setText(edit_->valueText());
    });
    refresh();
}

FieldLink::~FieldLink() { binding_->setListener({}); }

void FieldLink::refresh() {
    refreshing_ = true;
    edit_->setReadOnly(!binding_->editable());
    const QString value = binding_->text();
    if (edit_->valueText() != value) edit_->setValueText(value);
    refreshing_ = false;
}

}  // namespace dv
