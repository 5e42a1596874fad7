/*
 * Writes a sole trader's monthly return (form 1658) as a form-import sheet. WriteSoleTraderReturn
 * lets WriteFormImportFile open the file and calls WriteSoleTraderSheet inside it. That function
 * reads the company row and the owner's stored record, checks their texts, then sums the owner's
 * payroll rows of the month range by pay element. Everything derived goes into SheetFacts, and
 * tables of Item map each field id to a function of those facts. WriteItems writes a table under a
 * page prefix and skips TaxDue items when no tax is due. Page 0E is written by hand from the
 * contribution rows. The remaining functions look up the company, the owner by tax id and the
 * owner's latest month, and build the file name.
 */
#include "monthly/SoleTraderReturn.h"

#include <QDate>
#include <algorithm>
#include <QVariant>
#include <map>
#include <stdexcept>
#include <vector>

#include "core/LegalRates.h"
#include "core/Catalogue.h"
#include "core/FixedWidth.h"
#include "core/MasterDataCaptions.h"
#include "core/MonthCopies.h"
#include "core/StoredText.h"
#include "formxml/FormImportXml.h"
#include "platform/base/Dates.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/text/CodePage.h"

namespace dv {

namespace {

// A company's table; the code becomes part of the SQL text, so it must be a plain code.
QString CompanyTable(const char* base, const QString& companyCode) {
    // The code is spliced into the SQL text, so only 1 to 3 ASCII letters or digits pass: "A1" is
    // accepted, "AB-" throws invalid_argument before any query runs.
    if (companyCode.isEmpty() || companyCode.size() > 3 ||
        std::any_of(companyCode.begin(), companyCode.end(), [](QChar ch) { return !ch.isLetterOrNumber() || ch.unicode() > 0x7F; }))
        throw std::invalid_argument("Invalid company code: " + companyCode.toStdString());
    return CompanyTableName(QString::fromLatin1(base), companyCode);
}

QString Text(const QVariant& v) {
    // A null column gives an empty string rather than the text of a null value.
    return v.isNull() ? QString() : v.toString();
}

Fraction Amount(const QVariant& v) {
    // A null amount gives a default Fraction, the same value the sums below start from.
    return v.isNull() ? Fraction() : Fraction::FromDouble(v.toDouble());
}

QString Whole(const Fraction& f) {
    // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
    return QString::number(f.roundHalfAway());
}

// A stored date as YYYYMMDD; empty for an empty date.
QString CompactDate(const QVariant& v) {
    // Only the first ten characters are parsed as an ISO date, so a trailing time part is ignored;
    // anything that does not parse gives an empty string.
    const QDate d = QDate::fromString(Text(v).left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString FourDigits(int n) {
    // Pads to four digits: 7 gives "0007".
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// One row of a query as field name -> value; an empty map when there is no row.
std::map<QString, QVariant> FirstRow(Database& db, const QString& sql, const std::vector<QVariant>& values) {
    // Only the first row is read, keyed by column name; if two columns share a name, the later one
    // wins.
    auto st = db.prepare(sql);
    st.bindAll(values);
    std::map<QString, QVariant> row;
    if (st.step())
        for (int i = 0; i < st.columnCount(); ++i)
            row[st.columnName(i)] = st.value(i);
    return row;
}

struct PayrollRow {
    QString payElement;
    Fraction amount;            // SF_OSSZEG
    Fraction contributionBase;  // SF_JARALAP
    QVariant from, to;
    QVariant contributionCode;  // JC_JARULKOD; null when the pay element is unknown
};

bool IsContributionRow(const PayrollRow& r) {
    // The codes are compared as text, so a null code or "00" is not a contribution row, while "01"
    // or "A1" is.
    return !r.contributionCode.isNull() && r.contributionCode.toString() > QLatin1String("00");
}

// The owner's payroll rows of the range, in the payroll's working order.
std::vector<PayrollRow> OwnerRows(Database& db, const SoleTraderRequest& r) {
    const QString payroll = CompanyTable("Szamfejt", r.companyCode);
    const QString elements = CompanyTable("Jogcim", r.companyCode);
    // With the left join, a payroll row whose pay element is missing from the element table still
    // comes back, with a null contribution code.
    auto st = db.prepare(QStringLiteral("SELECT S.SF_JCKOD, S.SF_OSSZEG, S.SF_JARALAP, S.SF_TOL, S.SF_IG, J.JC_JARULKOD "
                                        "FROM %1 S LEFT JOIN %2 J ON J.JC_KOD = S.SF_JCKOD "
                                        "WHERE S.SF_DGTORZSSZAM = ? AND S.SF_HONAP >= ? AND S.SF_HONAP <= ? "
                                        "ORDER BY S.SF_HONAP, S.SF_KIFIZDAT, S.SF_SORSZAM, S.rowid")
                             .arg(payroll, elements));
    // Both ends of the month range are included.
    st.bindAll({r.ownerNumber, r.firstMonth, r.lastMonth});
    std::vector<PayrollRow> rows;
    while (st.step())
        rows.push_back({Text(st.value(0)), Amount(st.value(1)), Amount(st.value(2)), st.value(3), st.value(4),
                        st.value(5)});
    return rows;
}

// The sums of the range by pay element.
class PayElementSums {
public:
    // Keeps only a reference, so the rows must outlive the sums; WriteSoleTraderSheet keeps both
    // in the same scope.
    explicit PayElementSums(const std::vector<PayrollRow>& rows) : rows_(rows) {}

    // Adds the chosen member over the rows whose pay element equals the code exactly, with no
    // trimming.
    Fraction total(const char* code, Fraction PayrollRow::*field) const {
        Fraction sum;
        for (const PayrollRow& r : rows_)
            if (r.payElement == QLatin1String(code)) sum += r.*field;
        return sum;
    }
    // The rounded sum as text, empty when it rounds to 0.
    QString field(const char* code, Fraction PayrollRow::*f) const {
        // Rounding follows the summing, so 100.4 plus 100.4 gives 201, not 200.
        const std::int64_t whole = total(code, f).roundHalfAway();
        return whole == 0 ? QString() : QString::number(whole);
    }
    // A date of the first row of the pay element; empty when there is none.
    QString date(const char* code, QVariant PayrollRow::*f) const {
        // Takes the first matching row in the payroll's working order.
        for (const PayrollRow& r : rows_)
            if (r.payElement == QLatin1String(code)) return CompactDate(r.*f);
        return QString();
    }

private:
    const std::vector<PayrollRow>& rows_;
};

// Everything the sheet's fields are drawn from, read and summed once.
struct SheetFacts {
    // The maps are referenced, not copied, and must live as long as the facts do.
    const std::map<QString, QVariant>& company;
    const std::map<QString, QVariant>& owner;
    const PayElementSums& sums;
    // Made with the three references named; everything below starts empty and is filled in after.
    QString taxNumber{}, soleTraderTaxId{}, insuranceCode{}, title{}, family{}, given{};
    QString start{}, end{};  // the range's first and last day, YYYYMMDD
    bool singleMonth = false;
    Fraction a706{}, a707{}, a700{};  // the advances of the range ...
    Fraction s306{}, s307{}, s300{};  // ... and the contributions paid
    Fraction s146{};                  // the family allowance taken
    Fraction y{};                     // what the advances exceed the paid contributions by
    bool taxDue = false;
    Fraction allowance{};
    bool reachesMinimum = false;

    // map::at throws std::out_of_range for a column the row lacks; the company row comes from
    // SELECT *, and the owner row holds the stored copy's columns.
    QString c(const char* name) const { return Text(company.at(QString::fromLatin1(name))); }
    QString o(const char* name) const { return Text(owner.at(QString::fromLatin1(name))); }
    QString base(const char* code) const { return sums.field(code, &PayrollRow::contributionBase); }
    QString amount(const char* code) const { return sums.field(code, &PayrollRow::amount); }
};

// TaxDue items are written only when taxDue is set; Always items are written every time.
enum class When { Always, TaxDue };

struct Item {
    const char* id;  // after the page's prefix
    QString (*value)(const SheetFacts&);
    When when = When::Always;
    bool force = false;  // written even when empty
};

template <std::size_t N>
void WriteItems(FormImportXml& xml, const QString& prefix, const SheetFacts& f, const Item (&items)[N]) {
    // force is passed on so that an item flagged with it is written even when its value is empty.
    for (const Item& i : items)
        if (i.when == When::Always || f.taxDue) xml.field(prefix + QLatin1String(i.id), i.value(f), i.force);
}

using F = const SheetFacts&;

// The form's yes and no letters.
QString YesNo(bool yes) {
    return yes ? QStringLiteral("I") : QStringLiteral("N");
}

// Page 0A: the sole trader and the range.
const Item kPersonalPage[] = {
    {"C001A", [](F f) { return f.taxNumber; }},
    {"C002A", [](F f) { return f.soleTraderTaxId; }},
    {"C004A", [](F f) { return f.o("DG_OSTERMIGSZAM"); }},
    {"C005A", [](F f) { return f.o("DG_CSALGAZDNYILVSZAM"); }},
    {"C006A", [](F f) { return f.title; }},
    {"C007A", [](F f) { return f.family; }},
    {"C008A", [](F f) { return f.given; }},
    // The citizenship is written in Windows-1250 like every other text of the file: recoded to another
    // code page inside it, an accented letter would reach the tax authority as a different character.
    {"C009A",
     [](F f) { return TrimBlanks(f.o("DG_ALLAMP")).toUpper().left(2).leftJustified(2, QLatin1Char(' ')); }},
    {"C013A", [](F f) { return FamilyNamePart(f.o("DG_LEANYKNEV")); }},
    {"C014A", [](F f) { return GivenNamePart(f.o("DG_LEANYKNEV")); }},
    {"C015A", [](F f) { return f.o("DG_NEM"); }},
    {"C016A", [](F f) { return FamilyNamePart(f.o("DG_ANYJANEV")); }},
    {"C017A", [](F f) { return GivenNamePart(f.o("DG_ANYJANEV")); }},
    {"C018A", [](F f) { return f.o("DG_SZULHELY"); }},
    {"C019A", [](F f) { return CompactDate(f.owner.at(QStringLiteral("DG_SZULDAT"))); }},
    {"C020A", [](F f) { return f.c("CG_IRSZ"); }},
    {"C021A", [](F f) { return f.c("CG_VAROS"); }},
    {"C022A", [](F f) { return f.c("CG_KOZTER"); }},
    {"C023A", [](F f) { return f.c("CG_KOZTERJEL"); }},
    {"C024A", [](F f) { return f.c("CG_HAZSZ"); }},
    {"C025A", [](F f) { return f.c("CG_EPULET"); }},
    {"C026A", [](F f) { return f.c("CG_LEPCSOHAZ"); }},
    {"C027A", [](F f) { return f.c("CG_EMELET"); }},
    {"C028A", [](F f) { return f.c("CG_AJTO"); }},
    {"C040A", [](F f) { return f.c("CG_UGYINT"); }},
    {"C041A", [](F f) { return DigitsOnlyText(f.c("CG_TEL")); }},
    {"D001A", [](F f) { return f.start; }},
    {"D002A", [](F f) { return f.end; }},
    {"D004A", [](F f) { return f.singleMonth ? QStringLiteral("H") : QStringLiteral("N"); }},
    {"E001A", [](F) { return QStringLiteral("X"); }},
    {"E005A", [](F f) { return f.o("DG_TAJSZ"); }},
};

// The same eight items open pages 0C and 0E.
const Item kPageHeader[] = {
    {"B001A", [](F f) { return f.taxNumber; }},
    {"B002A", [](F f) { return f.soleTraderTaxId; }},
    {"B003A", [](F) { return QStringLiteral("1"); }},
    {"B004A", [](F f) { return f.start; }},
    {"B005A", [](F f) { return f.end; }},
    {"B006A", [](F f) { return f.o("DG_NYUGALKMIN2"); }},
    {"B007A", [](F f) { return f.insuranceCode; }},
    {"B008A", [](F) { return QStringLiteral("01"); }},
};

// Page 0C: the contributions and the tax of the range.
const Item kContributionPage[] = {
    {"C001A", [](F f) { return YesNo(f.taxDue); }},
    {"C002A", [](F f) { return YesNo(f.reachesMinimum); }},
    {"D0001CA", [](F f) { return f.base("330"); }},
    {"D0002CA", [](F f) { return f.amount("330"); }},
    {"D0005CA", [](F f) { return f.amount("330"); }},
    {"D0010CA", [](F f) { return Whole(f.allowance); }, When::TaxDue},
    {"D0011AA", [](F f) { return Whole(f.s146); }, When::TaxDue},
    {"D0011CA", [](F) { return QStringLiteral("0"); }, When::TaxDue},
    {"D0012AA", [](F f) { return Whole(f.allowance - f.s146); }, When::TaxDue},
    {"D0012CA", [](F f) { return QString::number(ApplyRate(f.allowance - f.s146, law::kIncomeTax)); },
     When::TaxDue},
    {"D0013CA", [](F f) { return Whole(f.y); }, When::TaxDue},
    {"D0014CA", [](F f) { return f.base("306"); }},
    {"D0015CA", [](F f) { return Whole(f.a706); }},
    {"D0016CA", [](F f) { return Whole(f.a706 - f.s306); }, When::TaxDue, true},
    {"D0017CA", [](F f) { return Whole(f.s306); }, When::Always, true},
    {"D0018CA", [](F f) { return Whole(f.a707); }},
    {"D0019CA", [](F f) { return Whole(f.a707 - f.s307); }, When::TaxDue, true},
    {"D0020CA", [](F f) { return Whole(f.s307); }, When::Always, true},
    {"D0021CA", [](F f) { return f.amount("304"); }},
    // The two pension bases are rounded each before they are added.
    {"D0022CA",
     [](F f) {
         // Rounding each base first can differ from rounding the sum: 0.5 and 0.5 give 1 + 1 = 2
         // rather than 1.
         const std::int64_t bases = f.sums.total("300", &PayrollRow::contributionBase).roundHalfAway() +
                                    f.sums.total("301", &PayrollRow::contributionBase).roundHalfAway();
         // A zero total leaves the field empty, as PayElementSums::field does.
         return bases == 0 ? QString() : QString::number(bases);
     }},
    {"D0023CA", [](F f) { return Whole(f.a700); }},
    {"D0024CA", [](F f) { return Whole(f.a700 - f.s300); }, When::TaxDue, true},
    {"D0025CA", [](F f) { return Whole(f.s300); }, When::Always, true},
    {"D0026CA", [](F f) { return Whole(f.y); }, When::TaxDue},
};

// The company's and the owner's texts the sheet carries (the sole trader's tax id is checked as one).
const char* const kCompanyTexts[] = {"CG_ADOSZAM", "CG_ALKMINADATSZ", "CG_IRSZ",      "CG_VAROS", "CG_KOZTER",
                                     "CG_KOZTERJEL", "CG_HAZSZ",      "CG_EPULET",    "CG_LEPCSOHAZ", "CG_EMELET",
                                     "CG_AJTO",    "CG_UGYINT"};
// These are checked under the owner's name and number, while the list above is checked under the
// company.
const char* const kOwnerTexts[] = {"DG_NEV",       "DG_TITULUS", "DG_OSTERMIGSZAM", "DG_CSALGAZDNYILVSZAM",
                                   "DG_ALLAMP",    "DG_LEANYKNEV", "DG_NEM",        "DG_ANYJANEV",
                                   "DG_SZULHELY",  "DG_TAJSZ",   "DG_NYUGALKMIN2"};

// Refuses, before the sheet is begun, every stored text of the company and the owner the file cannot
// carry; the return is filed under the sole trader's tax id, which must be ten digits.
void CheckSoleTraderTexts(const std::map<QString, QVariant>& company, const std::map<QString, QVariant>& owner) {
    // Unlike SheetFacts, a missing column reads as empty here instead of throwing.
    const auto text = [](const std::map<QString, QVariant>& row, const char* name) {
        const auto it = row.find(QString::fromLatin1(name));
        return it == row.end() ? QString() : Text(it->second);
    };
    // Each text is checked for what an XML file can carry, and refuseIfAny is called once, after
    // every text has been checked.
    StoredTextCheck check(StoredTextTarget::XmlFile);
    const QString firm = CompanyOwner();
    check.taxId(firm, CompanyTextField(QStringLiteral("CG_EVADOAZ")), text(company, "CG_EVADOAZ"), true);
    for (const char* f : kCompanyTexts) check.text(firm, CompanyTextField(QString::fromLatin1(f)), text(company, f));
    const QString person = EmployeeOwner(text(owner, "DG_TORZSSZAM"), text(owner, "DG_NEV"));
    for (const char* f : kOwnerTexts) check.text(person, EmployeeTextField(QString::fromLatin1(f)), text(owner, f));
    check.refuseIfAny();
}

}  // namespace

// Reads only the four columns of the company; there is no result when the company code matches no
// row.
std::optional<SoleTraderCompany> ReadSoleTraderCompany(Database& db, const QString& companyCode) {
    const auto row = FirstRow(db,
                              QStringLiteral("SELECT CG_EVADOAZ, CG_ALKMINADATSZ, CG_TEAOR, CG_FOTEV FROM Cegek "
                                             "WHERE CG_KOD = ?"),
                              {companyCode});
    if (row.empty()) return std::nullopt;
    return SoleTraderCompany{Text(row.at(QStringLiteral("CG_EVADOAZ"))), Text(row.at(QStringLiteral("CG_ALKMINADATSZ"))),
                             Text(row.at(QStringLiteral("CG_TEAOR"))), Text(row.at(QStringLiteral("CG_FOTEV")))};
}

std::optional<SoleTraderOwner> FindSoleTraderOwner(Database& db, const QString& companyCode,
                                                   const QString& soleTraderTaxId) {
    // A blank tax id returns nothing without running the query.
    if (TrimBlanks(soleTraderTaxId).isEmpty()) return std::nullopt;
    // Only an employee who has payroll rows is found. If several share the tax id, the lowest
    // record number is taken.
    auto st = db.prepare(QStringLiteral("SELECT DISTINCT D.DG_TORZSSZAM, D.DG_NEV FROM %1 D "
                                        "INNER JOIN %2 S ON S.SF_DGTORZSSZAM = D.DG_TORZSSZAM "
                                        "WHERE D.DG_ADOAZ = ? ORDER BY D.DG_TORZSSZAM")
                             .arg(CompanyTable("Dolgozo", companyCode),
                                  CompanyTable("Szamfejt", companyCode)));
    st.bind(1, soleTraderTaxId);
    if (!st.step()) return std::nullopt;
    return SoleTraderOwner{Text(st.value(0)), Text(st.value(1))};
}

int LatestOwnerMonth(Database& db, const QString& companyCode, const QString& ownerNumber) {
    auto st = db.prepare(QStringLiteral("SELECT MAX(SF_HONAP) FROM %1 WHERE SF_DGTORZSSZAM = ?")
                             .arg(CompanyTable("Szamfejt", companyCode)));
    st.bind(1, ownerNumber);
    // An owner with no payroll rows gives a null MAX, which is returned as 0.
    return st.step() && !st.value(0).isNull() ? st.value(0).toInt() : 0;
}

QString SoleTraderReturnFileName(const QString& folder, const QString& companyCode, const QString& firstMonth,
                                 const QString& lastMonth, const QString& kind) {
    // Without a company code there is no file name.
    if (companyCode.isEmpty()) return QString();
    // Months are trimmed and padded to two digits. Company "AB", months 1 to 3 and kind K give
    // folder + "ABEV_01_03_K.xml"; the folder is joined as it is, so it must end with a separator.
    auto month = [](const QString& m) { return m.trimmed().rightJustified(2, QLatin1Char('0')); };
    return folder + companyCode + QStringLiteral("EV_") + month(firstMonth) + QLatin1Char('_') + month(lastMonth) +
           QLatin1Char('_') + kind + QStringLiteral(".xml");
}

bool ListsContributionRow(const QString& payElement, const QString& besideChildCare) {
    if (payElement == QLatin1String("205"))
        return besideChildCare != QLatin1String("1") && besideChildCare != QLatin1String("3");
    if (payElement == QLatin1String("210"))
        return besideChildCare != QLatin1String("2") && besideChildCare != QLatin1String("3");
    return true;
}

void WriteSoleTraderSheet(Database& db, const SoleTraderRequest& r, FormImportXml& xml,
                          const std::function<void(int, int)>& step) {
    // Progress is reported as four phases out of 4, and only when a callback is given.
    auto phase = [&](int done) {
        if (step) step(done, 4);
    };
    const auto company = FirstRow(db, QStringLiteral("SELECT * FROM Cegek WHERE CG_KOD = ?"), {r.companyCode});
    // The sheet is not begun when the company row is missing.
    if (company.empty()) throw std::runtime_error((QStringLiteral("Nem található a(z) ") + r.companyCode + QStringLiteral(" cég.")).toStdString());
    // The owner as his record stood at the end of the range: a change dated after it (the family
    // allowance, the wage minimum he reaches, his child-care status) does not reach the range's return.
    std::map<QString, QVariant> owner;
    // For a last month of 1 to 12 the owner is taken from that month's copy; for any other value,
    // from the copy EmployeeCopyHeldOn returns for 0.
    MonthCopies copies(db, r.companyCode, r.year);
    const std::optional<StoredEmployeeCopy> current =
        r.lastMonth >= 1 && r.lastMonth <= 12 ? std::nullopt : EmployeeCopyHeldOn(db, r.companyCode, r.ownerNumber, 0);
    const StoredEmployeeCopy* copy = current ? &*current
                                     : r.lastMonth >= 1 && r.lastMonth <= 12 ? copies.of(r.ownerNumber, r.lastMonth)
                                                                             : nullptr;
    if (copy)
        for (qsizetype c = 0; c < copy->columns.size(); ++c) owner[copy->columns[c]] = copy->values[static_cast<size_t>(c)];
    // A missing or empty copy stops the sheet before anything is written.
    if (owner.empty()) throw std::runtime_error((QStringLiteral("Nem található a(z) ") + r.ownerNumber + QStringLiteral(" törzsszámú dolgozó.")).toStdString());
    // The texts are checked before the XML sheet is begun.
    CheckSoleTraderTexts(company, owner);
    // The wage minimum setting may be missing, in which case the map stays empty.
    const auto minimum = FirstRow(db,
                                  QStringLiteral("SELECT EK_ERTEKNUM FROM %1 WHERE EK_TIPUS = '0' AND EK_ERTEK = '32a'")
                                      .arg(CompanyTable("Ertekkeszlet", r.companyCode)),
                                  {});
    phase(1);
    const std::vector<PayrollRow> rows = OwnerRows(db, r);
    const PayElementSums sums(rows);
    phase(2);

    const auto text = [](const std::map<QString, QVariant>& row, const char* name) {
        return Text(row.at(QString::fromLatin1(name)));
    };
    const QDate start(r.year, r.firstMonth, 1);
    // A month outside 1 to 12 makes the date invalid, and the start or end field is then left
    // empty.
    const QDate end(r.year, r.lastMonth, r.lastMonth >= 1 && r.lastMonth <= 12 ? DaysInMonth(r.year, r.lastMonth) : 1);
    const auto amount = [&](const char* code) { return sums.total(code, &PayrollRow::amount); };

    SheetFacts f{.company = company, .owner = owner, .sums = sums};
    f.taxNumber = TrimBlanks(text(company, "CG_ADOSZAM"));
    f.soleTraderTaxId = TrimBlanks(text(company, "CG_EVADOAZ"));
    f.insuranceCode = TrimBlanks(text(company, "CG_ALKMINADATSZ"));
    f.title = TrimBlanks(text(owner, "DG_TITULUS"));
    f.family = FamilyNamePart(text(owner, "DG_NEV"));
    f.given = GivenNamePart(text(owner, "DG_NEV"));
    f.start = start.isValid() ? start.toString(QStringLiteral("yyyyMMdd")) : QString();
    f.end = end.isValid() ? end.toString(QStringLiteral("yyyyMMdd")) : QString();
    f.singleMonth = r.firstMonth == r.lastMonth;
    f.a706 = amount("706A");
    f.a707 = amount("707A");
    // The advance and paid pension amounts each combine two pay elements.
    f.a700 = amount("700A") + amount("701A");
    f.s306 = amount("306");
    f.s307 = amount("307");
    f.s300 = amount("300") + amount("301");
    f.s146 = amount("146");
    // The shortfalls of the three pairs offset each other. Advances 100 against 80 paid and 50
    // against 60 paid give Y = 20 - 10 = 10, so tax is due.
    f.y = (f.a706 - f.s306) + (f.a707 - f.s307) + (f.a700 - f.s300);
    // Z = Y / 0.15 is above 0 exactly when Y is.
    f.taxDue = f.y > Fraction();
    // The allowance is taken from the owner's record, not from the payroll.
    f.allowance = Amount(owner.at(QStringLiteral("DG_CSALKEDV")));
    // Without the guaranteed wage minimum in the settings the owner cannot be said to reach it.
    f.reachesMinimum = !minimum.empty() && !minimum.begin()->second.isNull() &&
                       Amount(owner.at(QStringLiteral("DG_VALLALKMINBER"))) >= Amount(minimum.begin()->second);
    const QString besideChildCare = text(owner, "DG_GYEDGYESMELLETTI");

    FormSheetHeader h;
    h.formId = QStringLiteral("1658");
    // The name is rebuilt from its family and given parts, and the outer blanks are trimmed.
    h.taxpayerName = TrimBlanks(f.family + QLatin1Char(' ') + f.given);
    h.taxpayerTaxNumber = f.taxNumber;
    h.taxpayerTaxId = f.soleTraderTaxId;
    h.period = FormSheetHeader::Period{FromQDate(start), FromQDate(end)};
    xml.setSubject(h.taxpayerName);
    xml.beginSheet(h);

    auto field = [&xml](const QString& id, const QString& value) { xml.field(id, value); };
    // Both the page header and the contribution items of 0C use the same prefix, so the header's B
    // items precede the C and D items on that page.
    WriteItems(xml, QStringLiteral("0A0001"), f, kPersonalPage);
    WriteItems(xml, QStringLiteral("0C0001"), f, kPageHeader);
    WriteItems(xml, QStringLiteral("0C0001"), f, kContributionPage);
    phase(3);

    // Page 0E: the periods of the contribution rows, at most 14; a row left out keeps its number.
    int contributionRows = 0;
    for (const PayrollRow& p : rows)
        if (IsContributionRow(p)) ++contributionRows;
    // Page 0E gets its header only when there is at least one contribution row.
    if (contributionRows > 0) WriteItems(xml, QStringLiteral("0E0001"), f, kPageHeader);
    int n = 1;
    // n counts every contribution row, including those ListsContributionRow leaves out, so a
    // skipped row leaves its number unused. The loop stops once n reaches 15, so at most 14
    // numbers are used, since 15 and 16 are taken below.
    for (const PayrollRow& p : rows) {
        if (n >= 15) break;
        if (!IsContributionRow(p)) continue;
        if (ListsContributionRow(p.payElement, besideChildCare)) {
            const QString id = QStringLiteral("0E0001C") + FourDigits(n);
            field(id + QStringLiteral("AA"), p.contributionCode.toString());
            field(id + QStringLiteral("BA"), CompactDate(p.from));
            field(id + QStringLiteral("CA"), CompactDate(p.to));
        }
        ++n;
    }
    if (besideChildCare == QLatin1String("1") || besideChildCare == QLatin1String("3")) {
        field(QStringLiteral("0E0001C0015BA"), sums.date("205", &PayrollRow::from));
        field(QStringLiteral("0E0001C0015CA"), sums.date("205", &PayrollRow::to));
    }
    if (besideChildCare == QLatin1String("2") || besideChildCare == QLatin1String("3")) {
        field(QStringLiteral("0E0001C0016BA"), sums.date("210", &PayrollRow::from));
        field(QStringLiteral("0E0001C0016CA"), sums.date("210", &PayrollRow::to));
    }
    xml.endSheet();
    phase(4);
}

bool WriteSoleTraderReturn(Database& db, const SoleTraderRequest& request, const QString& path,
                           const std::function<void(int, int)>& step) {
    // The callback writes the whole sheet, and the return value is what WriteFormImportFile
    // reports.
    return WriteFormImportFile(path, SkipRule::Empty,
                               [&](FormImportXml& xml) { WriteSoleTraderSheet(db, request, xml, step); });
}

}  // namespace dv
