#include "masterdata/DataFieldBinding.h"

#include "platform/base/Dates.h"

#include "platform/db/DataSet.h"

namespace dv {

DataFieldBinding::DataFieldBinding(DataSet& dataSet, QString fieldName)
    : dataSet_(dataSet), fieldName_(std::move(fieldName)) {
    observer_ = dataSet_.addObserver([this](DataEvent, const Field*) { notifyChanged(); });
}

DataFieldBinding::~DataFieldBinding() {
    dataSet_.removeObserver(observer_);
}

QString DataFieldBinding::text() const {
    if (!dataSet_.active()) return QString();
    const bool editing = editable();
    // Browsing an empty table (or past its end) shows nothing rather than a stale value.
    if (!editing && (dataSet_.bof() && dataSet_.eof())) return QString();
    const Field* f = dataSet_.findField(fieldName_);
    return f ? f->asString() : QString();
}

void DataFieldBinding::setText(const QString& text) {
    if (!editable()) return;
    Field& f = dataSet_.fieldByName(fieldName_);
    // A date is stored once the text is one; what never becomes a date is the field's exit check's.
    if (f.dataType() == FieldType::Date && !ParseDateText(text)) return;
    if (f.asString() != text) f.setAsString(text);
}

bool DataFieldBinding::editable() const {
    const DataSetState s = dataSet_.state();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

}  // namespace dv
