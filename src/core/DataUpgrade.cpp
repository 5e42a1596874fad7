#include "core/DataUpgrade.h"

#include <QSet>

#include <initializer_list>
#include <map>

#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "core/EngineSetup.h"
#include "core/FormerIndexes.h"
#include "core/Paths.h"
#include "core/TemplateData.h"
#include "platform/db/Database.h"

namespace dv {

namespace {

// Closes the handles a step used, also when the step fails half-way (a pending edit is dropped: its
// transaction is rolled back anyway).
class CloseOnExit {
public:
    CloseOnExit(std::initializer_list<Table*> tables) : tables_(tables) {}
    ~CloseOnExit() {
        for (Table* t : tables_)
            if (t->active()) {
                t->cancel();
                t->close();
            }
    }

private:
    std::vector<Table*> tables_;
};

// The open's checks without reading rows, leaving the handle closed; a read-only handle is made
// writable for it and read-only again.
void TestOpen(Table& table, bool writable = false) {
    const bool wasReadOnly = table.readOnly();
    if (writable) table.setReadOnly(false);
    try {
        table.close();
        table.checkOpen();
    } catch (...) {
        if (writable) table.setReadOnly(wasReadOnly);
        throw;
    }
    if (writable) table.setReadOnly(true);
}

// Whether a statement over the handle's table finds a row; `%1` in the text stands for the table.
bool AnyRow(Table& table, const char* sqlText, const std::vector<QVariant>& binds = {}) {
    const auto db = table.database();
    const TableRef ref = db->resolve(table.tableName());
    Statement s = db->prepare(QString::fromLatin1(sqlText).arg(ref.quoted()));
    s.bindAll(binds);
    return s.step();
}

// Whether the program's helper index `index` over the handle's table is there, made now if it is not: a
// partial index over `column` of the rows `where` holds, which SQLite keeps for every writer of the file,
// whichever workstation or program version it is. It is made at the first start that can write; on
// read-only media, or with the file locked by another workstation, it is not, and the caller looks the
// long way.
bool KeepHelperIndex(Table& t, const QString& index, const char* column, const QString& where) {
    const auto db = t.database();
    const TableRef ref = db->resolve(t.tableName());
    {
        Statement s = db->prepare(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'index' AND name = ?1 "
                                                 "COLLATE NOCASE")
                                      .arg(QuoteIdentifier(ref.schema)));
        s.bind(1, index);
        if (s.step()) return true;
    }
    try {
        Transaction tx(*db);
        // Another workstation starting at the same time may have just made it.
        db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2 ON %3(%4) WHERE %5")
                     .arg(QuoteIdentifier(ref.schema), QuoteIdentifier(index), QuoteIdentifier(ref.name),
                          QLatin1String(column), where));
        tx.commit();
        db->noteChange();
        return true;
    } catch (const EngineError&) {
        return false;
    }
}

// Whether some employee lacks a flag. The employees lacking one are kept in an index of their own: an
// upgraded company answers from an empty index at each start, however large its staff; without the index
// the walk is made each time.
bool EmployeesLackFlags(Table& t) {
    static const char* const lacking = "DG_TSTR1 IS NULL OR DG_TSTR2 IS NULL";
    const QString index = EmployeeFlagsIndexName(t.database()->resolve(t.tableName()).name);
    const bool indexed = KeepHelperIndex(t, index, "DG_TORZSSZAM", QLatin1String(lacking));
    const QString sql = indexed ? QStringLiteral("SELECT 1 FROM %1 INDEXED BY ") + QuoteIdentifier(index) +
                                      QStringLiteral(" WHERE ") + QLatin1String(lacking) + QStringLiteral(" LIMIT 1")
                                : QStringLiteral("SELECT 1 FROM %1 WHERE ") + QLatin1String(lacking) +
                                      QStringLiteral(" LIMIT 1");
    const QByteArray text = sql.toUtf8();
    return AnyRow(t, text.constData());
}

void UpgradeEmployeeFlags(TDM1& dm) {
    Table& t = dm.TableDolgozo;
    // A company upgraded once has every flag: no walk through all its employees at each start.
    if (!EmployeesLackFlags(t)) return;
    Transaction tx(t.database());
    CloseOnExit closing{&t};
    t.open();
    t.first();
    while (!t.eof()) {
        // Each flag on its own: a row may lack one, the other, or both.
        for (const char* flag : {"DG_TSTR1", "DG_TSTR2"})
            if (t.fieldByName(QLatin1String(flag)).isNull()) {
                t.edit();
                t.fieldByName(QLatin1String(flag)).setAsString(QStringLiteral("N"));
                t.post();
            }
        t.next();
    }
    t.close();
    tx.commit();
}

struct AddedElement {
    const char* code;
    const char* name;
    int row;
    const char* column;
};

// Whether some change of UpgradePayElements is still to be made.
bool PayElementsNeedUpgrade(Table& t) {
    return AnyRow(t,
                  "SELECT 1 FROM %1 WHERE (JC_KOD = '099' AND JC_HAVIBEVSOR IS NULL) "
                  "OR (JC_KOD IN ('155', '155A') AND JC_HAVIBEVSOR = 306) "
                  "OR (JC_KOD = '137' AND JC_ADOELSOR IS NULL) LIMIT 1") ||
           !AnyRow(t,
                   "SELECT 1 WHERE (SELECT COUNT(DISTINCT JC_KOD) FROM %1 "
                   "WHERE JC_KOD IN ('3273', '3283', '3274', '3284')) = 4");
}

void UpgradePayElements(TDM1& dm) {
    Table& t = dm.TableJogcim;
    if (!PayElementsNeedUpgrade(t)) return;
    Transaction tx(t.database());
    CloseOnExit closing{&t};
    t.open();
    auto found = [&t](const char* code) {
        return t.locate(QStringLiteral("JC_KOD"), QString::fromLatin1(code));
    };
    auto field = [&t](const char* name) -> Field& { return t.fieldByName(QLatin1String(name)); };

    if (found("099") && field("JC_HAVIBEVSOR").isNull()) {
        t.edit();
        field("JC_HAVIBEVSOR").setAsInteger(399);
        field("JC_HAVIBEVOSZL").setAsString(QStringLiteral("A"));
        t.post();
    }
    for (const char* code : {"155", "155A"})
        if (found(code) && !field("JC_HAVIBEVSOR").isNull() && field("JC_HAVIBEVSOR").asInteger() == 306) {
            t.edit();
            field("JC_HAVIBEVSOR").setAsInteger(307);
            t.post();
        }

    static const AddedElement added[] = {
        {"3273", "Kutatói alap", 674, "A"},
        {"3283", "Kutatói", 674, "C"},
        {"3274", "Doktorjelölt alap", 675, "A"},
        {"3284", "Doktorjelölt", 675, "C"},
    };
    static const char* const noFlags[] = {
        "JC_SZJAKOT",       "JC_KEDVTERM",   "JC_NYJKOT",     "JC_EBJKOT",   "JC_SZAKSZKOT",
        "JC_MPJDOLGKOT",    "JC_MADOJKOT",   "JC_SZHAKOT",    "JC_EHOKIES",  "JC_EHOSZAZ",
        "JC_LETILT",        "JC_RENDSZ",     "JC_BERJELL",    "JC_ELKULADO", "JC_ALAP1",
        "JC_ALAP2",         "JC_ALAP3",      "JC_ALAP4",      "JC_ALAP5",    "JC_BALJKOT",
        "JC_KERESET",       "JC_BKJ",        "JC_KULONADOZO", "JC_AANOV",    "JC_BESZAMOSSZEG",
        "JC_BESZAMIDOSZTO", "JC_SZAKKEPZES", "JC_EVAKOT",     "JC_EHOLEV",   "JC_VJAR",
        "JC_BKJEHO",        "JC_KEDVBKJEHO",
    };
    for (const AddedElement& e : added) {
        if (found(e.code)) continue;
        t.append();
        field("JC_KOD").setAsString(QString::fromLatin1(e.code));
        field("JC_NEV").setAsString(QString::fromUtf8(e.name));
        field("JC_HAVIBEVSOR").setAsInteger(e.row);
        field("JC_HAVIBEVOSZL").setAsString(QString::fromLatin1(e.column));
        field("JC_TIPUS").setAsString(QStringLiteral("0"));
        field("JC_SZAMKEP").setAsString(QStringLiteral("00"));
        field("JC_KIFIZ").setAsString(QStringLiteral("N"));
        field("JC_SZAZ").setAsFloat(100);
        field("JC_JARULKOD").setAsString(QStringLiteral("00"));
        field("JC_SZABTIP").setAsString(QStringLiteral("0"));
        field("JC_BERKARTONRA").setAsString(QStringLiteral("I"));
        for (const char* flag : noFlags)
            field(flag).setAsString(QStringLiteral("N"));
        t.post();
    }

    if (found("137") && field("JC_ADOELSOR").isNull()) {
        t.edit();
        field("JC_ADOELSOR").setAsInteger(7);
        field("JC_ADOELOSZ").setAsString(QStringLiteral("b"));
        field("JC_ADOELKTG").setAsString(QStringLiteral("c"));
        t.post();
    }
    t.close();
    tx.commit();
}

// The insurance relation codes (value sets "G" and "L") were first delivered as the few codes the rules
// test, under names made of the code. A set made then gets the codes delivered now that it lacks, and a
// name of the old kind is replaced by the delivered one; a row the user has changed is left as it is.
QString OldPlaceholderName(const QString& type, const QString& code) {
    if (type == QLatin1String("G")) return QStringLiteral("Biztosítási jogviszony ") + code;
    return QStringLiteral("Jogviszony ") + code;
}

struct Change {
    QString type, code, typeName, name;
    bool add;
};

// The delivered codes of both sets, as additions. They are read once a run, the lines of the two sets
// alone: each company's opening asks again.
const std::vector<Change>& DeliveredRelationCodes() {
    static const std::vector<Change> l = [] {
        std::vector<Change> codes;
        for (const TemplateRow& r : LoadTemplateRowsWhere(QStringLiteral("Ertekkeszlet"), QStringLiteral("EK_TIPUS"),
                                                          {QStringLiteral("G"), QStringLiteral("L")})
                                        .rows)
            codes.push_back({r.text(QStringLiteral("EK_TIPUS")), r.text(QStringLiteral("EK_ERTEK")),
                             r.text(QStringLiteral("EK_TIPUSNEV")), r.text(QStringLiteral("EK_ERTEKNEV")), true});
        return codes;
    }();
    return l;
}

void UpgradeInsuranceRelationCodes(TDM1& dm) {
    Table& t = dm.TableErtekkeszlet;
    const auto db = t.database();
    const QString table = db->resolve(t.tableName()).quoted();
    // The codes the set has, each marked when it is nothing but a code and a name of the old kind (no
    // text, no number): a hundred rows read at each opening of a company, so the comparison runs in
    // the statement.
    QSet<QString> present, placeholder;
    {
        Statement s = db->prepare(QStringLiteral("SELECT EK_TIPUS || char(9) || EK_ERTEK, EK_ERTEKCHAR IS NULL AND "
                                                 "EK_ERTEKNUM IS NULL AND EK_ERTEKNEV = CASE EK_TIPUS WHEN 'G' THEN ?1 "
                                                 "ELSE ?2 END || EK_ERTEK FROM %1 WHERE EK_TIPUS IN ('G', 'L')")
                                      .arg(table));
        s.bind(1, OldPlaceholderName(QStringLiteral("G"), QString()));
        s.bind(2, OldPlaceholderName(QStringLiteral("L"), QString()));
        while (s.step()) {
            const QString key = s.value(0).toString();
            present.insert(key);
            if (s.int64(1) != 0) placeholder.insert(key);
        }
    }
    std::vector<Change> changes;
    for (const Change& delivered : DeliveredRelationCodes()) {
        const QString key = delivered.type + QLatin1Char('\t') + delivered.code;
        if (!present.contains(key))
            changes.push_back(delivered);
        else if (placeholder.contains(key) && OldPlaceholderName(delivered.type, delivered.code) != delivered.name)
            changes.push_back({delivered.type, delivered.code, delivered.typeName, delivered.name, false});
    }
    if (changes.empty()) return;  // the usual case: one read at each opening of a company
    Transaction tx(db);
    for (const Change& c : changes) {
        if (c.add)
            db->exec(QStringLiteral("INSERT INTO %1 (EK_TIPUS, EK_ERTEK, EK_TIPUSNEV, EK_ERTEKNEV) VALUES (?, ?, ?, ?)")
                         .arg(table),
                     {c.type, c.code, c.typeName, c.name});
        else
            db->exec(QStringLiteral("UPDATE %1 SET EK_ERTEKNEV = ? WHERE EK_TIPUS = ? AND EK_ERTEK = ? AND EK_ERTEKNEV = ?")
                         .arg(table),
                     {c.name, c.type, c.code, OldPlaceholderName(c.type, c.code)});
    }
    tx.commit();
    db->noteChange(t.tableName());
}

// Pay elements made from templates that counted every wage element in both parts of the absence fee's
// average (the amounts over the hours of the six months before) paid the base wage twice. Each delivered
// element that still carries exactly the old flags gets the new ones; an element whose flags the user
// changed keeps them. The step runs only while a base-wage element still counts as amount with both flags
// (the old template's mark), so flags the user sets after the correction stay.
struct AverageFlags {
    const char* code;
    const char* oldAmount;
    const char* oldHours;
    const char* amount;
    const char* hours;
};
constexpr AverageFlags kAverageFlags[] = {
    {"100", "I", "I", "N", "I"},  {"101", "I", "I", "N", "I"},  {"102", "I", "I", "N", "N"},
    {"102F", "I", "I", "N", "N"}, {"103", "I", "I", "N", "N"},  {"104", "I", "I", "I", "N"},
    {"105", "I", "I", "N", "I"},  {"106", "I", "I", "N", "I"},  {"107", "I", "I", "N", "N"},
    {"107F", "I", "I", "N", "N"}, {"108", "I", "I", "N", "N"},  {"110", "N", "N", "I", "I"},
    {"111", "I", "I", "N", "N"},
};

void UpgradeAbsenceFeeAverageFlags(TDM1& dm) {
    Table& t = dm.TableJogcim;
    if (!AnyRow(t,
                "SELECT 1 FROM %1 WHERE JC_KOD IN ('100', '101', '105', '106') AND JC_BESZAMOSSZEG = 'I' "
                "AND JC_BESZAMIDOSZTO = 'I' LIMIT 1"))
        return;
    Transaction tx(t.database());
    CloseOnExit closing{&t};
    t.open();
    Field& amount = t.fieldByName(QStringLiteral("JC_BESZAMOSSZEG"));
    Field& hours = t.fieldByName(QStringLiteral("JC_BESZAMIDOSZTO"));
    for (const AverageFlags& f : kAverageFlags) {
        if (!t.locate(QStringLiteral("JC_KOD"), QString::fromLatin1(f.code))) continue;
        if (amount.asString() != QLatin1String(f.oldAmount) || hours.asString() != QLatin1String(f.oldHours))
            continue;
        t.edit();
        amount.setAsString(QString::fromLatin1(f.amount));
        hours.setAsString(QString::fromLatin1(f.hours));
        t.post();
    }
    t.close();
    tx.commit();
}

// The social contribution tax allowances reach the monthly return through the return rows of their
// pairs (the 327 element the base, the 328 element the allowance). Pay elements delivered before carried
// none but the researchers' four. Every allowance element of the company that has no row gets the
// delivered one; a row the user gave an element, even one of another row or a column alone, stays his.
// Once every such element carries a row, a start reads once and writes nothing.
bool IsAllowanceElement(const QString& code) {
    static const QStringList researchers = {"3273", "3274", "3283", "3284"};
    return code.size() == 4 && (code.startsWith(QLatin1String("327")) || code.startsWith(QLatin1String("328"))) &&
           !researchers.contains(code);
}

struct ReturnRow {
    QString code;
    QVariant row, column;
};

// Whether the delivered row is an allowance element's that carries a return row.
bool IsDeliveredAllowanceRow(const TemplateRow& r) {
    return IsAllowanceElement(r.text(QStringLiteral("JC_KOD"))) &&
           !r.value(QStringLiteral("JC_HAVIBEVSOR")).isNull();
}

// The allowance elements' rows as delivered, in the delivered file's order.
std::vector<ReturnRow> DeliveredAllowanceRows(const TemplateTable& delivered) {
    std::vector<ReturnRow> rows;
    for (const TemplateRow& r : delivered.rows)
        if (IsDeliveredAllowanceRow(r))
            rows.push_back({r.text(QStringLiteral("JC_KOD")), r.value(QStringLiteral("JC_HAVIBEVSOR")),
                            r.value(QStringLiteral("JC_HAVIBEVOSZL"))});
    return rows;
}

// "JC_KOD IN (?, ?, …)" for the codes, which go in as bound values.
template <size_t N>
QString CodeCondition(const std::array<const char*, N>& codes, std::vector<QVariant>& binds) {
    QStringList marks;
    for (const char* code : codes) {
        binds.push_back(QString::fromLatin1(code));
        marks << QStringLiteral("?");
    }
    return QStringLiteral("JC_KOD IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The same for the allowance codes delivered with a return row.
QString CodeCondition(std::vector<QVariant>& binds) {
    return CodeCondition(kAllowanceCodesWithReturnRows, binds);
}

const char* const kNoReturnRow = "JC_HAVIBEVSOR IS NULL AND TRIM(IFNULL(JC_HAVIBEVOSZL, '')) = ''";

bool HasNoReturnRow(Field& row, Field& column) {
    return row.isNull() && column.asString().trimmed().isEmpty();
}

// Each element of `rows` that the table holds without a return row gets the row given, in one
// transaction; a row the user set, even another one, stays his.
void GiveEmptyReturnRows(Table& t, const std::vector<ReturnRow>& rows) {
    Transaction tx(t.database());
    CloseOnExit closing{&t};
    t.open();
    Field& row = t.fieldByName(QStringLiteral("JC_HAVIBEVSOR"));
    Field& column = t.fieldByName(QStringLiteral("JC_HAVIBEVOSZL"));
    for (const ReturnRow& r : rows) {
        if (!t.locate(QStringLiteral("JC_KOD"), r.code) || !HasNoReturnRow(row, column)) continue;
        t.edit();
        row.setValue(r.row);
        column.setValue(r.column);
        t.post();
    }
    t.close();
    tx.commit();
}

void UpgradeAllowanceReturnRows(TDM1& dm) {
    Table& t = dm.TableJogcim;
    // Asked first: the delivered file is read only when an element lacks its row.
    std::vector<QVariant> binds;
    const QByteArray pending = (QStringLiteral("SELECT 1 FROM %1 WHERE ") + CodeCondition(binds) +
                                QStringLiteral(" AND ") + QLatin1String(kNoReturnRow) + QStringLiteral(" LIMIT 1"))
                                   .toUtf8();
    if (!AnyRow(t, pending.constData(), binds)) return;
    const std::vector<ReturnRow> delivered = DeliveredAllowanceRows(LoadTemplateRows(QStringLiteral("Jogcim")));
    GiveEmptyReturnRows(t, delivered);
}

// Whether the delivered row of the year's reference table carries a return row.
bool HasDeliveredReturnRow(const TemplateRow& r) {
    return !r.value(QStringLiteral("JC_HAVIBEVSOR")).isNull() ||
           !r.text(QStringLiteral("JC_HAVIBEVOSZL")).trimmed().isEmpty();
}

// The year's reference table of the form rows, made before some of its return rows were delivered (the
// allowances', the service charge's and its pension contribution's, the early-retirement contribution's,
// the father's days' social contribution tax's), gets every delivered row with a return row that it
// lacks, whole; a row it has without a return row gets the delivered one, and a row it has with one
// keeps it. The refresh of a company's return rows then gives them as a new year database does.
void UpgradeReferenceReturnRows(TDM1& dm) {
    const auto db = dm.TableJogcim.database();
    const QString name = QStringLiteral("JC") + ProcessingYear();
    if (!db->tableExists(name)) return;
    const QString table = db->resolve(name).quoted();
    const auto complete = [&](const auto& codes) {
        std::vector<QVariant> binds;
        const QString condition = CodeCondition(codes, binds);
        Statement s = db->prepare(QStringLiteral("SELECT COUNT(DISTINCT JC_KOD) FROM %1 WHERE %2 AND NOT (%3)")
                                      .arg(table, condition, QLatin1String(kNoReturnRow)));
        s.bindAll(binds);
        return s.step() && s.value(0).toInt() == int(codes.size());
    };
    // The usual case: two reads at each start, and the delivered file is not read.
    if (complete(kAllowanceCodesWithReturnRows) && complete(kLaterReturnRowCodes)) return;
    const TemplateTable delivered = LoadTemplateRows(name);
    Transaction tx(db);
    Table ref;
    ref.setDatabaseName(dm.TableJogcim.databaseName());
    ref.setTableName(name);
    CloseOnExit closing{&ref};
    ref.open();
    Field& row = ref.fieldByName(QStringLiteral("JC_HAVIBEVSOR"));
    Field& column = ref.fieldByName(QStringLiteral("JC_HAVIBEVOSZL"));
    for (const TemplateRow& r : delivered.rows) {
        if (!HasDeliveredReturnRow(r)) continue;
        if (ref.locate(QStringLiteral("JC_KOD"), r.text(QStringLiteral("JC_KOD")))) {
            if (!HasNoReturnRow(row, column)) continue;
            ref.edit();
            row.setValue(r.value(QStringLiteral("JC_HAVIBEVSOR")));
            column.setValue(r.value(QStringLiteral("JC_HAVIBEVOSZL")));
            ref.post();
            continue;
        }
        AppendTemplateRow(ref, r);
    }
    ref.close();
    tx.commit();
}

// A company whose return rows the previous version refreshed (its "313A" carries row 313) got none for
// the elements whose rows came later: each of them that still has none gets the year's reference row
// (upgraded just before). A row the user set, even another one, stays his; a company never refreshed
// gets them all with its first refresh, when the compilation window first opens.
void UpgradeLaterReturnRows(TDM1& dm) {
    Table& t = dm.TableJogcim;
    const auto db = t.database();
    const QString name = QStringLiteral("JC") + ProcessingYear();
    if (!db->tableExists(name)) return;
    std::vector<QVariant> binds;
    const QByteArray pending =
        (QStringLiteral("SELECT 1 FROM %1 WHERE ") + CodeCondition(kLaterReturnRowCodes, binds) +
         QStringLiteral(" AND ") + QLatin1String(kNoReturnRow) +
         QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 WHERE JC_KOD = '313A' AND JC_HAVIBEVSOR = 313) LIMIT 1"))
            .toUtf8();
    if (!AnyRow(t, pending.constData(), binds)) return;
    std::vector<ReturnRow> reference;
    {
        std::vector<QVariant> codes;
        Statement s = db->prepare(QStringLiteral("SELECT JC_KOD, JC_HAVIBEVSOR, JC_HAVIBEVOSZL FROM %1 WHERE %2 AND NOT (%3)")
                                      .arg(db->resolve(name).quoted(), CodeCondition(kLaterReturnRowCodes, codes),
                                           QLatin1String(kNoReturnRow)));
        s.bindAll(codes);
        while (s.step())
            reference.push_back({s.value(0).toString(), s.value(1), s.value(2)});
    }
    GiveEmptyReturnRows(t, reference);
}

// The age allowance's two elements (327S its base, 328S the allowance) were first delivered named
// "… 55 év felett", although they carry the allowance of the employees under 25 as well. In the company's
// elements and in the year's reference table a name still as delivered then gets the name delivered now;
// a name the user chose stays.
struct FormerName {
    const char* code;
    const char* name;
};
constexpr FormerName kFormerAgeAllowanceNames[] = {{"327S", "Szocho alap 55 év felett"},
                                                   {"328S", "Szocho kedv. 55 év felett"}};

void UpgradeAgeAllowanceNames(TDM1& dm) {
    const auto db = dm.TableJogcim.database();
    QStringList tables{dm.TableJogcim.tableName()};
    const QString reference = QStringLiteral("JC") + ProcessingYear();
    if (db->tableExists(reference)) tables << reference;
    std::map<QString, QString> delivered;  // read only when a former name is found
    for (const QString& name : tables) {
        const QString table = db->resolve(name).quoted();
        bool found = false;
        for (const FormerName& f : kFormerAgeAllowanceNames) {
            Statement s = db->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE JC_KOD = ? AND JC_NEV = ? LIMIT 1").arg(table));
            s.bindAll({QString::fromLatin1(f.code), QString::fromUtf8(f.name)});
            found = found || s.step();
        }
        if (!found) continue;  // the usual case: two reads at each opening
        if (delivered.empty())
            for (const TemplateRow& r : LoadTemplateRows(QStringLiteral("Jogcim")).rows)
                for (const FormerName& f : kFormerAgeAllowanceNames)
                    if (r.text(QStringLiteral("JC_KOD")) == QLatin1String(f.code))
                        delivered[QString::fromLatin1(f.code)] = r.text(QStringLiteral("JC_NEV"));
        Transaction tx(db);
        for (const FormerName& f : kFormerAgeAllowanceNames) {
            const auto now = delivered.find(QString::fromLatin1(f.code));
            if (now == delivered.end() || now->second.isEmpty()) continue;
            db->exec(QStringLiteral("UPDATE %1 SET JC_NEV = ? WHERE JC_KOD = ? AND JC_NEV = ?").arg(table),
                     {now->second, QString::fromLatin1(f.code), QString::fromUtf8(f.name)});
        }
        tx.commit();
        db->noteChange(name);
    }
}

// A set made before an index of the payroll table was in the catalogue gets it, and one made while an
// index now dropped was there loses it (every save would go on writing it); once it has them as they are,
// this costs a look at the schema. The new ones come first, so that no query is left without its index.
void UpgradePayrollIndexes(TDM1& dm) {
    Table& t = dm.TableSzamfejt;
    const auto db = t.database();
    for (const IndexDef& index : CatalogueTable(QStringLiteral("Szamfejt")).indexes)
        if (!db->hasIndex(t.tableName(), index)) db->createIndex(t.tableName(), index);
    for (const IndexDef& index : FormerCatalogueIndexes(QStringLiteral("Szamfejt")))
        if (db->hasIndex(t.tableName(), index)) {
            QString folder, base;
            SplitTableText(t.tableName(), &folder, &base);
            // Another workstation starting at the same time may have just dropped it.
            db->exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QuoteIdentifier(base + QLatin1Char('_') + index.name)));
            db->noteChange();
        }
}

}  // namespace

void UpgradeCompanyData(TDM1& dm) {
    TestOpen(dm.TableErtekkeszlet, true);
    TestOpen(dm.TableKifhely);
    TestOpen(dm.TableMhely);

    UpgradeEmployeeFlags(dm);
    UpgradePayElements(dm);
    UpgradeInsuranceRelationCodes(dm);
    UpgradeAbsenceFeeAverageFlags(dm);
    UpgradeAllowanceReturnRows(dm);
    UpgradeReferenceReturnRows(dm);
    UpgradeLaterReturnRows(dm);
    UpgradeAgeAllowanceNames(dm);

    // A test-open reads no row and opens no lookup source, so no other handle is left open by it.
    TestOpen(dm.TableRJogcim);
    TestOpen(dm.TableSzamfejt);
    UpgradePayrollIndexes(dm);
    // The start-up's reference check reads the payroll's workplaces from the payment index; the items
    // whose own workplace is another one, from this index.
    KeepHelperIndex(dm.TableSzamfejt,
                    PayItemWorkplaceIndexName(dm.TableSzamfejt.database()->resolve(dm.TableSzamfejt.tableName()).name),
                    "SF_MHKOD", PayItemOwnWorkplaceCondition());
    TestOpen(dm.TableUtal);
    TestOpen(dm.TableHozzatartozo);
    TestOpen(dm.TableCegek);
    TestOpen(dm.TableNaptar);
    TestOpen(dm.TableFEOR);
    TestOpen(dm.TableNyugP, true);
}

}  // namespace dv
