/*
 * Writes payroll item rows into the working copy and counts calendar days for them. FillItemHeader
 * and FillCostObjects go through FillKept, which in a run converts the values on the first row and
 * copies the stored values to later rows, using vectors held in the context. PutComputedItem
 * updates the row holding a code or appends one, and AppendComputedItem always appends; both
 * cancel a half-written row and rethrow. The day counters read the employee's calendar column, for
 * the whole month or only the employed span EmployedDaysOfMonth gives, and the two text functions
 * tell the user about partial or absent employment.
 */
#include "payroll/ItemRecords.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/EmploymentPeriods.h"
#include "payroll/PayrollContext.h"
#include "platform/base/Dates.h"
#include "payroll/PayrollErrors.h"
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
    // A non-empty `kept` means an earlier row of this run already wrote these fields; kept[i]
    // belongs to fields[i], so the vector is valid only for the same field array it was built
    // from.
    if (ctx.inRun() && !kept.empty()) {
        size_t i = 0;
        for (const FieldName* f : fields)
            copy.fieldByName(*f).setStoredValue(kept[i++]);
        return;
    }
    // Outside a run the values are written field by field for every row and nothing is kept.
    write(copy);
    if (ctx.inRun()) {
        std::vector<QVariant> values;
        for (const FieldName* f : fields)
            values.push_back(copy.fieldByName(*f).storedValue());
        kept = std::move(values);
    }
}

// The order here fixes the order of the values kept in ctx.runCostObjects().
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

// A zero base is stored as NULL, not 0; on PutComputedItem's edit path this also erases an earlier
// base when the new one is 0.
void SetBase(MemTable& copy, const FieldName& field, double value) {
    Field& f = copy.fieldByName(field);
    if (value != 0)
        f.setAsFloat(value);
    else
        f.clear();
}

// Counts the days of the processing month whose kind in the employee's calendar column equals
// `kind`, over the whole month whatever the employment: with 21 days marked "1" it returns 21.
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
        // An empty workplace code skips the lookup, and an unknown one leaves DGKHKOD empty as
        // well.
        const Record* mh = workplace.isEmpty() ? nullptr : ctx.workplace(workplace);
        SetText(copy, SF_DGKHKOD, mh ? mh->text(MH_KHKOD) : QString());
        SetText(copy, SF_DGMNYP, e.text(DG_MNYP));
    });
}

// `pe` is looked up before the try, so a missing pay element is not an error: the row still gets
// the code and the amount.
void PutComputedItem(PayrollContext& ctx, const QString& code, double amount, double contributionBase,
                     double taxBase) {
    MemTable& copy = ctx.workingCopy();
    copy.checkBrowseMode();
    const Record* pe = ctx.payElement(code);
    try {
        // A row already holding this code is updated in place, so running the step again does not
        // append a duplicate; this path keeps the row's cost objects and gives no notice for a
        // missing pay element.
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
        // On a new row a zero base is simply not set, leaving the field as append left it.
        if (contributionBase != 0) copy.fieldByName(SF_JARALAP).setAsFloat(contributionBase);
        if (taxBase != 0) copy.fieldByName(SF_ADOALAP).setAsFloat(taxBase);
        copy.post();
    } catch (...) {
        // A failed step leaves no half-written row behind.
        if (copy.state() == DataSetState::Edit || copy.state() == DataSetState::Insert) copy.cancel();
        throw;
    }
}

// Unlike PutComputedItem it never looks for an existing row, sets no tax base, and gives no notice
// when the pay element is missing.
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

namespace {

// Days of that kind of the month in the calendar column, from day `from` to day `to`.
int CountDaysBetween(const PayrollContext& ctx, int column, int month, const QString& kind, int from, int to) {
    int n = 0;
    for (const CalendarDay& d : ctx.calendar())
        if (d.month == month && d.day >= from && d.day <= to && d.kinds[static_cast<size_t>(column)] == kind) ++n;
    return n;
}

// An outside month gives from 1 to 0, so no day matches and the count is 0; with entry on day 10
// of a 30-day month only days 10 to 30 count.
int CountEmployedDays(PayrollContext& ctx, const QString& kind) {
    const EmployedDays span = EmployedDaysOfMonth(ctx.employee(), ctx.processingYear, ctx.month());
    return CountDaysBetween(ctx, ctx.calendarColumn(), ctx.month(), kind, span.from, span.to);
}

// The suffix of a date's day said as "on the …th": 2016.10.20-án, 2016.10.15-én, 2016.10.01-jén.
QString OnDay(DateTime date) {
    static const char* const kSuffix[] = {"",   "jén", "án", "án", "én", "én", "án", "én", "án", "én", "én",
                                          "én", "én",  "án", "én", "én", "án", "én", "án", "én", "án",
                                          "én", "én",  "án", "én", "én", "án", "én", "án", "én", "án", "én"};
    const int day = DecodeDate(date).day;
    // A day outside 1 to 31 falls back to index 0 of the table.
    return DateToTextOrEmpty(date) + QLatin1Char('-') + QString::fromUtf8(kSuffix[day >= 1 && day <= 31 ? day : 0]);
}

QString Hours(double hours) {
    // Two decimals, then trailing zeros and a bare point are removed and the point becomes a
    // comma: 7.5 becomes "7.50", "7.5", "7,5", and 8 becomes "8".
    return QString::number(hours, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))).replace(
        QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

EmployedDays EmployedDaysOfMonth(const Record& employee, int year, int month) {
    EmployedDays span;
    span.to = DaysInMonth(year, month);
    const auto inMonth = [&](DateTime date) {
        // A date of 0 means none was given, so it never falls in the month.
        if (date == 0) return false;
        const Ymd d = DecodeDate(date);
        return d.year == year && d.month == month;
    };
    const DateTime entry = employee.date(DG_BELEPDAT);
    const DateTime exit = employee.date(DG_KILEPDAT);
    // When the employment period does not hold the month, from 1 and to 0 make every count over
    // the span empty.
    if (!EmploymentPeriod{entry, exit}.holdsMonth(year, month)) {
        span.from = 1;
        span.to = 0;
        span.outside = true;
        return span;
    }
    const int from = inMonth(entry) ? DecodeDate(entry).day : 1;
    const int to = inMonth(exit) ? DecodeDate(exit).day : span.to;
    if (to < from) return span;  // an exit before the entry: the whole month, as the insured days count it
    span.from = from;
    // Entry and exit are recorded only when they cut the month, so an entry on day 1 or an exit on
    // the last day leaves the span not partial.
    span.entry = from > 1 ? entry : 0;
    span.exit = to < span.to ? exit : 0;
    span.to = to;
    span.partial = span.entry != 0 || span.exit != 0;
    return span;
}

int CountEmployedWorkdays(PayrollContext& ctx) {
    return CountEmployedDays(ctx, QStringLiteral("1"));
}

int CountEmployedPaidHolidays(PayrollContext& ctx) {
    return CountEmployedDays(ctx, QStringLiteral("2"));
}

// The calendar column comes from the given employee record rather than from the context, and a
// schedule the calendar has no column for yields no text.
QString PartMonthEmploymentText(const PayrollContext& ctx, const Record& employee) {
    const int month = ctx.month();
    const EmployedDays span = EmployedDaysOfMonth(employee, ctx.processingYear, month);
    if (!span.partial) return {};
    int column = 0;
    try {
        column = PayrollContext::CalendarColumnOf(employee);
    } catch (const MissingCalendarColumnError&) {
        return {};  // the computation tells of the schedule the calendar has no column for
    }
    const int workdays = CountDaysBetween(ctx, column, month, QStringLiteral("1"), span.from, span.to);
    const int holidays = CountDaysBetween(ctx, column, month, QStringLiteral("2"), span.from, span.to);
    // Days 1 to 31 take in the whole month, whatever its length, as the base the text compares the
    // employed workdays with.
    const int monthWorkdays = CountDaysBetween(ctx, column, month, QStringLiteral("1"), 1, 31);
    const double dailyHours = employee.number(DG_NAPIKOTORA);
    QStringList events;
    if (span.entry != 0) events << QStringLiteral("belépett ") + OnDay(span.entry);
    if (span.exit != 0) events << QStringLiteral("kilépett ") + OnDay(span.exit);
    // Hours are daily hours times the day count: 8 hours over 12 workdays gives "96".
    QString days = QStringLiteral("%1 munkanap, %2 óra").arg(workdays).arg(Hours(dailyHours * workdays));
    if (holidays > 0)
        days += QStringLiteral(", %1 fizetett ünnep, %2 óra").arg(holidays).arg(Hours(dailyHours * holidays));
    return QStringLiteral("%1 %2: %3 (a hónap %4 munkanapjából). Az alapbér tételeire ennyit javasol a program; "
                          "a napok és az órák a tételben módosíthatók.")
        .arg(employee.text(DG_NEV).trimmed(), events.join(QStringLiteral(" és ")), days)
        .arg(monthWorkdays);
}

QString OutsideEmploymentText(const PayrollContext& ctx, const Record& employee, OutsideMonthWindow window) {
    const int month = ctx.month();
    if (!EmployedDaysOfMonth(employee, ctx.processingYear, month).outside) return {};
    const DateTime exit = employee.date(DG_KILEPDAT);
    // An exit before the first day of the month means the employee has left; any other outside
    // month is taken as one before the entry.
    const bool left = exit != 0 && exit < EncodeDate(ctx.processingYear, month, 1);
    const QString name = employee.text(DG_NEV).trimmed();
    const QString monthText =
        QStringLiteral("a %1. %2 hónapban").arg(ctx.processingYear).arg(HungarianMonthName(month));
    const bool group = window == OutsideMonthWindow::Group;
    if (left)
        return QStringLiteral("%1 kilépett %2: %3 nem állt munkaviszonyban, ").arg(name, OnDay(exit), monthText) +
               (group ? QStringLiteral("ezért a csoportos számfejtés kihagyja. A kilépése után kifizetett jövedelme "
                                       "(például jutalom) a „Számfejtés/Egyedi” ablakban számfejthető.")
                      : QStringLiteral("ezért a program alapbért nem javasol. A kilépése után kifizetett jövedelme "
                                       "(például jutalom) tételként felvihető."));
    return QStringLiteral("%1 %2 lép be: %3 még nem áll munkaviszonyban, ")
               .arg(name, OnDay(employee.date(DG_BELEPDAT)), monthText) +
           (group ? QStringLiteral("ezért a csoportos számfejtés kihagyja; a belépése hónapjától számfejthető.")
                  : QStringLiteral("ezért a program alapbért nem javasol."));
}

// Counts the whole month's workdays, not only the employed ones; in pricing, with
// CountPaidHolidays, this is the divisor for the daily rate, so a partial month is paid at the
// full month's rate.
int CountWorkdays(PayrollContext& ctx) {
    return CountDays(ctx, QStringLiteral("1"));
}

int CountPaidHolidays(PayrollContext& ctx) {
    return CountDays(ctx, QStringLiteral("2"));
}

}  // namespace dv
