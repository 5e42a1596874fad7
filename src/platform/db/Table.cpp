#include "platform/db/Table.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <algorithm>

#include "platform/db/EngineConfig.h"
#include "platform/db/Paths.h"

namespace dv {

Table::Table() = default;
Table::~Table() {
    try {
        close();
    } catch (...) {
    }
}

void Table::requireClosed() const {
    if (active())
        throw EngineError(EngineCode::SqlError, QStringLiteral("Nyitott táblán nem végezhető el a művelet."));
}

void Table::setDatabaseName(const QString& name) {
    requireClosed();
    databaseName_ = name;
}

void Table::setTableName(const QString& name) {
    requireClosed();
    tableName_ = name;
}

void Table::setDeclaredFields(std::vector<FieldDef> fields) {
    requireClosed();
    declaredFields_ = std::move(fields);
}

void Table::resolve(QString* folder, QString* table) const {
    QString pathFolder;
    SplitTableText(tableName_, &pathFolder, table);
    if (table->isEmpty())
        throw EngineError(EngineCode::NoSuchTable, QStringLiteral("Nincs megadva a tábla neve."));
    *folder = pathFolder.isEmpty() ? DatabaseFolder(databaseName_) : pathFolder;
    if (folder->isEmpty())
        throw EngineError(EngineCode::NoSuchTable, QStringLiteral("Nincs megadva az adatbázis."));
}

std::shared_ptr<Database> Table::database() {
    if (db_) return db_;
    QString folder, table;
    resolve(&folder, &table);
    return Database::open(folder);
}

namespace {
// Testing or opening a table must not leave an empty database file behind in a folder that has none.
bool HasDatabaseFile(const QString& folder) {
    return QFileInfo::exists(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')) + QLatin1Char('/') +
                             QLatin1String(kDatabaseFileName));
}
}  // namespace

bool Table::exists() {
    QString folder, table;
    try {
        resolve(&folder, &table);
    } catch (const EngineError&) {
        return false;
    }
    if (!HasDatabaseFile(folder)) return false;
    return Database::open(folder)->tableExists(table);
}

std::vector<FieldDef> Table::openStorage() {
    QString folder, table;
    resolve(&folder, &table);
    if (!HasDatabaseFile(folder))
        throw EngineError(EngineCode::NoSuchTable, QStringLiteral("A tábla nem létezik: %1").arg(tableName_));
    db_ = Database::open(folder);
    TableDef def;
    try {
        def = db_->describeTable(table);
    } catch (...) {
        db_.reset();
        throw;
    }
    qtable_ = QuoteIdentifier(def.name);
    name_ = def.name;
    columns_.clear();
    types_.clear();
    keyCols_.clear();
    for (const auto& f : def.fields) {
        // A stored name that is no identifier makes the open fail, as the texts built from it would.
        if (!IsValidIdentifier(f.name)) QuoteIdentifier(f.name);
        columns_ << f.name;
        types_.push_back(f.type);
    }
    for (const auto& k : def.primaryKey) {
        if (!IsValidIdentifier(k)) QuoteIdentifier(k);
        keyCols_.push_back(static_cast<int>(columns_.indexOf(k)));
    }
    // The statement texts are made when rows are first read or written: a test-open needs none.
    sql_.reset();
    page_.clear();
    pos_ = -1;
    return def.fields;
}

void Table::closeStorage() {
    page_.clear();
    pos_ = -1;
    db_.reset();
}

const Table::SqlTexts& Table::sql() {
    if (sql_) return *sql_;
    SqlTexts t;
    QStringList quoted;
    quoted.reserve(columns_.size());
    for (const QString& c : columns_)
        quoted << QuoteIdentifier(c);
    QStringList asc, desc;
    for (int k : keyCols_) {
        asc << quoted[k];
        desc << quoted[k] + QStringLiteral(" DESC");
    }
    asc << QStringLiteral("rowid");
    desc << QStringLiteral("rowid DESC");
    t.select = QStringLiteral("SELECT rowid, %1 FROM %2").arg(quoted.join(QLatin1Char(',')), qtable_);
    QStringList params, sets;
    params.reserve(quoted.size());
    sets.reserve(quoted.size());
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const QString mark = QLatin1Char('?') + QString::number(i + 1);
        params << mark;
        sets << quoted[i] + QLatin1Char('=') + mark;
    }
    t.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(qtable_, quoted.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
    t.update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3")
                   .arg(qtable_, sets.join(QLatin1Char(',')))
                   .arg(quoted.size() + 1);
    t.orderAsc = QStringLiteral(" ORDER BY ") + asc.join(QLatin1Char(','));
    t.orderDesc = QStringLiteral(" ORDER BY ") + desc.join(QLatin1Char(','));
    sql_ = std::move(t);
    return *sql_;
}

std::vector<Table::PageRow> Table::fetch(const QString& sql, const std::vector<QVariant>& binds) {
    Statement s = db_->prepare(sql);
    const int params = s.parameterCount();
    for (size_t i = 0; i < binds.size() && static_cast<int>(i) < params; ++i)
        s.bind(static_cast<int>(i) + 1, binds[i]);
    std::vector<PageRow> rows;
    const int n = static_cast<int>(columns_.size());
    while (s.step()) {
        PageRow r{s.int64(0), Row(static_cast<size_t>(n))};
        for (int i = 0; i < n; ++i)
            r.row[static_cast<size_t>(i)] = s.value(i + 1);
        rows.push_back(std::move(r));
    }
    stamp_ = db_->changeStamp(name_);
    return rows;
}

// The rows after (or before) a row in key order. NULL sorts first; a comparison with NULL is never
// true in SQL, so a key holding NULL needs the spelled-out form; without one the row-value comparison
// lets SQLite seek the key index directly.
QString Table::keysetCondition(const PageRow& from, bool forward, std::vector<QVariant>* binds) const {
    binds->clear();
    bool anyNull = false;
    for (int k : keyCols_) {
        binds->push_back(from.row[static_cast<size_t>(k)]);
        anyNull = anyNull || from.row[static_cast<size_t>(k)].isNull();
    }
    binds->push_back(QVariant(from.id));
    const int n = static_cast<int>(binds->size());
    if (forward && !anyNull) {
        QStringList l, r;
        for (int i = 0; i < n - 1; ++i) {
            l << QuoteIdentifier(columns_[keyCols_[static_cast<size_t>(i)]]);
            r << QStringLiteral("?%1").arg(i + 1);
        }
        l << QStringLiteral("rowid");
        r << QStringLiteral("?%1").arg(n);
        return QStringLiteral("(%1) > (%2)").arg(l.join(QLatin1Char(',')), r.join(QLatin1Char(',')));
    }
    QString cond = forward ? QStringLiteral("rowid > ?%1").arg(n) : QStringLiteral("rowid < ?%1").arg(n);
    for (int i = n - 2; i >= 0; --i) {
        const QString k = QuoteIdentifier(columns_[keyCols_[static_cast<size_t>(i)]]);
        const QString p = QStringLiteral("?%1").arg(i + 1);
        const bool null = (*binds)[static_cast<size_t>(i)].isNull();
        if (forward)
            cond = null ? QStringLiteral("(%1 IS NOT NULL OR (%1 IS NULL AND %2))").arg(k, cond)
                        : QStringLiteral("(%1 > %2 OR (%1 = %2 AND %3))").arg(k, p, cond);
        else
            cond = null ? QStringLiteral("(%1 IS NULL AND %2)").arg(k, cond)
                        : QStringLiteral("(%1 < %2 OR %1 IS NULL OR (%1 = %2 AND %3))").arg(k, p, cond);
    }
    return cond;
}

std::vector<Table::PageRow> Table::fetchBeyond(const PageRow& from, bool forward) {
    std::vector<QVariant> binds;
    const QString cond = keysetCondition(from, forward, &binds);
    auto rows = fetch(sql().select + QStringLiteral(" WHERE ") + cond + (forward ? sql().orderAsc : sql().orderDesc) +
                          QStringLiteral(" LIMIT %1").arg(pageSize_),
                      binds);
    pageSize_ = std::min(pageSize_ * 2, kPageSize);
    if (!forward) std::reverse(rows.begin(), rows.end());
    return rows;
}

void Table::syncStamp() {
    // Another handle changed the table: keep only the current row, read afresh, and continue from its
    // key. A row deleted meanwhile keeps its old values as the place to continue from.
    if (pos_ >= 0 && db_->changeStamp(name_) != stamp_) {
        PageRow cur = std::move(page_[static_cast<size_t>(pos_)]);
        auto fresh = fetch(sql().select + QStringLiteral(" WHERE rowid = ?1"), {QVariant(cur.id)});
        page_.clear();
        page_.push_back(fresh.empty() ? std::move(cur) : std::move(fresh.front()));
        pos_ = 0;
        stamp_ = db_->changeStamp(name_);
        // A walk interleaved with changes (a compilation posting as it reads) fetches small pages.
        pageSize_ = kFirstPageAfterChange;
    }
}

// A handle opened for one row (a look-up, a test, a window showing its first rows) must not pay for a
// full page: the first page is small and each further one twice the size, up to kPageSize.
bool Table::rawFirst() {
    pageSize_ = kFirstPage;
    auto rows = fetch(sql().select + sql().orderAsc + QStringLiteral(" LIMIT %1").arg(kFirstPage), {});
    pageSize_ = std::min(pageSize_ * 2, kPageSize);
    page_ = std::move(rows);
    pos_ = page_.empty() ? -1 : 0;
    return pos_ >= 0;
}

bool Table::rawLast() {
    pageSize_ = kFirstPage;
    auto rows = fetch(sql().select + sql().orderDesc + QStringLiteral(" LIMIT %1").arg(kFirstPage), {});
    pageSize_ = std::min(pageSize_ * 2, kPageSize);
    std::reverse(rows.begin(), rows.end());
    page_ = std::move(rows);
    pos_ = static_cast<int>(page_.size()) - 1;
    return pos_ >= 0;
}

bool Table::rawNext() {
    if (pos_ < 0) return false;
    syncStamp();
    if (pos_ + 1 < static_cast<int>(page_.size())) {
        ++pos_;
        return true;
    }
    auto rows = fetchBeyond(page_[static_cast<size_t>(pos_)], true);
    if (rows.empty()) return false;
    page_ = std::move(rows);
    pos_ = 0;
    return true;
}

bool Table::rawPrior() {
    if (pos_ < 0) return false;
    syncStamp();
    if (pos_ > 0) {
        --pos_;
        return true;
    }
    auto rows = fetchBeyond(page_[static_cast<size_t>(pos_)], false);
    if (rows.empty()) return false;
    page_ = std::move(rows);
    pos_ = static_cast<int>(page_.size()) - 1;
    return true;
}

const Row* Table::rawCurrent() const {
    return pos_ >= 0 ? &page_[static_cast<size_t>(pos_)].row : nullptr;
}

qint64 Table::rawId() const {
    return pos_ >= 0 ? page_[static_cast<size_t>(pos_)].id : -1;
}

bool Table::rawGoto(qint64 id) {
    auto rows = fetch(sql().select + QStringLiteral(" WHERE rowid = ?1"), {QVariant(id)});
    if (rows.empty()) return false;
    page_ = std::move(rows);
    pos_ = 0;
    return true;
}

namespace {

// The row read back against the row as read before: a row this handle wrote itself holds the values
// it bound (a double 8.0 that the column keeps as the integer 8), so numbers compare by value and
// everything else by its text.
bool SameStoredRow(const Row& a, const Row& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const QVariant& x = a[i];
        const QVariant& y = b[i];
        if (x.isNull() || y.isNull()) {
            if (x.isNull() != y.isNull()) return false;
            continue;
        }
        auto numeric = [](const QVariant& v) {
            const int t = v.typeId();
            return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double ||
                   t == QMetaType::Bool || t == QMetaType::ULongLong;
        };
        if (numeric(x) && numeric(y)) {
            if (x.toDouble() != y.toDouble()) return false;
        } else if (x.typeId() == QMetaType::QByteArray || y.typeId() == QMetaType::QByteArray) {
            if (x.toByteArray() != y.toByteArray()) return false;
        } else if (x.toString() != y.toString()) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Table::rawPost(Row& buffer, bool inserting, bool) {
    const int n = static_cast<int>(columns_.size());
    qint64 id = 0;
    // SQLite lets NULLs repeat inside a primary key; a key with an empty part must still be unique.
    bool nullInKey = false;
    for (int k : keyCols_)
        nullInKey = nullInKey || buffer[static_cast<size_t>(k)].isNull();
    if (nullInKey) {
        QStringList conds;
        for (size_t i = 0; i < keyCols_.size(); ++i)
            conds << QStringLiteral("%1 IS ?%2").arg(QuoteIdentifier(columns_[keyCols_[i]])).arg(i + 1);
        Statement s = db_->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND rowid <> ?%3")
                                       .arg(qtable_, conds.join(QStringLiteral(" AND ")))
                                       .arg(keyCols_.size() + 1));
        for (size_t i = 0; i < keyCols_.size(); ++i)
            s.bind(static_cast<int>(i) + 1, buffer[static_cast<size_t>(keyCols_[i])]);
        s.bind(static_cast<int>(keyCols_.size()) + 1, QVariant(inserting ? qint64(-1) : rawId()));
        if (s.step()) throw EngineError(EngineCode::KeyViolation, QStringLiteral("Kulcs megsértése."));
    }
    // An update that leaves the row's key as it was, on a page no other handle has changed meanwhile,
    // keeps the page: a walk that corrects row after row (the new year's corrections after an import)
    // then reads on from it instead of fetching a whole new page for every row it changed.
    bool keepPage = !inserting && pos_ >= 0 && stamp_ == db_->changeStamp(name_);
    if (keepPage) {
        const Row& stored = page_[static_cast<size_t>(pos_)].row;
        for (int k : keyCols_)
            keepPage = keepPage && buffer[static_cast<size_t>(k)] == stored[static_cast<size_t>(k)];
    }
    if (inserting) {
        for (int i = 0; i < n; ++i)
            if (types_[static_cast<size_t>(i)] == FieldType::AutoInc &&
                buffer[static_cast<size_t>(i)].isNull()) {
                Statement s = db_->prepare(QStringLiteral("SELECT COALESCE(MAX(%1),0)+1 FROM %2")
                                               .arg(QuoteIdentifier(columns_[i]), qtable_));
                s.step();
                buffer[static_cast<size_t>(i)] = QVariant(s.int64(0));
            }
        Statement s = db_->prepare(sql().insert);
        s.bindAll(buffer);
        s.run();
        id = sqlite3_last_insert_rowid(db_->handle());
    } else {
        id = readForEdit_ ? readForEdit_->id : rawId();
        // The check and the write hold the write lock together, so no other workstation can come
        // between them.
        Transaction tx(*db_);
        const std::vector<PageRow> stored = fetch(sql().select + QStringLiteral(" WHERE rowid = ?1"), {QVariant(id)});
        if (stored.empty())
            throw EngineError(EngineCode::RecordChanged,
                              QStringLiteral("A rekordot közben egy másik munkaállomás törölte."));
        if (readForEdit_ && !SameStoredRow(stored.front().row, readForEdit_->row))
            throw EngineError(EngineCode::RecordChanged,
                              QStringLiteral("A rekordot közben egy másik munkaállomás módosította."));
        Statement s = db_->prepare(sql().update);
        s.bindAll(buffer);
        s.bind(n + 1, QVariant(id));
        s.run();
        tx.commit();
    }
    readForEdit_.reset();
    db_->noteChange(name_);
    if (keepPage) {
        page_[static_cast<size_t>(pos_)].row = buffer;
    } else {
        page_.clear();
        page_.push_back({id, buffer});
        pos_ = 0;
    }
    stamp_ = db_->changeStamp(name_);
}

void Table::rawEditStarted() {
    // A row another handle of this program changed is edited as it is now, not as this handle last
    // showed it; what another workstation changes is found when the edit is posted.
    syncStamp();
    if (pos_ >= 0) readForEdit_ = page_[static_cast<size_t>(pos_)];
}

void Table::rawDelete() {
    const PageRow cur = page_[static_cast<size_t>(pos_)];
    {
        Statement s = db_->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(qtable_));
        s.bind(1, QVariant(cur.id));
        s.run();
    }
    db_->noteChange(name_);
    // Deletes come in series (a month's rows, a company's): the row after each one is all that is
    // needed now, and a walk that goes on fetches larger pages again.
    pageSize_ = 1;
    auto rows = fetchBeyond(cur, true);
    if (!rows.empty()) {
        page_ = std::move(rows);
        pos_ = 0;
        return;
    }
    rows = fetchBeyond(cur, false);
    page_ = std::move(rows);
    pos_ = static_cast<int>(page_.size()) - 1;
}

int Table::rawRecordCount() {
    Statement s = db_->prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(qtable_));
    s.step();
    return static_cast<int>(s.int64(0));
}

int Table::rawRecNo() {
    if (pos_ < 0) return 0;
    std::vector<QVariant> binds;
    const QString cond = keysetCondition(page_[static_cast<size_t>(pos_)], false, &binds);
    Statement s = db_->prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(qtable_, cond));
    for (size_t i = 0; i < binds.size() && static_cast<int>(i) < s.parameterCount(); ++i)
        s.bind(static_cast<int>(i) + 1, binds[i]);
    s.step();
    return static_cast<int>(s.int64(0)) + 1;
}

void Table::rawRefresh() {
    page_.clear();
    pos_ = -1;
}

bool Table::rawFindKey(const std::vector<int>& keyRows, const Row& key) {
    QStringList conds;
    std::vector<QVariant> binds;
    for (size_t i = 0; i < keyRows.size(); ++i) {
        conds << QStringLiteral("%1 IS ?%2").arg(QuoteIdentifier(columns_[keyRows[i]])).arg(i + 1);
        binds.push_back(key[static_cast<size_t>(keyRows[i])]);
    }
    auto rows = fetch(sql().select + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) + sql().orderAsc +
                          QStringLiteral(" LIMIT 1"),
                      binds);
    if (rows.empty()) return false;
    page_ = std::move(rows);
    pos_ = 0;
    return true;
}

void Table::emptyTable() {
    if (active()) checkBrowseMode();
    auto db = database();
    QString folder, table;
    resolve(&folder, &table);
    db->exec(QStringLiteral("DELETE FROM %1").arg(QuoteIdentifier(db->describeTable(table).name)));
    db->noteChange();
    if (active()) {
        rawRefresh();
        first();
    }
}

}  // namespace dv
