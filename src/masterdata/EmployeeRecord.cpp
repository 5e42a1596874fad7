/*
 * Holds the rules and computations behind the employee record. It suggests yearly leave and sick
 * leave from the birth date and the employment periods, with texts that explain them, and sets
 * defaults for new and saved records. It checks typed numbers and dates, and it saves and deletes
 * an employee. A save compares the record with a snapshot taken before editing. A later validity
 * start or a rehire copies the snapshot into the history table; any other change is an undated
 * correction, whose computed months UndatedCorrectionOf finds and whose priced rows are noted
 * before the post. Each save and each delete runs in one transaction on the employee's database.
 */
#include "masterdata/EmployeeRecord.h"

#include <algorithm>
#include <cmath>

#include "core/Catalogue.h"
#include "core/EmployeeCopies.h"
#include "core/LegalRates.h"
#include "core/DataModule1.h"
#include "payroll/CorrectionNotes.h"
#include "payroll/ItemAmounts.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Table.h"

namespace dv {

// Age is counted by calendar year alone. Born in 1980 with a processing year of 2016, the age is
// 36; the first step it reaches is 35, so the result is 25 days. An empty birth date, or an age
// under 25, gives 20 days.
int HolidayDaysByBirthDate(DateTime birthDate, int processingYear) {
    if (birthDate == 0) return 20;
    const int age = processingYear - DecodeDate(birthDate).year;
    // Age thresholds and the days from them on.
    static const std::pair<int, int> steps[] = {{45, 30}, {43, 29}, {41, 28}, {39, 27}, {37, 26}, {35, 25},
                                                {33, 24}, {31, 23}, {28, 22}, {25, 21}};
    // The steps run from the highest threshold down, so the first match is the largest number of
    // days the age reaches.
    for (const auto& [from, days] : steps)
        if (age >= from) return days;
    return 20;
}

double HolidayTotal(const QVariant& carriedOver, const QVariant& thisYear, const QVariant& additional) {
    // A null value counts as 0, so a field left empty adds nothing to the total.
    auto value = [](const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
    return value(carriedOver) + value(thisYear) + value(additional);
}

namespace {

int DayNumber(DateTime d) {
    // Drops any time-of-day fraction, so two serials on the same calendar day compare equal.
    return static_cast<int>(std::floor(d));
}

// The whole year's days as the clerk reads them: the base and the age extra days.
QString WholeYearParts(int wholeYear) {
    // With 25 days this gives 20 base days and a remainder of 5 as age extra days; with 20 days or
    // fewer there is no extra part.
    const int base = std::min(wholeYear, 20);
    QString text = QStringLiteral("%1 nap alapszabadság").arg(base);
    if (wholeYear > base)
        text += QStringLiteral(" és %1 nap életkor szerinti pótszabadság").arg(wholeYear - base);
    return text;
}

// whole × days / yearDays to two decimals (half a hundredth up), "18,35".
QString Hundredths(int whole, int days, int yearDays) {
    // Rounds 100·whole·days/yearDays to the nearest hundredth. With whole 20, days 335 and
    // yearDays 365: (1 340 000 + 365) / 730 = 1836, which prints as "18,36".
    const qint64 h = (200LL * whole * days + yearDays) / (2LL * yearDays);
    return QStringLiteral("%1,%2").arg(h / 100).arg(h % 100, 2, 10, QLatin1Char('0'));
}

// The parts of a year's entitlement of `whole` days by the employments (any order): each employment that
// holds a day of the year gives the part that its days counted are of the year's days, half a day or more
// of the fraction counting as a whole day, and the parts are added. The days counted are its days within
// the year, or with `toYearEnd` those from its first day in the year to the year's last, which an exit
// does not shorten.
YearLeave PartsOfYear(int whole, const std::vector<EmploymentPeriod>& employments, int year, bool toYearEnd) {
    YearLeave r;
    r.wholeYear = whole;
    r.days = whole;
    // yearDays is 366 in a leap year and 365 otherwise; the day numbers are whole-day serials.
    const int first = DayNumber(EncodeDate(year, 1, 1)), last = DayNumber(EncodeDate(year, 12, 31));
    r.yearDays = last - first + 1;
    // With no employment the full entitlement stands, and no parts are listed.
    if (employments.empty()) return r;
    std::vector<EmploymentPeriod> sorted = employments;
    std::sort(sorted.begin(), sorted.end(),
              [](const EmploymentPeriod& a, const EmploymentPeriod& b) { return a.entry < b.entry; });
    int total = 0;
    for (const EmploymentPeriod& e : sorted) {
        // An empty entry counts from 1 January, and an empty exit runs to 31 December. An
        // employment lying wholly outside the year gives from > to and is skipped.
        const int from = e.entry == 0 ? first : std::max(first, DayNumber(e.entry));
        const int to = e.exit == 0 ? last : std::min(last, DayNumber(e.exit));
        if (from > to) continue;
        YearLeavePart part;
        part.first = from;
        part.last = to;
        part.days = (toYearEnd ? last : to) - from + 1;
        // Half a day or more of the fraction is a whole day: ⌊(2·whole·days + yearDays) / (2·yearDays)⌋.
        part.leave = static_cast<int>((2LL * whole * part.days + r.yearDays) / (2LL * r.yearDays));
        total += part.leave;
        r.parts.push_back(part);
    }
    // Only a single employment covering every day of the year keeps the undivided entitlement; in
    // every other case the rounded parts are summed.
    r.partial = !(r.parts.size() == 1 && r.parts.front().days == r.yearDays);
    if (r.partial) r.days = total;
    return r;
}

}  // namespace

YearLeave LeaveOfYear(int wholeYearDays, const std::vector<EmploymentPeriod>& employments, int year) {
    return PartsOfYear(wholeYearDays, employments, year, false);
}

QString YearLeaveText(const YearLeave& leave, int year) {
    // The whole-year text shows the days split into base days and age extra days.
    if (!leave.partial)
        return QStringLiteral("Javasolt tárgyévi szabadság: %1 nap (%2), egész évi munkaviszonyra.")
            .arg(leave.days)
            .arg(WholeYearParts(leave.wholeYear));
    // The entitlement is divided but no employment touches the year, so 0 days are suggested.
    if (leave.parts.empty())
        return QStringLiteral(
                   "Javasolt tárgyévi szabadság: 0 nap: a munkaviszonynak nincs napja a %1. évben.")
            .arg(year);
    QStringList parts;
    for (const YearLeavePart& p : leave.parts)
        parts << QStringLiteral("%1. – %2.: %3 × %4 / %5 = %6 → %7 nap")
                     .arg(DateToTextOrEmpty(p.first), DateToTextOrEmpty(p.last))
                     .arg(leave.wholeYear)
                     .arg(p.days)
                     .arg(leave.yearDays)
                     .arg(Hundredths(leave.wholeYear, p.days, leave.yearDays))
                     .arg(p.leave);
    QString counted = parts.join(QStringLiteral("; "));
    // The total is only spelled out when there are several parts to add.
    if (leave.parts.size() > 1) counted += QStringLiteral("; összesen %1 nap").arg(leave.days);
    return QStringLiteral(
               "Javasolt tárgyévi szabadság: %1 nap. Az egész évi %2 nap (%3) arányos része a %4 %5. "
               "évi napjai szerint (az év %6 napjából): %7. A fél napot elérő töredéknap egész napnak "
               "számít, a kisebb elmarad. A „Pótszabadság” mezőbe írt napok (a gyermek után járók is) "
               "szintén arányosan járnak, az apai pótszabadság kivételével.")
        .arg(leave.days)
        .arg(leave.wholeYear)
        .arg(WholeYearParts(leave.wholeYear),
             leave.parts.size() > 1 ? QStringLiteral("munkaviszonyok") : QStringLiteral("munkaviszony"))
        .arg(year)
        .arg(leave.yearDays)
        .arg(counted);
}

// Unlike holiday leave, the record holds only the part of its own employment; earlier employments'
// parts appear in the text alone.
YearLeave SickLeaveOfYear(const std::vector<EmploymentPeriod>& employments, int year) {
    // An end within the year takes nothing away: the days run from the entry to the year's end.
    YearLeave r = PartsOfYear(kSickLeaveDaysOfYear, employments, year, true);
    if (employments.empty()) return r;
    // The record's own employment is the latest; the parts are in order of entry, so it is the last of
    // them when it holds a day of the year.
    const EmploymentPeriod own = *std::max_element(
        employments.begin(), employments.end(),
        [](const EmploymentPeriod& a, const EmploymentPeriod& b) { return a.entry < b.entry; });
    // The overlap check uses the own employment's dates, not only the parts, so a latest
    // employment outside the year gives no record part even when earlier ones lie in the year.
    const bool inYear = own.overlaps(EncodeDate(year, 1, 1), EncodeDate(year, 12, 31));
    r.recordPart = inYear && !r.parts.empty() ? static_cast<int>(r.parts.size()) - 1 : -1;
    // Example: an entry on 1 March 2016 runs to 31 December, which is 306 of 366 days, and the
    // part is kSickLeaveDaysOfYear scaled by that share, rounded at half a day.
    r.days = r.recordPart < 0 ? 0 : r.parts.back().leave;
    // No record part means 0 days, and the case is marked partial so that the text explains why.
    if (r.recordPart < 0) r.partial = true;
    return r;
}

QString SickLeaveText(const YearLeave& sickLeave, int year) {
    if (!sickLeave.partial)
        return QStringLiteral("Javasolt betegszabadság: %1 nap, egész évre.").arg(sickLeave.days);
    if (sickLeave.recordPart < 0)
        return QStringLiteral("Javasolt betegszabadság: 0 nap: a munkaviszonynak nincs napja a %1. évben.").arg(year);
    const DateTime yearEnd = EncodeDate(year, 12, 31);
    QStringList parts;
    for (const YearLeavePart& p : sickLeave.parts) {
        // The employment's exit within the year is named, as it leaves the days as they are.
        const QString exit = p.last < DayNumber(yearEnd)
                                 ? QStringLiteral(", kilépés %1.").arg(DateToTextOrEmpty(p.last))
                                 : QString();
        // A part spanning the whole year needs no proportion shown, only its days.
        if (p.days == sickLeave.yearDays)
            parts << QStringLiteral("az év elejétől fennálló munkaviszony%1: %2 nap").arg(exit).arg(p.leave);
        else
            parts << QStringLiteral("belépés %1.%2: %3 × %4 / %5 = %6 → %7 nap")
                         .arg(DateToTextOrEmpty(p.first), exit)
                         .arg(sickLeave.wholeYear)
                         .arg(p.days)
                         .arg(sickLeave.yearDays)
                         .arg(Hundredths(sickLeave.wholeYear, p.days, sickLeave.yearDays))
                         .arg(p.leave);
    }
    QString text =
        QStringLiteral(
            "Javasolt betegszabadság: %1 nap. Az év közben kezdődő munkaviszonyra a %2 nap arányos része "
            "jár, a belépés napjától az év végéig számolva (az év %3 napjából); a kilépés nem csökkenti, "
            "és minden munkaviszony a maga részét adja: %4. A fél napot elérő töredéknap egész napnak "
            "számít, a kisebb elmarad.")
            .arg(sickLeave.days)
            .arg(sickLeave.wholeYear)
            .arg(sickLeave.yearDays)
            .arg(parts.join(QStringLiteral("; ")));
    // A re-hire: which part the record holds, and where the others stay.
    if (sickLeave.parts.size() > 1)
        text +=
            QStringLiteral(" A „Betegszab. keret” a %1-i belépéssel kezdődő munkaviszony részét tartja; %2")
                .arg(DateToTextOrEmpty(sickLeave.parts[static_cast<size_t>(sickLeave.recordPart)].first),
                     sickLeave.parts.size() > 2
                         ? QStringLiteral("a korábbi munkaviszonyok részei az „Előzmények” között őrzött "
                                          "adataikban maradnak, fel nem használt napjaik nem szállnak át.")
                         : QStringLiteral("a korábbi munkaviszony része az „Előzmények” között őrzött "
                                          "adataiban marad, fel nem használt napjai nem szállnak át."));
    // The text names the record's part by its entry date and picks singular or plural wording by
    // how many earlier employments there are.
    return text;
}

const QStringList& EmployeeFlagsStartingYes() {
    // These two flags start as "I" on a new record; the flags in the next list start as "N".
    static const QStringList l = {"DG_EHOLEV", "DG_CSJARKEDVERV"};
    return l;
}

const QStringList& EmployeeFlagsStartingNo() {
    static const QStringList l = {
        "DG_NYUGDIJAS",   "DG_JOGIALL",     "DG_NYUGJAR",      "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ",
        "DG_ERDEKTAGD",   "DG_MPJDOLG",     "DG_VALLALKJAR",   "DG_EHOTETELES",   "DG_SZHA",
        "DG_MUNKADOIJAR", "DG_TV1",         "DG_TV2",          "DG_TV3",          "DG_TV4",
        "DG_TV5",         "DG_FOGYKEDV",    "DG_ADOJVI",       "DG_KIEGADOJVI",   "DG_JOVNYIL",
        "DG_BALJAR",      "DG_EVA",         "DG_KEZDOEV",      "DG_VKMEGOSZT",    "DG_OKPKIEG1",
        "DG_KULONADO",    "DG_GYGONDKEDV",  "DG_STARTPLUSZ",   "DG_STARTEXTRA",   "DG_STARTBONUS",
        "DG_STARTNORMAL", "DG_SZAKKEPZETLEN", "DG_MEZGAZDKEDV", "DG_KOZFOGL",     "DG_MADOMEGALL",
        "DG_ADOMOD",      "DG_REHAB",       "DG_TSTR1",        "DG_TSTR2",        "DG_IDOSKORU",
        "DG_PKEZDO",      "DG_ALLASKER",    "DG_GYESUTAN",     "DG_SZABADVALL",   "DG_EKHOVALTELJ"};
    return l;
}

void SetYesNoDefaults(DataSet& employee) {
    // Every listed field must exist on the dataset, because fieldByName is used for each of them.
    for (const QString& f : EmployeeFlagsStartingYes())
        employee.fieldByName(f).setAsString(QStringLiteral("I"));
    for (const QString& f : EmployeeFlagsStartingNo())
        employee.fieldByName(f).setAsString(QStringLiteral("N"));
}

namespace {

// What a save fills an empty field with.
const std::vector<std::pair<const char*, QVariant>>& SaveDefaults() {
    // Each entry pairs a field name with the value a save writes when that field is empty.
    static const std::vector<std::pair<const char*, QVariant>> defaults = {
        {"DG_ALAPBER", 0.0},       {"DG_NAPIKOTORA", 8.0},  {"DG_HETIKOTORA", 40.0},
        {"DG_NAPIATL", 0.0},       {"DG_BETEGSZABKER", double(kSickLeaveDaysOfYear)}, {"DG_MNYPDOLKIEG", 0.0},
        {"DG_MNYPVALKIEG", 0.0},   {"DG_MUNKAREND", QStringLiteral("1")}, {"DG_JSORSZADATSZ", 1}};
    return defaults;
}

}  // namespace

void SetEmployeeDefaults(DataSet& employee) {
    for (const auto& [name, value] : SaveDefaults()) {
        Field& f = employee.fieldByName(QString::fromLatin1(name));
        // Text holding only blanks counts as empty, the same as null; a value already entered is
        // never replaced.
        if (f.isNull() || f.asString().trimmed().isEmpty()) f.setValue(value);
    }
}

// The order matters here. DG_EVISZAB is set from the birth date before DG_SZABKER adds it to
// DG_ELOSZAB and DG_POTSZAB. The save defaults then fill only what is still empty, and the opening
// date and mode come last.
void NewEmployeeDefaults(DataSet& employee, int processingYear, DateTime today) {
    SetYesNoDefaults(employee);
    const DateTime birth = employee.fieldByName(QStringLiteral("DG_SZULDAT")).asDateTime();
    employee.fieldByName(QStringLiteral("DG_EVISZAB")).setAsFloat(HolidayDaysByBirthDate(birth, processingYear));
    employee.fieldByName(QStringLiteral("DG_SZABKER"))
        .setAsFloat(HolidayTotal(employee.fieldByName(QStringLiteral("DG_ELOSZAB")).value(),
                                 employee.fieldByName(QStringLiteral("DG_EVISZAB")).value(),
                                 employee.fieldByName(QStringLiteral("DG_POTSZAB")).value()));
    SetEmployeeDefaults(employee);
    employee.fieldByName(QStringLiteral("DG_NYITDAT")).setAsDateTime(today);
    employee.fieldByName(QStringLiteral("DG_NYITMOD")).setAsString(QStringLiteral("M"));
}

const QStringList& EmployeeFieldsRequiredForSave() {
    static const QStringList l = {"DG_TORZSSZAM", "DG_NEV",      "DG_BELEPDAT",   "DG_ADOAZ",
                                  "DG_MHKOD",     "DG_BERFORM",  "DG_ALKMIN",     "DG_ALAPBER",
                                  "DG_NAPIKOTORA", "DG_HETIKOTORA", "DG_MUNKAREND"};
    return l;
}

// Each entry maps a field to the type code of the value set it is chosen from.
const std::vector<ValueSetField>& EmployeeValueSetFields() {
    static const std::vector<ValueSetField> l = {
        {"DG_NEM", "N"},         {"DG_BERFORM", "1"},       {"DG_ALKMIN", "2"},
        {"DG_ALKMINADATSZ", "G"}, {"DG_NYUGALKMIN2", "H"},  {"DG_MNYPFORGKOD", "K"},
        {"DG_MNYPJOGVKOD", "L"}, {"DG_NYENYIJOGVKOD", "L"}, {"DG_TAJKIEGKOD", "8"},
        {"DG_MUNKAREND", "S"},   {"DG_GYEDGYESMELLETTI", "U"}, {"DG_KORHATELOTTELLAT", "T"},
        {"DG_ADOMOD", "M"}};
    return l;
}

// Looks the field up in that list; an unlisted field gives an empty type.
QString ValueSetTypeOf(const QString& field) {
    for (const ValueSetField& f : EmployeeValueSetFields())
        if (field == QLatin1String(f.field)) return QString::fromLatin1(f.type);
    return QString();
}

FamilyAllowance ComputeFamilyAllowance(const QVariant& current, const QVariant& children,
                                       const QVariant& countedChildren, const SettingReader& settings) {
    FamilyAllowance r;
    // Until a per-child amount is found, the result keeps the record's current amount.
    r.amount = current.isNull() ? 0.0 : current.toDouble();
    const qint64 kids = children.isNull() ? 0 : children.toLongLong();
    // The key is chosen by children plus counted children, while the amount multiplies only the
    // children. With 2 children and 1 counted child, n is 3, the key is "35", and the amount is 2
    // × that setting.
    const qint64 n = kids + (countedChildren.isNull() ? 0 : countedChildren.toLongLong());
    if (n <= 0) return r;
    r.counted = true;
    const QString key = n == 1 ? QStringLiteral("33") : n == 2 ? QStringLiteral("34") : QStringLiteral("35");
    const std::optional<double> perChild = settings(key);
    // A missing setting leaves the current amount, sets ok to false and reports the key it lacked.
    if (!perChild) {
        r.ok = false;
        r.missingKey = key;
        return r;
    }
    r.amount = static_cast<double>(kids) * *perChild;
    return r;
}

FamilyAllowance FamilyAllowanceOf(const DataSet& employee, const SettingReader& settings) {
    return ComputeFamilyAllowance(employee.fieldByName(QStringLiteral("DG_CSALKEDV")).value(),
                                  employee.fieldByName(QStringLiteral("DG_GYERMSZAM")).value(),
                                  employee.fieldByName(QStringLiteral("DG_BESZAMGYERM")).value(), settings);
}

void ApplyFamilyAllowance(DataSet& employee, double amount, bool replaceAmount) {
    // DG_CSALKEDVSZAM always gets the computed amount; DG_CSALKEDV changes only when the caller
    // asks for it.
    if (replaceAmount) employee.fieldByName(QStringLiteral("DG_CSALKEDV")).setValue(amount);
    employee.fieldByName(QStringLiteral("DG_CSALKEDVSZAM")).setValue(amount);
}

double WeeklyHours(double dailyHours) {
    // Assumes a five-day week, so 8 daily hours give 40 weekly hours.
    return dailyHours * 5;
}

bool EmploymentTypeClearsHours(const QString& code) {
    // True for a code outside the range "1" to "5" as CompareCodes orders codes.
    return CompareCodes(code, QStringLiteral("5")) > 0 || CompareCodes(code, QStringLiteral("1")) < 0;
}

DateTime DiscountChangeDate(DateTime start) {
    // Qt moves 29 February to 28 February in a year without it.
    return FromQDate(ToQDate(start).addYears(2));
}

// The end is the day before the third anniversary. 10 June 2015 ends on 9 June 2018, and 29
// February 2016 ends on 28 February 2019.
DateTime DiscountEndDate(DateTime start) {
    const Ymd d = DecodeDate(start);
    // The third anniversary of 29 February is 1 March (three years on is never a leap year).
    const DateTime anniversary =
        d.month == 2 && d.day == 29 ? EncodeDate(d.year + 3, 3, 1) : EncodeDate(d.year + 3, d.month, d.day);
    return anniversary - 1;
}

const std::vector<DiscountPeriodFields>& DiscountPeriods() {
    static const std::vector<DiscountPeriodFields> l = {
        {"DG_PKEZDOKEZD", "DG_PKEZDOVALT", "DG_PKEZDOVEG"},
        {"DG_ALLASKERKEZD", "DG_ALLASKERVALT", "DG_ALLASKERVEG"},
        {"DG_GYESUTANKEZD", "DG_GYESUTANVALT", "DG_GYESUTANVEG"},
        {"DG_SZABADVALLKEZD", "DG_SZABADVALLVALT", "DG_SZABADVALLVEG"}};
    return l;
}

bool LeavingDateAllowed(DateTime date, int processingYear) {
    if (date == 0) return true;
    // An empty date is accepted; any other date must fall between 1 January of the processing year
    // and 31 December of the next year.
    return date >= EncodeDate(processingYear, 1, 1) && date <= EncodeDate(processingYear + 1, 12, 31);
}

std::optional<double> NumberOfText(const QString& text) {
    QString t = text.trimmed();
    // Blank text reads as 0, not as a failure.
    if (t.isEmpty()) return 0.0;
    // Strips non-breaking and ordinary spaces used as thousands separators and accepts a decimal
    // comma, so "1 234,5" reads as 1234.5. Infinite and NaN results are refused.
    t.remove(QChar(0x00A0)).remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool PensionSupplementsAllowed(const QString& employee, const QString& employer) {
    const std::optional<double> a = NumberOfText(employee);
    const std::optional<double> b = NumberOfText(employer);
    if (!a || !b) return true;  // not a number: the field's own check refuses it
    // Compared in ten-thousandths, so 1.5 + 0.5 is exactly 2.
    return std::llround(*a * 10000) + std::llround(*b * 10000) <= 20000;
}

bool FirstMarriageAmountAllowed(const QString& text) {
    if (text.trimmed().isEmpty()) return true;
    const std::optional<double> v = NumberOfText(text);
    // A fraction is no whole number of forints: refused like an amount out of range.
    if (!v || *v != std::floor(*v)) return false;
    // An empty field is accepted; otherwise the amount must be a whole number from 0 to the
    // statutory monthly allowance.
    return *v >= 0 && *v <= law::kFirstMarriageAllowanceMonthly;
}

bool WholeNumberInRange(const QString& text, int lowest, int highest) {
    if (text.trimmed().isEmpty()) return true;
    const std::optional<double> v = NumberOfText(text);
    if (!v || *v != std::floor(*v)) return false;
    // Same rule as the marriage amount, with caller-given bounds: blank passes, and a fraction or
    // unreadable text fails.
    return *v >= lowest && *v <= highest;
}

// Keeps each non-lookup field's stored value in field order, so later comparisons see the values
// as the database holds them.
RecordSnapshot SnapshotEmployeeRecord(const DataSet& employee) {
    RecordSnapshot s;
    for (const QString& name : employee.fieldNames()) {
        const Field& f = employee.fieldByName(name);
        if (f.isLookup()) continue;
        s.emplace_back(name, f.storedValue());
    }
    return s;
}

DateTime SnapshotDate(const RecordSnapshot& snapshot, const QString& field) {
    for (const auto& [name, value] : snapshot)
        if (name == field) {
            if (value.isNull()) return 0;
            // Stored text such as "2016-03-01" is converted to dot form before parsing. A missing
            // field, null or unreadable value gives 0.
            const std::optional<DateTime> d = ParseDateText(value.toString().replace(QLatin1Char('-'), '.'));
            return d.value_or(0);
        }
    return 0;
}

bool HistoryRowDue(DateTime oldStart, DateTime newStart) {
    // Only a validity start that is set and later than the old one calls for a history row; moving
    // the start earlier does not.
    return newStart != 0 && newStart > oldStart;
}

bool RehireDue(DateTime oldExit, DateTime newEntry) {
    // A rehire needs a recorded exit and an entry date after it; a record never exited gives
    // false.
    return oldExit != 0 && newEntry > oldExit;
}

int NextHistoryNumber(Table& history) {
    const std::shared_ptr<Database> db = history.database();
    QString folder, name;
    SplitTableText(history.tableName(), &folder, &name);
    Statement st = db->prepare(
        QStringLiteral("SELECT COALESCE(MAX(DG_SORSZAM), 0) FROM %1").arg(QuoteIdentifier(name)));
    // COALESCE makes an empty table start at 1; otherwise the number is one above the highest in
    // use.
    return st.step() ? static_cast<int>(st.int64(0)) + 1 : 1;
}

const QStringList& FieldsMonthsRead() {
    static const QStringList l = {
        "DG_ADOAZ", "DG_ADOMOD", "DG_ALAPBER", "DG_ALKMIN", "DG_ALKMINADATSZ", "DG_ALLAMP", "DG_ALLASKER",
        "DG_ALLASKERKEZD", "DG_ALLASKERVALT", "DG_ALLASKERVEG", "DG_ANYJANEV", "DG_BALJAR", "DG_BELEPDAT",
        "DG_BERFORM", "DG_BESZAMGYERM", "DG_BETEGSZABKER", "DG_CSALGAZDNYILVSZAM", "DG_CSALKEDV",
        "DG_CSALKEDVSZAM", "DG_CSJARKEDVERV", "DG_EGBIZJARPENZ", "DG_EGBIZJARTERM", "DG_EHOLEV",
        "DG_ELSOHAZASOSSZ", "DG_ELSOHAZASVEGE", "DG_ERDEKTAGD", "DG_EVA", "DG_FEOR", "DG_FOGLJELL",
        "DG_FOGYKEDV", "DG_FOGYKEZD", "DG_FOGYVEG", "DG_GYEDGYESMELLETTI", "DG_GYERMSZAM", "DG_GYESUTAN",
        "DG_GYESUTANKEZD", "DG_GYESUTANVALT", "DG_GYESUTANVEG", "DG_GYGONDKEDV", "DG_GYUJTO", "DG_HETIKOTORA",
        "DG_IDOSKORU", "DG_JSORSZADATSZ", "DG_KILEPDAT", "DG_KORKEDVMKORKOD", "DG_KOZFOGL", "DG_LEANYKNEV",
        "DG_MADOMEGALL", "DG_MEZGAZDKEDV", "DG_MHKOD", "DG_MNYP", "DG_MPJDOLG", "DG_MUNKAREND", "DG_MUNKSZAM",
        "DG_NAPIATL", "DG_NAPIKOTORA", "DG_NEM", "DG_NEV", "DG_NYUGALKMIN2", "DG_NYUGDIJAS", "DG_NYUGJAR",
        "DG_OSTERMIGSZAM", "DG_PIACIERT", "DG_PKEZDO", "DG_PKEZDOKEZD", "DG_PKEZDOVALT", "DG_PKEZDOVEG",
        "DG_REHAB", "DG_REHABKEZD", "DG_REHABVEG", "DG_STARTBONUS", "DG_STARTEXTRA", "DG_STARTKEZD",
        "DG_STARTNORMAL", "DG_STARTPLUSZ", "DG_STARTVEG", "DG_SZABADVALL", "DG_SZABADVALLKEZD",
        "DG_SZABADVALLVALT", "DG_SZABADVALLVEG", "DG_SZABKER", "DG_SZAKKEPZETLEN", "DG_SZHA", "DG_SZULDAT",
        "DG_SZULHELY", "DG_TAJSZ", "DG_TARSASZ", "DG_TARSNEV", "DG_TAVDIJKORR", "DG_TITULUS", "DG_TSTR1",
        "DG_TSTR2", "DG_VALLALKMINBER"};
    return l;
}

namespace {

// A stored date as the snapshot and the record hold it (ISO text or a day serial); 0 for none.
DateTime StoredDay(const QVariant& value) {
    if (value.isNull()) return 0;
    bool number = false;
    const double serial = value.toDouble(&number);
    // A numeric value is taken as the day serial itself; text is parsed the same way as
    // SnapshotDate parses it.
    if (number) return serial;
    return ParseDateText(value.toString().replace(QLatin1Char('-'), '.')).value_or(0);
}

}  // namespace

namespace {

// Which of the computed months a changed field of the record concerns: those whose computation reads it
// in a way the change alters.
struct MonthsConcerned {
    enum Kind { Every, Between, None } kind = Every;
    DateTime from = 0, to = 0;  // Between: the days from the earlier of the two dates to the later one
    bool holds(DateTime first, DateTime last) const {
        // Between holds when the month [first, last] overlaps [from, to]; Every holds for any
        // month, and None for none.
        return kind == Every || (kind == Between && from <= last && to >= first);
    }
};

MonthsConcerned ConcernOf(const QString& field, const QVariant& was, const QVariant& now, int year) {
    // The leave and sick leave allowances are read by the computation's check of the days taken, which
    // warns and changes no amount of any month.
    if (field == QLatin1String("DG_SZABKER") || field == QLatin1String("DG_BETEGSZABKER"))
        return {MonthsConcerned::None};
    // An entry or exit date moves the employment's bounds: only the months from the earlier of its two
    // dates to the later one (an empty date lies beyond the year) are read differently.
    if (field == QLatin1String("DG_BELEPDAT") || field == QLatin1String("DG_KILEPDAT")) {
        const DateTime beyond = EncodeDate(year + 1, 1, 1);
        const DateTime before = StoredDay(was) == 0 ? beyond : StoredDay(was);
        const DateTime after = StoredDay(now) == 0 ? beyond : StoredDay(now);
        // Example for 2016: an exit changed from empty to 30 September 2016 spans 30 September
        // 2016 to 1 January 2017, so it concerns September to December. An entry moved from 15
        // March to 2 May concerns March to May.
        return {MonthsConcerned::Between, std::min(before, after), std::max(before, after)};
    }
    return {MonthsConcerned::Every};
}

}  // namespace

UndatedCorrection UndatedCorrectionOf(const DataSet& employee, const RecordSnapshot& snapshot, Database& db,
                                      const QString& payrollTable, int year) {
    UndatedCorrection out;
    // The validity start is unchanged in an undated correction, so the snapshot's value is the
    // start in force for both versions.
    const DateTime start = SnapshotDate(snapshot, QStringLiteral("DG_ERVENYKEZD"));
    QStringList changed;
    std::vector<MonthsConcerned> concerns;
    for (const auto& [name, was] : snapshot) {
        // The names a person is known by are no fact of a month: a misspelt one is corrected everywhere.
        static const QStringList kNames = {"DG_NEV", "DG_LEANYKNEV", "DG_ANYJANEV", "DG_SZULHELY", "DG_TITULUS"};
        const Field* field = employee.findField(name);
        // Skipped fields are those absent from the dataset, those no computed month reads, and the
        // names a person is known by.
        if (!field || !FieldsMonthsRead().contains(name) || kNames.contains(name)) continue;
        const QVariant now = field->storedValue();
        // An empty field the save filled with its default is no change the clerk made.
        if (was.isNull() || was.toString().trimmed().isEmpty()) {
            bool defaulted = false;
            for (const auto& [defaultField, value] : SaveDefaults())
                if (name == QLatin1String(defaultField)) {
                    // Text equality covers string defaults, and numeric equality covers a number
                    // stored as 8 that is read back as "8.0".
                    defaulted = now.toString() == value.toString() ||
                                (now.canConvert<double>() && value.canConvert<double>() &&
                                 now.toDouble() == value.toDouble());
                }
            if (defaulted) continue;
        }
        // Null and empty text count as the same value, so clearing an already empty field is no
        // change.
        if (now == was || (now.isNull() && was.toString().isEmpty()) || (was.isNull() && now.toString().isEmpty()))
            continue;
        const MonthsConcerned concern = ConcernOf(name, was, now, year);
        if (concern.kind == MonthsConcerned::None) continue;
        changed << name;
        concerns.push_back(concern);
    }
    if (changed.isEmpty()) return out;
    QString folder, name;
    SplitTableText(payrollTable, &folder, &name);
    // A company with no payroll table has no computed months to name.
    if (!db.tableExists(name)) return out;
    Statement st = db.prepare(QStringLiteral("SELECT DISTINCT SF_HONAP FROM %1 WHERE SF_DGTORZSSZAM = ? AND "
                                             "SF_HONAP BETWEEN 1 AND 12 ORDER BY SF_HONAP")
                                  .arg(QuoteIdentifier(name)));
    const QString number = employee.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString();
    st.bindAll({number});
    // The months that read a kept version (a change dated after them, an earlier employment) were not
    // computed with the record the save changes.
    const QString company = CompanyCodeOfTable(name);
    // The snapshot's validity start and entry date identify the saved version; an empty date
    // becomes a null QVariant.
    const CurrentRecordDates saved{start != 0 ? QVariant(start) : QVariant(),
                                   SnapshotDate(snapshot, QStringLiteral("DG_BELEPDAT")) != 0
                                       ? QVariant(SnapshotDate(snapshot, QStringLiteral("DG_BELEPDAT")))
                                       : QVariant()};
    std::vector<std::vector<int>> monthsOf(changed.size());
    while (st.step()) {
        const int month = static_cast<int>(st.int64(0));
        const DateTime first = EncodeDate(year, month, 1);
        // December ends on 31 December; any other month ends on the day before the next month's
        // first day.
        const DateTime last = month == 12 ? EncodeDate(year, 12, 31) : EncodeDate(year, month + 1, 1) - 1;
        // A month whose last day falls under a kept copy was computed from that copy, so this
        // change did not affect it.
        if (KeptCopyHeldOn(db, company, number, last, saved)) continue;
        bool concerned = false;
        // One month may be concerned by several fields, and it is listed once in out.months, in
        // ascending order from the query.
        for (size_t i = 0; i < concerns.size(); ++i)
            if (concerns[i].holds(first, last)) {
                monthsOf[i].push_back(month);
                concerned = true;
            }
        if (concerned) out.months.push_back(month);
    }
    // A field is named with the months it concerns; one that concerns no computed month is no correction
    // of any.
    for (qsizetype i = 0; i < changed.size(); ++i)
        if (!monthsOf[static_cast<size_t>(i)].empty()) {
            out.fields << changed[i];
            out.fieldMonths.push_back(monthsOf[static_cast<size_t>(i)]);
        }
    return out;
}

namespace {

// Months as the questions name them: "2016. 03., 2016. 04.".
QString MonthListText(int year, const std::vector<int>& months) {
    QStringList l;
    for (int m : months) l << QStringLiteral("%1. %2.").arg(year).arg(m, 2, 10, QLatin1Char('0'));
    return l.join(QStringLiteral(", "));
}

}  // namespace

QString UndatedCorrectionQuestion(const UndatedCorrection& correction, int year,
                                  const std::function<QString(const QString&)>& caption) {
    const auto monthList = [year](const std::vector<int>& months) { return MonthListText(year, months); };
    QStringList captions;
    for (qsizetype i = 0; i < correction.fields.size(); ++i) {
        // Each changed field is shown by its caption, which the caller's function supplies.
        QString text = QStringLiteral("„%1”").arg(caption(correction.fields[i]));
        // A field read by fewer of the months than the others is named with its own.
        const std::vector<int>& own = correction.fieldMonths.at(static_cast<size_t>(i));
        if (own != correction.months) text += QStringLiteral(" (%1)").arg(monthList(own));
        captions << text;
    }
    return QStringLiteral(
               "A módosítás dátum nélküli javítás (a „Rekord érvényesség kezdete” nem változott): a rekord "
               "minden hónapjára érvényes.\nMegváltozott: %1.\nA %2 havi számfejtés a régi értékkel készült, "
               "újraszámfejtéskor az új értéket kapja: a hónap bármely tételének felvitele, módosítása vagy "
               "törlése után a program a bérből számolt tételeket (alapbér, túlóra, távollét, pótlék) az új "
               "értékkel számolja újra, a kézzel beírt összeget megtartja, és megnevezi, melyik változott és "
               "melyik maradt; a hónap minden tételét a „Számf. törlés” után számfejti "
               "újra.\n\nDátumozza inkább a változást a „Rekord érvényesség kezdete” mezőben?\n(Nem: "
               "javításként menti.)")
        .arg(captions.join(QStringLiteral(", ")), monthList(correction.months));
}

ChangeBeforeEntry ChangeBeforeEntryOf(DateTime oldStart, DateTime newStart,
                                      const std::vector<EmploymentPeriod>& employments, int year) {
    ChangeBeforeEntry out;
    // EmploymentPeriods decides which employment is current and which one each month belongs to.
    const EmploymentPeriods periods(employments);
    const EmploymentPeriod current = periods.current();
    // The refusal only applies when the new start is set, has changed, and lies before a known
    // current entry date; otherwise the result is empty.
    if (newStart == 0 || newStart == oldStart || current.entry == 0 || newStart >= current.entry) return out;
    out.start = newStart;
    out.entry = current.entry;
    for (int m = 1; m <= 12; ++m) {
        // Months ending before the new start are outside the change. Each later month goes to
        // reached or earlier by whether its employment is the current one.
        if (EncodeDate(year, m, DaysInMonth(year, m)) < newStart) continue;
        (periods.ofMonth(year, m) == current ? out.reached : out.earlier).push_back(m);
    }
    return out;
}

QString ChangeBeforeEntryRefusal(const ChangeBeforeEntry& change, int year) {
    QString text = QStringLiteral("A módosítás így nem menthető: a „Rekord érvényesség kezdete” (%1) a jelenlegi "
                                  "munkaviszony belépési dátuma (%2) előtti nap.\nA rekord a jelenlegi "
                                  "munkaviszonyé")
                       .arg(DateToTextOrEmpty(change.start), DateToTextOrEmpty(change.entry));
    // The reached months are mentioned only if some month falls to the current employment.
    if (!change.reached.empty())
        text += QStringLiteral(", a módosítás a %1 hónapra lenne érvényes")
                    .arg(MonthListText(year, change.reached));
    return text + QStringLiteral(". A %1 hónap a korábbi munkaviszonyhoz tartozik, arra a dolgozó Előzmények "
                                 "táblában tárolt adatai érvényesek: a módosítás nem éri el.\nA korábbi "
                                 "munkaviszony hónapját a „Számfejtés/Egyedi” ablakban javítsa, a hónapban "
                                 "felvitt tétellel; a jelenlegi munkaviszony változását a belépés napjával (%2) "
                                 "vagy későbbi nappal dátumozza.")
                      .arg(MonthListText(year, change.earlier), DateToTextOrEmpty(change.entry));
}

const std::vector<std::pair<QString, QString>>& EmployeeHistoryColumns() {
    // Each history column is listed as a field name with the caption shown for it.
    static const std::vector<std::pair<QString, QString>> l = {
        {"DG_ERVENYKEZD", "Rekord érvényesség kezdete"},
        {"DG_ERVENYVEG", "Rekord érvényesség vége"},
        {"DG_TORZSSZAM", "Törzsszám"},
        {"DG_NEV", "Dolgozó neve"},
        {"DG_BELEPDAT", "Belépés dátuma"},
        {"DG_ADOAZ", "Adóazonosító jel"},
        {"DG_TAJSZ", "TAJ szám"},
        {"DG_UTLEVELSZ", "Útlevélsz."},
        {"DG_NEM", "Nem"},
        {"DG_LEANYKNEV", "Születési név"},
        {"DG_ANYJANEV", "Anyja neve"},
        {"DG_SZULHELY", "Születési hely"},
        {"DG_ALLAMP", "Állampolg."},
        {"DG_SZULDAT", "Születési dátum"},
        {"DG_MHKOD", "Munkahely"},
        {"DG_TITULUS", "Titulus"},
        {"DG_NYUGDIJAS", "Nyugdíjas"},
        {"DG_NYUGTORZSSZ", "Ny. törzsszám"},
        {"DG_JOGIALL", "Jogi állomány"},
        {"DG_OSTERMIGSZAM", "Őstermelői ig. száma"},
        {"DG_CSALGAZDNYILVSZAM", "Családi gazd. száma"},
        {"DG_MEZGAZDTERMSZAM", "Regisztrációs száma"},
        {"DG_FEOR", "FEOR"},
        {"DG_MUNKAKOR", "Munkakör"},
        {"DG_BERFORM", "Bérforma"},
        {"DG_ALKMIN", "Alkalm. min."},
        {"DG_ALAPBER", "Alapbér"},
        {"DG_NAPIKOTORA", "Napi kötelező óra"},
        {"DG_HETIKOTORA", "Heti kötelező óra"},
        {"DG_MUNKAIDOKERKEZD", "Munkaidőker. kezd."},
        {"DG_MUNKAIDOKERHO", "Munkaidőker. hónap"},
        {"DG_MUNKAREND", "Munkarend"},
        {"DG_GYEDGYESMELLETTI", "GYED-GYES melleti"},
        {"DG_ALKMINADATSZ", "Adatsz. Alk. min."},
        {"DG_FOGLJELL", "Fogl. jell."},
        {"DG_NYUGALKMIN2", "Adatsz. Nyugdíjas"},
        {"DG_JSORSZADATSZ", "Adatsz. Jogv. sorsz."},
        {"DG_NYENYIJOGVKOD", "Adatsz. NYENYI jogv. kód."},
        {"DG_KORKEDVMKORKOD", "Korkedv. munkakör"},
        {"DG_KORKEDVMKORTOL", "Korkedv. munkakör -tól"},
        {"DG_KORKEDVMKORIG", "Korkedv. munkakör -ig"},
        {"DG_BESOROL", "Besorolás"},
        {"DG_NYUGJAR", "Nyugdíjjárulék"},
        {"DG_EGBIZJARTERM", "Eg. bizt. járulék term."},
        {"DG_EGBIZJARPENZ", "Eg. bizt. járulék pénz"},
        {"DG_ERDEKTAGD", "Erdekképvis. tagdíj"},
        {"DG_MPJDOLG", "Munkaerő piaci jár. d."},
        {"DG_SZHA", "SZHA"},
        {"DG_BALJAR", "EÜ szolg. jár."},
        {"DG_VALLALKMINBER", "Vállalkozói minimálbér"},
        {"DG_VAROS", "Város"},
        {"DG_KOZTER", "Közterület"},
        {"DG_KOZTERJEL", "Közterület jellege"},
        {"DG_HAZSZ", "Házszám"},
        {"DG_EPULET", "Épület"},
        {"DG_LEPCSOHAZ", "Lépcsőház"},
        {"DG_EMELET", "Emelet"},
        {"DG_AJTO", "Ajtó"},
        {"DG_HRSZ", "HRSZ"},
        {"DG_IRSZ", "Irányítószám"},
        {"DG_KULFIRSZ", "Külföldi irányítószám"},
        {"DG_TELSZ", "Telefon"},
        {"DG_NAPIATL", "Napi átlag"},
        {"DG_TAVDIJKORR", "Távolléti díj korr."},
        {"DG_MUNKSZAM", "Munkaszám"},
        {"DG_GYUJTO", "Gyüjtő"},
        {"DG_ELOSZAB", "Előző évi szabadság"},
        {"DG_EVISZAB", "Tárgyévi szabadság"},
        {"DG_POTSZAB", "Pótszabadság"},
        {"DG_SZABKER", "Szabadság keret"},
        {"DG_BETEGSZABKER", "Betegszab. keret"},
        {"DG_MNYP", "MNYP"},
        {"DG_MNYPBEDAT", "MNYP belép. dát."},
        {"DG_ELOZOMNYP", "Előző MNYP"},
        {"DG_ELOZOMNYPBEDAT", "Előző MNYP belépés dát."},
        {"DG_ELOZOMNYPKIDAT", "Előző MNYP kilép. dát."},
        {"DG_MNYPAZON", "MNYP azon."},
        {"DG_MNYPFORGKOD", "MNYP forg. kód"},
        {"DG_MNYPJOGVKOD", "MNYP jogv. kód"},
        {"DG_TAJKIEGKOD", "TAJ kieg. kód"},
        {"DG_ERDKEPV", "Érdekképviselet"},
        {"DG_ONKEPTTAGS", "Önkéntes ept. tagság"},
        {"DG_ONKPTTAGS", "Önkéntes pt. tagság"},
        {"DG_KTGHANYAD", "Költséghányad"},
        {"DG_KTGNYIL", "Költség nyilatkozat"},
        {"DG_KTGKULF", "Külf. kik."},
        {"DG_EVA", "EVA alany"},
        {"DG_OKPKIEG1", "ÖKP kieg. egy munk."},
        {"DG_JARALAP", "Vállalt járulékalap"},
        {"DG_TARSASZ", "Társas váll. adósz."},
        {"DG_TARSNEV", "Társas váll. név"},
        {"DG_MADOMEGALL", "Munkáltatói adómegáll."},
        {"DG_ADOMOD", "Adóhatósági adómegáll."},
        {"DG_EHOLEV", "EHO %-os levonás"},
        {"DG_EKHOERTHAT", "EKHO értékhatár"},
        {"DG_EKHOVALTELJ", "EKHO-val teljesít"},
        {"DG_MEGJEGYZES", "Megjegyzés"},
        {"DG_GYERMSZAM", "Gyermekek száma"},
        {"DG_BESZAMGYERM", "Beszámító gyermekek"},
        {"DG_CSALKEDV", "Családi kedvezmény"},
        {"DG_CSJARKEDVERV", "Családi járulékkedv."},
        {"DG_ELSOHAZASOSSZ", "Első házas kedv. össz."},
        {"DG_ELSOHAZASVEGE", "Első házas kedv. vége"},
        {"DG_FOGYKEDV", "Fogyatékos kedv."},
        {"DG_FOGYKEZD", "Fogyatékosság kezd."},
        {"DG_FOGYVEG", "Fogyatékosság vége"},
        {"DG_JOVNYIL", "Éves jövedelem nyil."},
        {"DG_GYGONDKEDV", "Gyermekgond. kedv."},
        {"DG_KOZFOGL", "Közfoglalkoztatott"},
        {"DG_MEZGAZDKEDV", "Mezőgazdasági kedv."},
        {"DG_SZAKKEPZETLEN", "Szakképzetlen"},
        {"DG_IDOSKORU", "55 év felett/25 év alatt"},
        {"DG_PKEZDO", "Pályakezdő 25 év alatt"},
        {"DG_PKEZDOKEZD", "Pályakezdő kezdete"},
        {"DG_PKEZDOVALT", "Pályakezdő váltás"},
        {"DG_PKEZDOVEG", "Pályakezdő vége"},
        {"DG_ALLASKER", "Álláskereső"},
        {"DG_ALLASKERKEZD", "Álláskereső kezdete"},
        {"DG_ALLASKERVALT", "Álláskereső váltás"},
        {"DG_ALLASKERVEG", "Álláskereső vége"},
        {"DG_GYESUTAN", "GYES/GYED után"},
        {"DG_GYESUTANKEZD", "GYES/GYED után kezdete"},
        {"DG_GYESUTANVALT", "GYES/GYED után váltás"},
        {"DG_GYESUTANVEG", "GYES/GYED után vége"},
        {"DG_SZABADVALL", "Szabad váll. zóna"},
        {"DG_SZABADVALLKEZD", "Szabad váll. zóna kezdete"},
        {"DG_SZABADVALLVALT", "Szabad váll. zóna váltás"},
        {"DG_SZABADVALLVEG", "Szabad váll. zóna vége"},
        {"DG_TSTR1", "Kutatói"},
        {"DG_TSTR2", "Doktorjelölt"},
        {"DG_REHAB", "Rehab"},
        {"DG_REHABKEZD", "Rehab. kezd."},
        {"DG_REHABVEG", "Rehab. vége"},
        {"DG_KILEPDAT", "Kilépés dátuma"},
        {"DG_MEGSZMOD", "Megszünés módja"},
        {"DG_ATLAGKER", "Átlagkereset / MPJ alap összege"},
        {"DG_ATLAGKEZD", "Átlagkereset kezdete"},
        {"DG_ATLAGHONAP", "Átlagkereset hónapok"},
        {"DG_UTMUNKAKOR", "Utolsó munkakör"},
        {"DG_REHABKIEG", "Rehabilitációs kieg."},
        {"DG_VEGKIHOTV", "Végki. hónapsz. TV-i"},
        {"DG_FELMIDOKEZD", "Felmentési idő kezd."},
        {"DG_FELMIDOVEG", "Felmentési idő vége"},
        {"DG_VEGKIKEZD", "Végkielégítés kezdete"},
        {"DG_VEGKIVEG", "Végkielégítés vége"},
        {"DG_UTMUNKNAP", "Utolsó munkanap"}};
    return l;
}

namespace {

void AppendHistoryRow(Table& history, const RecordSnapshot& snapshot, DateTime newStart) {
    try {
        // The number is read before append, so the new row's own empty number does not take part
        // in MAX.
        const int number = NextHistoryNumber(history);
        history.append();
        for (const auto& [name, value] : snapshot)
            if (Field* f = history.findField(name)) f->setStoredValue(value);
        history.fieldByName(QStringLiteral("DG_SORSZAM")).setAsInteger(number);
        // The old version is valid up to the day before the new start, or before the new entry
        // date on a rehire.
        history.fieldByName(QStringLiteral("DG_ERVENYVEG")).setAsDateTime(newStart - 1);
        history.post();
    } catch (const EngineError& e) {
        // Cancelling an unfinished insert stops the handle staying in insert mode after the error;
        // both failure kinds then leave as HistoryWriteError.
        if (history.state() == DataSetState::Insert) history.cancel();
        throw HistoryWriteError(e.message());
    } catch (const SilentAbort&) {
        // The data module has told the engine's reason already.
        if (history.state() == DataSetState::Insert) history.cancel();
        throw HistoryWriteError(QStringLiteral("A sor nem írható a táblába."));
    }
}

// A correction of a field pricing reads, dating nothing: while the database still holds the record as it
// was, the payroll notes which of the employee's rows stored before notes were kept that record priced,
// so a month computed again after the save prices them anew instead of keeping them as possibly typed.
void NoteRowsBeforeUndatedCorrection(Table& employee, const RecordSnapshot& snapshot) {
    QString number;
    bool changed = false;
    for (const auto& [name, was] : snapshot) {
        // The employee number comes from the snapshot, which is the number the earlier rows were
        // stored under.
        if (name == QLatin1String("DG_TORZSSZAM")) number = was.toString();
        const Field* field = RecordFieldsPricesRead().contains(name) ? employee.findField(name) : nullptr;
        if (field && field->storedValue() != was) changed = true;
    }
    // Nothing is noted when no field read by pricing changed, or when the record has no number.
    if (!changed || number.isEmpty()) return;
    try {
        NoteRowsBeforeCorrection(employee.database(), CompanyCodeOfTable(employee.tableName()), number);
    } catch (const EngineError& e) {
        throw PayrollNoteError(e.message());
    } catch (const std::exception& e) {
        // A month that cannot be read (PayrollError), a sum beyond every amount (IntOverflowError).
        throw PayrollNoteError(QString::fromUtf8(e.what()));
    }
}

}  // namespace

void PostEmployee(Table& employee, Table& history, const RecordSnapshot* snapshot) {
    bool historyWritten = false;
    try {
        // The history row, or the note, and the post run in one transaction, so they are committed
        // together by commit.
        Transaction tx(employee.database());
        if (snapshot) {
            const DateTime oldStart = SnapshotDate(*snapshot, QStringLiteral("DG_ERVENYKEZD"));
            const DateTime newStart = employee.fieldByName(QStringLiteral("DG_ERVENYKEZD")).asDateTime();
            const DateTime oldExit = SnapshotDate(*snapshot, QStringLiteral("DG_KILEPDAT"));
            const DateTime newEntry = employee.fieldByName(QStringLiteral("DG_BELEPDAT")).asDateTime();
            // A later validity start takes precedence over a rehire, and only one history row is
            // written per save.
            if (HistoryRowDue(oldStart, newStart)) {
                AppendHistoryRow(history, *snapshot, newStart);
                historyWritten = true;
            } else if (RehireDue(oldExit, newEntry)) {
                // The earlier employment lives on in this copy only: its months, certificates and
                // year forms still show it.
                AppendHistoryRow(history, *snapshot, newEntry);
                historyWritten = true;
            } else {
                // This runs before employee.post, while the database still holds the old values it
                // has to compare.
                NoteRowsBeforeUndatedCorrection(employee, *snapshot);
            }
        }
        employee.post();
        tx.commit();
    } catch (...) {
        // The history row went back with the transaction; the handle must not keep showing it.
        if (historyWritten && history.active()) history.refresh();
        throw;
    }
}

void DeleteEmployee(Table& employee, const EmployeeTables& tables, bool withDependantsAndHistory) {
    const QString number = employee.fieldByName(QStringLiteral("DG_TORZSSZAM")).asString();
    const std::shared_ptr<Database> db = employee.database();
    Transaction tx(db);
    // A table with an empty name, or one that doesn't exist in the database, is passed over. For
    // each table that is deleted from, noteChange reports the change.
    auto removeRows = [&](const QString& table, const char* keyField) {
        if (table.isEmpty() || !db->tableExists(table)) return;
        db->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                     .arg(QuoteIdentifier(table), QuoteIdentifier(QString::fromLatin1(keyField))),
                 {number});
        db->noteChange(table);
    };
    // Recurring items are always removed; dependants and history rows only when the caller asks
    // for it.
    removeRows(tables.recurringItems, "RJ_DGTORZSSZAM");
    if (withDependantsAndHistory) {
        removeRows(tables.dependants, "HT_DGTORZSSZAM");
        removeRows(tables.history, "DG_TORZSSZAM");
    }
    // The record itself is removed last, inside the same transaction as its dependent rows, which
    // is committed after it.
    employee.remove();
    tx.commit();
}

}  // namespace dv
