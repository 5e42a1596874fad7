#include "payroll/ItemRecords.h"

#include "payroll/PayrollContext.h"
#include "payroll/PayrollFields.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

void SetText(MemTable& copy, const FieldName& field, const QString& value) {
    copy.fieldByName(field).setAsString(value);
}

const FieldName* const kCostObjectFields[] = {&SF_MHKOD, &SF_MUNKSZAM, &SF_GYUJTO};

void FillCostObjects(PayrollContext& ctx) {
    MemTable& copy = ctx.workingCopy();
    // The employee's, so the same for every new row of a run: converted once, written as stored.
    std::vector<QVariant>& kept = ctx.runCostObjects();
    if (ctx.inRun() && !kept.empty()) {
        size_t i = 0;
        for (const FieldName* f : kCostObjectFields)
            copy.fieldByName(*f).setStoredValue(kept[i++]);
        return;
    }
    const Record& e = ctx.employee();
    // An empty text is stored as NULL, so an empty cost object stays empty.
    SetText(copy, SF_MHKOD, e.text(DG_MHKOD));
    SetText(copy, SF_MUNKSZAM, e.text(DG_MUNKSZAM));
    SetText(copy, SF_GYUJTO, e.text(DG_GYUJTO));
    if (ctx.inRun()) {
        std::vector<QVariant> values;
        for (const FieldName* f : kCostObjectFields)
            values.push_back(copy.fieldByName(*f).storedValue());
        kept = std::move(values);
    }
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

}  // namespace

namespace {

// The header fields, in the order FillItemHeader writes them.
const FieldName* const kItemHeaderFields[] = {&SF_HONAP,   &SF_DGTORZSSZAM, &SF_DGNEV,   &SF_DGMHKOD,
                                              &SF_DGKHKOD, &SF_DGMNYP,      &SF_KIFIZDAT};

}  // namespace

void FillItemHeader(PayrollContext& ctx) {
    MemTable& copy = ctx.workingCopy();
    // Within a run every row gets the same header: once converted and checked, its stored values are
    // written as they are.
    std::vector<QVariant>& kept = ctx.runItemHeader();
    if (ctx.inRun() && !kept.empty()) {
        size_t i = 0;
        for (const FieldName* f : kItemHeaderFields)
            copy.fieldByName(*f).setStoredValue(kept[i++]);
        return;
    }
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
    if (ctx.inRun()) {
        std::vector<QVariant> values;
        for (const FieldName* f : kItemHeaderFields)
            values.push_back(copy.fieldByName(*f).storedValue());
        kept = std::move(values);
    }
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
