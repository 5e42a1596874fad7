#include "platform/db/Query.h"

#include <sqlite3.h>

#include <QHash>
#include <QRegularExpression>
#include <cmath>

#include "platform/db/EngineConfig.h"
#include "platform/db/SqlTranslate.h"

namespace dv {

// ---- Param ------------------------------------------------------------------------------------------

void Param::set(FieldType t, QVariant v) {
    type_ = t;
    value_ = std::move(v);
    bound_ = true;
}
void Param::setAsString(const QString& v) {
    set(FieldType::String, v.isEmpty() ? QVariant() : QVariant(v));
}
void Param::setAsInteger(qint64 v) {
    set(FieldType::Integer, QVariant(v));
}
void Param::setAsFloat(double v) {
    set(FieldType::Float, QVariant(v));
}
void Param::setAsCurrency(double v) {
    set(FieldType::Currency, QVariant(v));
}
void Param::setAsDate(double serial) {
    set(FieldType::Date, QVariant(serial));
}
void Param::setAsDateTime(double serial) {
    set(FieldType::DateTime, QVariant(serial));
}
void Param::setAsBoolean(bool v) {
    set(FieldType::Boolean, QVariant(static_cast<qint64>(v ? 1 : 0)));
}
void Param::clear() {
    set(type_, QVariant());
}

QVariant Param::boundValue() const {
    if (value_.isNull()) return QVariant();
    if (type_ == FieldType::Date || type_ == FieldType::DateTime) {
        const double s = value_.toDouble();
        if (s == 0.0) return QVariant();
        if (type_ == FieldType::Date || s == std::floor(s)) return QVariant(IsoDateText(s));
        return QVariant(IsoDateTimeText(s));
    }
    return value_;
}

// ---- Query ------------------------------------------------------------------------------------------

Query::Query() = default;
Query::~Query() {
    try {
        close();
    } catch (...) {
    }
}

void Query::setDatabaseName(const QString& name) {
    if (active())
        throw EngineError(EngineCode::SqlError,
                          QStringLiteral("Nyitott lekérdezésen nem végezhető el a művelet."));
    databaseName_ = name;
    db_.reset();
    dbGiven_ = false;
}

void Query::setDatabase(std::shared_ptr<Database> db) {
    if (active())
        throw EngineError(EngineCode::SqlError,
                          QStringLiteral("Nyitott lekérdezésen nem végezhető el a művelet."));
    db_ = std::move(db);
    dbGiven_ = static_cast<bool>(db_);
}

void Query::closeStorage() {
    clearRows();
    // A closed query holds no database open, so that a restore can replace the file once every
    // handle is closed.
    if (!dbGiven_) db_.reset();
}

std::shared_ptr<Database> Query::database() {
    if (!db_) db_ = Database::forName(databaseName_);
    return db_;
}

QStringList Query::paramNames() const {
    // Parameters as the text names them, outside quotes. The same texts are opened over and over (a
    // look-up per employee), so the answer is kept per text for the thread.
    thread_local QHash<QString, QStringList> known;
    const QString text = sqlText();
    if (const auto it = known.constFind(text); it != known.constEnd()) return *it;
    if (known.size() > 512) known.clear();
    static const QRegularExpression re(QStringLiteral(R"('(?:[^']|'')*'|"(?:[^"]|"")*"|:(\w+))"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    QStringList names;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty() && !names.contains(m.captured(1), Qt::CaseInsensitive))
            names << m.captured(1);
    }
    known.insert(text, names);
    return names;
}

Param& Query::paramByName(const QString& name) {
    if (!paramNames().contains(name, Qt::CaseInsensitive))
        throw EngineError(EngineCode::FieldNotFound, QStringLiteral("Nincs ilyen paraméter: %1").arg(name));
    auto [it, added] = params_.try_emplace(name.toLower(), Param(name));
    return it->second;
}

Statement Query::prepareStatement() {
    auto db = database();
    const QString text = TranslateLocalSql(sqlText(), *db);
    if (text.trimmed().isEmpty())
        throw EngineError(EngineCode::SqlError, QStringLiteral("A lekérdezés szövege üres."));
    Statement s = db->prepare(text);
    for (int i = 1; i <= s.parameterCount(); ++i) {
        const QString pname = s.parameterName(i).mid(1);
        auto it = params_.find(pname.toLower());
        if (it == params_.end() || !it->second.bound())
            throw EngineError(EngineCode::SqlError,
                              QStringLiteral("Nincs értéke a(z) '%1' paraméternek.").arg(pname));
        s.bind(i, it->second.boundValue());
    }
    return s;
}

std::vector<FieldDef> Query::openStorage() {
    clearRows();
    Statement s = prepareStatement();
    // Step before reading the columns: a cached statement is prepared again on its first step after a
    // change of the table's structure, and only then names the new columns of "Select *".
    bool more = s.step();
    const int n = s.columnCount();
    if (n == 0)
        throw EngineError(EngineCode::SqlError, QStringLiteral("A lekérdezés nem ad vissza sorokat."));
    std::vector<FieldDef> defs(static_cast<size_t>(n));
    std::vector<bool> typed(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        defs[static_cast<size_t>(i)].name = s.columnName(i);
        const QString decl = s.columnDeclType(i);
        if (!decl.isEmpty()) {
            defs[static_cast<size_t>(i)].type = FieldTypeFromSql(decl, &defs[static_cast<size_t>(i)].size);
            typed[static_cast<size_t>(i)] = true;
        }
    }
    for (; more; more = s.step()) {
        Row r(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            r[static_cast<size_t>(i)] = s.value(i);
        addRow(std::move(r));
    }
    // Expressions have no declared type: take it from the values (SUM over no rows is a number).
    for (int i = 0; i < n; ++i) {
        if (typed[static_cast<size_t>(i)]) continue;
        FieldDef& d = defs[static_cast<size_t>(i)];
        d.type = FieldType::Float;
        int longest = 0;
        for (const auto& row : rows_) {
            const QVariant& v = row.row[static_cast<size_t>(i)];
            if (v.isNull()) continue;
            if (v.typeId() == QMetaType::LongLong) {
                if (d.type != FieldType::String) d.type = FieldType::Integer;
            } else if (v.typeId() == QMetaType::Double) {
                if (d.type != FieldType::String) d.type = FieldType::Float;
                break;
            } else if (v.typeId() == QMetaType::QByteArray) {
                d.type = FieldType::Blob;
                break;
            } else {
                d.type = FieldType::String;
                longest = std::max(longest, static_cast<int>(v.toString().size()));
            }
        }
        if (d.type == FieldType::String) d.size = std::max(longest, 1);
    }
    pos_ = rows_.empty() ? -1 : 0;
    return defs;
}

void Query::rawRefresh() {
    // The same text and parameters again; the fields stay as they are.
    clearRows();
    Statement s = prepareStatement();
    const int n = s.columnCount();
    while (s.step()) {
        Row r(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            r[static_cast<size_t>(i)] = s.value(i);
        addRow(std::move(r));
    }
}

void Query::execSQL() {
    if (active()) close();
    auto db = database();
    Statement s = prepareStatement();
    s.run();
    rowsAffected_ = sqlite3_changes(db->handle());
    db->noteChange();
    if (!dbGiven_) db_.reset();
}

}  // namespace dv
