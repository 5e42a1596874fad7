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
#include "formxml/FormImportXml.h"
#include "platform/base/Dates.h"
#include "platform/base/Rounding.h"
#include "platform/db/Database.h"
#include "platform/text/CodePage.h"

namespace dv {

namespace {

// A company's table; the code becomes part of the SQL text, so it must be a plain code.
QString CompanyTable(const char* base, const QString& companyCode) {
    if (companyCode.isEmpty() || companyCode.size() > 3 ||
        std::any_of(companyCode.begin(), companyCode.end(), [](QChar ch) { return !ch.isLetterOrNumber() || ch.unicode() > 0x7F; }))
        throw std::invalid_argument("Invalid company code: " + companyCode.toStdString());
    return CompanyTableName(QString::fromLatin1(base), companyCode);
}

QString Text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

Fraction Amount(const QVariant& v) {
    return v.isNull() ? Fraction() : Fraction::FromDouble(v.toDouble());
}

QString Whole(const Fraction& f) {
    return QString::number(f.roundHalfAway());
}

// A stored date as YYYYMMDD; empty for an empty date.
QString CompactDate(const QVariant& v) {
    const QDate d = QDate::fromString(Text(v).left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString FourDigits(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// One row of a query as field name -> value; an empty map when there is no row.
std::map<QString, QVariant> FirstRow(Database& db, const QString& sql, const std::vector<QVariant>& values) {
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
    return !r.contributionCode.isNull() && r.contributionCode.toString() > QLatin1String("00");
}

// The owner's payroll rows of the range, in the payroll's working order.
std::vector<PayrollRow> OwnerRows(Database& db, const SoleTraderRequest& r) {
    const QString payroll = CompanyTable("Szamfejt", r.companyCode);
    const QString elements = CompanyTable("Jogcim", r.companyCode);
    auto st = db.prepare(QStringLiteral("SELECT S.SF_JCKOD, S.SF_OSSZEG, S.SF_JARALAP, S.SF_TOL, S.SF_IG, J.JC_JARULKOD "
                                        "FROM %1 S LEFT JOIN %2 J ON J.JC_KOD = S.SF_JCKOD "
                                        "WHERE S.SF_DGTORZSSZAM = ? AND S.SF_HONAP >= ? AND S.SF_HONAP <= ? "
                                        "ORDER BY S.SF_HONAP, S.SF_KIFIZDAT, S.SF_SORSZAM, S.rowid")
                             .arg(payroll, elements));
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
    explicit PayElementSums(const std::vector<PayrollRow>& rows) : rows_(rows) {}

    Fraction total(const char* code, Fraction PayrollRow::*field) const {
        Fraction sum;
        for (const PayrollRow& r : rows_)
            if (r.payElement == QLatin1String(code)) sum += r.*field;
        return sum;
    }
    // The rounded sum as text, empty when it rounds to 0.
    QString field(const char* code, Fraction PayrollRow::*f) const {
        const std::int64_t whole = total(code, f).roundHalfAway();
        return whole == 0 ? QString() : QString::number(whole);
    }
    // A date of the first row of the pay element; empty when there is none.
    QString date(const char* code, QVariant PayrollRow::*f) const {
        for (const PayrollRow& r : rows_)
            if (r.payElement == QLatin1String(code)) return CompactDate(r.*f);
        return QString();
    }

private:
    const std::vector<PayrollRow>& rows_;
};

}  // namespace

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
    if (TrimBlanks(soleTraderTaxId).isEmpty()) return std::nullopt;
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
    return st.step() && !st.value(0).isNull() ? st.value(0).toInt() : 0;
}

QString SoleTraderReturnFileName(const QString& folder, const QString& companyCode, const QString& firstMonth,
                                 const QString& lastMonth, const QString& kind) {
    if (companyCode.isEmpty()) return QString();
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
    auto phase = [&](int done) {
        if (step) step(done, 4);
    };
    const auto company = FirstRow(db, QStringLiteral("SELECT * FROM Cegek WHERE CG_KOD = ?"), {r.companyCode});
    if (company.empty()) throw std::runtime_error((QStringLiteral("Nem található a(z) ") + r.companyCode + QStringLiteral(" cég.")).toStdString());
    const auto owner = FirstRow(
        db,
        QStringLiteral("SELECT * FROM %1 WHERE DG_TORZSSZAM = ?").arg(CompanyTable("Dolgozo", r.companyCode)),
        {r.ownerNumber});
    if (owner.empty()) throw std::runtime_error((QStringLiteral("Nem található a(z) ") + r.ownerNumber + QStringLiteral(" törzsszámú dolgozó.")).toStdString());
    const auto minimum = FirstRow(db,
                                  QStringLiteral("SELECT EK_ERTEKNUM FROM %1 WHERE EK_TIPUS = '0' AND EK_ERTEK = '32a'")
                                      .arg(CompanyTable("Ertekkeszlet", r.companyCode)),
                                  {});
    phase(1);
    const std::vector<PayrollRow> rows = OwnerRows(db, r);
    const PayElementSums sums(rows);
    phase(2);

    auto c = [&](const char* name) { return Text(company.at(QString::fromLatin1(name))); };
    auto o = [&](const char* name) { return Text(owner.at(QString::fromLatin1(name))); };
    const QString taxNumber = TrimBlanks(c("CG_ADOSZAM"));
    const QString soleTraderTaxId = TrimBlanks(c("CG_EVADOAZ"));
    const QString insuranceCode = TrimBlanks(c("CG_ALKMINADATSZ"));
    const QString title = TrimBlanks(o("DG_TITULUS"));
    const QString family = FamilyNamePart(o("DG_NEV"));
    const QString given = GivenNamePart(o("DG_NEV"));
    const QString besideChildCare = o("DG_GYEDGYESMELLETTI");

    const QDate start(r.year, r.firstMonth, 1);
    const QDate end(r.year, r.lastMonth, r.lastMonth >= 1 && r.lastMonth <= 12 ? DaysInMonth(r.year, r.lastMonth) : 1);
    const QString startText = start.isValid() ? start.toString(QStringLiteral("yyyyMMdd")) : QString();
    const QString endText = end.isValid() ? end.toString(QStringLiteral("yyyyMMdd")) : QString();

    using F = Fraction PayrollRow::*;
    const F amount = &PayrollRow::amount;
    const F base = &PayrollRow::contributionBase;
    const Fraction a706 = sums.total("706A", amount), a707 = sums.total("707A", amount),
                   a700 = sums.total("700A", amount) + sums.total("701A", amount);
    const Fraction s306 = sums.total("306", amount), s307 = sums.total("307", amount),
                   s300 = sums.total("300", amount) + sums.total("301", amount), s146 = sums.total("146", amount);
    const Fraction y = (a706 - s306) + (a707 - s307) + (a700 - s300);
    // Z = Y / 0.15 is above 0 exactly when Y is.
    const bool taxDue = y > Fraction();
    const Fraction allowance = Amount(owner.at(QStringLiteral("DG_CSALKEDV")));

    FormSheetHeader h;
    h.formId = QStringLiteral("1658");
    h.taxpayerName = TrimBlanks(family + QLatin1Char(' ') + given);
    h.taxpayerTaxNumber = taxNumber;
    h.taxpayerTaxId = soleTraderTaxId;
    h.period = FormSheetHeader::Period{FromQDate(start), FromQDate(end)};
    xml.setSubject(h.taxpayerName);
    xml.beginSheet(h);

    auto field = [&xml](const QString& id, const QString& value, bool force = false) { xml.field(id, value, force); };
    auto a = [&](const char* item, const QString& value) { field(QStringLiteral("0A0001") + QLatin1String(item), value); };
    a("C001A", taxNumber);
    a("C002A", soleTraderTaxId);
    a("C004A", o("DG_OSTERMIGSZAM"));
    a("C005A", o("DG_CSALGAZDNYILVSZAM"));
    a("C006A", title);
    a("C007A", family);
    a("C008A", given);
    // The citizenship is written in Windows-1250 like every other text of the file: recoded to another
    // code page inside it, an accented letter would reach the tax authority as a different character.
    a("C009A", TrimBlanks(o("DG_ALLAMP")).toUpper().left(2).leftJustified(2, QLatin1Char(' ')));
    a("C013A", FamilyNamePart(o("DG_LEANYKNEV")));
    a("C014A", GivenNamePart(o("DG_LEANYKNEV")));
    a("C015A", o("DG_NEM"));
    a("C016A", FamilyNamePart(o("DG_ANYJANEV")));
    a("C017A", GivenNamePart(o("DG_ANYJANEV")));
    a("C018A", o("DG_SZULHELY"));
    a("C019A", CompactDate(owner.at(QStringLiteral("DG_SZULDAT"))));
    const char* address[] = {"CG_IRSZ", "CG_VAROS", "CG_KOZTER", "CG_KOZTERJEL", "CG_HAZSZ",
                             "CG_EPULET", "CG_LEPCSOHAZ", "CG_EMELET", "CG_AJTO"};
    for (int i = 0; i < 9; ++i)
        field(QStringLiteral("0A0001C%1A").arg(20 + i, 3, 10, QLatin1Char('0')), c(address[i]));
    a("C040A", c("CG_UGYINT"));
    a("C041A", DigitsOnlyText(c("CG_TEL")));
    a("D001A", startText);
    a("D002A", endText);
    a("D004A", r.firstMonth == r.lastMonth ? QStringLiteral("H") : QStringLiteral("N"));
    a("E001A", QStringLiteral("X"));
    a("E005A", o("DG_TAJSZ"));

    // The same eight header items open pages 0C and 0E.
    auto pageHeader = [&](const QString& page) {
        const QString values[] = {taxNumber, soleTraderTaxId, QStringLiteral("1"), startText, endText,
                                  o("DG_NYUGALKMIN2"), insuranceCode, QStringLiteral("01")};
        for (int i = 0; i < 8; ++i)
            field(page + QStringLiteral("0001B%1A").arg(i + 1, 3, 10, QLatin1Char('0')), values[i]);
    };
    pageHeader(QStringLiteral("0C"));
    auto row = [&](const char* id, const QString& value, bool force = false) {
        field(QStringLiteral("0C0001") + QLatin1String(id), value, force);
    };
    row("C001A", taxDue ? QStringLiteral("I") : QStringLiteral("N"));
    // Without the guaranteed wage minimum in the settings the owner cannot be said to reach it.
    const bool reachesMinimum = !minimum.empty() && !minimum.begin()->second.isNull() &&
                                Amount(owner.at(QStringLiteral("DG_VALLALKMINBER"))) >= Amount(minimum.begin()->second);
    row("C002A", reachesMinimum ? QStringLiteral("I") : QStringLiteral("N"));
    row("D0001CA", sums.field("330", base));
    row("D0002CA", sums.field("330", amount));
    row("D0005CA", sums.field("330", amount));
    if (taxDue) {
        row("D0010CA", Whole(allowance));
        row("D0011AA", Whole(s146));
        row("D0011CA", QStringLiteral("0"));
        row("D0012AA", Whole(allowance - s146));
        row("D0012CA", QString::number(ApplyRate(allowance - s146, law::kIncomeTax)));
        row("D0013CA", Whole(y));
    }
    row("D0014CA", sums.field("306", base));
    row("D0015CA", Whole(a706));
    if (taxDue) row("D0016CA", Whole(a706 - s306), true);
    row("D0017CA", Whole(s306), true);
    row("D0018CA", Whole(a707));
    if (taxDue) row("D0019CA", Whole(a707 - s307), true);
    row("D0020CA", Whole(s307), true);
    row("D0021CA", sums.field("304", amount));
    const std::int64_t pensionBases =
        sums.total("300", base).roundHalfAway() + sums.total("301", base).roundHalfAway();
    row("D0022CA", pensionBases == 0 ? QString() : QString::number(pensionBases));
    row("D0023CA", Whole(a700));
    if (taxDue) row("D0024CA", Whole(a700 - s300), true);
    row("D0025CA", Whole(s300), true);
    if (taxDue) row("D0026CA", Whole(y));
    phase(3);

    // Page 0E: the periods of the contribution rows, at most 14; a row left out keeps its number.
    int contributionRows = 0;
    for (const PayrollRow& p : rows)
        if (IsContributionRow(p)) ++contributionRows;
    if (contributionRows > 0) pageHeader(QStringLiteral("0E"));
    int n = 1;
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
    return WriteFormImportFile(path, SkipRule::Empty,
                               [&](FormImportXml& xml) { WriteSoleTraderSheet(db, request, xml, step); });
}

}  // namespace dv
