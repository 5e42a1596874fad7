#include "payroll/AbsenceFee.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "core/EngineSetup.h"
#include "core/Paths.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollFields.h"
#include "platform/db/Database.h"
#include "platform/db/EngineConfig.h"
#include "platform/db/EngineError.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"

namespace dv {

namespace {

const QString kFlagged = QStringLiteral("I");

// A sum read as a whole number, an exact half going to the even neighbour; no rows read as 0.
std::int64_t WholeSum(Query& q, const QString& field) {
    const Field& f = q.fieldByName(field);
    if (f.isNull()) return 0;
    return RoundHalfEven(f.asFloat());
}

// SUM of `what` over the employee's rows of the window whose pay element carries the flag.
std::int64_t SumOver(PayrollContext& ctx, const QString& table, const QString& what, const QString& flagField,
                    const QString& fromParam, const QString& toParam, int from, int to) {
    const QString alias =
        what == QString(SF_OSSZEG) ? QStringLiteral("qOSSZEG") : QStringLiteral("qIDOOSZTO");
    Query q;
    q.setDatabase(ctx.store().database());
    q.sql()
        << QStringLiteral("Select SUM(%1) As %2 From '%3' tSzamf").arg(what, alias, table)
        << QStringLiteral("Inner Join '%1' tJogc").arg(ctx.store().tableName(QStringLiteral("Jogcim")))
        << QStringLiteral("On tJogc.JC_KOD=tSzamf.SF_JCKOD")
        << QStringLiteral("Where tJogc.%1 = :pJELOLT").arg(flagField)
        << QStringLiteral("And SF_DGTORZSSZAM = :pTORZSSZAM")
        << QStringLiteral("And tSzamf.SF_HONAP >= :%1 And tSzamf.SF_HONAP <= :%2").arg(fromParam, toParam);
    q.paramByName(QStringLiteral("pJELOLT")).setAsString(kFlagged);
    q.paramByName(QStringLiteral("pTORZSSZAM")).setAsString(ctx.employee().text(DG_TORZSSZAM));
    q.paramByName(fromParam).setAsInteger(from);
    q.paramByName(toParam).setAsInteger(to);
    q.open();
    const std::int64_t sum = WholeSum(q, alias);
    q.close();
    return sum;
}

}  // namespace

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
    return folder + QLatin1Char('/') + table + QStringLiteral(".db");
}

Fraction AbsenceFeeCorrection(PayrollContext& ctx) {
    const double fixed = ctx.employee().number(DG_TAVDIJKORR);
    if (fixed != 0) return Fraction::FromDouble(fixed);
    const AbsenceFeeWindow w = AbsenceFeeMonths(ctx.month());
    Fraction amount = 0, hours = 0;
    try {
        const QString previous = w.previousFrom != 0 ? PreviousYearPayrollTable(ctx) : QString();
        if (w.currentFrom != 0) {
            const QString table = ctx.store().tableName(QStringLiteral("Szamfejt"));
            const QString from = QStringLiteral("pTARGYEV_HOTOL"), to = QStringLiteral("pTARGYEV_HOIG");
            amount +=
                SumOver(ctx, table, SF_OSSZEG, JC_BESZAMOSSZEG, from, to, w.currentFrom, w.currentTo);
            hours += SumOver(ctx, table, SF_ORA, JC_BESZAMIDOSZTO, from, to, w.currentFrom, w.currentTo);
        }
        if (!previous.isEmpty()) {
            const QString from = QStringLiteral("pELOZOEV_HOTOL"), to = QStringLiteral("pELOZOEV_HOIG");
            amount += SumOver(ctx, previous, SF_OSSZEG, JC_BESZAMOSSZEG, from, to, w.previousFrom,
                              w.previousTo);
            hours +=
                SumOver(ctx, previous, SF_ORA, JC_BESZAMIDOSZTO, from, to, w.previousFrom, w.previousTo);
        }
    } catch (const EngineError& e) {
        ctx.notify(QStringLiteral("HIBA történt a távolléti díj korrekció megállapításakor! \r") +
                   e.message());
        return 0;
    }
    if (hours.isZero()) return 0;
    return amount / hours;
}

}  // namespace dv
