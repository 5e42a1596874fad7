#pragma once
// The query behind the SQL pick list and the grid search, without a widget: chosen columns of one
// table, the caller's where clause, comparison filters on one column added and removed, the columns
// put in a new order (which is also the sort order), a prefix search for typed text, and column
// totals. Every value reaches SQLite bound, never pasted into the text.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/WhereClause.h"

namespace dv {

class FilteredQuery {
public:
    // Line 0 of the text, made from the column names in their order.
    using SelectLine = std::function<QString(const QStringList& names)>;

    // paramPrefix names the filter values (":Param1", ":Param2"…); orderSeparator joins the positions
    // of the "Order By" line.
    FilteredQuery(QString paramPrefix, QString orderSeparator);

    Query& query() { return query_; }
    const Query& query() const { return query_; }

    // Text: select line, the caller's where clause when not blank, "Order By 1<sep>2…" (one position per
    // column, so the rows sort by the columns in their order). Closes the query; does not open it.
    void start(SelectLine selectLine, const QStringList& names, const WhereClause& where);
    // Binds every value and opens.
    void open();
    void close();

    // The columns in a new order, opened again. On a failure the previous text is open again and the
    // error goes on to the caller.
    void reorder(const QStringList& names);
    // Adds "Where " (the first filter without a caller's clause) or "And " + field + op, and for a value
    // ":" + the next parameter, which gets the value bound by the field's type; opened again. On a
    // failure the filter is not kept, the previous rows are open again and the error goes on.
    void addFilter(const QString& field, const QString& op, FieldType type, const QVariant& value);
    void addFilter(const QString& field, const QString& op);  // a test without a value (" Is Null")
    // Removes every filter and its values, keeps the caller's clause; opened again.
    void clearFilters();
    int filterCount() const { return static_cast<int>(filters_.size()); }
    bool hasWhere() const { return hasWhere_; }

    // Goes to the first row whose field starts with the text, ignoring case. A text that is no value
    // of the field's type finds nothing, as an absent row does; any other failure is thrown.
    PrefixSearch findPrefix(const QString& field, const QString& text);

    // The sum of each given column over every row of the query, in the rows' order; the current row
    // is kept.
    std::vector<long double> totals(const std::vector<int>& columns);

private:
    struct Filter {
        QString name;
        FieldType type;
        QVariant value;
        bool hasValue;
    };
    void addFilterLine(const QString& condition, Filter filter);
    // Runs a change of the text; when the query cannot open after it, puts the text back, opens the
    // previous one and rethrows.
    void reopenAfter(const std::function<void()>& change);

    Query query_;
    QString paramPrefix_;
    QString orderSeparator_;
    SelectLine selectLine_;
    bool hasWhere_ = false;
    std::vector<std::pair<QString, QVariant>> whereParams_;
    std::vector<Filter> filters_;
};

}  // namespace dv
