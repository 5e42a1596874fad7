#pragma once
// Lists that print the rows of the shared query (QueryList): the print handler gives the query its
// statement and values, opens it and previews the report; the report prints one detail band per row,
// moving the query on after each. Values typed into the selection window reach SQL only as bound
// parameters.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

#include "listkit/ListReportForm.h"
#include "platform/db/Database.h"

namespace dv {

class Query;

struct ListStatement {
    QStringList lines;                                 // the SQL text, line by line
    std::vector<std::pair<QString, QVariant>> values;  // ":name" placeholders and their values
};

// The shared query is left closed and its text cleared at the end of the scope, also after an error,
// so the next user finds it empty.
class SharedQueryUse {
public:
    explicit SharedQueryUse(Query& query);
    ~SharedQueryUse();
    SharedQueryUse(const SharedQueryUse&) = delete;
    SharedQueryUse& operator=(const SharedQueryUse&) = delete;

private:
    Query& query_;
};

// The first and the last value of `field` in `table` as "Select <field> From '<table>' Order By <field>"
// would give them, without reading and sorting the whole table: NULL sorts first, so the first value is
// empty whenever a row has none, and the last one is empty only when no row has one. Each end is one
// row through the field's index where there is one. The query is left closed and empty; both values
// are empty for a table without rows.
std::pair<QString, QString> FirstAndLastValues(Query& query, const QString& field, const QString& table);

// The same two values of a payroll table's column, and for its workplace (SF_DGMHKOD) and payment place
// (SF_DGKHKOD), which have no index of their own, read by stepping through the payment dates and places
// of the payroll's index by payment date, place and workplace: a look-up or two for each of them instead
// of reading the year's rows.
std::pair<QString, QString> PayrollFirstAndLastValues(Query& query, const QString& field, const QString& table);

// Each payment date and payment place of a payroll table (its name as a list gives it), in order, found by
// the same steps: what narrows the payroll's index by payment date, place and workplace to a workplace.
void ForEachPayrollPaymentPlace(Database& db, const QString& table,
                                const std::function<void(const QVariant& date, const QVariant& place)>& visit);

// The print handler's frame: statement into the query, open, first row, preview; then the query is
// closed and its text cleared whatever happened, so the next user finds it empty.
void RunQueryList(Query& query, const ListStatement& statement, const std::function<void()>& preview);

// Closes the query, gives it the statement with its values bound, opens it and moves to the first row.
void OpenListStatement(Query& query, const ListStatement& statement);

// The statement prepared on a database with its values bound as a query binds them, for reading its rows
// one at a time instead of holding them all. Throws EngineError for a placeholder without a value.
Statement PrepareListStatement(Database& db, const ListStatement& statement);

// A report form that owns its queries (a master and its details) on the payroll table's database: the
// print handler opens them with their statements, each generation starts them from their first rows, and
// they are closed and emptied again after the preview.
class OwnQueriesReport : public ListReportForm {
public:
    using ListReportForm::ListReportForm;

    // Rewinds the open queries, then the common preparation.
    void QuickRep1BeforePrint() override;
    // Closes and empties the queries opened last.
    void releaseQueries();

protected:
    // Opens the queries with their statements, in the order given.
    void openQueries(const std::vector<std::pair<Query*, const ListStatement*>>& statements);

private:
    std::vector<Query*> open_;
};

// The print handler's frame of such a report: the print date option given, the queries opened by `open`,
// the pages made by `preview`; the queries are given back whatever happened.
void RunOwnQueries(OwnQueriesReport& report, bool showPrintDate, const std::function<void()>& open,
                   const std::function<void()>& preview);

class QueryListReport : public ListReportForm {
public:
    // The report walks the data module's shared query.
    QueryListReport(TDM1& dm, QString componentName);

    // Rewinds the query, then the common preparation.
    void QuickRep1BeforePrint() override;
    // The query's current row, for the detail band's fields.
    DataSetRows& rows() { return rows_; }

protected:
    // The detail band: printed while the query has rows; after it has printed the query moves on.
    Band& addDetailBand(const QString& name, double height);

private:
    DataSetRows rows_;
};

}  // namespace dv
