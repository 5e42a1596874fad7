#include "payroll/EvaAndHoliday.h"

#include "platform/base/Rounding.h"
#include "payroll/Contributions.h"
#include "payroll/ItemRecords.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollErrors.h"
#include "payroll/PayrollFields.h"
#include "payroll/Record.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

// Leave days are counted in 16 bits; a total beyond that is bad data, not a count to wrap around.
qint64 CheckedDays(qint64 days, const char* what) {
    if (days < 0 || days > 65535)
        throw PayrollError(QStringLiteral("A(z) %1 napjainak száma (%2) kívül esik a 0-65535 tartományon!")
                               .arg(QLatin1String(what))
                               .arg(days));
    return days;
}

QString Overrun(const QString& number, const char* kind, qint64 allowed, qint64 used) {
    return QStringLiteral("A") + number + QStringLiteral(" törzsszámú dolgozónak ") +
           QString::fromUtf8(kind) + QStringLiteral(" túllépese van:\n") + QString::number(allowed) +
           QStringLiteral(" megengedett / ") + QString::number(used) + QStringLiteral(" felhsznált");
}

}  // namespace

void ComputeEvaTax(PayrollContext& ctx) {
    double tax = 0;
    double base = 0;
    if (FlagIsYes(ctx.employee(), DG_EVA)) {
        base = SumFlagged(ctx, SF_JARALAP, JC_EVAKOT);
        tax = ApplyRate(base, ctx.settingRate(QStringLiteral("45")));
    }
    if (tax != 0)
        PutComputedItem(ctx, QStringLiteral("360"), tax, RoundHalfAway(base), 0);
    else
        RemoveItem(ctx, QStringLiteral("360"));
}

void CheckHolidayAllowance(PayrollContext& ctx) {
    qint64 holiday = 0;
    qint64 sick = 0;
    MemTable& copy = ctx.workingCopy();
    for (copy.first(); !copy.eof(); copy.next()) {
        const Record* pe = ctx.payElement(copy.fieldByName(SF_JCKOD).asString());
        if (!pe) continue;
        const QString type = pe->text(JC_SZABTIP);
        const qint64 days = copy.fieldByName(SF_NAP).asInteger();
        if (type == QLatin1String("1"))
            holiday += days;
        else if (type == QLatin1String("2"))
            sick += days;
    }
    holiday = CheckedDays(holiday + ctx.totals().leaveDaysType1, "szabadság");
    sick = CheckedDays(sick + ctx.totals().leaveDaysType2, "betegszabadság");

    const Record& e = ctx.employee();
    const QString number = e.text(DG_TORZSSZAM);
    const qint64 holidayAllowance = RoundHalfAway(e.number(DG_SZABKER));
    const qint64 sickAllowance = RoundHalfAway(e.number(DG_BETEGSZABKER));
    if (holidayAllowance < holiday) ctx.notify(Overrun(number, "szabadságkeret", holidayAllowance, holiday));
    if (sickAllowance < sick) ctx.notify(Overrun(number, "betegszabadságkeret", sickAllowance, sick));
}

}  // namespace dv
