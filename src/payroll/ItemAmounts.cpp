#include "payroll/ItemAmounts.h"

#include <QCryptographicHash>
#include <QStringList>
#include <optional>

#include "platform/base/Rounding.h"
#include "payroll/AbsenceFee.h"
#include "payroll/ItemRecords.h"
#include "payroll/PayrollContext.h"
#include "payroll/PayrollErrors.h"
#include "payroll/PayrollFields.h"
#include "platform/db/EngineError.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

namespace dv {

namespace {

// Work values are exact fractions: a wage divided by the paid days and multiplied back by the days worked
// keeps every digit, so an exact half is seen as one.
using Num = Fraction;

Num Exact(double value) {
    return Fraction::FromDouble(value);
}

Num RowNumber(MemTable& copy, const FieldName& field) {
    return Exact(copy.fieldByName(field).asFloat());  // empty reads as 0
}

// A quotient whose divisor may be 0 (a month without paid days, a day of 0 hours): the term is 0 then,
// and the user is told why when it would have counted.
class Divider {
public:
    // A quiet divider tells nothing: what it divides is only looked at, not priced.
    Divider(PayrollContext& ctx, QString code, bool quiet) : ctx_(ctx), code_(std::move(code)), told_(quiet) {}
    Num byPaidDays(Num numerator, Num paidDays) {
        return divide(numerator, paidDays,
                      QStringLiteral("A(z) %1 jogcím számításánál a hónapban nincs munkanap és fizetett "
                                     "ünnep a dolgozó munkarendjében, a havi bérből számolt rész 0."));
    }
    Num byDailyHours(Num numerator, Num dailyHours) {
        return divide(numerator, dailyHours,
                      QStringLiteral("A(z) %1 jogcím számításánál a dolgozó napi munkaórája 0, az órára "
                                     "számolt rész 0."));
    }
    Num byPaidHours(Num numerator, Num paidDays, Num dailyHours) {
        if (paidDays.isZero()) return byPaidDays(numerator, paidDays);
        return byDailyHours(numerator / paidDays, dailyHours);
    }

private:
    Num divide(Num numerator, Num divisor, const QString& why) {
        if (!divisor.isZero()) return numerator / divisor;
        if (!numerator.isZero() && !told_) {
            ctx_.notify(why.arg(code_));
            told_ = true;  // one notice per item is enough
        }
        return 0;
    }
    PayrollContext& ctx_;
    QString code_;
    bool told_ = false;
};

double Rounded(const Num& x) {
    return static_cast<double>(x.roundHalfAway());
}

QString Exactly(double value) {
    return QString::number(value, 'g', 17);
}

// What pricing a row reads beside the row itself (its days, hours, percent and amount): the employee's
// record of the month, the month's paid days of his schedule, the company's hourly basis, the absence
// fee's correction, the pay element's percent, a base of the month's items. Each value is noted as it is
// read, so the note beside a priced row holds exactly what its amount stood on, whichever way the
// method went: a setting the method did not read changes nothing for it.
class Reading {
public:
    explicit Reading(PayrollContext& ctx) : ctx_(ctx) {}
    PayrollContext& ctx() { return ctx_; }

    QString text(const FieldName& field) {
        const QString value = ctx_.employee().text(field);
        note(field, value);
        return value;
    }
    Num number(const FieldName& field) {
        const double value = ctx_.employee().number(field);
        note(field, Exactly(value));
        return Exact(value);
    }
    // The month's paid days of the employee's schedule: its workdays and paid holidays.
    Num paidDays() {
        if (!paidDays_) {
            paidDays_ = CountWorkdays(ctx_) + CountPaidHolidays(ctx_);
            note("PAIDDAYS", QString::number(*paidDays_));
        }
        return *paidDays_;
    }
    QString companyText(const FieldName& field) {
        const auto& company = ctx_.company();
        const QString value = company ? company->text(field) : QString();
        note(field, value);
        return value;
    }
    Num absenceFeeCorrection() {
        const Num correction = AbsenceFeeCorrection(ctx_);
        note("CORRECTION", QString::fromStdString(correction.text()));
        return correction;
    }
    Rate elementPercent(const Record& payElement) {
        const double percent = payElement.number(JC_SZAZ);
        note(JC_SZAZ, Exactly(percent));
        return PercentRate(percent);
    }
    Num base(const char* name, double value) {
        note(name, Exactly(value));
        return Exact(value);
    }
    // The method and what was read for it, hashed.
    QString fingerprint(int method, int bytes) const {
        const QString inputs = QStringLiteral("M%1|").arg(method) + read_.join(QLatin1Char('|'));
        return QString::fromLatin1(
            QCryptographicHash::hash(inputs.toUtf8(), QCryptographicHash::Sha1).left(bytes).toHex());
    }

private:
    void note(const char* name, const QString& value) {
        read_ << QLatin1String(name) + QLatin1Char('=') + value;
    }
    PayrollContext& ctx_;
    std::optional<int> paidDays_;
    QStringList read_;
};

// Hourly rate of a monthly wage for an item given in hours: the month's actual paid hours, or a fixed
// month of 174 hours for an 8-hour day scaled to the employee's daily hours, as the company is set.
Num HoursPay(Reading& r, Divider& div, Num hours, Num wage) {
    const QString fixed = r.companyText(CG_POTLSZAMFIX);
    if (fixed == QLatin1String("N")) return div.byPaidHours(hours * wage, r.paidDays(), r.number(DG_NAPIKOTORA));
    if (fixed == QLatin1String("I")) return div.byDailyHours(hours * wage, r.number(DG_NAPIKOTORA) * Num(174, 8));
    return 0;
}

// The wage figure W of the wage-based methods (1, 2, 3, 10; 4 has its own).
Num WageFigure(Reading& r, int method, Divider& div) {
    MemTable& copy = r.ctx().workingCopy();
    const QString form = r.text(DG_BERFORM);
    const Num days = RowNumber(copy, SF_NAP);
    const Num hours = RowNumber(copy, SF_ORA);
    const bool monthly = form == QLatin1String("1");
    if (!monthly && form != QLatin1String("2")) return 0;

    switch (method) {
        case 1: {
            const Num wage = r.number(DG_ALAPBER);
            if (!monthly) return hours * wage;
            const Num byDays = div.byPaidDays(days * wage, r.paidDays());
            if (!byDays.isZero()) return byDays;
            return HoursPay(r, div, hours, wage);
        }
        case 2:
        case 10: {
            const Num correction = r.absenceFeeCorrection();
            const Num wage = r.number(DG_ALAPBER);
            if (!monthly) return hours * (wage + correction);
            const Num dailyHours = r.number(DG_NAPIKOTORA);
            const Num dailyRate = div.byPaidDays(wage, r.paidDays()) + correction * dailyHours;
            if (!days.isZero()) return days * dailyRate;
            // Hours count in whole hours here, an exact half going to the even neighbour.
            const Num wholeHours(hours.roundHalfEven());
            return div.byDailyHours(wholeHours * dailyRate, dailyHours);
        }
        case 3: {
            const Num average = r.number(DG_NAPIATL);
            const Num wage = r.number(DG_ALAPBER);
            if (monthly) return div.byPaidDays(days * wage, r.paidDays()) + average * days;
            return hours * wage + div.byDailyHours(hours * average, r.number(DG_NAPIKOTORA));
        }
        default:
            return 0;
    }
}

// The amount of the current row under the pay element's method, from what `r` reads beside the row.
double Price(PayrollContext& ctx, const Record& payElement, Reading& r, bool quiet) {
    const int method = ComputationMethod(payElement);
    MemTable& copy = ctx.workingCopy();
    const MethodBases& b = ctx.methodBases();
    const Num entered = RowNumber(copy, SF_OSSZEG);
    const Rate percent = PercentRate(copy.fieldByName(SF_SZAZALEK).asFloat());
    Divider div(ctx, payElement.text(JC_KOD), quiet);

    if (AmountIsPercentOfWage(method)) {
        const Rate rate = r.elementPercent(payElement);
        return ApplyRate(WageFigure(r, method, div), rate);
    }
    switch (method) {
        case 0:
            return entered.toDouble();
        case 4: {
            const QString form = r.text(DG_BERFORM);
            Num w = 0;
            if (form == QLatin1String("1"))
                w = r.number(DG_ALAPBER);
            else if (form == QLatin1String("2"))
                w = RowNumber(copy, SF_ORA) * r.number(DG_ALAPBER);
            return ApplyRate(w, percent);
        }
        case 5:
            return ApplyRate(r.base("B5", b.B5), percent);
        case 6:
            return !percent.isZero() ? ApplyRate(b.B6, percent) : Rounded(entered);
        case 7:
            // Only an item that comes from a recurring element has a garnishment base of its own.
            if (copy.fieldByName(SF_RJSORSZAM).isNull()) return 0;
            return !percent.isZero() ? ApplyRate(b.B7, percent) : Rounded(entered);
        case 8:
            return Rounded(entered);
        case 9:
            return ApplyRate(b.B9, ctx.settingRate(QStringLiteral("46")));
        case 11:
            return ApplyRate(r.base("B11", b.B11), percent);
        case 12:
            return ApplyRate(r.base("B12", b.B12), percent);
        default:
            return 0;
    }
}

// Fills the current row as the wage item of that code for that many days.
void FillWageItem(PayrollContext& ctx, const QString& code, int days) {
    MemTable& copy = ctx.workingCopy();
    const Record& e = ctx.employee();
    FillItemHeader(ctx);
    if (copy.state() == DataSetState::Insert) {
        copy.fieldByName(SF_MHKOD).setAsString(e.text(DG_MHKOD));
        copy.fieldByName(SF_MUNKSZAM).setAsString(e.text(DG_MUNKSZAM));
        copy.fieldByName(SF_GYUJTO).setAsString(e.text(DG_GYUJTO));
    }
    copy.fieldByName(SF_NAP).setAsInteger(days);
    copy.fieldByName(SF_ORA).setAsFloat(e.number(DG_NAPIKOTORA) * days);
    const Record* pe = ctx.payElement(code);
    if (!pe) {
        // Without its pay element the item cannot be priced; it keeps its code so it can be mended.
        ctx.notify(QStringLiteral("Nem létezik a jogcím: %1").arg(code));
        copy.fieldByName(SF_JCKOD).setAsString(code);
        copy.fieldByName(SF_OSSZEG).setAsFloat(0);
        return;
    }
    const double amount = PriceItem(ctx, *pe);
    copy.fieldByName(SF_ADOALAP).setAsFloat(amount);
    copy.fieldByName(SF_JARALAP).setAsFloat(amount);
    copy.fieldByName(SF_JCKOD).setAsString(pe->text(JC_KOD));
    copy.fieldByName(SF_JCTIPUS).setAsString(pe->text(JC_TIPUS));
    copy.fieldByName(SF_JCNEV).setAsString(pe->text(JC_NEV));
}

// Appends and posts one wage item; a failure leaves no half-written row.
template <typename Fill>
void AppendWageItem(MemTable& copy, Fill&& fill) {
    copy.checkBrowseMode();
    copy.append();
    try {
        fill();
        copy.post();
    } catch (...) {
        if (copy.state() == DataSetState::Insert) copy.cancel();
        throw;
    }
}

}  // namespace

std::optional<int> MethodIfNumber(const Record& payElement) {
    bool ok = false;
    const int method = payElement.text(JC_SZAMKEP).trimmed().toInt(&ok, 10);
    return ok ? std::optional(method) : std::nullopt;
}

int ComputationMethod(const Record& payElement) {
    const std::optional<int> method = MethodIfNumber(payElement);
    if (!method)
        throw PayrollError(QStringLiteral("Hibás számítási képlet (\"%1\") a(z) %2 jogcímnél!")
                               .arg(payElement.text(JC_SZAMKEP), payElement.text(JC_KOD)));
    return *method;
}

bool AmountIsPercentOfWage(int method) {
    return method == 1 || method == 2 || method == 3 || method == 10;
}

PricingSource PricingSourceOf(int method) {
    if (AmountIsPercentOfWage(method) || method == 4) return PricingSource::Record;
    if (method == 5 || method == 11 || method == 12) return PricingSource::MonthItems;
    return PricingSource::None;
}

namespace {

// The mark of each origin, before the fingerprint.
constexpr QLatin1Char kPricedMark('P');
constexpr QLatin1Char kTypedMark('K');

// The digits of the fingerprint: 14 bytes of the digest, 28 hexadecimal digits. A note of 12 bytes
// (24 digits) was written before the fingerprint held more than the employee's record or the base of
// the month's items (RecordOnlyInputs).
constexpr int kFingerprintBytes = 14;
constexpr int kRecordOnlyBytes = 12;

bool IsHex(QStringView text) {
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

// The fingerprint of a note of 12 bytes: the record's fields that a method of PricingSource::Record
// reads, or the method and its base for one of PricingSource::MonthItems.
QString RecordOnlyInputs(PayrollContext& ctx, int method) {
    QString inputs;
    switch (PricingSourceOf(method)) {
        case PricingSource::None:
            return QString();
        case PricingSource::Record: {
            const Record& e = ctx.employee();
            inputs = QStringList{QStringLiteral("R"),
                                 e.text(DG_BERFORM).trimmed(),
                                 Exactly(e.number(DG_ALAPBER)),
                                 Exactly(e.number(DG_NAPIKOTORA)),
                                 Exactly(e.number(DG_NAPIATL)),
                                 Exactly(e.number(DG_TAVDIJKORR)),
                                 e.text(DG_MUNKAREND).trimmed()}
                         .join(QLatin1Char('|'));
            break;
        }
        case PricingSource::MonthItems: {
            const MethodBases& b = ctx.methodBases();
            const double base = method == 5 ? b.B5 : method == 11 ? b.B11 : b.B12;
            inputs = QStringLiteral("B%1|%2").arg(method).arg(Exactly(base));
            break;
        }
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(inputs.toUtf8(), QCryptographicHash::Sha1).left(kRecordOnlyBytes).toHex());
}

}  // namespace

const FieldName& PricedWithField() {
    // A spare text column: the row keeps its layout for every reader, older databases and backups hold
    // it empty (a row stored before, of unknown origin), and the mark and a 28-digit fingerprint fit its
    // 30 characters whatever the wage.
    return SF_TSTR1;
}

const QStringList& RecordFieldsPricesRead() {
    static const QStringList fields = {QString(DG_BERFORM),  QString(DG_ALAPBER),    QString(DG_NAPIKOTORA),
                                       QString(DG_NAPIATL),  QString(DG_TAVDIJKORR), QString(DG_MUNKAREND)};
    return fields;
}

PricedWith PricedWithOf(const QString& text) {
    PricedWith with;
    // Anything but a mark and a fingerprint (an empty column, a value another program left in it) says
    // nothing of the row's origin.
    const QStringView digits = QStringView(text).mid(1);
    const bool recordOnly = digits.size() == 2 * kRecordOnlyBytes;
    if (text.isEmpty() || (digits.size() != 2 * kFingerprintBytes && !recordOnly) || !IsHex(digits)) return with;
    if (text[0] == kPricedMark)
        with.origin = AmountOrigin::Priced;
    else if (text[0] == kTypedMark)
        with.origin = AmountOrigin::Typed;
    else
        return with;
    with.inputs = digits.toString();
    with.recordOnly = recordOnly;
    return with;
}

PricedWith ReadPricedWith(MemTable& copy) {
    return PricedWithOf(copy.fieldByName(PricedWithField()).asString());
}

QString PricingInputs(PayrollContext& ctx, const Record& payElement) {
    const std::optional<int> method = MethodIfNumber(payElement);
    if (!method || PricingSourceOf(*method) == PricingSource::None) return QString();
    Reading r(ctx);
    Price(ctx, payElement, r, true);
    return r.fingerprint(*method, kFingerprintBytes);
}

bool NotedWithInputsNow(PayrollContext& ctx, const Record& payElement, const PricedWith& noted,
                        const QString& now) {
    if (noted.origin == AmountOrigin::Unknown) return false;
    if (!noted.recordOnly) return noted.inputs == now;
    const std::optional<int> method = MethodIfNumber(payElement);
    return method && noted.inputs == RecordOnlyInputs(ctx, *method);
}

void NoteAmountOrigin(MemTable& copy, const QString& inputs, AmountOrigin origin) {
    if (inputs.isEmpty()) return;
    Field& field = copy.fieldByName(PricedWithField());
    switch (origin) {
        case AmountOrigin::Priced:
            field.setAsString(kPricedMark + inputs);
            break;
        case AmountOrigin::Typed:
            field.setAsString(kTypedMark + inputs);
            break;
        case AmountOrigin::Unknown:
            field.clear();
            break;
    }
}

void NoteTyped(PayrollContext& ctx, const Record& payElement) {
    QString inputs;
    try {
        inputs = PricingInputs(ctx, payElement);
    } catch (const PayrollError&) {
        // The computation that follows the dialog reads the same and says why it cannot; the amount is
        // his whatever it stands on, noted with inputs that no pricing gives.
        inputs = Reading(ctx).fingerprint(-1, kFingerprintBytes);
    } catch (const EngineError&) {
        inputs = Reading(ctx).fingerprint(-1, kFingerprintBytes);
    }
    NoteAmountOrigin(ctx.workingCopy(), inputs, AmountOrigin::Typed);
}

double ComputeItemAmount(PayrollContext& ctx, const Record& payElement) {
    Reading r(ctx);
    return Price(ctx, payElement, r, false);
}

ItemPrice PriceCurrentRow(PayrollContext& ctx, const Record& payElement) {
    Reading r(ctx);
    ItemPrice price;
    price.amount = Price(ctx, payElement, r, false);
    // Price has raised for a method that is no number.
    const int method = ComputationMethod(payElement);
    if (PricingSourceOf(method) != PricingSource::None) price.inputs = r.fingerprint(method, kFingerprintBytes);
    return price;
}

double PriceItem(PayrollContext& ctx, const Record& payElement) {
    const ItemPrice price = PriceCurrentRow(ctx, payElement);
    MemTable& copy = ctx.workingCopy();
    copy.fieldByName(SF_OSSZEG).setAsFloat(price.amount);
    NoteAmountOrigin(copy, price.inputs, AmountOrigin::Priced);
    return price.amount;
}

// The days proposed are those of the employment: a month it begins or ends inside is paid for the
// days it holds, at the whole month's daily rate (the wage over the month's paid days).
void AddItemWorkdays(PayrollContext& ctx, const QString& code) {
    FillWageItem(ctx, code, CountEmployedWorkdays(ctx));
}

void AddItemPaidHolidays(PayrollContext& ctx, const QString& code) {
    FillWageItem(ctx, code, CountEmployedPaidHolidays(ctx));
}

void DefaultWageItems(PayrollContext& ctx) {
    struct Defaults {
        const char* kind;
        const char* form;
        const char* workday;
        const char* holiday;
    };
    static const Defaults table[] = {
        {"1", "1", "100", "102"},  {"1", "2", "101", "102F"}, {"2", "1", "100", "102"},
        {"2", "2", "101", "102F"}, {"5", "1", "105", "107"},  {"5", "2", "106", "107F"},
    };
    // A month outside the employment (a payment after the exit, or before the entry) has no day to pay:
    // its items are what the clerk enters.
    if (EmployedDaysOfMonth(ctx.employee(), ctx.processingYear, ctx.month()).outside) return;
    const QString kind = ctx.employee().text(DG_ALKMIN);
    const QString form = ctx.employee().text(DG_BERFORM);
    for (const Defaults& d : table) {
        if (kind != QLatin1String(d.kind) || form != QLatin1String(d.form)) continue;
        MemTable& copy = ctx.workingCopy();
        AppendWageItem(copy, [&] { AddItemWorkdays(ctx, QLatin1String(d.workday)); });
        if (CountEmployedPaidHolidays(ctx) > 0)
            AppendWageItem(copy, [&] { AddItemPaidHolidays(ctx, QLatin1String(d.holiday)); });
        return;
    }
}

}  // namespace dv
