#include "listkit/QueryList.h"

#include <algorithm>
#include <optional>

#include "core/DataModule1.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlTranslate.h"
#include "platform/db/Values.h"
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

namespace {

// The smallest and the largest value of `column` among the rows of `table`, found by stepping through
// the distinct values of the index's leading columns `steps`, one after the other, and taking the two
// ends of the column within each combination: SQLite answers each step from the index, which holds the
// steps and the column in that order, without reading the rows.
class IndexSteps {
public:
    IndexSteps(Database& db, QString table, QStringList steps, QString column)
        : db_(db), table_(std::move(table)), steps_(std::move(steps)), column_(std::move(column)) {}

    // Empty when the table has no rows; values compare as SQLite orders them (CompareValues).
    std::optional<std::pair<QVariant, QVariant>> ends() {
        std::vector<QVariant> fixed;
        walk(fixed);
        if (!smallest_) return std::nullopt;
        return std::make_pair(*smallest_, largest_.value_or(QVariant()));
    }

    // Calls `visit` with each distinct combination of the steps, in the index's order.
    void combinations(const std::function<void(const std::vector<QVariant>&)>& visit) {
        visit_ = visit;
        std::vector<QVariant> fixed;
        walk(fixed);
        visit_ = nullptr;
    }

private:
    // The condition fixing the first `count` steps to ?1..?count.
    QString fixedCondition(int count) const {
        QStringList parts;
        for (int i = 0; i < count; ++i) parts << QStringLiteral("%1 IS ?%2").arg(steps_[i]).arg(i + 1);
        return parts.join(QStringLiteral(" AND "));
    }
    // The first value of `column` in the given direction under the fixed steps and `extra`, if a row has one.
    std::optional<QVariant> first(const std::vector<QVariant>& fixed, const QString& column, const char* direction,
                                  const QString& extra, const QVariant* after) {
        QStringList where;
        if (!fixed.empty()) where << fixedCondition(int(fixed.size()));
        if (!extra.isEmpty()) where << extra;
        Statement s = db_.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1 %4 LIMIT 1")
                                      .arg(column, table_,
                                           where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                                           QLatin1String(direction)));
        for (size_t i = 0; i < fixed.size(); ++i) s.bind(int(i) + 1, fixed[i]);
        if (after) s.bind(int(fixed.size()) + 1, *after);
        if (!s.step()) return std::nullopt;
        return s.value(0);
    }
    void walk(std::vector<QVariant>& fixed) {
        if (fixed.size() == size_t(steps_.size()) && visit_) {
            visit_(fixed);
            return;
        }
        if (fixed.size() == size_t(steps_.size())) {
            // NULL sorts first: the ascending end may be NULL; the descending one is NULL only when every
            // row of the combination is.
            const std::optional<QVariant> low = first(fixed, column_, "ASC", QString(), nullptr);
            if (!low) return;
            if (!smallest_ || CompareValues(*low, *smallest_) < 0) smallest_ = *low;
            const std::optional<QVariant> high = first(fixed, column_, "DESC", QString(), nullptr);
            if (high && !high->isNull() && (!largest_ || CompareValues(*largest_, *high) < 0)) largest_ = *high;
            return;
        }
        const QString& step = steps_[qsizetype(fixed.size())];
        std::optional<QVariant> value = first(fixed, step, "ASC", QString(), nullptr);
        while (value) {
            fixed.push_back(*value);
            walk(fixed);
            fixed.pop_back();
            const QVariant current = *value;
            value = current.isNull()
                        ? first(fixed, step, "ASC", step + QStringLiteral(" IS NOT NULL"), nullptr)
                        : first(fixed, step, "ASC", QStringLiteral("%1 > ?%2").arg(step).arg(fixed.size() + 1), &current);
        }
    }

    Database& db_;
    QString table_;
    QStringList steps_;
    QString column_;
    std::optional<QVariant> smallest_, largest_;
    std::function<void(const std::vector<QVariant>&)> visit_;
};

}  // namespace

std::pair<QString, QString> PayrollFirstAndLastValues(Query& query, const QString& field, const QString& table) {
    QStringList steps;
    if (field.compare(QLatin1String("SF_DGKHKOD"), Qt::CaseInsensitive) == 0)
        steps = {QStringLiteral("SF_KIFIZDAT")};
    else if (field.compare(QLatin1String("SF_DGMHKOD"), Qt::CaseInsensitive) == 0)
        steps = {QStringLiteral("SF_KIFIZDAT"), QStringLiteral("SF_DGKHKOD")};
    else
        return FirstAndLastValues(query, field, table);
    SharedQueryUse use(query);
    const std::shared_ptr<Database> db = query.database();
    IndexSteps walk(*db, db->resolve(table).quoted(), steps, field.toUpper());
    const auto ends = walk.ends();
    if (!ends) return {};
    return {ends->first.toString(), ends->second.toString()};
}

void ForEachPayrollPaymentPlace(Database& db, const QString& table,
                                const std::function<void(const QVariant& date, const QVariant& place)>& visit) {
    IndexSteps walk(db, db.resolve(table).quoted(), {QStringLiteral("SF_KIFIZDAT"), QStringLiteral("SF_DGKHKOD")},
                    QString());
    walk.combinations([&](const std::vector<QVariant>& fixed) { visit(fixed[0], fixed[1]); });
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
