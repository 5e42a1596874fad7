#include "payroll/PayrollStore.h"

#include <sqlite3.h>

#include <QHash>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "core/Catalogue.h"
#include "core/EngineSetup.h"
#include "platform/base/Rounding.h"
#include "payroll/PayrollErrors.h"
#include "payroll/PayrollFields.h"
#include "platform/db/Database.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"

namespace dv {

namespace {

bool IsCompanyCode(const QString& code) {
    if (code.size() != 3) return false;
    for (QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Gives a handle back as the caller left it: no half-written row, filtering as it was (the session's
// handle may carry a filter of its own).
struct HandleGuard {
    Table& t;
    bool wasFiltered = t.filtered();
    ~HandleGuard() {
        if (t.state() == DataSetState::Insert || t.state() == DataSetState::Edit) t.cancel();
        if (t.filtered() != wasFiltered) t.setFiltered(wasFiltered);
    }
};

// The employee's rows of the payroll table through its index (employee number leads it), read whole.
void SelectRows(Query& q, Database& db, const QString& table, const QString& torzsszam, const QString& more) {
    q.setDatabase(db.shared_from_this());
    q.sql()
        << QStringLiteral("SELECT * FROM %1 WHERE SF_DGTORZSSZAM = :torzsszam").arg(QuoteIdentifier(table))
        << more;
    q.paramByName(QStringLiteral("torzsszam")).setAsString(torzsszam);
}

// The rows of a master table whose field equals a value, read whole through a query, so a look-up by
// employee does not walk the whole table (the group computation does one per employee).
std::vector<Record> SelectWhere(Database& db, const QString& table, const QString& base, const QString& field,
                                const QString& value, const QString& order) {
    Query q;
    q.setDatabase(db.shared_from_this());
    q.sql() << QStringLiteral("SELECT * FROM %1 WHERE %2 = :value ORDER BY %3")
                   .arg(QuoteIdentifier(table), QuoteIdentifier(field), order);
    q.paramByName(QStringLiteral("value")).setAsString(value);
    q.open();
    std::vector<Record> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(Record::FromCurrent(q, base));
    q.close();
    return out;
}

// The value a field of that type reads as (what Field::value gives) for the kinds SQLite hands over
// for it; nullopt for a kind the field would have to convert (text in a number column and the like).
std::optional<QVariant> NaturalValue(FieldType type, QVariant stored) {
    const int kind = stored.typeId();
    if (stored.isNull()) return QVariant();
    switch (type) {
        case FieldType::String:
        case FieldType::Memo:
            if (kind == QMetaType::QString) return stored;
            return std::nullopt;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::AutoInc:
            if (kind == QMetaType::LongLong) return stored;
            return std::nullopt;
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
            if (kind == QMetaType::Double) return stored;
            if (kind == QMetaType::LongLong) return QVariant(stored.toDouble());
            return std::nullopt;
        case FieldType::Boolean:
            if (kind == QMetaType::LongLong || kind == QMetaType::Double) return QVariant(stored.toDouble() != 0.0);
            return std::nullopt;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            if (kind == QMetaType::QString) return QVariant(SerialFromIso(stored.toString()));
            if (kind == QMetaType::LongLong || kind == QMetaType::Double) return QVariant(stored.toDouble());
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::vector<Row>> PayrollStore::readRows(const QString& sql, const std::vector<QVariant>& binds,
                                                       const Columns** columns) {
    Statement s = database()->prepare(sql);
    s.bindAll(binds);
    std::vector<Row> out;
    Columns* cols = &columns_[sql];
    *columns = cols;
    bool resolved = false;
    for (bool more = s.step(); more; more = s.step()) {
        const int n = s.columnCount();
        if (!resolved) {
            // Resolved on the first row, after SQLite has prepared again for a changed structure; a
            // column added since (an upgrade) changes the count and resolves them again.
            resolved = true;
            if (static_cast<int>(cols->names.size()) != n) {
                cols->names.clear();
                cols->types.clear();
                for (int i = 0; i < n; ++i) {
                    const QString decl = s.columnDeclType(i);
                    int size = 0;
                    cols->names.push_back(s.columnName(i).toUpper());
                    cols->types.push_back(
                        static_cast<int>(decl.isEmpty() ? FieldType::Unknown : FieldTypeFromSql(decl, &size)));
                }
            }
        }
        Row r(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            std::optional<QVariant> v = NaturalValue(static_cast<FieldType>(cols->types[static_cast<size_t>(i)]),
                                                     s.value(i));
            if (!v) return std::nullopt;
            r[static_cast<size_t>(i)] = std::move(*v);
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<std::vector<Record>> PayrollStore::readRecords(const QString& sql, const std::vector<QVariant>& binds,
                                                             const QString& base) {
    const Columns* cols = nullptr;
    std::optional<std::vector<Row>> rows = readRows(sql, binds, &cols);
    if (!rows) return std::nullopt;
    // Every row of the statement shares one list of names, made again only when the columns changed.
    Columns& c = columns_[sql];
    if (!c.record || c.recordNames != c.names) {
        c.record = std::make_shared<Record::Columns>(c.names);
        c.recordNames = c.names;
        // Two columns of one name (in any case) keep their rows the generic way.
        c.recordUsable = std::set<QString>(c.names.begin(), c.names.end()).size() == c.names.size();
    }
    std::vector<Record> out;
    out.reserve(rows->size());
    for (Row& row : *rows) {
        if (c.recordUsable) {
            out.emplace_back(base, c.record, std::move(row));
            continue;
        }
        Record r(base);
        for (size_t i = 0; i < row.size(); ++i)
            r.set(cols->names[i], std::move(row[i]));
        out.push_back(std::move(r));
    }
    return out;
}

PayrollStore::PayrollStore(const QString& database, const QString& companyCode, Table* payrollTable)
    : folder_(DatabaseFolder(database)), code_(companyCode), payroll_(payrollTable) {
    if (!IsCompanyCode(code_)) throw PayrollError(QStringLiteral("Hibás cégkód: %1").arg(companyCode));
}

PayrollStore::~PayrollStore() = default;

QString PayrollStore::tableName(const QString& base) const {
    return CompanyTableName(base, code_);
}

std::shared_ptr<Database> PayrollStore::database() {
    return Database::open(folder_);
}

Table& PayrollStore::payrollTable() {
    if (!payroll_) {
        ownTable_ = std::make_unique<Table>();
        ownTable_->setDatabaseName(folder_);
        ownTable_->setTableName(tableName(QStringLiteral("Szamfejt")));
        ownTable_->setDeclaredFields(CatalogueTable(QStringLiteral("Szamfejt")));
        payroll_ = ownTable_.get();
    }
    if (!payroll_->active()) payroll_->open();
    return *payroll_;
}

template <typename Fn>
void PayrollStore::walk(const QString& base, bool company, Fn&& fn) {
    Table t;
    t.setDatabaseName(folder_);
    t.setTableName(company ? tableName(base) : base);
    t.setDeclaredFields(CatalogueTable(base));
    t.setReadOnly(true);
    t.open();
    for (t.first(); !t.eof(); t.next())
        fn(t);
    t.close();
}

// A kept statement of "SELECT * FROM <table> WHERE <field> = ?1 ORDER BY <order>".
static QString SelectText(const QString& table, const QString& field, const QString& order) {
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?1 ORDER BY %3")
        .arg(QuoteIdentifier(table), QuoteIdentifier(field), order);
}

template <typename Make>
const QString& PayrollStore::keptText(Text which, Make&& make) const {
    QString& text = texts_[static_cast<size_t>(which)];
    if (text.isEmpty()) text = make();
    return text;
}

std::vector<Record> PayrollStore::selectWhere(Text which, const QString& base, bool company,
                                              const QString& field, const QString& value,
                                              const QString& order) {
    const auto table = [&] { return company ? tableName(base) : base; };
    const QString& text = keptText(which, [&] { return SelectText(table(), field, order); });
    if (auto rows = readRecords(text, {value}, base)) return std::move(*rows);
    return SelectWhere(*database(), table(), base, field, value, order);
}

std::optional<Record> PayrollStore::employee(const QString& torzsszam) {
    std::vector<Record> rows =
        selectWhere(Text::Employee, QStringLiteral("Dolgozo"), true, DG_TORZSSZAM, torzsszam, DG_TORZSSZAM);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::map<QString, Record> PayrollStore::payElements() {
    std::map<QString, Record> out;
    walk(QStringLiteral("Jogcim"), true, [&](Table& t) {
        out.emplace(t.fieldByName(JC_KOD).asString(), Record::FromCurrent(t, QStringLiteral("Jogcim")));
    });
    return out;
}

std::map<QString, Record> PayrollStore::workplaces() {
    std::map<QString, Record> out;
    walk(QStringLiteral("MHely"), true, [&](Table& t) {
        out.emplace(t.fieldByName(MH_KOD).asString(), Record::FromCurrent(t, QStringLiteral("MHely")));
    });
    return out;
}

std::vector<Record> PayrollStore::recurringItems(const QString& torzsszam) {
    return selectWhere(Text::Recurring, QStringLiteral("RJogcim"), true, RJ_DGTORZSSZAM, torzsszam,
                       QStringLiteral("RJ_JCKOD, RJ_SORSZAM"));
}

std::vector<Record> PayrollStore::dependants(const QString& torzsszam) {
    return selectWhere(Text::Dependants, QStringLiteral("Hozzatartozo"), true, HT_DGTORZSSZAM, torzsszam,
                       QStringLiteral("rowid"));
}

PayrollStore::DataVersion PayrollStore::dataVersion() {
    auto db = database();
    Statement s = db->prepare(QStringLiteral("PRAGMA data_version"));
    DataVersion v;
    if (s.step()) v.others = s.int64(0);
    s.run();
    v.rows = sqlite3_total_changes64(db->handle());
    v.stamp = db->changeStamp(QString());
    return v;
}

PayrollStore::DataVersion PayrollStore::masterDataVersion() {
    DataVersion v = dataVersion();
    v.rows -= ownPayrollChanges_;
    return v;
}

PayrollStore::OwnWrites::OwnWrites(PayrollStore& s)
    : store(s), before(sqlite3_total_changes64(s.database()->handle())) {}

PayrollStore::OwnWrites::~OwnWrites() {
    store.ownPayrollChanges_ += sqlite3_total_changes64(store.database()->handle()) - before;
}

std::optional<Record> PayrollStore::company() {
    // Several steps of every computation ask for it: read again only after something other than the
    // payroll rows of this store was written.
    const DataVersion now = masterDataVersion();
    if (companyRead_.others >= 0 && companyRead_ == now) return company_;
    company_ = readCompany();
    companyRead_ = now;
    return company_;
}

std::optional<Record> PayrollStore::readCompany() {
    std::vector<Record> rows =
        selectWhere(Text::Company, QStringLiteral("Cegek"), false, CG_KOD, code_, QStringLiteral("rowid"));
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::vector<CalendarDay> PayrollStore::calendar() {
    std::vector<CalendarDay> out;
    walk(QStringLiteral("Naptar"), false, [&](Table& t) {
        CalendarDay d;
        d.month = static_cast<int>(t.fieldByName(NT_HONAP).asInteger());
        d.day = static_cast<int>(t.fieldByName(NT_NAP).asInteger());
        d.date = t.fieldByName(NT_DATUM).asDateTime();
        d.kinds[0] = t.fieldByName(NT_ERTEK).asString();
        for (int i = 1; i <= 9; ++i)
            d.kinds[i] = t.fieldByName(QString(NT_ERTEK) + QString::number(i)).asString();
        out.push_back(d);
    });
    return out;
}

std::vector<Record> PayrollStore::employeeRows(const QString& torzsszam) {
    // A load asks twice (the month's dates, the year's totals): read again only after a write.
    const DataVersion now = dataVersion();
    if (rowsRead_.others >= 0 && rowsRead_ == now && rowsOf_ == torzsszam) return rows_;
    rows_ = readEmployeeRows(torzsszam);
    rowsOf_ = torzsszam;
    rowsRead_ = now;
    return rows_;
}

std::vector<Record> PayrollStore::readEmployeeRows(const QString& torzsszam) {
    const QString& text = keptText(Text::EmployeeRows, [&] {
        return SelectText(tableName(QStringLiteral("Szamfejt")), QStringLiteral("SF_DGTORZSSZAM"),
                          QStringLiteral("SF_HONAP, SF_KIFIZDAT, SF_SORSZAM"));
    });
    if (auto rows = readRecords(text, {torzsszam}, QStringLiteral("Szamfejt"))) return std::move(*rows);
    Query q;
    SelectRows(q, *database(), tableName(QStringLiteral("Szamfejt")), torzsszam,
               QStringLiteral("ORDER BY SF_HONAP, SF_KIFIZDAT, SF_SORSZAM"));
    q.open();
    std::vector<Record> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back(Record::FromCurrent(q, QStringLiteral("Szamfejt")));
    return out;
}

bool PayrollStore::monthHasRows(const QString& torzsszam, int month) {
    Statement s = database()->prepare(keptText(Text::MonthHasRows, [&] {
        return QStringLiteral("SELECT 1 FROM %1 WHERE SF_DGTORZSSZAM = ?1 AND SF_HONAP = ?2 LIMIT 1")
            .arg(QuoteIdentifier(tableName(QStringLiteral("Szamfejt"))));
    }));
    s.bindAll({torzsszam, month});
    return s.step();
}

void PayrollStore::prepareWorkingCopy(MemTable& copy) {
    Table& t = payrollTable();
    if (copy.active()) copy.close();
    copy.copyStructure(t);
    copy.open();
}

int PayrollStore::loadComputation(const QString& torzsszam, int month, DateTime paymentDate, MemTable& copy) {
    const QString& text = keptText(Text::LoadMonth, [&] {
        return QStringLiteral(
                   "SELECT * FROM %1 WHERE SF_DGTORZSSZAM = ?1 AND SF_HONAP = ?2 AND SF_KIFIZDAT = ?3 "
                   "ORDER BY SF_SORSZAM")
            .arg(QuoteIdentifier(tableName(QStringLiteral("Szamfejt"))));
    });
    const Columns* cols = nullptr;
    std::optional<std::vector<Row>> rows =
        readRows(text, {torzsszam, month, IsoDateText(paymentDate)}, &cols);
    int n = 0;
    if (rows && (rows->empty() || static_cast<int>(cols->names.size()) == copy.fieldCount())) {
        // The copy has the payroll table's fields in the table's order: a column goes to the field
        // at its place, as a row copied from a cursor on the table would.
        for (const Row& row : *rows) {
            copy.append();
            for (size_t i = 0; i < row.size(); ++i) {
                Field& to = copy.field(static_cast<int>(i));
                if (row[i].isNull())
                    to.clear();
                else
                    to.setValue(row[i]);
            }
            copy.post();
            ++n;
        }
    } else {
        Query q;
        SelectRows(q, *database(), tableName(QStringLiteral("Szamfejt")), torzsszam,
                   QStringLiteral("AND SF_HONAP = :honap AND SF_KIFIZDAT = :datum ORDER BY SF_SORSZAM"));
        q.paramByName(QStringLiteral("honap")).setAsInteger(month);
        q.paramByName(QStringLiteral("datum")).setAsDate(paymentDate);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            copy.append();
            CopyRecordToTable(q, copy);
            copy.post();
            ++n;
        }
    }
    const QString key = versionKey(torzsszam, month, paymentDate);
    loadedVersions_[key] = storedVersion(torzsszam, month, paymentDate);
    // Only when the copy held nothing else: then it is exactly the stored rows, in their stored order.
    if (copy.recordCount() == n)
        loadedRows_[key] = copyRows(copy);
    else
        loadedRows_.erase(key);
    return n;
}

QString PayrollStore::versionKey(const QString& torzsszam, int month, DateTime paymentDate) {
    return torzsszam + QLatin1Char('|') + QString::number(month) + QLatin1Char('|') + IsoDateText(paymentDate);
}

namespace {

// The fingerprint of the stored rows is SQLite's own column values (kind and bytes) laid end to end,
// each row closed by a separator, and then sealed. These lay one value down, each with one reservation
// of room: a row of the payroll table lays some fifty values.
class Fingerprint {
public:
    Q_ALWAYS_INLINE char* room(size_t n) {
        if (used_ + n > bytes_.size()) grow(n);
        char* at = bytes_.data() + used_;
        used_ += n;
        return at;
    }
    const char* data() const { return bytes_.data(); }
    size_t size() const { return used_; }

private:
    Q_NEVER_INLINE void grow(size_t n) { bytes_.resize(std::max(bytes_.size() * 2, used_ + n + 256)); }
    std::string bytes_;
    size_t used_ = 0;
};
void AddInteger(Fingerprint& bytes, sqlite3_int64 v) {
    char* at = bytes.room(1 + sizeof v);
    at[0] = static_cast<char>(SQLITE_INTEGER);
    std::memcpy(at + 1, &v, sizeof v);
}
void AddFloat(Fingerprint& bytes, double v) {
    char* at = bytes.room(1 + sizeof v);
    at[0] = static_cast<char>(SQLITE_FLOAT);
    std::memcpy(at + 1, &v, sizeof v);
}
void AddNull(Fingerprint& bytes) {
    *bytes.room(1) = static_cast<char>(SQLITE_NULL);
}
void AddText(Fingerprint& bytes, int kind, const void* data, int size) {
    const quint32 length = static_cast<quint32>(size);
    const size_t n = size > 0 ? static_cast<size_t>(size) : 0;
    char* at = bytes.room(1 + sizeof length + n);
    at[0] = static_cast<char>(kind);
    std::memcpy(at + 1, &length, sizeof length);
    if (n > 0) std::memcpy(at + 1 + sizeof length, data, n);
}
constexpr char kRowEnd = '\x1e';
void EndRow(Fingerprint& bytes) {
    *bytes.room(1) = kRowEnd;
}

// Two 64-bit hashes of the bytes under different seeds, and their length: the question is only whether
// another save replaced the rows, never a defence against forged rows.
QByteArray Seal(const Fingerprint& bytes) {
    const quint64 parts[3] = {static_cast<quint64>(qHashBits(bytes.data(), bytes.size(), 0x5eed1)),
                              static_cast<quint64>(qHashBits(bytes.data(), bytes.size(), 0x5eed2)),
                              static_cast<quint64>(bytes.size())};
    return QByteArray(reinterpret_cast<const char*>(parts), sizeof parts);
}

}  // namespace

QString PayrollStore::storedVersionSql() const {
    // Row identities are part of it: a save deletes and appends, so even identical rows come back new.
    // In the order of the table's working index (whose last column is the row identity), so that SQLite
    // walks the index instead of sorting the rows whole.
    return keptText(Text::StoredVersion, [&] {
        return QStringLiteral(
                   "SELECT rowid, * FROM %1 WHERE SF_DGTORZSSZAM = ? AND SF_HONAP = ? AND "
                   "SF_KIFIZDAT = ? ORDER BY SF_SORSZAM, rowid")
            .arg(QuoteIdentifier(tableName(QStringLiteral("Szamfejt"))));
    });
}

QByteArray PayrollStore::storedVersion(const QString& torzsszam, int month, DateTime paymentDate) {
    Statement s = database()->prepare(storedVersionSql());
    s.bindAll({torzsszam, month, IsoDateText(paymentDate)});
    // Laid end to end without converting each value, then hashed in one go: a per-value hash call
    // would cost more than the read.
    Fingerprint bytes;
    sqlite3_stmt* raw = s.raw();
    while (s.step()) {
        const int n = s.columnCount();
        for (int i = 0; i < n; ++i) {
            const int kind = sqlite3_column_type(raw, i);
            if (kind == SQLITE_INTEGER)
                AddInteger(bytes, sqlite3_column_int64(raw, i));
            else if (kind == SQLITE_FLOAT)
                AddFloat(bytes, sqlite3_column_double(raw, i));
            else if (kind == SQLITE_NULL)
                AddNull(bytes);
            else if (kind == SQLITE_TEXT) {
                // As UTF-8 whatever the file's encoding: the pointer first, then its length, as SQLite
                // asks, since asking the length in another encoding would convert the text.
                const unsigned char* text = sqlite3_column_text(raw, i);
                AddText(bytes, kind, text, sqlite3_column_bytes(raw, i));
            } else {
                const void* blob = sqlite3_column_blob(raw, i);
                AddText(bytes, kind, blob, sqlite3_column_bytes(raw, i));
            }
        }
        EndRow(bytes);
    }
    return Seal(bytes);
}

void PayrollStore::deleteWhere(const QString& condition, const std::vector<QVariant>& binds) {
    Table& t = payrollTable();
    auto db = t.database();
    // One statement through the index; a filter on the session's handle cannot hide a row from it.
    const QString table = tableName(QStringLiteral("Szamfejt"));
    Statement s = db->prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QuoteIdentifier(table), condition));
    s.bindAll(binds);
    s.run();
    // Cursors on the table read their rows again.
    db->noteChange(table);
}

std::vector<Row> PayrollStore::copyRows(MemTable& copy) {
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(copy.recordCount()));
    for (copy.first(); !copy.eof(); copy.next()) {
        Row r;
        r.reserve(static_cast<size_t>(copy.fieldCount()));
        for (int i = 0; i < copy.fieldCount(); ++i)
            if (!copy.field(i).isLookup()) r.push_back(copy.field(i).storedValue());
        rows.push_back(std::move(r));
    }
    return rows;
}

bool PayrollStore::storesAsLoaded(MemTable& copy, const std::vector<Row>& loaded) {
    // The copy in its order, numbered 1..n as the save numbers it, against the rows as they were loaded
    // (in their stored order); a value must match in kind too, since SQLite keeps 1 and 1.0 apart.
    if (copy.recordCount() != static_cast<int>(loaded.size())) return false;
    const Field* number = &copy.fieldByName(SF_SORSZAM);
    size_t row = 0;
    for (copy.first(); !copy.eof(); copy.next(), ++row) {
        const Row& was = loaded[row];
        size_t k = 0;
        for (int i = 0; i < copy.fieldCount(); ++i) {
            const Field& f = copy.field(i);
            if (f.isLookup()) continue;
            const QVariant& old = was[k++];
            if (&f == number) {
                if (old.typeId() != QMetaType::LongLong || old.toLongLong() != static_cast<qint64>(row + 1))
                    return false;
                continue;
            }
            const QVariant now = f.storedValue();
            if (now.isNull() != old.isNull()) return false;
            if (!now.isNull() && (now.typeId() != old.typeId() || now != old)) return false;
        }
    }
    return true;
}

struct PayrollStore::InsertState {
    InsertState(Statement&& insert, size_t parameters)
        : statement(std::move(insert)), bound(parameters), texts(parameters) {}
    Statement statement;
    std::vector<QVariant> bound;    // what each parameter holds now; null: NULL, as handed out
    std::vector<QByteArray> texts;  // a bound text's UTF-8, bound without a copy: kept while bound
};

namespace {

// Whether a parameter holding `held` would store the same as binding `v`: the same kind and the same
// value (a float by its bits, so that 0 and -0 stay apart as SQLite keeps them).
bool HoldsSame(const QVariant& v, const QVariant& held) {
    const bool none = IsNullValue(v);
    if (none || IsNullValue(held)) return none && IsNullValue(held);
    const int type = TypeIdOf(v);
    if (type != TypeIdOf(held)) return false;
    switch (type) {
        case QMetaType::LongLong:
            return v.data_ptr().get<qint64>() == held.data_ptr().get<qint64>();
        case QMetaType::Double: {
            const double a = v.data_ptr().get<double>(), b = held.data_ptr().get<double>();
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        case QMetaType::QString:
            return *static_cast<const QString*>(v.constData()) ==
                   *static_cast<const QString*>(held.constData());
        default:
            return false;
    }
}

}  // namespace

void PayrollStore::replaceComputation(const QString& torzsszam, int month, DateTime paymentDate,
                                      MemTable& copy) {
    Table& t = payrollTable();
    auto db = t.database();
    copy.checkBrowseMode();
    const OwnWrites own(*this);
    const QString key = versionKey(torzsszam, month, paymentDate);
    {
        Transaction tx(*db);
        // Read under the transaction's write lock: no other save can come between this check and ours.
        if (const auto loaded = loadedVersions_.find(key);
            loaded != loadedVersions_.end() && loaded->second != storedVersion(torzsszam, month, paymentDate))
            throw PayrollError(kSaveConflictText);
        // A month saved as it was loaded writes nothing: no delete, no insert, no new row identities.
        const auto rows = loadedRows_.find(key);
        const Bookmark here = copy.bookmark();
        const bool unchanged =
            rows != loadedRows_.end() && loadedVersions_.count(key) && storesAsLoaded(copy, rows->second);
        if (here.valid() && copy.bookmarkValid(here)) copy.gotoBookmark(here);
        if (unchanged) {
            tx.commit();
            // The rows are stored as they are: only their version is needed from now on.
            loadedRows_.erase(key);
            copy.emptyTable();
            return;
        }
        // Every stored row of that employee, month and payment date goes, whatever its code.
        deleteWhere(QStringLiteral("SF_DGTORZSSZAM = ? AND SF_HONAP = ? AND SF_KIFIZDAT = ?"),
                    {torzsszam, month, IsoDateText(paymentDate)});
        HandleGuard guard{t};  // cancels a half-written row when a post fails
        const Bookmark where = copy.bookmark();
        const InsertPlan& plan = insertPlan(copy, t);
        // A handle that checks its rows before they are posted gets every row. Its after-post work
        // (the data module's check that a change reached the disk) is the commit below here.
        const bool direct = plan.usable && !t.beforePost;
        std::optional<InsertState> state;
        if (direct) state.emplace(db->prepare(plan.sql), plan.fields.size());
        std::vector<int> rowIndexes;
        rowIndexes.reserve(plan.fields.size());
        for (int i : plan.fields)
            rowIndexes.push_back(copy.field(i).rowIndex());
        int counter = 0;
        bool inserted = false;
        for (copy.first(); !copy.eof(); copy.next()) {
            ++counter;
            if (state && insertDirectly(plan, rowIndexes, copy, counter, *state)) {
                inserted = true;
                continue;
            }
            // A row the direct insert cannot take goes through the handle, which checks it and shows
            // its messages as for any post.
            t.append();
            CopyRecordToTable(copy, t);
            t.fieldByName(SF_SORSZAM).setAsInteger(counter);
            t.post();
        }
        // Cursors on the table read their rows again, as after a post through the handle.
        if (inserted) db->noteChange(tableName(QStringLiteral("Szamfejt")));
        if (where.valid() && copy.bookmarkValid(where)) copy.gotoBookmark(where);
        // What is stored now, read back under the same write lock: SQLite may have stored a value
        // in another form than it was bound (by the column's declared type), and only what it holds
        // tells the next save whether anyone else has saved since.
        const QByteArray saved = storedVersion(torzsszam, month, paymentDate);
        state.reset();
        tx.commit();
        loadedVersions_[key] = saved;
        loadedRows_.erase(key);
    }
    // A handle the caller shares shows the saved rows at once. The store's own handle is looked at by
    // nobody: it reads afresh when it is next used, as every other cursor on the table does.
    if (payroll_ != ownTable_.get()) t.refresh();
    copy.emptyTable();
}

const PayrollStore::InsertPlan& PayrollStore::insertPlan(MemTable& copy, Table& t) {
    // The copy is made from the payroll table (prepareWorkingCopy), so its data fields are the table's
    // columns; checked by name, since a copy of another structure gets a plan of its own.
    // Every save asks: the kept plan is checked field by field where the fields lie.
    if (!insertPlan_.sql.isEmpty()) {
        size_t k = 0;
        bool same = true;
        for (int i = 0; i < copy.fieldCount() && same; ++i) {
            const Field& f = copy.field(i);
            if (f.isLookup()) continue;
            same = k < insertPlan_.fields.size() && insertPlan_.fields[k] == i &&
                   insertPlan_.names[static_cast<qsizetype>(k)] == f.fieldName();
            ++k;
        }
        if (same && k == insertPlan_.fields.size()) return insertPlan_;
    }
    QStringList names;
    std::vector<int> fields;
    for (int i = 0; i < copy.fieldCount(); ++i)
        if (!copy.field(i).isLookup()) {
            names << copy.field(i).fieldName();
            fields.push_back(i);
        }
    InsertPlan plan;
    plan.names = names;
    plan.fields = std::move(fields);
    QStringList columns, marks;
    for (int k = 0; k < names.size(); ++k) {
        columns << QuoteIdentifier(names[k]);
        marks << QStringLiteral("?%1").arg(k + 1);
        if (names[k].compare(QString(SF_SORSZAM), Qt::CaseInsensitive) == 0) plan.number = k;
        const Field* f = t.findField(names[k]);
        if (!f || f->isLookup()) plan.missing = true;
        else if (f->required()) plan.required.push_back(k);
    }
    plan.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QuoteIdentifier(tableName(QStringLiteral("Szamfejt"))), columns.join(QLatin1Char(',')),
                        marks.join(QLatin1Char(',')));
    // A key the handle checks itself (SQLite lets NULLs repeat in one) keeps every row on the handle.
    plan.usable = !plan.missing && plan.number >= 0 && CatalogueTable(QStringLiteral("Szamfejt")).primaryKey.isEmpty();
    insertPlan_ = std::move(plan);
    return insertPlan_;
}

bool PayrollStore::insertDirectly(const InsertPlan& plan, const std::vector<int>& rowIndexes, MemTable& copy,
                                  int number, InsertState& state) {
    const size_t n = plan.fields.size();
    // The copy has the table's fields, so its stored values are what the handle would bind; they are
    // read where they lie, and the row's own number is bound in place of its SF_SORSZAM.
    static const QVariant kNone;
    const Row* row = copy.storedRow();
    const auto valueAt = [&](size_t k) -> const QVariant& {
        return row ? (*row)[static_cast<size_t>(rowIndexes[k])] : kNone;
    };
    for (int k : plan.required)
        if (IsNullValue(valueAt(static_cast<size_t>(k)))) return false;
    const QVariant numberValue(qint64{number});
    Statement& s = state.statement;
    sqlite3_stmt* raw = s.raw();
    for (size_t k = 0; k < n; ++k) {
        const QVariant& v = static_cast<int>(k) == plan.number ? numberValue : valueAt(k);
        QVariant& held = state.bound[k];
        // The rows of one employee-month share most of their columns (the header, the dates, the
        // NULLs): what the parameter holds already is not bound again.
        if (HoldsSame(v, held)) continue;
        const int place = static_cast<int>(k) + 1;
        int rc = SQLITE_ERROR;
        const int kind = IsNullValue(v) ? QMetaType::UnknownType : TypeIdOf(v);
        if (kind == QMetaType::UnknownType) {
            rc = sqlite3_bind_null(raw, place);
        } else if (kind == QMetaType::QString) {
            state.texts[k] = static_cast<const QString*>(v.constData())->toUtf8();
            const QByteArray& text = state.texts[k];
            rc = sqlite3_bind_text64(raw, place, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                     SQLITE_STATIC, SQLITE_UTF8);
        } else if (kind == QMetaType::LongLong) {
            rc = sqlite3_bind_int64(raw, place, v.data_ptr().get<qint64>());
        } else if (kind == QMetaType::Double) {
            rc = sqlite3_bind_double(raw, place, v.data_ptr().get<double>());
        }
        if (rc != SQLITE_OK) s.bind(place, v);  // the general way, which reports a failure as every bind does
        held = v;
    }
    s.run();
    sqlite3_reset(raw);  // the parameters keep their values for the next row
    return true;
}

bool PayrollStore::hasCarriedOver(const QString& torzsszam, int month, DateTime recordingDate) {
    Query q;
    SelectRows(q, *database(), tableName(QStringLiteral("Szamfejt")), torzsszam,
               QStringLiteral("AND SF_HONAP = :honap AND SF_KIFIZDAT = :datum AND SF_JCKOD >= '800'"));
    q.paramByName(QStringLiteral("honap")).setAsInteger(month);
    q.paramByName(QStringLiteral("datum")).setAsDate(recordingDate);
    q.open();
    return !q.isEmpty();
}

int PayrollStore::saveCarriedOver(const QString& torzsszam, int month, DateTime recordingDate, MemTable& copy,
                                  bool replaceEarlier) {
    Table& t = payrollTable();
    auto db = t.database();
    copy.checkBrowseMode();
    const OwnWrites own(*this);
    int stored = 0;
    {
        Transaction tx(*db);
        if (replaceEarlier)
            deleteWhere(QStringLiteral(
                            "SF_DGTORZSSZAM = ? AND SF_HONAP = ? AND SF_KIFIZDAT = ? AND SF_JCKOD >= '800'"),
                        {torzsszam, month, IsoDateText(recordingDate)});
        HandleGuard guard{t};
        int counter = 8000;
        for (copy.first(); !copy.eof(); copy.next()) {
            if (RoundHalfAway(copy.fieldByName(SF_OSSZEG).asFloat()) == 0) continue;
            t.append();
            CopyRecordToTable(copy, t);
            t.fieldByName(SF_SORSZAM).setAsInteger(++counter);
            t.post();
            ++stored;
        }
        tx.commit();
    }
    t.refresh();
    copy.emptyTable();
    return stored;
}

}  // namespace dv
