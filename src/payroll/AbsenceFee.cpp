#include "payroll/AbsenceFee.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "payroll/ItemAmounts.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollErrors.h"
#include "payroll/PayrollFields.h"
#include "platform/db/Database.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/EngineError.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"

namespace dv {

namespace {

const QString kFlagged = QStringLiteral("I");

// The employee's rows of the window in that payroll table (as the statement names it) whose pay
// element carries the flag, with the pay element joined as tJogc; `select` and `groupBy` complete the
// statement.
void OpenFlagged(Query& q, PayrollContext& ctx, const QString& select, const QString& table,
                 const QString& flagField, const QString& fromParam, const QString& toParam, int from, int to,
                 const QString& groupBy = QString()) {
    q.setDatabase(ctx.store().database());
    q.sql()
        << select + QStringLiteral(" From %1 tSzamf").arg(table)
        << QStringLiteral("Inner Join %1 tJogc").arg(QuoteIdentifier(ctx.store().tableName(QStringLiteral("Jogcim"))))
        << QStringLiteral("On tJogc.JC_KOD=tSzamf.SF_JCKOD")
        << QStringLiteral("Where tJogc.%1 = :pJELOLT").arg(flagField)
        << QStringLiteral("And SF_DGTORZSSZAM = :pTORZSSZAM")
        << QStringLiteral("And tSzamf.SF_HONAP >= :%1 And tSzamf.SF_HONAP <= :%2").arg(fromParam, toParam);
    if (!groupBy.isEmpty()) q.sql() << groupBy;
    q.paramByName(QStringLiteral("pJELOLT")).setAsString(kFlagged);
    q.paramByName(QStringLiteral("pTORZSSZAM")).setAsString(ctx.employee().text(DG_TORZSSZAM));
    q.paramByName(fromParam).setAsInteger(from);
    q.paramByName(toParam).setAsInteger(to);
    q.open();
}

// The hours of the items counted as divisor, read as a whole number (an exact half to the even
// neighbour); no rows read as 0.
std::int64_t HoursOver(PayrollContext& ctx, const QString& table, const QString& fromParam,
                       const QString& toParam, int from, int to) {
    Query q;
    OpenFlagged(q, ctx, QStringLiteral("Select SUM(SF_ORA) As qIDOOSZTO"), table, JC_BESZAMIDOSZTO, fromParam,
                toParam, from, to);
    const Field& f = q.fieldByName(QStringLiteral("qIDOOSZTO"));
    const std::int64_t sum = f.isNull() ? 0 : RoundHalfEven(f.asFloat());
    q.close();
    return sum;
}

// The amounts of the items counted as amount. An item that pays the hour's wage and a supplement in one
// counts with its supplement only; the others whole, their sum read as a whole number as the hours are.
// The items are summed by their pay element's method and percent, the only things the share depends on.
Fraction AmountOver(PayrollContext& ctx, const QString& table, const QString& fromParam,
                    const QString& toParam, int from, int to) {
    Query q;
    OpenFlagged(q, ctx,
                QStringLiteral("Select tJogc.JC_SZAMKEP As qSZAMKEP, tJogc.JC_SZAZ As qSZAZ, "
                               "SUM(SF_OSSZEG) As qOSSZEG"),
                table, JC_BESZAMOSSZEG, fromParam, toParam, from, to,
                QStringLiteral("Group By tJogc.JC_SZAMKEP, tJogc.JC_SZAZ"));
    Fraction whole = 0, supplements = 0;
    for (q.first(); !q.eof(); q.next()) {
        const Field& sum = q.fieldByName(QStringLiteral("qOSSZEG"));
        if (sum.isNull()) continue;
        const Field& percentField = q.fieldByName(QStringLiteral("qSZAZ"));
        const std::optional<double> percent =
            percentField.isNull() ? std::nullopt : std::optional(percentField.asFloat());
        const auto share = SupplementShare(q.fieldByName(QStringLiteral("qSZAMKEP")).asString(), percent);
        if (share)
            supplements += Fraction(RoundHalfEven(sum.asFloat())) * *share;
        else
            whole += Fraction::FromDouble(sum.asFloat());
    }
    q.close();
    return Fraction(whole.roundHalfEven()) + supplements;
}

}  // namespace

std::optional<Rate> SupplementShare(const QString& method, std::optional<double> percent) {
    if (!percent) return std::nullopt;
    bool ok = false;
    const int m = method.trimmed().toInt(&ok, 10);
    if (!ok || !AmountIsPercentOfWage(m)) return std::nullopt;
    const Rate rate = PercentRate(*percent);
    if (rate <= Rate(1)) return std::nullopt;
    return (rate - Rate(1)) / rate;
}

AbsenceFeeWindow AbsenceFeeMonths(int m) {
    AbsenceFeeWindow w;
    if (m < 1 || m > 12) return w;
    if (m <= 6) {
        w.previousFrom = m + 6;
        w.previousTo = 12;
    }
    if (m >= 2) {
        w.currentFrom = m <= 7 ? 1 : m - 6;
        w.currentTo = m - 1;
    }
    return w;
}

QString PreviousYearPayrollTable(PayrollContext& ctx) {
    const auto& company = ctx.company();
    if (!company || company->text(CG_NYITMOD) != QLatin1String("E")) return QString();
    const QString previousCode = company->text(CG_ELOZOEVIKOD);
    if (previousCode.isEmpty()) return QString();
    // The code becomes part of a table name: only a company code proper is accepted.
    static const QRegularExpression threeDigits(QStringLiteral("^[0-9]{3}$"));
    if (!threeDigits.match(previousCode).hasMatch()) {
        ctx.notify(QStringLiteral("Az előző évi cégkód (%1) hibás, az előző év adatai kimaradnak a távolléti "
                                  "díj korrekcióból!")
                       .arg(previousCode));
        return QString();
    }
    if (!EngineConfig::load().isAlias(PreviousAlias())) return QString();
    const QString folder = AliasPath(PreviousAlias());
    if (!QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(kDatabaseFileName))) return QString();
    const QString table = QStringLiteral("Szamfejt_") + previousCode;
    if (!Database::open(folder)->tableExists(table)) return QString();
    return ctx.store().database()->attachedTable(folder + QLatin1Char('/') + table).quoted();
}

Fraction AbsenceFeeCorrection(PayrollContext& ctx) {
    const double fixed = ctx.employee().number(DG_TAVDIJKORR);
    if (fixed != 0) return Fraction::FromDouble(fixed);
    std::optional<Fraction>* kept = ctx.keptAbsenceFeeCorrection();
    if (kept && *kept) return **kept;
    const AbsenceFeeWindow w = AbsenceFeeMonths(ctx.month());
    Fraction amount = 0, hours = 0;
    try {
        const QString previous = w.previousFrom != 0 ? PreviousYearPayrollTable(ctx) : QString();
        if (w.currentFrom != 0) {
            const QString table = QuoteIdentifier(ctx.store().tableName(QStringLiteral("Szamfejt")));
            const QString from = QStringLiteral("pTARGYEV_HOTOL"), to = QStringLiteral("pTARGYEV_HOIG");
            amount += AmountOver(ctx, table, from, to, w.currentFrom, w.currentTo);
            hours += HoursOver(ctx, table, from, to, w.currentFrom, w.currentTo);
        }
        if (!previous.isEmpty()) {
            const QString from = QStringLiteral("pELOZOEV_HOTOL"), to = QStringLiteral("pELOZOEV_HOIG");
            amount += AmountOver(ctx, previous, from, to, w.previousFrom, w.previousTo);
            hours += HoursOver(ctx, previous, from, to, w.previousFrom, w.previousTo);
        }
    } catch (const EngineError& e) {
        // Without the earlier months there is no fee to pay: the computation stops here and says why,
        // rather than paying the fee without its correction.
        throw AbsenceFeeReadError(e.message());
    }
    const Fraction correction = hours.isZero() ? Fraction(0) : amount / hours;
    if (kept) *kept = correction;
    return correction;
}

}  // namespace dv
