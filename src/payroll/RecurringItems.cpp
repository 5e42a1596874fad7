#include "payroll/RecurringItems.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "payroll/ItemAmounts.h"
#include "payroll/ItemRecords.h"
#include "payroll/PayrollChain.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollFields.h"
#include "platform/base/Rounding.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

bool InRange(RecurringMode mode, const QString& code, const QString& above) {
    static const QString k270 = QStringLiteral("270");
    static const QString k300 = QStringLiteral("300");
    switch (mode) {
        case RecurringMode::Payments:
            return CodeLess(code, k270) && (above.isEmpty() || CodeLess(above, code));
        case RecurringMode::Other:
            return !CodeLess(code, k270) && CodeLess(code, k300);
        case RecurringMode::Deductions:
            return !CodeLess(code, k300);
    }
    return false;
}

void SetText(MemTable& copy, const FieldName& field, const QString& value) {
    copy.fieldByName(field).setAsString(value);
}

// A number of the recurring element into the row, an empty one staying empty.
void CopyNumber(MemTable& copy, const FieldName& field, const Record& rj, const FieldName& from) {
    Field& f = copy.fieldByName(field);
    if (rj.isNull(from))
        f.clear();
    else
        f.setAsFloat(rj.number(from));
}

void ApplyOne(PayrollContext& ctx, const Record& rj, const Record& pe, RecurringMode mode) {
    MemTable& copy = ctx.workingCopy();
    const QString code = rj.text(RJ_JCKOD);
    const qint64 sequence = rj.integer(RJ_SORSZAM);
    ComputeMethodBase(ctx, code, static_cast<int>(sequence));

    bool present = copy.locate(QStringLiteral("SF_JCKOD;SF_RJSORSZAM"), {code, sequence});
    // The net payable is one item of the month, which the computation writes itself. A month computed
    // before its recurring element was made holds it without the element: the element takes that row
    // over, as a fresh computation would have it, instead of adding a second net payable to be paid twice.
    if (!present && code == QLatin1String("750"))
        present = copy.locate(QStringLiteral("SF_JCKOD;SF_RJSORSZAM"), {code, QVariant()});
    if (present)
        copy.edit();
    else
        copy.append();
    FillItemHeader(ctx);
    if (!present) {
        const Record& e = ctx.employee();
        SetText(copy, SF_MHKOD, e.text(DG_MHKOD));
        SetText(copy, SF_MUNKSZAM, e.text(DG_MUNKSZAM));
        SetText(copy, SF_GYUJTO, e.text(DG_GYUJTO));
    }
    copy.fieldByName(SF_RJSORSZAM).setAsInteger(sequence);
    SetText(copy, SF_JCKOD, pe.text(JC_KOD));
    SetText(copy, SF_JCTIPUS, pe.text(JC_TIPUS));
    SetText(copy, SF_JCNEV, pe.text(JC_NEV));
    if (!present) {
        // A row already there keeps the percent and amount the user may have changed.
        CopyNumber(copy, SF_SZAZALEK, rj, RJ_SZAZ);
        CopyNumber(copy, SF_OSSZEG, rj, RJ_OSSZEG);
    } else if (pe.text(JC_TIPUS) == QLatin1String("4") && copy.fieldByName(SF_SZAZALEK).asFloat() == 0 &&
               copy.fieldByName(SF_OSSZEG).asFloat() < rj.number(RJ_OSSZEG)) {
        // A garnishment of a fixed amount below its order's own amount was cut by the cap of an earlier
        // run: it is the order's amount again, and the cap cuts it anew to what this run's base allows.
        copy.fieldByName(SF_OSSZEG).setAsFloat(rj.number(RJ_OSSZEG));
    }
    // An amount the clerk typed over the item in the pay item dialog is his: the pass leaves it. Any other
    // is priced, and what it was priced with is noted, so a record corrected later prices it again.
    if (!present || ReadPricedWith(copy).origin != AmountOrigin::Typed) PriceItem(ctx, pe);
    SetText(copy, SF_SZAMLA, rj.text(RJ_KEDVSZAMLASZ));
    FillRecurringItemBases(ctx, pe, mode);
    copy.post();
}

}  // namespace

void ApplyRecurringItems(PayrollContext& ctx, RecurringMode mode, const QString& above) {
    MemTable& copy = ctx.workingCopy();
    copy.checkBrowseMode();
    const QString employee = ctx.employee().text(DG_TORZSSZAM);
    for (const Record& rj : ctx.recurringItems()) {
        const QString code = rj.text(RJ_JCKOD);
        if (rj.text(RJ_DGTORZSSZAM) != employee || !InRange(mode, code, above)) continue;
        const Record* pe = ctx.payElement(code);
        if (!pe) {
            // Written under another element's code and name it would be paid or deducted wrongly.
            ctx.notify(QStringLiteral("A(z) %1 ismétlődő jogcím (sorszám: %2) kimaradt, mert nem létezik a "
                                      "jogcím!")
                           .arg(code, QString::number(rj.integer(RJ_SORSZAM))));
            continue;
        }
        try {
            ApplyOne(ctx, rj, *pe, mode);
        } catch (...) {
            if (copy.state() == DataSetState::Edit || copy.state() == DataSetState::Insert) copy.cancel();
            throw;
        }
    }
}

const FieldName& GarnishmentOrderAmountField() {
    // The payroll row's spare number column: the row keeps its layout for every reader, and the lists and
    // returns go on reading the amount taken from SF_OSSZEG.
    return SF_TNUM1;
}

void CapGarnishments(PayrollContext& ctx) {
    MemTable& copy = ctx.workingCopy();
    copy.checkBrowseMode();
    struct Order {
        Bookmark at;
        QString code;
        QString name;
        bool recurring;
        qint64 sequence;
        int position;
        std::int64_t amount;  // the order's own amount
        bool keptApart;       // an order given by hand whose own amount is kept beside what was taken
    };
    std::vector<Order> orders;
    if (copy.isEmpty()) return;
    const Bookmark here = copy.bookmark();
    int position = 0;
    for (copy.first(); !copy.eof(); copy.next(), ++position) {
        const QString code = copy.fieldByName(SF_JCKOD).asString();
        const Record* pe = ctx.payElement(code);
        if (!pe || pe->text(JC_TIPUS) != QLatin1String("4")) continue;
        const Field& sequence = copy.fieldByName(SF_RJSORSZAM);
        // A recurring order's own amount is its element's, brought back by the recurring pass; one given by
        // hand keeps it beside the row once a cut made the row's amount what was taken.
        const Field& own = copy.fieldByName(GarnishmentOrderAmountField());
        const bool byHand = sequence.isNull();
        orders.push_back({copy.bookmark(), code, copy.fieldByName(SF_JCNEV).asString(), !byHand,
                          byHand ? 0 : sequence.asInteger(), position,
                          RoundHalfAway((byHand && !own.isNull() ? own : copy.fieldByName(SF_OSSZEG)).asFloat()),
                          byHand && !own.isNull()});
    }
    if (here.valid()) copy.gotoBookmark(here);
    if (orders.empty()) return;
    std::stable_sort(orders.begin(), orders.end(), [](const Order& a, const Order& b) {
        if (a.code != b.code) return CodeLess(a.code, b.code);
        if (a.recurring != b.recurring) return a.recurring;
        if (a.sequence != b.sequence) return a.sequence < b.sequence;
        return a.position < b.position;
    });

    // Together at most 50 % of the base, not a fraction of a forint above it.
    const std::int64_t base = RoundHalfAway(GarnishableBase(ctx));
    std::int64_t room = base > 0 ? base / 2 : 0;
    const Record& e = ctx.employee();
    for (const Order& o : orders) {
        if (o.amount <= 0) continue;
        if (o.amount <= room) {
            room -= o.amount;
            if (o.keptApart) {
                // An order given by hand that a cut once reduced fits whole now: it is taken whole.
                copy.gotoBookmark(o.at);
                copy.edit();
                copy.fieldByName(SF_OSSZEG).setAsFloat(static_cast<double>(o.amount));
                copy.fieldByName(GarnishmentOrderAmountField()).clear();
                copy.post();
            }
            continue;
        }
        const std::int64_t taken = room;
        room = 0;
        copy.gotoBookmark(o.at);
        copy.edit();
        copy.fieldByName(SF_OSSZEG).setAsFloat(static_cast<double>(taken));
        // The row holds what was taken; an order given by hand has nowhere else to keep its own amount, and
        // the next computation caps from that amount again, not from what this one let be taken.
        if (!o.recurring) copy.fieldByName(GarnishmentOrderAmountField()).setAsFloat(static_cast<double>(o.amount));
        copy.post();
        const QString which = o.recurring ? QStringLiteral("%1 %2 (sorszám: %3)").arg(o.code, o.name).arg(o.sequence)
                                          : QStringLiteral("%1 %2").arg(o.code, o.name);
        ctx.notify(QStringLiteral("%1 (%2): a letiltások együtt legfeljebb a letiltási alap (%3 Ft) felét, %4 Ft-ot "
                                  "vonhatják le. A(z) %5 tétele %6 Ft helyett %7 Ft, %8 Ft nem vonható le.")
                       .arg(e.text(DG_NEV), e.text(DG_TORZSSZAM))
                       .arg(base)
                       .arg(base > 0 ? base / 2 : 0)
                       .arg(which)
                       .arg(o.amount)
                       .arg(taken)
                       .arg(o.amount - taken));
    }
    if (here.valid()) copy.gotoBookmark(here);
}

}  // namespace dv
