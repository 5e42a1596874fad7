#include "platform/ui/DataFieldBinding.h"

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

bool DataFieldBinding::setText(const QString& text) {
    if (!editable()) return true;
    Field& f = dataSet_.fieldByName(fieldName_);
    // A date is stored once the text is one; until then the field keeps its last date.
    if (f.dataType() == FieldType::Date && !ParseDateText(text)) return false;
    if (f.asString() == text) return true;
    try {
        f.setAsString(text);
    } catch (const EngineError& e) {
        if (e.code() != EngineCode::ConvertError) throw;
        return false;
    }
    return true;
}

QString DataFieldBinding::valueNoun() const {
    return FieldValueNoun(dataSet_.findField(fieldName_));
}

QString FieldValueNoun(const Field* f) {
    if (!f) return QStringLiteral("érték");
    switch (f->dataType()) {
        case FieldType::Date:
        case FieldType::DateTime:
            return QStringLiteral("dátum");
        case FieldType::Time:
            return QStringLiteral("időpont");
        case FieldType::String:
        case FieldType::Memo:
            return QStringLiteral("szöveg");
        default:
            return QStringLiteral("szám");
    }
}

void DataFieldBinding::holdPost(const QString& message) {
    if (dataSet_.active()) dataSet_.holdPost(fieldName_, message);
}

bool DataFieldBinding::editable() const {
    const DataSetState s = dataSet_.state();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

}  // namespace dv
