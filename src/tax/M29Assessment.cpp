#include "tax/M29Assessment.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <optional>

#include "core/Catalogue.h"
#include "core/DataModule1.h"
#include "core/LegalRates.h"
#include "core/MasterDataCaptions.h"
#include "core/Paths.h"
#include "core/StoredText.h"
#include "core/ValueSets.h"
#include "listkit/ListConditions.h"
#include "listkit/QueryList.h"
#include "listkit/WorkTableList.h"
#include "platform/base/Dates.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/WhereClause.h"

namespace dv {

namespace {

const QString kPrefix = QStringLiteral("M29_");
const QStringList kMonthNames = {"JANUAR", "FEBRUAR", "MARCIUS", "APRILIS", "MAJUS",    "JUNIUS",
                                 "JULIUS", "AUGUSZTUS", "SZEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"};

// The form's rates, exact: the 15 % tax, the contribution allowance taken back to a base (÷ 0.15) and the
// allowance's factor 6.67.
constexpr Rate kTax = law::kIncomeTax;
const Rate kTaxToBase = Rate(1) / law::kIncomeTax;
const Rate kAllowanceFactor = law::kM29AllowanceFactor;

// The family allowance per beneficiary dependant and month, by how many dependants the month counts.
std::int64_t MonthlyAllowance(const FamilyAllowanceAmounts& amounts, std::int64_t counted) {
    if (counted < 2) return amounts.one;
    if (counted == 2) return amounts.two;
    return amounts.threeOrMore;
}

// The family allowance's monthly amounts are the settings "33", "34" and "35"; one that is missing stops
// the run before anything is written.
FamilyAllowanceAmounts ReadFamilyAllowanceAmounts(TDM1& dm) {
    const ValueSets settings(dm.TableErtekkeszlet.database(), dm.TableErtekkeszlet.tableName());
    auto amount = [&](const char* key) {
        const std::optional<double> v = settings.settingNumber(QLatin1String(key));
        if (!v)
            throw std::runtime_error(
                QStringLiteral("Az értékkészletben nincs \"0\" típusú \"%1\" érték!").arg(QLatin1String(key)).toStdString());
        return RoundHalfAway(*v);
    };
    return {amount("33"), amount("34"), amount("35")};
}

std::int64_t Fit32(std::int64_t x) {
    if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max())
        throw IntOverflowError();
    return x;
}

// A sum taken field by field, each partial result inside the 32-bit range.
std::int64_t Sum32(std::initializer_list<std::int64_t> terms) {
    std::int64_t total = 0;
    for (std::int64_t t : terms) total = Fit32(total + t);
    return total;
}

struct NumericField {
    QString name;
    bool small;  // a 16-bit month counter
};

const std::vector<NumericField>& NumericFields() {
    static const std::vector<NumericField> fields = [] {
        std::vector<NumericField> list;
        for (const FieldDef& f : CatalogueTable(QStringLiteral("M29")).fields) {
            if (f.name == QLatin1String("M29_SORSZAM")) continue;
            if (f.type == FieldType::Integer || f.type == FieldType::SmallInt)
                list.push_back({f.name, f.type == FieldType::SmallInt});
        }
        return list;
    }();
    return fields;
}

QString MonthCounter(int month, int code) {
    return kPrefix + kMonthNames[month] + QString::number(code);
}

}  // namespace

const QStringList& M29Kinds() {
    static const QStringList kinds = {"E", "P", "H", "H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8", "H9"};
    return kinds;
}

void CalcM29DerivedRows(M29Values& values, bool shared) {
    M29Values v = values;  // the sheet is changed only when every step succeeded
    auto g = [&](const char* n) { return v.value(kPrefix + QLatin1String(n), 0); };
    auto set = [&](const char* n, std::int64_t x) { v[kPrefix + QLatin1String(n)] = Fit32(x); };
    auto tax = [](std::int64_t base) { return ApplyRate(Fraction(base), kTax); };

    set("S165E", tax(g("S165D")));
    set("S167E", tax(g("S167D")));
    set("S173E", tax(g("S173D")));
    set("S2B", Sum32({g("S2C"), g("S2D")}));
    set("S3B", Sum32({g("S3C"), g("S3D")}));
    set("S6B", Sum32({g("S6C"), g("S6D")}));
    set("S18D", Sum32({g("S1D"), g("S2D"), g("S3D"), g("S4D"), g("S5D"), g("S6D"), g("S7D"), g("S14D")}));
    // May be negative: rows 29 and 36 floor it.
    set("S21B", Sum32({g("S18D"), -g("S20B")}));
    set("S22B", g("S22A"));
    set("S23B", ApplyRate(Fraction(g("S23A")), kAllowanceFactor));
    set("S24B", ApplyRate(Fraction(g("S24A")), kAllowanceFactor));
    set("S25B", Sum32({g("S22B"), -g("S23B"), -g("S24B")}));
    // The allowance still claimed defaults to the most that can be used: the base plus the contributions
    // of row 30 taken back to a base, but not more than what is left of it. A typed positive amount up to
    // that limit is kept.
    const std::int64_t usable = ApplyRate(Fraction(g("S30B")), kTaxToBase) + g("S18D");
    if (shared)
        // Only his own share: what the row holds, within what can be used and what is left.
        set("S26B", std::max<std::int64_t>(0, std::min({g("S26B"), usable, g("S25B")})));
    else if (!(g("S26B") > 0 && g("S26B") <= usable))
        set("S26B", std::min(usable, g("S25B")));
    set("S27B", std::min(g("S26B"), g("S21B")));
    set("S28B", std::max<std::int64_t>(Sum32({g("S26B"), -g("S27B")}), 0));
    set("S29B", std::max<std::int64_t>(Sum32({g("S21B"), -g("S27B")}), 0));
    // No allowance left for the contributions: rows 30 and 31 stay empty until the next compilation.
    if (g("S28B") == 0) {
        set("S30B", 0);
        set("S31B", 0);
    }
    set("S32B", std::min(g("S31B"), tax(g("S28B"))));
    set("S36C", std::max<std::int64_t>(g("S29B"), 0));
    set("S40C", tax(g("S36C")));
    set("S44C", g("S40C"));
    set("S56A", tax(g("S56B")));
    set("S178D", Sum32({g("S165D"), g("S167D"), g("S173D")}));
    set("S178E", Sum32({g("S165E"), g("S167E"), g("S173E")}));
    set("S47C", g("S45C"));
    set("S48C", std::max<std::int64_t>(Sum32({g("S44C"), -g("S47C")}), 0));
    set("S61C", Sum32({g("S48C"), g("S178E")}));
    set("S69B", Sum32({g("S65B"), g("S66B"), g("S67B")}));
    set("S76C", Sum32({g("S32B"), g("S69B")}));
    set("S79C", std::max<std::int64_t>(Sum32({g("S61C"), -g("S76C")}), 0));
    set("S80C", std::max<std::int64_t>(Sum32({g("S76C"), -g("S61C")}), 0));
    values = v;
}

void CalcM29DerivedRows(DataSet& m29, bool shared) {
    M29Values values = ReadM29Record(m29);
    CalcM29DerivedRows(values, shared);
    WriteM29Record(values, m29);
}

QSet<QString> AllowanceSharers(TDM1& dm) {
    ListStatement statement;
    statement.lines << QStringLiteral("Select NY_DGTORZSSZAM From '%1'").arg(dm.TableNyilat.tableName())
                    << QStringLiteral("Where NY_S155KOZOSERV = :jelolt Or NY_S155MEGOSZT = :jelolt Or "
                                      "NY_S156KOZOSERV = :jelolt Or NY_S156MEGOSZT = :jelolt");
    statement.values.emplace_back(QStringLiteral("jelolt"), QStringLiteral("I"));
    // Held while the statement steps: the table's handle need not be open to keep the database.
    const std::shared_ptr<Database> db = dm.TableNyilat.database();
    Statement st = PrepareListStatement(*db, statement);
    QSet<QString> sharers;
    while (st.step()) sharers.insert(st.value(0).toString());
    return sharers;
}

int RenumberM29Rows(Table& m29, const QSet<QString>& sharers) {
    // The rows in the order they are numbered: by tax id, and in stored order within one tax id.
    struct Entry {
        QByteArray taxId;
        Bookmark row;
    };
    std::vector<Entry> rows;
    const Field& taxId = m29.fieldByName(QStringLiteral("M29_DGADOAZ"));
    for (m29.first(); !m29.eof(); m29.next()) rows.push_back({taxId.asString().toUtf8(), m29.bookmark()});
    std::stable_sort(rows.begin(), rows.end(), [](const Entry& a, const Entry& b) { return a.taxId < b.taxId; });

    QHash<QString, int> counters;
    Field& kind = m29.fieldByName(QStringLiteral("M29_JELLEG"));
    Field& number = m29.fieldByName(QStringLiteral("M29_SORSZAM"));
    const Field& employee = m29.fieldByName(QStringLiteral("M29_DGTORZSSZAM"));
    // Every sheet or none: numbers half given would count a kind twice or leave gaps.
    Transaction tx(m29.database());
    try {
        for (const Entry& e : rows) {
            m29.gotoBookmark(e.row);
            m29.edit();
            CalcM29DerivedRows(m29, sharers.contains(employee.asString()));
            // Only the kinds exactly as listed are numbered; anything else keeps its number.
            const QString k = kind.asString();
            if (M29Kinds().contains(k)) number.setAsInteger(++counters[k]);
            m29.post();
        }
    } catch (...) {
        if (m29.state() != DataSetState::Browse) m29.cancel();
        tx.rollback();
        try {
            m29.first();  // the handle shows the sheets as they are again
        } catch (...) {
            // The first failure is the one to tell.
        }
        throw;
    }
    tx.commit();
    m29.first();
    return static_cast<int>(rows.size());
}

void CopyM30ToM29(M29Values& sheet, const QHash<QString, std::int64_t>& certificate) {
    static const std::pair<const char*, const char*> kMap[] = {
        {"S1D", "S1D"},     {"S2B", "S2B"},     {"S2C", "S2C"},     {"S2D", "S2D"},     {"S3B", "S3B"},
        {"S3C", "S3C"},     {"S3D", "S3D"},     {"S4D", "S4D"},     {"S5D", "S5D"},     {"S6B", "S6B"},
        {"S6C", "S6C"},     {"S6D", "S6D"},     {"S7B", "S7B"},     {"S7D", "S7D"},     {"S8B", "S8B"},
        {"S8D", "S8D"},     {"S20B", "S611B"},  {"S14D", "S14D"},   {"S24A", "S913C"},  {"S45C", "S45B"},
        {"S55B", "S55B"},   {"S56A", "S56A"},   {"S56B", "S56B"},   {"S165D", "S165C"}, {"S167D", "S167C"},
        {"S173D", "S173C"}, {"S165E", "S165E"}, {"S167E", "S167E"}, {"S173E", "S173E"}, {"S65B", "S65B"},
        {"S67B", "S67E"},   {"S30B", "S913B"},  {"S31B", "S913D"},
    };
    M29Values v = sheet;
    auto add = [&](const QString& target, std::int64_t x) { v[target] = Fit32(v.value(target, 0) + x); };
    auto source = [&](const char* n) { return certificate.value(QStringLiteral("M30_") + QLatin1String(n), 0); };
    for (const auto& [target, from] : kMap) add(kPrefix + QLatin1String(target), source(from));
    add(QStringLiteral("M29_S24B"), ApplyRate(Fraction(source("S913C")), kAllowanceFactor));
    // No certificate row feeds row 66; it is only made non-blank.
    add(QStringLiteral("M29_S66B"), 0);
    sheet = v;
}

namespace {

// How many of the dependants have month code "1", "2" and "3" in the month (index 1 to 3).
std::array<std::int64_t, 4> CountCodes(const std::vector<DependantMonths>& dependants, int month) {
    std::array<std::int64_t, 4> count{0, 0, 0, 0};
    for (const DependantMonths& d : dependants)
        for (int code = 1; code <= 3; ++code)
            if (d[month] == QString::number(code)) ++count[code];
    return count;
}

}  // namespace

MonthAmounts FamilyAllowanceOfMonths(const std::vector<DependantMonths>& dependants,
                                     const FamilyAllowanceAmounts& amounts) {
    MonthAmounts months{};
    for (int m = 0; m < 12; ++m) {
        const std::array<std::int64_t, 4> count = CountCodes(dependants, m);
        // The amount per head depends on every counted dependant; code "2" only raises the count, and an
        // alternately cared-for child brings half (halves away from zero).
        const std::int64_t rate = MonthlyAllowance(amounts, count[1] + count[2] + count[3]);
        months[m] = Fit32(Fit32(rate * count[1]) + ApplyRate(Fraction(rate * count[3]), law::kAlternateCareShare));
    }
    return months;
}

void CountAllowanceMonths(M29Values& sheet, const std::vector<DependantMonths>& dependants,
                          const FamilyAllowanceAmounts& amounts) {
    M29Values v = sheet;
    for (int m = 0; m < 12; ++m) {
        const std::array<std::int64_t, 4> count = CountCodes(dependants, m);
        for (int code = 1; code <= 3; ++code) {
            if (count[code] > std::numeric_limits<std::int16_t>::max()) throw IntOverflowError();
            v[MonthCounter(m, code)] = count[code];
        }
    }
    std::int64_t allowance = 0;
    for (std::int64_t month : FamilyAllowanceOfMonths(dependants, amounts)) allowance = Fit32(allowance + month);
    v[QStringLiteral("M29_S22A")] = allowance;
    sheet = v;
}

namespace {

QString MonthsText(const std::vector<int>& months) {
    QStringList words;
    for (int m : months) words << HungarianMonthName(m + 1);
    return words.join(QStringLiteral(", "));
}

}  // namespace

FamilyAllowanceClaim ClaimedFamilyAllowance(const MonthAmounts& household, const FamilyAllowanceFacts& f) {
    FamilyAllowanceClaim claim;
    std::vector<int> uncovered;
    for (int m = 0; m < 12; ++m)
        if (f.granted[m] > household[m]) uncovered.push_back(m);
    if (!uncovered.empty()) {
        claim.leftOutBecause =
            QStringLiteral("a bérszámfejtés családi kedvezményt adott ezekben a hónapokban, de az Adó/Gyermekek "
                           "táblázat eltartottjai nem fedezik: %1. Az összesítés akkor készíti el az "
                           "adómegállapítását, ha a táblázat ezeket a hónapokat is lefedi (a gyermekek adatait a "
                           "bérszámfejtés nem tárolja).")
                .arg(MonthsText(uncovered));
        return claim;
    }
    const bool payrollShares = f.monthlyShare > 0 && f.monthlyShare < f.monthlyClaimable;
    // Without sharing he claims the household's amount of every month.
    claim.months = household;
    if (!f.sharingMarked) {
        if (payrollShares)
            claim.leftOutBecause =
                QStringLiteral("a bérszámfejtésben a családi kedvezménynek csak egy részét érvényesíti (havi %1 Ft "
                               "a számított %2 Ft-ból), de a nyilatkozatán (Adó/Nyilatkozat rögzítése, CSK lap) "
                               "nincs megosztás vagy közös érvényesítés jelölve, így nem dönthető el, a kedvezmény "
                               "mekkora része illeti meg. Rendezi, ha a CSK lapon jelöli a megosztást és a "
                               "hónapjait, majd újra összesít; ha egyedül érvényesíti, a Törzskezelés/Dolgozó ablak "
                               "\"Kedvezmények\" lapján a \"Családi kedvezmény :\" mezőbe a teljes összeget írja, "
                               "és a kedvezményt érintő hónapokat újra számfejti.")
                    .arg(f.monthlyShare)
                    .arg(f.monthlyClaimable);
        return claim;
    }
    std::vector<int> shared, otherAmount;
    for (int m = 0; m < 12; ++m)
        if (f.sharedMonths[m]) shared.push_back(m);
    if (shared.empty()) {
        claim.leftOutBecause = QStringLiteral(
            "a nyilatkozata (Adó/Nyilatkozat rögzítése, CSK lap) a családi kedvezmény megosztását vagy közös "
            "érvényesítését jelöli, de egy hónapot sem, így nem dönthető el, mely hónapokban illeti meg csak a "
            "része. Rendezi, ha a CSK lapon jelöli a megosztott hónapokat, majd újra összesít.");
        return claim;
    }
    const std::int64_t declaredShare = std::max<std::int64_t>(f.monthlyShare, 0);
    for (int m : shared) {
        claim.months[m] = 0;
        if (household[m] <= 0) continue;
        const bool written = f.grantWritten[m] || f.granted[m] != 0;
        // A month the payroll computed without the allowance: he took none of it then.
        if (f.computed[m] && !written) continue;
        std::int64_t share = std::max<std::int64_t>(f.granted[m], 0);
        // The payroll may have granted less than his share (the month's tax took no more), or not computed
        // the month at all: his share stands in for it, within what the household's month leaves beside
        // the others' grants, and only of the amount it was declared of.
        const std::int64_t room = std::max<std::int64_t>(household[m] - f.othersGranted[m], 0);
        const std::int64_t standIn = std::min(declaredShare, room);
        if (standIn > share) {
            if (household[m] != f.monthlyClaimable) {
                otherAmount.push_back(m);
                continue;
            }
            share = standIn;
        }
        claim.months[m] = share;
    }
    if (!otherAmount.empty()) {
        claim.leftOutBecause =
            QStringLiteral("a megosztott hónapok közül ezekben a bérszámfejtés nem adja meg a havi részét, és az "
                           "Adó/Gyermekek táblázat szerinti családi kedvezmény nem egyezik a dolgozónál számított "
                           "havi %1 Ft-tal, amelynek havi %2 Ft-ját érvényesíti, így a része nem állapítható meg: "
                           "%3. Rendezi, ha a Törzskezelés/Dolgozó ablak \"Kedvezmények\" lapján a \"Családi "
                           "kedvezmény :\" és a \"Számított érték :\" mezőt vagy az Adó/Gyermekek táblázatot javítja, "
                           "és ezeket a hónapokat újra számfejti; vagy ha a dolgozó maga nyújt be adóbevallást "
                           "(Adó/Nyilatkozat rögzítése).")
                .arg(f.monthlyClaimable)
                .arg(f.monthlyShare)
                .arg(MonthsText(otherAmount));
        return claim;
    }
    claim.shared = true;
    for (std::int64_t m : claim.months) claim.claim += m;
    return claim;
}

QString HouseholdOverclaimReason(const HouseholdShare& person, const HouseholdShare& partner) {
    // The months over the household's amount, grouped by the two amounts so that a whole year of the
    // same figures takes one line.
    struct Over {
        std::int64_t together, household;
        std::vector<int> months;
    };
    std::vector<Over> over;
    for (int m = 0; m < 12; ++m) {
        const std::int64_t together = person.claimed[m] + partner.claimed[m];
        const std::int64_t household = std::max(person.household[m], partner.household[m]);
        if (together <= household) continue;
        auto it = std::find_if(over.begin(), over.end(), [&](const Over& o) {
            return o.together == together && o.household == household;
        });
        if (it == over.end()) over.push_back({together, household, {m}});
        else it->months.push_back(m);
    }
    if (over.empty()) return QString();
    QStringList groups;
    for (const Over& o : over)
        groups << QStringLiteral("%1: együtt %2 Ft a háztartást megillető %3 Ft helyett")
                      .arg(MonthsText(o.months))
                      .arg(o.together)
                      .arg(o.household);
    return QStringLiteral("a családi kedvezményt egy háztartásban a cég dolgozójával (%1) osztja meg, és kettejük "
                          "része együtt ezekben a hónapokban több a háztartást megilletőnél: %2. Az összesítés akkor "
                          "készíti el az adómegállapítást, ha részeik együtt egyik hónapban sem haladják meg a "
                          "háztartásét. A megosztott hónapok részét a bérszámfejtés adja: rendezi, ha a "
                          "Törzskezelés/Dolgozó ablak \"Kedvezmények\" lapján a \"Családi kedvezmény :\" mezőben "
                          "javítja a havi részt, a felsorolt hónapokat újra számfejti, a megosztott hónapokat az "
                          "Adó/Nyilatkozat rögzítése CSK lapján jelöli, majd újra összesít; vagy ha a dolgozó maga "
                          "nyújt be adóbevallást (Adó/Nyilatkozat rögzítése).")
        .arg(partner.who, groups.join(QStringLiteral("; ")));
}

QString M29CompilationDoneText(const M29CompilationResult& result) {
    QString text = QStringLiteral("Az összesítés befejeződött!");
    if (result.leftOut.empty()) return text;
    QStringList lines;
    for (const M29LeftOut& l : result.leftOut) lines << QStringLiteral("%1: %2").arg(l.who, l.reason);
    text += QStringLiteral("\n\nNem készült adómegállapítás:\n");
    text += NamedThenCounted(lines, [&lines](qsizetype from) {
        return QStringLiteral("És még %1 dolgozó.").arg(lines.size() - from);
    });
    return text;
}

M29Values ReadM29Record(const DataSet& record) {
    M29Values values;
    for (const NumericField& f : NumericFields()) {
        const Field& field = record.fieldByName(f.name);
        if (!field.isNull()) values.insert(f.name, field.asInteger());
    }
    return values;
}

void WriteM29Record(const M29Values& values, DataSet& record) {
    for (const NumericField& f : NumericFields()) {
        const auto it = values.constFind(f.name);
        if (it == values.constEnd()) continue;
        const std::int64_t lo = f.small ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int32_t>::min();
        const std::int64_t hi = f.small ? std::numeric_limits<std::int16_t>::max() : std::numeric_limits<std::int32_t>::max();
        if (it.value() < lo || it.value() > hi) throw IntOverflowError();
    }
    for (const NumericField& f : NumericFields()) {
        Field& field = record.fieldByName(f.name);
        if (const auto it = values.constFind(f.name); it != values.constEnd())
            field.setAsInteger(it.value());
        else
            field.clear();
    }
}

namespace {

// The certificate fields the sheet takes.
const QStringList& CertificateFields() {
    static const QStringList fields = {
        "M30_S1D",   "M30_S2B",   "M30_S2C",   "M30_S2D",   "M30_S3B",   "M30_S3C",   "M30_S3D",   "M30_S4D",
        "M30_S5D",   "M30_S6B",   "M30_S6C",   "M30_S6D",   "M30_S7B",   "M30_S7D",   "M30_S8B",   "M30_S8D",
        "M30_S611B", "M30_S14D",  "M30_S913C", "M30_S45B",  "M30_S55B",  "M30_S56A",  "M30_S56B",  "M30_S165C",
        "M30_S167C", "M30_S173C", "M30_S165E", "M30_S167E", "M30_S173E", "M30_S65B",  "M30_S67E",  "M30_S913B",
        "M30_S913D"};
    return fields;
}

struct Sheet {
    QString taxId;
    QString employee;   // the first employee number met
    QString who;        // and his number and name, as the closing message names him
    QString carriedIn;  // M30_S0A of that certificate
    M29Values values;
    QStringList employees;  // every employee number whose certificate the sheet adds up
    FamilyAllowanceFacts allowance;  // of the first employee number; granted: of all of them
    // What the person claims of each month against the grid's amount.
    HouseholdShare share;
};

// The declaration's sharing fields of the family allowance: for 155 and 156 the joint claim, the sharing
// and the twelve months.
QStringList SharingFields() {
    QStringList fields;
    for (const char* row : {"155", "156"}) {
        const QString p = QStringLiteral("NY_S") + QLatin1String(row);
        fields << p + QStringLiteral("KOZOSERV") << p + QStringLiteral("MEGOSZT");
        for (const QString& m : kMonthNames) fields << p + m;
    }
    return fields;
}

// The declaration's sharing and the employee's own share, from a row that holds SharingFields(),
// DG_CSALKEDV and DG_CSALKEDVSZAM.
void ReadSharing(const DataSet& row, FamilyAllowanceFacts& f) {
    auto yes = [&row](const QString& field) { return row.fieldByName(field).asString() == QLatin1String("I"); };
    for (const char* number : {"155", "156"}) {
        const QString p = QStringLiteral("NY_S") + QLatin1String(number);
        if (!yes(p + QStringLiteral("KOZOSERV")) && !yes(p + QStringLiteral("MEGOSZT"))) continue;
        f.sharingMarked = true;
        for (int m = 0; m < 12; ++m)
            if (yes(p + kMonthNames[m])) f.sharedMonths[m] = true;
    }
    f.monthlyShare = RoundHalfAway(row.fieldByName(QStringLiteral("DG_CSALKEDV")).asFloat());
    f.monthlyClaimable = RoundHalfAway(row.fieldByName(QStringLiteral("DG_CSALKEDVSZAM")).asFloat());
}

// What the payroll says of one employee's months: the family allowance granted (item 314A), the months
// it wrote 314A in and the months it computed at all.
struct PayrollMonths {
    MonthAmounts granted{};
    std::array<bool, 12> grantWritten{};
    std::array<bool, 12> computed{};
};

QHash<QString, PayrollMonths> PayrollMonthsOfEmployees(TDM1& dm) {
    QHash<QString, PayrollMonths> months;
    Query& q = dm.Query1;
    {
        ListStatement statement;
        statement.lines << QStringLiteral("Select SF_DGTORZSSZAM, SF_HONAP, SF_OSSZEG From '%1'")
                               .arg(dm.TableSzamfejt.tableName());
        ListConditions where(statement);
        where.equals(QStringLiteral("SF_JCKOD"), QStringLiteral("314A"));
        SharedQueryUse use(q);
        OpenListStatement(q, statement);
        for (; !q.eof(); q.next()) {
            const int month = static_cast<int>(q.field(1).asInteger());
            if (month < 1 || month > 12) continue;
            PayrollMonths& p = months[q.field(0).asString()];
            p.granted[month - 1] += RoundHalfAway(q.field(2).asFloat());
            p.grantWritten[month - 1] = true;
        }
    }
    ListStatement statement;
    statement.lines << QStringLiteral("Select Distinct SF_DGTORZSSZAM, SF_HONAP From '%1'").arg(dm.TableSzamfejt.tableName());
    SharedQueryUse use(q);
    OpenListStatement(q, statement);
    for (; !q.eof(); q.next()) {
        const int month = static_cast<int>(q.field(1).asInteger());
        if (month >= 1 && month <= 12) months[q.field(0).asString()].computed[month - 1] = true;
    }
    return months;
}

// A member of a household as the month-by-month check sees him: every employee of the company, by tax id
// (employed now or gone, with a sheet or without), with the spouses his declaration names (155, 156), the
// tax ids of his dependants in the grid and what the payroll granted him.
struct HouseholdPerson {
    QString taxId;     // trimmed; empty: none stored
    QString employee;  // his first employee number
    QString who;
    QStringList employees;
    QSet<QString> spouseTaxIds;
    QSet<QString> childTaxIds;
    MonthAmounts granted{};
};

class Households {
public:
    Households(TDM1& dm, const QHash<QString, PayrollMonths>& payroll) {
        {
            ListStatement statement;
            statement.lines << QStringLiteral("Select DG_TORZSSZAM, DG_NEV, DG_ADOAZ, NY_S155HADOAZ, NY_S156HADOAZ")
                            << QStringLiteral("From '%1'").arg(dm.TableDolgozo.tableName())
                            << QStringLiteral("Left Join '%1'").arg(dm.TableNyilat.tableName())
                            << QStringLiteral("On DG_TORZSSZAM=NY_DGTORZSSZAM")
                            << QStringLiteral("Order By DG_ADOAZ, DG_TORZSSZAM");
            Query& q = dm.Query1;
            SharedQueryUse use(q);
            OpenListStatement(q, statement);
            for (; !q.eof(); q.next()) {
                const QString number = q.field(0).asString();
                const QString taxId = q.field(2).asString().trimmed();
                // Employees without a tax id are each a person of their own.
                const QString key = taxId.isEmpty() ? QStringLiteral("#") + number : taxId;
                auto it = byKey_.constFind(key);
                if (it == byKey_.constEnd()) {
                    it = byKey_.insert(key, static_cast<int>(people_.size()));
                    people_.push_back({taxId, number, EmployeeOwner(number, q.field(1).asString()), {}, {}, {}, {}});
                }
                HouseholdPerson& p = people_[it.value()];
                p.employees << number;
                byEmployee_.insert(number, it.value());
                for (int f = 3; f <= 4; ++f)
                    if (const QString id = q.field(f).asString().trimmed(); !id.isEmpty()) p.spouseTaxIds.insert(id);
                const PayrollMonths months = payroll.value(number);
                for (int m = 0; m < 12; ++m) p.granted[m] += months.granted[m];
            }
        }
        // A child only ever cared for alternately (code "3") links no one: its two parents each claim
        // their half, and are not one household for it.
        ListStatement statement;
        QStringList months;
        for (const QString& m : kMonthNames) months << QStringLiteral("M292_") + m;
        statement.lines << QStringLiteral("Select M292_DGTORZSSZAM, M292_ADOAZON, %1 From '%2'")
                               .arg(months.join(QStringLiteral(", ")), dm.TableM292.tableName());
        Query& q = dm.Query1;
        SharedQueryUse use(q);
        OpenListStatement(q, statement);
        for (; !q.eof(); q.next()) {
            const auto person = byEmployee_.constFind(q.field(0).asString());
            const QString id = q.field(1).asString().trimmed();
            if (person == byEmployee_.constEnd() || id.isEmpty()) continue;
            bool ownHousehold = false;
            for (int m = 2; m <= 13; ++m)
                if (const QString code = q.field(m).asString(); code == QLatin1String("1") || code == QLatin1String("2"))
                    ownHousehold = true;
            if (ownHousehold) people_[person.value()].childTaxIds.insert(id);
        }
        for (int i = 0; i < static_cast<int>(people_.size()); ++i) {
            for (const QString& id : people_[i].spouseTaxIds) naming_[id].insert(i);
            for (const QString& id : people_[i].childTaxIds) parents_[id].insert(i);
        }
    }

    // The person an employee number belongs to, or null.
    const HouseholdPerson* personOf(const QString& employee) const {
        const auto it = byEmployee_.constFind(employee);
        return it == byEmployee_.constEnd() ? nullptr : &people_[it.value()];
    }
    // The other members of the person's household, in the order they were read (tax-id order): those his
    // declaration names, those whose declaration names him, those with a dependant of his.
    std::vector<const HouseholdPerson*> partnersOf(const HouseholdPerson& p) const {
        QSet<int> found;
        for (const QString& id : p.spouseTaxIds)
            if (const auto it = byKey_.constFind(id); it != byKey_.constEnd()) found.insert(it.value());
        if (!p.taxId.isEmpty()) found.unite(naming_.value(p.taxId));
        for (const QString& id : p.childTaxIds) found.unite(parents_.value(id));
        found.remove(static_cast<int>(&p - people_.data()));
        std::vector<int> order(found.begin(), found.end());
        std::sort(order.begin(), order.end());
        std::vector<const HouseholdPerson*> partners;
        for (int i : order) partners.push_back(&people_[i]);
        return partners;
    }

private:
    std::vector<HouseholdPerson> people_;
    QHash<QString, int> byKey_, byEmployee_;
    QHash<QString, QSet<int>> naming_, parents_;
};

// The employees of both ranges with payroll this year whom no certificate brought into the run, each
// with the reason, in tax-id order; `compiled` are the employee numbers the run took up.
std::vector<std::pair<QString, M29LeftOut>> EmployeesNotTakenUp(TDM1& dm, const M29CompilationSelection& s,
                                                                 const QSet<QString>& compiled) {
    ListStatement statement;
    statement.lines << QStringLiteral("Select DG_TORZSSZAM, DG_NEV, DG_ADOAZ, DG_KILEPDAT, NY_DGTORZSSZAM, "
                                      "NY_ONADOZO, M30_DGTORZSSZAM")
                    << QStringLiteral("From '%1'").arg(dm.TableDolgozo.tableName())
                    << QStringLiteral("Left Join '%1'").arg(dm.TableNyilat.tableName())
                    << QStringLiteral("On DG_TORZSSZAM=NY_DGTORZSSZAM")
                    << QStringLiteral("Left Join '%1'").arg(dm.TableM30.tableName())
                    << QStringLiteral("On DG_TORZSSZAM=M30_DGTORZSSZAM");
    ListConditions where(statement);
    where.fixed(QStringLiteral("DG_TORZSSZAM In (Select SF_DGTORZSSZAM From '%1')").arg(dm.TableSzamfejt.tableName()));
    where.range(QStringLiteral("DG_ADOAZ"), s.taxIdFrom, s.taxIdTo);
    where.range(QStringLiteral("DG_MHKOD"), s.workplaceFrom, s.workplaceTo);
    statement.lines << QStringLiteral("Order By DG_ADOAZ, DG_TORZSSZAM");
    // The certificate of the year is made only for those employed at its end.
    const DateTime yearEnd = EncodeDate(ProcessingYear().toInt(), 12, 31);
    Query& q = dm.Query1;
    SharedQueryUse use(q);
    OpenListStatement(q, statement);
    std::vector<std::pair<QString, M29LeftOut>> left;
    for (; !q.eof(); q.next()) {
        const QString number = q.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString();
        if (compiled.contains(number)) continue;
        QString reason;
        const QString assessed = q.fieldByName(QStringLiteral("NY_ONADOZO")).asString();
        const Field& exit = q.fieldByName(QStringLiteral("DG_KILEPDAT"));
        if (q.fieldByName(QStringLiteral("NY_DGTORZSSZAM")).isNull())
            reason = QStringLiteral("nincs nyilatkozata (Adó/Nyilatkozat rögzítése).");
        else if (assessed == QLatin1String("I"))
            reason = QStringLiteral("a nyilatkozata szerint adóbevallást nyújt be, vagy adóját az APEH állapítja "
                                    "meg (Adó/Nyilatkozat rögzítése).");
        else if (assessed != QLatin1String("N"))
            reason = QStringLiteral("a nyilatkozatán nincs megadva, hogy adóbevallást nyújt-e be, vagy adóját a "
                                    "munkáltató állapítja meg (Adó/Nyilatkozat rögzítése).");
        else if (!q.fieldByName(QStringLiteral("M30_DGTORZSSZAM")).isNull())
            continue;  // the run's own query takes every such employee up
        else if (!exit.isNull() && exit.asDateTime() < yearEnd)
            reason = QStringLiteral("az év vége előtt kilépett (%1), ezért nincs M30 igazolása: az M30 összesítés "
                                    "csak az év végén munkaviszonyban álló dolgozóknak készít igazolást.")
                         .arg(DateToTextOrEmpty(exit.asDateTime()));
        else
            reason = QStringLiteral("nincs M30 igazolása (Adó/M30 összesítés).");
        left.push_back({q.fieldByName(QStringLiteral("DG_ADOAZ")).asString(),
                        {EmployeeOwner(number, q.fieldByName(QStringLiteral("DG_NEV")).asString()), reason}});
    }
    return left;
}

std::vector<DependantMonths> DependantsOf(TDM1& dm, const QString& employee) {
    ListStatement statement;
    QStringList months;
    for (const QString& m : kMonthNames) months << QStringLiteral("M292_") + m;
    statement.lines << QStringLiteral("Select %1 From '%2'").arg(months.join(QStringLiteral(", ")),
                                                                   dm.TableM292.tableName());
    ListConditions where(statement);
    where.equals(QStringLiteral("M292_DGTORZSSZAM"), employee);
    Query& q = dm.Query1;
    SharedQueryUse use(q);
    OpenListStatement(q, statement);
    std::vector<DependantMonths> dependants;
    for (; !q.eof(); q.next()) {
        DependantMonths d;
        for (int m = 0; m < 12; ++m) d[m] = q.field(m).asString();
        dependants.push_back(d);
    }
    return dependants;
}

// Deletes the sheets the run rebuilds: kind "E" of every person with an employee inside both ranges.
void DeleteRebuiltSheets(TDM1& dm, const M29CompilationSelection& s) {
    ListStatement statement;
    statement.lines << QStringLiteral("Delete From '%1'").arg(dm.TableM29.tableName())
                    << QStringLiteral("Where M29_DGADOAZ In (Select DG_ADOAZ From '%1'").arg(dm.TableDolgozo.tableName());
    ListConditions where(statement);
    where.range(QStringLiteral("DG_ADOAZ"), s.taxIdFrom, s.taxIdTo);
    where.range(QStringLiteral("DG_MHKOD"), s.workplaceFrom, s.workplaceTo);
    statement.lines << QStringLiteral(") And M29_JELLEG = :jelleg");
    statement.values.emplace_back(QStringLiteral("jelleg"), QStringLiteral("E"));
    Query& q = dm.Query1;
    SharedQueryUse use(q);
    q.sql() << statement.lines;
    for (const auto& [name, value] : statement.values) BindVariant(q.paramByName(name), value);
    q.execSQL();
}

// The sheets of the selection, one a tax id, from the certificates (M30) of those who asked the employer to
// assess their tax, in tax-id order; `takenUp` gets every employee number a sheet adds up. The sheet table
// takes no control character: a tax id holding one stops the run before a sheet is deleted or written,
// naming every such employee.
std::vector<Sheet> CertificateSheets(TDM1& dm, const M29CompilationSelection& s, QSet<QString>& takenUp) {
    ListStatement statement;
    statement.lines << QStringLiteral("Select M30_DGTORZSSZAM, M30_S0A, %1, DG_ADOAZ, DG_NEV, DG_CSALKEDV, "
                                      "DG_CSALKEDVSZAM, NY_S155HADOAZ, NY_S156HADOAZ, %2")
                           .arg(CertificateFields().join(QStringLiteral(", ")), SharingFields().join(QStringLiteral(", ")))
                    << QStringLiteral("From '%1'").arg(dm.TableM30.tableName())
                    << QStringLiteral("Join '%1'").arg(dm.TableDolgozo.tableName())
                    << QStringLiteral("On M30_DGTORZSSZAM=DG_TORZSSZAM")
                    << QStringLiteral("Join '%1'").arg(dm.TableNyilat.tableName())
                    << QStringLiteral("On M30_DGTORZSSZAM=NY_DGTORZSSZAM");
    ListConditions where(statement);
    // Only those who asked the employer to assess their tax.
    where.equals(QStringLiteral("NY_ONADOZO"), QStringLiteral("N"));
    where.range(QStringLiteral("DG_ADOAZ"), s.taxIdFrom, s.taxIdTo);
    where.range(QStringLiteral("DG_MHKOD"), s.workplaceFrom, s.workplaceTo);
    statement.lines << QStringLiteral("Order By DG_ADOAZ, M30_DGTORZSSZAM");

    std::vector<Sheet> sheets;
    StoredTextCheck texts(StoredTextTarget::Compilation);
    {
        QHash<QString, int> byTaxId;
        Query& q = dm.Query1;
        SharedQueryUse use(q);
        OpenListStatement(q, statement);
        for (; !q.eof(); q.next()) {
            const QString taxId = q.fieldByName(QStringLiteral("DG_ADOAZ")).asString();
            const QString number = q.fieldByName(QStringLiteral("M30_DGTORZSSZAM")).asString();
            const QString who = EmployeeOwner(number, q.fieldByName(QStringLiteral("DG_NEV")).asString());
            texts.text(who, EmployeeTextField(QStringLiteral("DG_ADOAZ")), taxId);
            auto it = byTaxId.constFind(taxId);
            if (it == byTaxId.constEnd()) {
                it = byTaxId.insert(taxId, static_cast<int>(sheets.size()));
                Sheet sheet;
                sheet.taxId = taxId;
                sheet.employee = number;
                sheet.who = who;
                sheet.carriedIn = q.fieldByName(QStringLiteral("M30_S0A")).asString();
                ReadSharing(q, sheet.allowance);
                sheets.push_back(sheet);
            }
            Sheet& sheet = sheets[it.value()];
            sheet.employees << number;
            takenUp.insert(number);
            QHash<QString, std::int64_t> certificate;
            for (const QString& name : CertificateFields()) {
                const Field& f = q.fieldByName(name);
                if (!f.isNull()) certificate.insert(name, f.asInteger());
            }
            CopyM30ToM29(sheet.values, certificate);
        }
    }
    texts.refuseIfAny();
    return sheets;
}

// A failure while the family allowance's months are read: the run stops, the sheets as they were.
M29MonthsError MonthsFailed(const std::exception& e) {
    return M29MonthsError(WorkTableFailureText(
        QStringLiteral("HIBA történt a Családi Kedvezményre jogosító hónapok mágállapításakor!"), FailureWhat(e)));
}

// The family allowance of each sheet: what the payroll granted in each month (to the sheet's own employee
// numbers, and to the household's partners), the grid's months and the claim they make. A sheet whose
// claim cannot stand is left out, its reason in `leftOut` under its first employee number; the others
// come back with their share and their allowance rows.
std::vector<Sheet> SheetsWithTheirAllowance(TDM1& dm, std::vector<Sheet>& sheets,
                                            const QHash<QString, PayrollMonths>& payroll, const Households& households,
                                            const FamilyAllowanceAmounts& allowances, QHash<QString, QString>& leftOut) {
    std::vector<Sheet> made;
    for (Sheet& sheet : sheets) {
        for (const QString& number : sheet.employees) {
            const PayrollMonths months = payroll.value(number);
            for (int m = 0; m < 12; ++m) {
                sheet.allowance.granted[m] += months.granted[m];
                sheet.allowance.grantWritten[m] = sheet.allowance.grantWritten[m] || months.grantWritten[m];
                sheet.allowance.computed[m] = sheet.allowance.computed[m] || months.computed[m];
            }
        }
        if (const HouseholdPerson* person = households.personOf(sheet.employee))
            for (const HouseholdPerson* partner : households.partnersOf(*person))
                for (int m = 0; m < 12; ++m) sheet.allowance.othersGranted[m] += partner->granted[m];
        try {
            const std::vector<DependantMonths> dependants = DependantsOf(dm, sheet.employee);
            const MonthAmounts household = FamilyAllowanceOfMonths(dependants, allowances);
            const FamilyAllowanceClaim claim = ClaimedFamilyAllowance(household, sheet.allowance);
            if (!claim.leftOutBecause.isEmpty()) {
                leftOut.insert(sheet.employee, claim.leftOutBecause);
                continue;
            }
            sheet.share = {sheet.who, claim.months, household};
            CountAllowanceMonths(sheet.values, dependants, allowances);
            // A shared allowance: the year's share less the part of it the contributions took (row 24).
            if (claim.shared)
                sheet.values[QStringLiteral("M29_S26B")] =
                    Fit32(std::max<std::int64_t>(0, claim.claim - sheet.values.value(QStringLiteral("M29_S24B"), 0)));
        } catch (const std::exception& e) {
            // A sheet without its months would be a wrong figure: nothing is written, the sheets stay.
            throw MonthsFailed(e);
        }
        made.push_back(sheet);
    }
    return made;
}

// Each claim stands on its own; only the household's members together show its allowance taken twice.
// Every month is checked against every other member, with his claim where he gets a sheet and with what
// the payroll granted him where he does not (he files his own return, is left out for another reason,
// or has left). Members who both get a sheet are both left out until their shares fit; the reason goes
// to `leftOut`.
std::vector<Sheet> WithoutHouseholdOverclaims(TDM1& dm, const std::vector<Sheet>& made, const Households& households,
                                              const FamilyAllowanceAmounts& allowances,
                                              QHash<QString, QString>& leftOut) {
    QHash<const HouseholdPerson*, int> madeOf;  // the person -> his sheet in `made`
    for (size_t i = 0; i < made.size(); ++i)
        if (const HouseholdPerson* p = households.personOf(made[i].employee)) madeOf.insert(p, static_cast<int>(i));
    std::vector<Sheet> kept;
    for (size_t i = 0; i < made.size(); ++i) {
        QString reason;
        const HouseholdPerson* person = households.personOf(made[i].employee);
        if (person)
            for (const HouseholdPerson* partner : households.partnersOf(*person)) {
                HouseholdShare other;
                if (const auto j = madeOf.constFind(partner); j != madeOf.constEnd()) {
                    other = made[j.value()].share;
                } else {
                    try {
                        other = {partner->who, partner->granted,
                                 FamilyAllowanceOfMonths(DependantsOf(dm, partner->employee), allowances)};
                    } catch (const std::exception& e) {
                        throw MonthsFailed(e);
                    }
                }
                reason = HouseholdOverclaimReason(made[i].share, other);
                if (!reason.isEmpty()) break;
            }
        if (reason.isEmpty())
            kept.push_back(made[i]);
        else
            leftOut.insert(made[i].employee, reason);
    }
    return kept;
}

// Everyone of the ranges with payroll this year who gets no sheet, with the reason, in tax-id order: those
// the run did not take up, and those the family allowance left out (`allowanceLeftOut`).
std::vector<M29LeftOut> NamedLeftOut(TDM1& dm, const M29CompilationSelection& s, const QSet<QString>& takenUp,
                                     const std::vector<Sheet>& sheets, const QHash<QString, QString>& allowanceLeftOut) {
    std::vector<std::pair<QString, M29LeftOut>> leftOut = EmployeesNotTakenUp(dm, s, takenUp);
    for (const Sheet& sheet : sheets)
        if (allowanceLeftOut.contains(sheet.employee))
            leftOut.push_back({sheet.taxId, {sheet.who, allowanceLeftOut.value(sheet.employee)}});
    std::stable_sort(leftOut.begin(), leftOut.end(), [](const auto& a, const auto& b) {
        return a.first.toUtf8() < b.first.toUtf8();
    });
    std::vector<M29LeftOut> named;
    for (auto& [taxId, l] : leftOut) named.push_back(l);
    return named;
}

// The selection's sheets of kind "E" replaced by the made ones and every sheet renumbered, in one
// transaction. Returns how many were written.
int WriteSheets(TDM1& dm, const M29CompilationSelection& s, const std::vector<Sheet>& made,
                const QSet<QString>& sharers) {
    Table& m29 = dm.TableM29;
    m29.close();
    m29.setReadOnly(false);
    struct Closed {
        Table& t;
        ~Closed() {
            if (t.active() && t.state() != DataSetState::Browse) t.cancel();
            t.close();
        }
    } closed{m29};
    Transaction tx(m29.database());
    DeleteRebuiltSheets(dm, s);
    m29.open();
    int written = 0;
    for (const Sheet& sheet : made) {
        m29.append();
        m29.fieldByName(QStringLiteral("M29_DGADOAZ")).setAsString(sheet.taxId);
        m29.fieldByName(QStringLiteral("M29_DGTORZSSZAM")).setAsString(sheet.employee);
        m29.fieldByName(QStringLiteral("M29_JELLEG")).setAsString(QStringLiteral("E"));
        m29.fieldByName(QStringLiteral("M29_HOZOTTJOV")).setAsString(sheet.carriedIn);
        WriteM29Record(sheet.values, m29);
        m29.post();
        ++written;
    }
    RenumberM29Rows(m29, sharers);
    tx.commit();
    return written;
}

}  // namespace

M29CompilationResult CompileM29(TDM1& dm, const M29CompilationSelection& s) {
    M29CompilationResult result;
    dm.Query1.close();
    dm.Query1.setDatabaseName(dm.TableSzamfejt.databaseName());
    // Every read of the run under one lock; writing the sheets ends it.
    const ReadTogether together(dm.TableSzamfejt.database());

    QSet<QString> takenUp;
    std::vector<Sheet> sheets = CertificateSheets(dm, s, takenUp);
    const FamilyAllowanceAmounts allowances = ReadFamilyAllowanceAmounts(dm);
    const QHash<QString, PayrollMonths> payroll = PayrollMonthsOfEmployees(dm);
    // The grid and the households read for the months: a failure stops the run as the months' does.
    std::optional<Households> read;
    try {
        read.emplace(dm, payroll);
    } catch (const std::exception& e) {
        throw MonthsFailed(e);
    }
    const Households& households = *read;
    // The sheets the family allowance leaves out, by their first employee number.
    QHash<QString, QString> allowanceLeftOut;
    const std::vector<Sheet> made = WithoutHouseholdOverclaims(
        dm, SheetsWithTheirAllowance(dm, sheets, payroll, households, allowances, allowanceLeftOut), households,
        allowances, allowanceLeftOut);
    result.leftOut = NamedLeftOut(dm, s, takenUp, sheets, allowanceLeftOut);
    result.sheets = WriteSheets(dm, s, made, AllowanceSharers(dm));
    return result;
}

}  // namespace dv
