#include "core/DataUpgrade.h"

#include <initializer_list>

#include "core/Catalogue.h"
#include "core/DataModule1.h"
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

void UpgradeEmployeeFlags(TDM1& dm) {
    Table& t = dm.TableDolgozo;
    // A company upgraded once has every flag: no walk through all its employees at each start.
    if (!AnyRow(t, "SELECT 1 FROM %1 WHERE DG_TSTR1 IS NULL OR DG_TSTR2 IS NULL LIMIT 1")) return;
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

// A set made before an index of the payroll table was in the catalogue gets it; once it has them all,
// this costs a look at the schema.
void UpgradePayrollIndexes(TDM1& dm) {
    Table& t = dm.TableSzamfejt;
    const auto db = t.database();
    for (const IndexDef& index : CatalogueTable(QStringLiteral("Szamfejt")).indexes)
        if (!db->hasIndex(t.tableName(), index)) db->createIndex(t.tableName(), index);
}

}  // namespace

void UpgradeCompanyData(TDM1& dm) {
    TestOpen(dm.TableErtekkeszlet, true);
    TestOpen(dm.TableKifhely);
    TestOpen(dm.TableMhely);

    UpgradeEmployeeFlags(dm);
    UpgradePayElements(dm);
    UpgradeAbsenceFeeAverageFlags(dm);

    // A test-open reads no row and opens no lookup source, so no other handle is left open by it.
    TestOpen(dm.TableRJogcim);
    TestOpen(dm.TableSzamfejt);
    UpgradePayrollIndexes(dm);
    TestOpen(dm.TableUtal);
    TestOpen(dm.TableHozzatartozo);
    TestOpen(dm.TableCegek);
    TestOpen(dm.TableNaptar);
    TestOpen(dm.TableFEOR);
    TestOpen(dm.TableNyugP, true);
}

}  // namespace dv
