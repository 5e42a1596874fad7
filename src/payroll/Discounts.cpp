#include "payroll/Discounts.h"

#include <QStringList>
#include <algorithm>

#include "core/LegalRates.h"
#include "platform/base/Rounding.h"
#include "payroll/InsuredPeriods.h"
#include "payroll/ItemRecords.h"
#include "payroll/ItemWalk.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollFields.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

// How the amounts of the same pair in the month's other payments limit this payment's discounted base.
enum class MonthLimit {
    None,          // no limit
    Subtract,      // r − the others'
    CapRemaining,  // at most what the cap leaves after the other payments
};

struct Pair {
    const char* baseCode;
    const char* discountCode;
    Rate rate;
};

void RemoveFirstRowOf(PayrollContext& ctx, const char* code) {
    MemTable& copy = ctx.workingCopy();
    copy.checkBrowseMode();
    if (copy.locate(SF_JCKOD, QString::fromLatin1(code))) copy.remove();
}

void RemovePair(PayrollContext& ctx, const Pair& pair) {
    RemoveFirstRowOf(ctx, pair.baseCode);
    RemoveFirstRowOf(ctx, pair.discountCode);
}

bool Flagged(const PayrollContext& ctx, const char* flag) {
    return ctx.employee().text(QLatin1String(flag)) == QLatin1String("I");
}

// The full discounts give back the whole social contribution tax: its rate is the setting "23".
Rate SocialTaxRate(const PayrollContext& ctx) {
    return ctx.settingRate(QStringLiteral("23"));
}

// The base every discount starts from: the social-contribution-tax base without sick leave.
double DiscountableBase(PayrollContext& ctx) {
    return SocialTaxBaseSum(ctx) - SickLeaveBaseSum(ctx);
}

// A cap given for a full working day of 8 hours follows the employee's daily hours when they are set.
double ScaledCap(const PayrollContext& ctx, double cap) {
    const double hours = ctx.employee().number(DG_NAPIKOTORA);
    return hours != 0 ? ExactProduct(hours, Fraction::FromDouble(cap) / Fraction(8)) : cap;
}

// Writes or removes one pair for the period [start, end].
void ComputePair(PayrollContext& ctx, const Pair& pair, double cap, double base, DateTime start, DateTime end,
                 MonthLimit limit) {
    Fraction r = DiscountBase(ctx, cap, base, start, end);
    const Fraction others =
        Fraction::FromDouble(ctx.totals().monthOtherDiscount(QString::fromLatin1(pair.baseCode)));
    switch (limit) {
        case MonthLimit::None:
            break;
        case MonthLimit::Subtract:
            r = Max(0, r - others);
            break;
        case MonthLimit::CapRemaining:
            r = Max(0, Min(r, Fraction::FromDouble(cap) - others));
            break;
    }
    if (!r.isZero()) {
        PutComputedItem(ctx, QString::fromLatin1(pair.baseCode), static_cast<double>(r.roundHalfAway()), 0, 0);
        // The discount is taken from the unrounded base.
        PutComputedItem(ctx, QString::fromLatin1(pair.discountCode),
                        static_cast<double>(ApplyRate(r, pair.rate)), 0, 0);
    } else {
        RemovePair(ctx, pair);
    }
}

// A category that applies for the whole payroll month.
// The cap is asked for only when the flag applies, so an employee of no category needs no setting.
template <typename CapFn>
void MonthDiscount(PayrollContext& ctx, const char* flag, const Pair& pair, CapFn capOf, MonthLimit limit) {
    if (!Flagged(ctx, flag)) return;
    const double cap = capOf();
    const double base = DiscountableBase(ctx);
    ComputePair(ctx, pair, cap, base, ClipPeriodStart(ctx, 0, 0), ClipPeriodEnd(ctx, 0, 0), limit);
}

QString EmptyDateMessage(const PayrollContext& ctx, const QString& category, const QStringList& empty) {
    return QStringLiteral(
               "A(z) %1 törzsszámú dolgozó \"%2\" kedvezményének időszakában üres a(z) %3 "
               "dátum, ezért erre az időszakra ebben a hónapban nem jár kedvezmény!")
        .arg(ctx.employee().text(DG_TORZSSZAM), category, empty.join(QStringLiteral(", ")));
}

struct TwoPeriodCategory {
    const char* flag;
    const char* startField;
    const char* changeField;
    const char* endField;
    const char* caption;  // as the employee window names the category
    Pair first;
    Pair second;
    bool scaled;
};

// A category whose first period runs from the month of its start date to the month before its change
// date and whose second period runs from the month of the change date to the month of its end date,
// each period of whole months with its own pair and rate.
void TwoPeriodDiscount(PayrollContext& ctx, const TwoPeriodCategory& c) {
    if (!Flagged(ctx, c.flag)) return;
    const Record& e = ctx.employee();
    const DateTime start = e.date(QLatin1String(c.startField));
    const DateTime change = e.date(QLatin1String(c.changeField));
    const DateTime end = e.date(QLatin1String(c.endField));
    const double cap = c.scaled ? ScaledCap(ctx, law::kAllowanceCapForAnEightHourDay) : law::kAllowanceCapForAnEightHourDay;
    const double base = DiscountableBase(ctx);

    QStringList empty;
    if (start == 0) empty << QStringLiteral("kezdete");
    if (change == 0) empty << QStringLiteral("váltás");
    if (end == 0) empty << QStringLiteral("vége");
    if (!empty.isEmpty()) ctx.notify(EmptyDateMessage(ctx, QString::fromUtf8(c.caption), empty));

    if (start != 0 && change != 0) {
        const DateTime from = ClipPeriodStart(ctx, MonthStartOf(start), 0);
        const DateTime to = ClipPeriodEnd(ctx, MonthEndOf(change - 1), 0);
        ComputePair(ctx, c.first, cap, base, from, to, MonthLimit::CapRemaining);
    } else {
        RemovePair(ctx, c.first);
    }
    if (change != 0 && end != 0) {
        const DateTime from = ClipPeriodStart(ctx, MonthStartOf(NextMonthStartOf(change - 1)), 0);
        const DateTime to = ClipPeriodEnd(ctx, MonthEndOf(end), 0);
        ComputePair(ctx, c.second, cap, base, from, to, MonthLimit::CapRemaining);
    } else {
        RemovePair(ctx, c.second);
    }
}

double MinimumWage(const PayrollContext& ctx) {
    return ctx.settingNumber(QStringLiteral("32"));
}

}  // namespace

double SocialTaxBaseSum(PayrollContext& ctx) {
    double sum = 0;
    ForEachItem(ctx, [&](MemTable& copy, const Record* pe) {
        if (PayElementIs(pe, JC_SZHAKOT, "I"))
            sum += copy.fieldByName(SF_JARALAP).asFloat();
    });
    return sum;
}

double SickLeaveBaseSum(PayrollContext& ctx) {
    double sum = 0;
    ForEachItem(ctx, [&](MemTable& copy, const Record* pe) {
        if (PayElementIs(pe, JC_SZABTIP, "2"))
            sum += copy.fieldByName(SF_JARALAP).asFloat();
    });
    return sum;
}

Fraction DiscountBase(PayrollContext& ctx, double cap, double base, DateTime start, DateTime end) {
    double s270 = 0;
    ForEachItem(ctx, [&](MemTable& copy, const Record*) {
        if (copy.fieldByName(SF_JCKOD).asString() == QLatin1String("270"))
            s270 += copy.fieldByName(SF_OSSZEG).asFloat();
    });
    const bool partial = PartialMonthEmployment(ctx);
    // Part of a month worked: the discount follows the wage of the days worked (item 270), not the base.
    if (partial) base = cap;
    const Fraction days(RoundHalfAway(static_cast<long double>(end) - start + 1));
    const Fraction daysInMonth(DaysInMonth(PayrollYear(ctx), PayrollMonth(ctx)));
    // The proration is exact, so a whole month gives back the base itself.
    Fraction r = Fraction::FromDouble(std::min(cap, base)) / daysInMonth * days;
    r = Min(Fraction::FromDouble(base), r);
    if (partial) r = Min(Fraction::FromDouble(s270), r);
    return Max(0, r);
}

void DiscountPublicEmployment(PayrollContext& ctx) {
    MonthDiscount(
        ctx, DG_KOZFOGL, {"327J", "328J", law::kAllowancePublicEmployment},
        [&] { return ExactProduct(MinimumWage(ctx), law::kPublicEmploymentCapOfMinimumWage); }, MonthLimit::Subtract);
}

void DiscountChildCare(PayrollContext& ctx) {
    MonthDiscount(
        ctx, DG_GYGONDKEDV, {"327K", "328K", law::kAllowanceChildCare},
        [&] { return 2 * MinimumWage(ctx); }, MonthLimit::Subtract);
}

void DiscountRehabilitation(PayrollContext& ctx) {
    const Pair pair{"327R", "328R", SocialTaxRate(ctx)};
    if (!Flagged(ctx, DG_REHAB)) return;
    const Record& e = ctx.employee();
    const DateTime start = e.date(DG_REHABKEZD);
    DateTime end = e.date(DG_REHABVEG);
    // An open-ended rehabilitation runs to the end of the century.
    if (end == 0) end = EncodeDate(2099, 12, 31);
    if (start == 0) {
        ctx.notify(EmptyDateMessage(ctx, QStringLiteral("Rehab"), {QStringLiteral("kezdete")}));
        RemovePair(ctx, pair);
        return;
    }
    const double cap = 2 * MinimumWage(ctx);
    const double base = DiscountableBase(ctx);
    ComputePair(ctx, pair, cap, base, ClipPeriodStart(ctx, MonthStartOf(start), 0),
                ClipPeriodEnd(ctx, MonthEndOf(end - 1), 0), MonthLimit::None);
}

void DiscountUnskilled(PayrollContext& ctx) {
    MonthDiscount(
        ctx, DG_SZAKKEPZETLEN, {"327N", "328N", law::kAllowanceHalf}, [&] { return ScaledCap(ctx, law::kAllowanceCapForAnEightHourDay); },
        MonthLimit::CapRemaining);
}

void DiscountAgricultural(PayrollContext& ctx) {
    MonthDiscount(
        ctx, DG_MEZGAZDKEDV, {"327O", "328O", law::kAllowanceHalf}, [&] { return ScaledCap(ctx, law::kAllowanceCapForAnEightHourDay); },
        MonthLimit::CapRemaining);
}

void DiscountCareerStarter(PayrollContext& ctx) {
    TwoPeriodDiscount(ctx, {DG_PKEZDO,
                            DG_PKEZDOKEZD,
                            DG_PKEZDOVALT,
                            DG_PKEZDOVEG,
                            "Pályakezdő 25 év alatt",
                            {"327T", "328T", SocialTaxRate(ctx)},
                            {"327U", "328U", law::kAllowanceHalf},
                            true});
}

void DiscountElderly(PayrollContext& ctx) {
    MonthDiscount(
        ctx, DG_IDOSKORU, {"327S", "328S", law::kAllowanceHalf}, [&] { return ScaledCap(ctx, law::kAllowanceCapForAnEightHourDay); },
        MonthLimit::CapRemaining);
}

void DiscountJobSeeker(PayrollContext& ctx) {
    TwoPeriodDiscount(ctx, {DG_ALLASKER,
                            DG_ALLASKERKEZD,
                            DG_ALLASKERVALT,
                            DG_ALLASKERVEG,
                            "Álláskereső",
                            {"327V", "328V", SocialTaxRate(ctx)},
                            {"327W", "328W", law::kAllowanceHalf},
                            true});
}

void DiscountAfterChildCare(PayrollContext& ctx) {
    TwoPeriodDiscount(ctx, {DG_GYESUTAN,
                            DG_GYESUTANKEZD,
                            DG_GYESUTANVALT,
                            DG_GYESUTANVEG,
                            "GYES/GYED után",
                            {"327X", "328X", SocialTaxRate(ctx)},
                            {"327Y", "328Y", law::kAllowanceHalf},
                            false});
}

void DiscountFreeEnterpriseZone(PayrollContext& ctx) {
    TwoPeriodDiscount(ctx, {DG_SZABADVALL,
                            DG_SZABADVALLKEZD,
                            DG_SZABADVALLVALT,
                            DG_SZABADVALLVEG,
                            "Szabad váll. zóna",
                            {"3271", "3281", SocialTaxRate(ctx)},
                            {"3272", "3282", law::kAllowanceHalf},
                            true});
}

void DiscountResearcher1(PayrollContext& ctx) {
    MonthDiscount(
        ctx, DG_TSTR1, {"3273", "3283", SocialTaxRate(ctx)}, [&] { return ScaledCap(ctx, law::kResearcherCap); },
        MonthLimit::CapRemaining);
}

void DiscountResearcher2(PayrollContext& ctx) {
    MonthDiscount(
        ctx, DG_TSTR2, {"3274", "3284", law::kAllowanceHalf}, [&] { return ScaledCap(ctx, law::kDoctoralStudentCap); },
        MonthLimit::CapRemaining);
}

void ComputeDiscounts(PayrollContext& ctx) {
    DiscountPublicEmployment(ctx);
    DiscountChildCare(ctx);
    DiscountRehabilitation(ctx);
    DiscountUnskilled(ctx);
    DiscountAgricultural(ctx);
    DiscountCareerStarter(ctx);
    DiscountElderly(ctx);
    DiscountJobSeeker(ctx);
    DiscountAfterChildCare(ctx);
    DiscountFreeEnterpriseZone(ctx);
    DiscountResearcher1(ctx);
    DiscountResearcher2(ctx);
}

}  // namespace dv
