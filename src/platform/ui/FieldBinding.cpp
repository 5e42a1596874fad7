#include "platform/ui/FieldBinding.h"

namespace dv {

FieldLink::FieldLink(ValueLineEdit* edit, FieldBinding* binding)
    : QObject(edit), edit_(edit), binding_(binding) {
    binding_->setListener([this] { refresh(); });
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (refreshing_ || !binding_->editable()) return;
        binding_->setText(edit_->valueText());
    });
    refresh();
}

FieldLink::~FieldLink() {
    binding_->setListener({});
}

void FieldLink::refresh() {
    refreshing_ = true;
    edit_->setReadOnly(!binding_->editable());
    const QString value = binding_->text();
    if (edit_->valueText() != value) edit_->setValueText(value);
    refreshing_ = false;
}

FlagCheckLink::FlagCheckLink(QCheckBox* box, FieldBinding* binding, QString on, QString off)
    : QObject(box), box_(box), binding_(binding), on_(std::move(on)), off_(std::move(off)) {
    binding_->setListener([this] { refresh(); });
    connect(box_, &QCheckBox::toggled, this, [this](bool checked) {
        if (refreshing_) return;
        if (!binding_->editable()) {
            refresh();
            return;
        }
        binding_->setText(checked ? on_ : off_);
    });
    refresh();
}

FlagCheckLink::~FlagCheckLink() {
    binding_->setListener({});
}

void FlagCheckLink::refresh() {
    refreshing_ = true;
    // Only the exact "on" text counts: an empty flag is not a yes.
    box_->setChecked(binding_->text() == on_);
    refreshing_ = false;
}

}  // namespace dv
