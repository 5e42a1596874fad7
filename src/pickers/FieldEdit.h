#pragma once
// The edit for a catalogue field, as every data window makes it: its mask, or its size as the longest
// text.

#include <QString>

class QWidget;

namespace dv {

class ValueLineEdit;

// A masked edit when the field has an edit mask, a plain one limited to the field's size otherwise;
// named after the field.
ValueLineEdit* MakeFieldEdit(const QString& base, const QString& field, QWidget* parent);

}  // namespace dv
