#include "pickers/FilteredQuery.h"

#include "platform/db/EngineError.h"

namespace dv {

FilteredQuery::FilteredQuery(QString paramPrefix, QString orderSeparator)
    : paramPrefix_(std::move(paramPrefix)), orderSeparator_(std::move(orderSeparator)) {}

void FilteredQuery::start(SelectLine selectLine, const QStringList& names, const WhereClause& where) {
    selectLine_ = std::move(selectLine);
    QStringList order;
    for (int i = 0; i < names.size(); ++i)
        order << QString::number(i + 1);
    query_.close();
    query_.sql().clear();
    query_.sql() << selectLine_(names);
    hasWhere_ = !where.text.trimmed().isEmpty();
    whereParams_ = hasWhere_ ? where.params : decltype(whereParams_){};
    filters_.clear();
    if (hasWhere_) query_.sql() << where.text;
    query_.sql() << QStringLiteral("Order By ") + order.join(orderSeparator_);
}

void FilteredQuery::open() {
    for (const auto& [name, value] : whereParams_)
        BindVariant(query_.paramByName(name), value);
    for (const Filter& f : filters_)
        if (f.hasValue) BindTyped(query_.paramByName(f.name), f.type, f.value);
    query_.open();
}

void FilteredQuery::close() {
    query_.close();
}

void FilteredQuery::reopenAfter(const std::function<void()>& change) {
    const QStringList text = query_.sql();
    const std::vector<Filter> filters = filters_;
    query_.close();
    change();
    try {
        open();
    } catch (const EngineError&) {
        // A busy or failing database must not leave an empty grid that looks like "nothing found":
        // the rows shown before come back and the caller reports the failure.
        query_.close();
        query_.sql() = text;
        filters_ = filters;
        try {
            open();
        } catch (const EngineError&) {
            // Still failing: the first error is the one to report; the query stays closed.
        }
        throw;
    }
}

void FilteredQuery::reorder(const QStringList& names) {
    reopenAfter([&] { query_.sql()[0] = selectLine_(names); });
}

void FilteredQuery::addFilterLine(const QString& condition, Filter filter) {
    reopenAfter([&] {
        const QString line =
            (query_.sql().size() == 2 ? QStringLiteral("Where ") : QStringLiteral("And ")) + condition;
        query_.sql().insert(query_.sql().size() - 1, line);
        filters_.push_back(std::move(filter));
    });
}

void FilteredQuery::addFilter(const QString& field, const QString& op, FieldType type, const QVariant& value) {
    const QString p = paramPrefix_ + QString::number(filters_.size() + 1);
    addFilterLine(field + op + QLatin1Char(':') + p, Filter{p, type, value, true});
}

void FilteredQuery::addFilter(const QString& field, const QString& op) {
    addFilterLine(field + op, Filter{QString(), FieldType::Unknown, QVariant(), false});
}

void FilteredQuery::clearFilters() {
    reopenAfter([&] {
        const int keep = hasWhere_ ? 2 : 1;
        while (query_.sql().size() > keep + 1)
            query_.sql().removeAt(keep);
        filters_.clear();
    });
}

PrefixSearch FilteredQuery::findPrefix(const QString& field, const QString& text) {
    return FindPrefix(query_, field, text);
}

std::vector<long double> FilteredQuery::totals(const std::vector<int>& columns) {
    std::vector<long double> sums(columns.size(), 0.0L);
    if (!query_.active() || query_.isEmpty()) return sums;
    const Bookmark here = query_.bookmark();
    query_.disableControls();
    try {
        for (query_.first(); !query_.eof(); query_.next())
            for (size_t k = 0; k < columns.size(); ++k)
                sums[k] += static_cast<long double>(query_.field(columns[k]).asFloat());
        query_.gotoBookmark(here);
    } catch (...) {
        query_.enableControls();
        throw;
    }
    query_.enableControls();
    return sums;
}

}  // namespace dv
