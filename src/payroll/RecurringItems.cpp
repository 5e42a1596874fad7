#include "payroll/RecurringItems.h"

#include "payroll/ItemAmounts.h"
#include "payroll/ItemRecords.h"
#include "payroll/PayrollChain.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollFields.h"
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
    }
    copy.fieldByName(SF_OSSZEG).setAsFloat(ComputeItemAmount(ctx, pe));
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

}  // namespace dv
