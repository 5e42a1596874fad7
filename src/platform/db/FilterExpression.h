#pragma once
// The filter text of a dataset: comparisons of fields with literals joined by AND, OR, NOT and
// parentheses, e.g. "EK_TIPUS='12' and (EK_ERTEK >= '0100' or EK_ERTEKNUM <> 0)". A text literal ending
// in "*" matches by prefix with "=". NULL compares as the empty value. Parsed once, evaluated per row.

#include <QString>
#include <QVariant>
#include <memory>

namespace dv {

class DataSet;

class FilterExpression {
public:
    // Throws EngineError with a readable message for text it cannot read.
    static std::unique_ptr<FilterExpression> parse(const QString& text);
    virtual ~FilterExpression() = default;
    // Field names are resolved on the dataset at evaluation time.
    virtual bool evaluate(const DataSet& ds, bool caseInsensitive) const = 0;
};

}  // namespace dv
