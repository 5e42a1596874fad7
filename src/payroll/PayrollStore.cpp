#include "payroll/PayrollStore.h"

#include <QCryptographicHash>
#include <cmath>

#include "core/Catalogue.h"
#include "core/EngineSetup.h"
#include "platform/base/Rounding.h"
#include "payroll/PayrollErrors.h"
#include "payroll/PayrollFields.h"
#include "platform/db/Database.h"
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

}  // namespace

PayrollStore::PayrollStore(const QString& folder, const QString& companyCode, Table* payrollTable)
    : folder_(folder), code_(companyCode), payroll_(payrollTable) {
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

std::optional<Record> PayrollStore::employee(const QString& torzsszam) {
    std::vector<Record> rows =
        SelectWhere(*database(), tableName(QStringLiteral("Dolgozo")), QStringLiteral("Dolgozo"),
                    DG_TORZSSZAM, torzsszam, DG_TORZSSZAM);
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
    return SelectWhere(*database(), tableName(QStringLiteral("RJogcim")), QStringLiteral("RJogcim"),
                       RJ_DGTORZSSZAM, torzsszam, QStringLiteral("RJ_JCKOD, RJ_SORSZAM"));
}

std::vector<Record> PayrollStore::dependants(const QString& torzsszam) {
    return SelectWhere(*database(), tableName(QStringLiteral("Hozzatartozo")), QStringLiteral("Hozzatartozo"),
                       HT_DGTORZSSZAM, torzsszam, QStringLiteral("rowid"));
}

std::optional<Record> PayrollStore::company() {
    std::vector<Record> rows = SelectWhere(*database(), QStringLiteral("Cegek"), QStringLiteral("Cegek"),
                                           CG_KOD, code_, QStringLiteral("rowid"));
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
    Query q;
    SelectRows(q, *database(), tableName(QStringLiteral("Szamfejt")), torzsszam,
               QStringLiteral("AND SF_HONAP = :honap"));
    q.paramByName(QStringLiteral("honap")).setAsInteger(month);
    q.open();
    return !q.isEmpty();
}

void PayrollStore::prepareWorkingCopy(MemTable& copy) {
    Table& t = payrollTable();
    if (copy.active()) copy.close();
    copy.copyStructure(t);
    copy.open();
}

int PayrollStore::loadComputation(const QString& torzsszam, int month, DateTime paymentDate, MemTable& copy) {
    Query q;
    SelectRows(q, *database(), tableName(QStringLiteral("Szamfejt")), torzsszam,
               QStringLiteral("AND SF_HONAP = :honap AND SF_KIFIZDAT = :datum ORDER BY SF_SORSZAM"));
    q.paramByName(QStringLiteral("honap")).setAsInteger(month);
    q.paramByName(QStringLiteral("datum")).setAsDate(paymentDate);
    q.open();
    int n = 0;
    for (q.first(); !q.eof(); q.next()) {
        copy.append();
        CopyRecordToTable(q, copy);
        copy.post();
        ++n;
    }
    loadedVersions_[versionKey(torzsszam, month, paymentDate)] = storedVersion(torzsszam, month, paymentDate);
    return n;
}

QString PayrollStore::versionKey(const QString& torzsszam, int month, DateTime paymentDate) {
    return torzsszam + QLatin1Char('|') + QString::number(month) + QLatin1Char('|') + IsoDateText(paymentDate);
}

QByteArray PayrollStore::storedVersion(const QString& torzsszam, int month, DateTime paymentDate) {
    // Row identities are part of it: a save deletes and appends, so even identical rows come back new.
    Statement s = database()->prepare(
        QStringLiteral("SELECT rowid, * FROM %1 WHERE SF_DGTORZSSZAM = ? AND SF_HONAP = ? AND SF_KIFIZDAT = ? "
                       "ORDER BY rowid")
            .arg(QuoteIdentifier(tableName(QStringLiteral("Szamfejt")))));
    s.bindAll({torzsszam, month, IsoDateText(paymentDate)});
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (s.step()) {
        for (int i = 0; i < s.columnCount(); ++i) {
            const QVariant v = s.value(i);
            hash.addData(QByteArray::number(v.isNull() ? -1 : v.typeId()));
            hash.addData(v.toString().toUtf8());
            hash.addData(QByteArrayView("\x1f", 1));
        }
        hash.addData(QByteArrayView("\x1e", 1));
    }
    return hash.result();
}

void PayrollStore::deleteWhere(const QString& condition, const std::vector<QVariant>& binds) {
    Table& t = payrollTable();
    // The rows are found through the index, then deleted through the handle like any other delete.
    std::vector<qint64> ids;
    {
        Statement s = t.database()->prepare(
            QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                .arg(QuoteIdentifier(tableName(QStringLiteral("Szamfejt"))), condition));
        s.bindAll(binds);
        while (s.step())
            ids.push_back(s.int64(0));
    }
    HandleGuard guard{t};
    t.setFiltered(false);  // a filter left on the handle must not hide a row to delete
    for (qint64 id : ids) {
        t.gotoBookmark(Bookmark{id});
        t.remove();
    }
}

void PayrollStore::replaceComputation(const QString& torzsszam, int month, DateTime paymentDate,
                                      MemTable& copy) {
    Table& t = payrollTable();
    auto db = t.database();
    copy.checkBrowseMode();
    const QString key = versionKey(torzsszam, month, paymentDate);
    {
        Transaction tx(*db);
        // Read under the transaction's write lock: no other save can come between this check and ours.
        if (const auto loaded = loadedVersions_.find(key);
            loaded != loadedVersions_.end() && loaded->second != storedVersion(torzsszam, month, paymentDate))
            throw PayrollError(kSaveConflictText);
        // Every stored row of that employee, month and payment date goes, whatever its code.
        deleteWhere(QStringLiteral("SF_DGTORZSSZAM = ? AND SF_HONAP = ? AND SF_KIFIZDAT = ?"),
                    {torzsszam, month, IsoDateText(paymentDate)});
        HandleGuard guard{t};  // cancels a half-written row when a post fails
        const Bookmark where = copy.bookmark();
        int counter = 0;
        for (copy.first(); !copy.eof(); copy.next()) {
            t.append();
            CopyRecordToTable(copy, t);
            t.fieldByName(SF_SORSZAM).setAsInteger(++counter);
            t.post();
        }
        if (where.valid() && copy.bookmarkValid(where)) copy.gotoBookmark(where);
        const QByteArray saved = storedVersion(torzsszam, month, paymentDate);
        tx.commit();
        loadedVersions_[key] = saved;
    }
    t.refresh();
    copy.emptyTable();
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
