#include "payroll/YearTotals.h"

#include <cmath>

#include "platform/base/Rounding.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollErrors.h"
#include "payroll/PayrollFields.h"

namespace dv {

const std::array<const char*, 15>& DiscountCodes() {
    static const std::array<const char*, 15> codes = {"327J", "327K", "327N", "327O", "327T",
                                                      "327U", "327S", "327V", "327W", "327X",
                                                      "327Y", "3271", "3272", "3273", "3274"};
    return codes;
}

double YearToDateTotals::monthEarlierDiscount(const QString& code) const {
    const auto it = monthEarlierDiscounts.find(code);
    return it == monthEarlierDiscounts.end() ? 0.0 : it->second;
}

double PeriodDays(double from, double to) {
    // Without both ends the period is one day: a half-empty pair must not count the distance to the
    // zero date.
    if (from == 0 || to == 0) return 1;
    return static_cast<double>(RoundHalfAway(to) - RoundHalfAway(from) + 1);
}

namespace {

bool PaidBefore(DateTime rowDate, DateTime paymentDate) {
    if (rowDate == 0) return true;  // no payment date: paid before any
    return RoundHalfAway(rowDate) < RoundHalfAway(paymentDate);
}

}  // namespace

void AccumulateYearTotals(PayrollContext& ctx) {
    ctx.totals() = YearToDateTotals{};  // nothing of an earlier run survives, even when this one fails
    YearToDateTotals t;
    const int month = ctx.month();
    const DateTime payment = ctx.payment();
    for (const Record& row : ctx.storedRows()) {
        const QString code = row.text(SF_JCKOD);
        const Record* pe = ctx.payElement(code);
        if (!pe) continue;  // its pay element was deleted
        const int rowMonth = static_cast<int>(row.integer(SF_HONAP));
        if (!PaidBefore(row.date(SF_KIFIZDAT), payment)) continue;
        if (rowMonth <= month) {
            const double amount = row.number(SF_OSSZEG);
            const double base = row.number(SF_JARALAP);
            if (code == QLatin1String("108")) t.item108 += amount;
            const QString leave = pe->text(JC_SZABTIP);
            if (leave == QLatin1String("1")) t.leaveDaysType1 += static_cast<quint16>(row.integer(SF_NAP));
            if (leave == QLatin1String("2")) t.leaveDaysType2 += static_cast<quint16>(row.integer(SF_NAP));
            const bool pensionLiable = pe->text(JC_NYJKOT) == QLatin1String("I");
            if (pensionLiable) {
                t.pensionLiableBase += base;
                t.pensionLiableAmount += amount;
            }
            if (code == QLatin1String("700A") || code == QLatin1String("500") ||
                code == QLatin1String("701A"))
                t.chargedPensionBase += base;
            if (pe->text(JC_TIPUS) == QLatin1String("1")) t.type1ContributionBase += base;
            if (pe->text(JC_JARULKOD) > QLatin1String("00")) {
                if (rowMonth < 1 || rowMonth > 12)
                    throw PayrollError(QStringLiteral("Hibás hónap a számfejtési sorban: %1").arg(rowMonth));
                t.daysWithoutInsurance[static_cast<size_t>(rowMonth)] +=
                    PeriodDays(row.date(SF_TOL), row.date(SF_IG));
            }
        }
        if (rowMonth == month) {
            const double amount = row.number(SF_OSSZEG);
            if (code == QLatin1String("313A")) t.monthEarlier313A += amount;
            if (code == QLatin1String("314A")) t.monthEarlier314A += amount;
            if (code == QLatin1String("315")) t.monthEarlier315 += amount;
            if (pe->text(JC_SZJAKOT) == QLatin1String("I") && pe->text(JC_ELKULADO) != QLatin1String("I"))
                t.monthEarlierTaxBase += row.number(SF_ADOALAP);
            for (const char* d : DiscountCodes())
                if (code == QLatin1String(d)) t.monthEarlierDiscounts[code] += amount;
        }
    }
    ctx.totals() = t;
}

}  // namespace dv
