/*
 * Sums the working copy's item amounts by their pay element's type and writes the results back as
 * computed items 748 to 751. Variant A nets payments against deductions, memberships,
 * contributions and taxes, then rounds the net to a multiple of 5. Variant B totals only the
 * payments marked "N".
 */
#include "payroll/PayableItems.h"

#include "platform/base/Rounding.h"
#include "payroll/ItemRecords.h"
#include "payroll/ItemWalk.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollFields.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

// True when the element's type is in the nullptr-terminated list; a row without a pay element
// matches no list.
bool TypeIn(const Record* pe, const char* const* types) {
    if (!pe) return false;
    const QString t = pe->text(JC_TIPUS);
    for (; *types; ++types)
        if (t == QLatin1String(*types)) return true;
    return false;
}

const char* const kPayments[] = {"1", "2", nullptr};
const char* const kDeductions[] = {"3", "4", nullptr};
const char* const kMemberships[] = {"F", "M", nullptr};
const char* const kContributionsAndTaxes[] = {"6", "8", "9", "A", "B", "D", "E", "X", "Y", nullptr};

double Amount(MemTable& copy) {
    return copy.fieldByName(SF_OSSZEG).asFloat();
}

}  // namespace

// Worked example: net 1233 gives r = 3, so +2 and 1235; 1232 gives -2 and 1230. A negative net
// never has r above 2, so -1233 gets +3 and becomes -1230.
std::int64_t NetRoundingDifference(std::int64_t net) {
    const std::int64_t r = net % 5;  // takes the sign of net
    return r > 2 ? 5 - r : -r;
}

void ComputePayableItemsA(PayrollContext& ctx) {
    double p = 0, q = 0, r = 0, s = 0;
    ForEachItem(ctx, [&](MemTable& copy, const Record* pe) {
        // Only elements marked "I" count; a type in none of the four lists is skipped.
        if (!PayElementIs(pe, JC_KIFIZ, "I")) return;
        if (TypeIn(pe, kPayments))
            p += Amount(copy);
        else if (TypeIn(pe, kDeductions))
            q += Amount(copy);
        else if (TypeIn(pe, kMemberships))
            r += Amount(copy);
        else if (TypeIn(pe, kContributionsAndTaxes))
            s += Amount(copy);
    });
    const std::int64_t net = RoundHalfAway(p - q - r - s);
    const std::int64_t d = NetRoundingDifference(net);
    // 750 is always 748 plus 749.
    PutComputedItem(ctx, QStringLiteral("748"), static_cast<double>(net), 0, 0);
    PutComputedItem(ctx, QStringLiteral("749"), static_cast<double>(d), 0, 0);
    PutComputedItem(ctx, QStringLiteral("750"), static_cast<double>(net + d), 0, 0);
}

void ComputePayableItemsB(PayrollContext& ctx) {
    double u = 0;
    ForEachItem(ctx, [&](MemTable& copy, const Record* pe) {
        if (TypeIn(pe, kPayments) && PayElementIs(pe, JC_KIFIZ, "N")) u += Amount(copy);
    });
    PutComputedItem(ctx, QStringLiteral("751"), static_cast<double>(RoundHalfAway(u)), 0, 0);
}

}  // namespace dv
