#pragma once
// Field rules the pay-element windows share: number fields that only take numbers, a date field that
// writes its value into the record once it reads as a date.

#include <QString>

#include "platform/ui/DataFieldBinding.h"

class QTabWidget;

namespace dv {

class DataSet;
class ValueLineEdit;

// The pages of a window that edits on pages: reachable only while a record is edited; either way the
// first page is shown.
void SetPagesEditable(QTabWidget* pages, bool editable);
// Codes typed into masked fields are kept without the mask's blanks, so they compare equal to the codes
// they name (and an untouched field stays empty).
void TrimFields(DataSet& dataSet, const QStringList& fields);

// A number field of at most `digits` characters: digits with one decimal mark when decimals are
// allowed, so every text it holds is a number its field takes.
void LimitToNumber(ValueLineEdit* edit, int digits, bool decimals);

// The binding of a date field: a half-typed date is not written (the field keeps its last date) until
// it reads as a date or is empty again; the date edit's own check tells the user on leaving it.
class DateFieldBinding : public DataFieldBinding {
public:
    using DataFieldBinding::DataFieldBinding;
    bool setText(const QString& text) override;
};


}  // namespace dv
