#include "payroll/ItemRecords.h"

#include "payroll/PayrollContext.h"
#include "payroll/PayrollFields.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

void SetText(MemTable& copy, const FieldName& field, const QString& value) {
    copy.fieldByName(field).setAsString(value);
}

// Values a run writes into every row alike (the header, the employee's cost objects) are converted
// and checked once: the first row writes them field by field, the stored values are kept for the run,
// and the rows after it get those as they are. `write` is the field-by-field way.
template <size_t N, typename Write>
void FillKept(PayrollContext& ctx, const FieldName* const (&fields)[N], std::vector<QVariant>& kept,
              Write&& write) {
    MemTable& copy = ctx.workingCopy();
    if (ctx.inRun() && !kept.empty()) {
        size_t i = 0;
        for (const FieldName* f : fields)
            copy.fieldByName(*f).setStoredValue(kept[i++]);
        return;
    }
    write(copy);
    if (ctx.inRun()) {
        std::vector<QVariant> values;
        for (const FieldName* f : fields)
            values.push_back(copy.fieldByName(*f).storedValue());
        kept = std::move(values);
    }
}

const FieldName* const kCostObjectFields[] = {&SF_MHKOD, &SF_MUNKSZAM, &SF_GYUJTO};

void FillCostObjects(PayrollContext& ctx) {
    FillKept(ctx, kCostObjectFields, ctx.runCostObjects(), [&](MemTable& copy) {
        const Record& e = ctx.employee();
        // An empty text is stored as NULL, so an empty cost object stays empty.
        SetText(copy, SF_MHKOD, e.text(DG_MHKOD));
        SetText(copy, SF_MUNKSZAM, e.text(DG_MUNKSZAM));
        SetText(copy, SF_GYUJTO, e.text(DG_GYUJTO));
    });
}

// Copies code, type and name of the pay element; without one the row keeps the code it was written
// for, so the next run finds and updates it instead of appending another.
void FillPayElement(PayrollContext& ctx, const QString& code, const Record* pe) {
    MemTable& copy = ctx.workingCopy();
    if (pe) {
        SetText(copy, SF_JCKOD, pe->text(JC_KOD));
        SetText(copy, SF_JCTIPUS, pe->text(JC_TIPUS));
        SetText(copy, SF_JCNEV, pe->text(JC_NEV));
    } else {
        SetText(copy, SF_JCKOD, code);
    }
}

void SetBase(MemTable& copy, const FieldName& field, double value) {
    Field& f = copy.fieldByName(field);
    if (value != 0)
        f.setAsFloat(value);
    else
        f.clear();
}

int CountDays(PayrollContext& ctx, const QString& kind) {
    const int month = ctx.month();
    const int column = ctx.calendarColumn();
    int n = 0;
    for (const CalendarDay& d : ctx.calendar())
        if (d.month == month && d.kinds[static_cast<size_t>(column)] == kind) ++n;
    return n;
}

// The fields of an item row's header.
const FieldName* const kItemHeaderFields[] = {&SF_HONAP,   &SF_DGTORZSSZAM, &SF_DGNEV,   &SF_DGMHKOD,
                                              &SF_DGKHKOD, &SF_DGMNYP,      &SF_KIFIZDAT};

}  // namespace

void FillItemHeader(PayrollContext& ctx) {
    // Within a run every row gets the same header.
    FillKept(ctx, kItemHeaderFields, ctx.runItemHeader(), [&](MemTable& copy) {
        const Record& e = ctx.employee();
        copy.fieldByName(SF_HONAP).setAsInteger(ctx.month());
        copy.fieldByName(SF_KIFIZDAT).setAsDateTime(ctx.payment());
        SetText(copy, SF_DGTORZSSZAM, e.text(DG_TORZSSZAM));
        SetText(copy, SF_DGNEV, e.text(DG_NEV));
        const QString workplace = e.text(DG_MHKOD);
        SetText(copy, SF_DGMHKOD, workplace);
        const Record* mh = workplace.isEmpty() ? nullptr : ctx.workplace(workplace);
        SetText(copy, SF_DGKHKOD, mh ? mh->text(MH_KHKOD) : QString());
        SetText(copy, SF_DGMNYP, e.text(DG_MNYP));
    });
}

void PutComputedItem(PayrollContext& ctx, const QString& code, double amount, double contributionBase,
                     double taxBase) {
    MemTable& copy = ctx.workingCopy();
    copy.checkBrowseMode();
    const Record* pe = ctx.payElement(code);
    try {
        if (copy.locate(SF_JCKOD, code)) {
            copy.edit();
            FillItemHeader(ctx);
            copy.fieldByName(SF_OSSZEG).setAsFloat(amount);
            FillPayElement(ctx, code, pe);
            SetBase(copy, SF_JARALAP, contributionBase);
            SetBase(copy, SF_ADOALAP, taxBase);
            copy.post();
            return;
        }
        copy.append();
        FillItemHeader(ctx);
        FillCostObjects(ctx);
        copy.fieldByName(SF_OSSZEG).setAsFloat(amount);
        if (!pe) ctx.notify(QStringLiteral("Nem létezik a jogcím!"));
        FillPayElement(ctx, code, pe);
        if (contributionBase != 0) copy.fieldByName(SF_JARALAP).setAsFloat(contributionBase);
        if (taxBase != 0) copy.fieldByName(SF_ADOALAP).setAsFloat(taxBase);
        copy.post();
    } catch (...) {
        // A failed step leaves no half-written row behind.
        if (copy.state() == DataSetState::Edit || copy.state() == DataSetState::Insert) copy.cancel();
        throw;
    }
}

void AppendComputedItem(PayrollContext& ctx, const QString& code, double amount, double contributionBase) {
    MemTable& copy = ctx.workingCopy();
    copy.checkBrowseMode();
    try {
        copy.append();
        FillItemHeader(ctx);
        FillCostObjects(ctx);
        copy.fieldByName(SF_OSSZEG).setAsFloat(amount);
        FillPayElement(ctx, code, ctx.payElement(code));
        if (contributionBase != 0) copy.fieldByName(SF_JARALAP).setAsFloat(contributionBase);
        copy.post();
    } catch (...) {
        if (copy.state() == DataSetState::Edit || copy.state() == DataSetState::Insert) copy.cancel();
        throw;
    }
}

int CountWorkdays(PayrollContext& ctx) {
    return CountDays(ctx, QStringLiteral("1"));
}

int CountPaidHolidays(PayrollContext& ctx) {
    return CountDays(ctx, QStringLiteral("2"));
}

}  // namespace dv
