#include "payroll/Record.h"

#include "payroll/PayrollErrors.h"
#include "platform/db/DataSet.h"

namespace dv {

Record::Columns::Columns(const std::vector<QString>& upperNames) {
    index_.reserve(static_cast<qsizetype>(upperNames.size()));
    for (size_t i = 0; i < upperNames.size(); ++i)
        index_.insert(upperNames[i], static_cast<int>(i));
}

int Record::Columns::indexOf(const FieldName& name) const {
    if (memo_) {
        if (const int* i = memo_->find(name)) return *i;
    } else {
        memo_ = std::make_unique<NameMemo<int>>();
    }
    // Keys are stored upper-case and callers nearly always name them so: try the name as given first.
    const QString text = name;
    int i = indexOf(text);
    if (i < 0) i = indexOf(text.toUpper());
    if (i >= 0) memo_->remember(name, i);
    return i;
}

Record Record::FromCurrent(const DataSet& data, const QString& table) {
    std::vector<QString> names;
    std::vector<QVariant> values;
    for (int i = 0; i < data.fieldCount(); ++i) {
        const Field& f = data.field(i);
        if (f.isLookup()) continue;
        names.push_back(f.fieldName().toUpper());
        values.push_back(f.value());
    }
    auto columns = std::make_shared<Columns>(names);
    if (columns->index_.size() != static_cast<qsizetype>(names.size())) {
        // Two fields of one name (in any case): the later one's value is the one kept, as before.
        Record r(table);
        for (size_t i = 0; i < names.size(); ++i)
            r.set(names[i], values[i]);
        return r;
    }
    return Record(table, std::move(columns), std::move(values));
}

bool Record::has(const QString& field) const {
    return columns_ && columns_->indexOf(field.toUpper()) >= 0;
}

const QVariant* Record::find(const QString& field) const {
    if (!columns_) return nullptr;
    int i = columns_->indexOf(field);
    if (i < 0) i = columns_->indexOf(field.toUpper());
    return i >= 0 ? &values_.at(i) : nullptr;
}

const QVariant* Record::find(const FieldName& field) const {
    if (!columns_) return nullptr;
    const int i = columns_->indexOf(field);
    return i >= 0 ? &values_.at(i) : nullptr;
}

const QVariant& Record::at(const QString& field) const {
    if (const QVariant* v = find(field)) return *v;
    throw MissingFieldError(table_, field);
}

const QVariant& Record::at(const FieldName& field) const {
    if (const QVariant* v = find(field)) return *v;
    throw MissingFieldError(table_, field);
}

void Record::set(const QString& field, const QVariant& value) {
    const QString upper = field.toUpper();
    if (columns_) {
        if (const int i = columns_->indexOf(upper); i >= 0) {
            values_[i] = value;
            return;
        }
    }
    // A new name: the places of the others stay, so what other rows remembered still holds for them; a
    // shared list of names is copied first, since the other rows do not have this one.
    if (!columns_) {
        columns_ = std::make_shared<Columns>();
    } else if (columns_.use_count() > 1) {
        auto own = std::make_shared<Columns>();
        own->index_ = columns_->index_;
        columns_ = std::move(own);
    }
    columns_->index_.insert(upper, static_cast<int>(values_.size()));
    values_.push_back(value);
}

}  // namespace dv
