#include "listkit/QueryList.h"

#include <algorithm>
#include <optional>

#include "core/DataModule1.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlTranslate.h"
#include "platform/db/WhereClause.h"

namespace dv {

SharedQueryUse::SharedQueryUse(Query& query) : query_(query) {
    query_.close();
    query_.sql().clear();
}

SharedQueryUse::~SharedQueryUse() {
    query_.close();
    query_.sql().clear();
}

std::pair<QString, QString> FirstAndLastValues(Query& query, const QString& field, const QString& table) {
    SharedQueryUse use(query);
    // One row from each end keeps the column's declared type (a date reads as a date), which an
    // aggregate would lose. Descending puts the NULLs last, so it finds the largest value present.
    const auto end = [&](const QString& direction) {
        query.close();
        query.sql().clear();
        query.sql() << QStringLiteral("Select %1 From '%2' Order By %1 %3 Limit 1").arg(field, table, direction);
        query.open();
        return query.isEmpty() ? QString() : query.fieldByName(field).asString();
    };
    std::pair<QString, QString> values;
    values.first = end(QStringLiteral("Asc"));
    values.second = end(QStringLiteral("Desc"));
    return values;
}

void OpenListStatement(Query& query, const ListStatement& statement) {
    query.close();
    query.sql().clear();
    query.sql() << statement.lines;
    for (const auto& [name, value] : statement.values)
        BindVariant(query.paramByName(name), value);
    query.open();
    query.first();
}

Statement PrepareListStatement(Database& db, const ListStatement& statement) {
    Statement st = db.prepare(TranslateLocalSql(statement.lines.join(QLatin1Char('\n')), db));
    for (int i = 1; i <= st.parameterCount(); ++i) {
        const QString name = st.parameterName(i).mid(1);
        const auto value = std::find_if(statement.values.begin(), statement.values.end(),
                                        [&](const auto& v) { return v.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (value == statement.values.end())
            throw EngineError(EngineCode::SqlError, QStringLiteral("Nincs értéke a(z) '%1' paraméternek.").arg(name));
        Param p;
        BindVariant(p, value->second);
        st.bind(i, p.boundValue());
    }
    return st;
}

void RunQueryList(Query& query, const ListStatement& statement, const std::function<void()>& preview) {
    SharedQueryUse use(query);
    OpenListStatement(query, statement);
    preview();
}

void OwnQueriesReport::openQueries(const std::vector<std::pair<Query*, const ListStatement*>>& statements) {
    releaseQueries();
    const QString database = dm().TableSzamfejt.databaseName();
    for (const auto& [query, statement] : statements) {
        query->close();
        query->setDatabaseName(database);
        open_.push_back(query);
        OpenListStatement(*query, *statement);
    }
}

void OwnQueriesReport::releaseQueries() {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        (*it)->close();
        (*it)->sql().clear();
    }
    open_.clear();
}

void OwnQueriesReport::QuickRep1BeforePrint() {
    for (Query* q : open_)
        if (q->active()) q->first();
    ListReportForm::QuickRep1BeforePrint();
}

void RunOwnQueries(OwnQueriesReport& report, bool showPrintDate, const std::function<void()>& open,
                   const std::function<void()>& preview) {
    struct Release {
        OwnQueriesReport& report;
        ~Release() { report.releaseQueries(); }
    } release{report};
    report.setShowPrintDate(showPrintDate);
    {
        // The master and its details as one state of the file, under one lock; the preview runs after it.
        std::optional<ReadTogether> together;
        if (const QString database = report.dm().TableSzamfejt.databaseName(); !database.isEmpty())
            together.emplace(Database::forName(database));
        open();
    }
    preview();
}

QueryListReport::QueryListReport(TDM1& module, QString componentName)
    : ListReportForm(module, std::move(componentName)), rows_(module.Query1) {
    QuickRep1.needData = [this] { return dm().Query1.active() && !dm().Query1.eof(); };
}

void QueryListReport::QuickRep1BeforePrint() {
    if (dm().Query1.active()) dm().Query1.first();
    ListReportForm::QuickRep1BeforePrint();
}

Band& QueryListReport::addDetailBand(const QString& name, double height) {
    Band& detail = QuickRep1.addBand(BandType::Detail, name, height);
    detail.afterPrint = [this](Band&, bool) { dm().Query1.next(); };
    return detail;
}

}  // namespace dv
