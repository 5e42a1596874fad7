/*
 * Converts between a field's stored value in its DataSet's current row and the typed values
 * callers read and write. Readers go through storedRef, which returns a reference to the owner's
 * row slot, or a lookup value worked out into a local holder, and convert it by the declared field
 * type. Writers go through toStored, which checks and normalises the value: empty becomes NULL,
 * text is cut to the size, integers are range-checked, and dates become ISO text. setStoredValue
 * then hands the result to DataSet::setCurrentValue. Dates are day serials counted from kEpoch,
 * with the fraction of a day as the time. Lookup fields, which have a negative row index, cannot
 * be written.
 */
#include "platform/db/Field.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "platform/db/DataSet.h"
#include "platform/db/EngineError.h"
#include "platform/db/Values.h"

namespace dv {

namespace {

// Day serial 0; e.g. serial 2.5 is 1900.01.01 12:00 and serial -1 is 1899.12.29.
const QDate kEpoch(1899, 12, 30);

// Marked noreturn so that the callers below need no return value after it.
[[noreturn]] void ConvertFail(const QString& text, const QString& what, const QString& field) {
    throw EngineError(EngineCode::ConvertError,
                      QStringLiteral("'%1' nem érvényes %2 (%3 mező).").arg(text, what, field));
}

// "YYYY.MM.DD", "YYYY.M.D", with a trailing "." or ISO "YYYY-MM-DD"; a time may follow after a blank.
// nullopt-like: returns false for text that is no date.
bool ParseDateTimeText(const QString& text, double* serial) {
    // Compiled once. Captures 1–3 are year, month and day, 4–6 the optional time; e.g. "2016.03.01
    // 8:30" adds (8·3600+30·60)/86400 ≈ 0.354 to the day count.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})[.\-](\d{1,2})[.\-](\d{1,2})\.?(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // QDate rejects an impossible day such as 2016.02.30; the function reports false and leaves
    // the error message to its caller.
    if (!d.isValid()) return false;
    double s = static_cast<double>(kEpoch.daysTo(d));
    if (!m.captured(4).isEmpty()) {
        const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), se = m.captured(6).toInt();
        if (h > 23 || mi > 59 || se > 59) return false;
        s += (h * 3600 + mi * 60 + se) / 86400.0;
    }
    *serial = s;
    return true;
}

// Dates the program keeps lie between these years; anything else is a typing error ("0216.03.01").
constexpr int kFirstYear = 1900, kLastYear = 2099;

// `text` gives what the user wrote, made only for the message (a date is written on every item row).
template <typename Text>
void CheckDateRange(double serial, Text&& text, const QString& field) {
    // Serial 0 is the empty date and is never range-checked.
    if (serial == 0.0) return;
    // floor keeps a negative fraction on the earlier day: -0.5 gives day -1, 1899.12.29, whose
    // year fails the check.
    const int year = kEpoch.addDays(static_cast<qint64>(std::floor(serial))).year();
    // text() is called only here, on the error path, so the message text is built only when the
    // check fails.
    if (year < kFirstYear || year > kLastYear)
        throw EngineError(EngineCode::ConvertError,
                          QStringLiteral("'%1' nem érvényes dátum: az év %2 és %3 közé essen (%4 mező).")
                              .arg(text(), QString::number(kFirstYear), QString::number(kLastYear), field));
}

// Control characters shift the fixed-width records the text goes into; a memo may hold line breaks.
void CheckNoControls(const QString& text, bool memo, const QString& field) {
    // Iterates UTF-16 units; surrogate halves lie above 0xD800 and therefore always pass.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (memo && (u == u'\n' || u == u'\r' || u == u'\t')) continue;
        if (u < 0x20 || u == 0x7F)
            throw EngineError(EngineCode::ConvertError,
                              QStringLiteral("Vezérlőkarakter (%1) nem tárolható a(z) %2 mezőben!")
                                  .arg(QStringLiteral("#%1").arg(int(u)), field));
    }
}

// The first `size` characters, a character being a whole code point: a surrogate pair is never split.
QString CutToCharacters(const QString& s, int size) {
    // Counts code points: for "a", a surrogate pair, then "b" with size 2, `at` becomes 1 and then
    // 3, so left(3) keeps the whole pair.
    qsizetype at = 0;
    for (int n = 0; n < size && at < s.size(); ++n)
        at += (s[at].isHighSurrogate() && at + 1 < s.size() && s[at + 1].isLowSurrogate()) ? 2 : 1;
    return s.left(at);
}

// A time alone, giving only the fraction of a day: "12:00" becomes 0.5.
bool ParseTimeText(const QString& text, double* serial) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    const int h = m.captured(1).toInt(), mi = m.captured(2).toInt(), se = m.captured(3).toInt();
    if (h > 23 || mi > 59 || se > 59) return false;
    *serial = (h * 3600 + mi * 60 + se) / 86400.0;
    return true;
}

// Text made only of blanks and separators, or empty text, counts as no date, e.g. "    .  .  ".
bool IsBlankDateText(const QString& text) {
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char(':'))
            return false;
    return true;
}

// floor drops the time part and keeps the day.
QString DottedDate(double serial) {
    return kEpoch.addDays(static_cast<qint64>(std::floor(serial))).toString(QStringLiteral("yyyy.MM.dd"));
}

// 15 significant digits hide binary noise: 0.1+0.2 prints as "0.3", not as 0.30000000000000004.
QString NumberText(double v) {
    return QString::number(v, 'g', 15);
}

std::int64_t RoundToInt(double v, const QString& field) {
    // 9.2e18 lies just below the largest 64-bit integer (≈9.22e18), so llround never overflows;
    // NaN, infinity and larger values throw ConvertError.
    if (!std::isfinite(v) || std::fabs(v) > 9.2e18)
        ConvertFail(QString::number(v), QStringLiteral("egész szám"), field);
    return std::llround(v);  // half away from zero, as the program's rounding
}

}  // namespace

// A negative rowIndex marks a lookup field that has no slot in the row.
Field::Field(DataSet* owner, FieldDef def, int rowIndex, int position)
    : owner_(owner), def_(std::move(def)), rowIndex_(rowIndex), position_(position) {}

QVariant Field::storedValue() const {
    QVariant holder;
    return storedRef(holder);
}

const QVariant& Field::storedRef(QVariant& holder) const {
    // A data field reads its slot in the current row; currentSlot gives null when there is no
    // current row, and the empty holder then reads as NULL.
    if (rowIndex_ >= 0) {
        if (const QVariant* slot = owner_->currentSlot(rowIndex_)) return *slot;
        return holder;  // no current row: null
    }
    // A lookup runs lookup_ on every read; without one the holder stays empty, i.e. NULL.
    if (lookup_) holder = lookup_();
    return holder;
}

bool Field::isNull() const {
    QVariant holder;
    return IsNullValue(storedRef(holder));
}

QString Field::asString() const {
    QVariant holder;
    const QVariant& v = storedRef(holder);
    if (IsNullValue(v)) return QString();
    // Typed fields convert first by declared type: booleans are stored as 0/1, and dates as ISO
    // text that is shown dotted.
    switch (def_.type) {
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
            return NumberText(v.toDouble());
        case FieldType::Boolean:
            return v.toLongLong() ? QStringLiteral("True") : QStringLiteral("False");
        case FieldType::Date:
            return DottedDate(SerialFromIso(v.toString()));
        case FieldType::Time:
            return IsoTimeText(SerialFromIso(v.toString()));
        case FieldType::DateTime: {
            const double s = SerialFromIso(v.toString());
            // A date-time with no fraction of a day shows only the date, e.g. serial 42430.0 shows
            // no time.
            if (s == std::floor(s)) return DottedDate(s);
            return DottedDate(s) + QLatin1Char(' ') + IsoTimeText(s);
        }
        default:
            break;
    }
    // Untyped fields fall back to the stored variant's type; a string is returned through its data
    // without a conversion.
    const int kind = TypeIdOf(v);
    if (kind == QMetaType::QString) return *static_cast<const QString*>(v.constData());
    if (kind == QMetaType::Double) return NumberText(v.toDouble());
    return v.toString();
}

std::int64_t Field::asInteger() const {
    QVariant holder;
    const QVariant& v = storedRef(holder);
    // NULL reads as 0. A double is rounded half away from zero (2.5 → 3, -2.5 → -3); date text
    // gives its whole-day serial.
    if (IsNullValue(v)) return 0;
    if (TypeIdOf(v) == QMetaType::Double) return RoundToInt(v.toDouble(), def_.name);
    if (TypeIdOf(v) == QMetaType::QString) {
        if (def_.type == FieldType::Date || def_.type == FieldType::DateTime)
            return static_cast<std::int64_t>(std::floor(SerialFromIso(v.toString())));
        bool ok = false;
        // Other text must be a plain integer after trimming: "12.0" throws ConvertError rather
        // than rounding.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok) ConvertFail(v.toString(), QStringLiteral("egész szám"), def_.name);
        return n;
    }
    return v.toLongLong();
}

double Field::asFloat() const {
    QVariant holder;
    const QVariant& v = storedRef(holder);
    if (IsNullValue(v)) return 0.0;
    if (TypeIdOf(v) == QMetaType::QString) {
        if (def_.type == FieldType::Date || def_.type == FieldType::Time || def_.type == FieldType::DateTime)
            return SerialFromIso(v.toString());
        bool ok = false;
        QString t = v.toString().trimmed();
        // A decimal comma is accepted: "3,5" reads as 3.5.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        const double d = t.toDouble(&ok);
        if (!ok) ConvertFail(v.toString(), QStringLiteral("szám"), def_.name);
        return d;
    }
    // A stored double is read directly from the variant's data, skipping QVariant's conversion.
    if (TypeIdOf(v) == QMetaType::Double) return v.data_ptr().get<double>();
    return v.toDouble();
}

double Field::asDateTime() const {
    QVariant holder;
    const QVariant& v = storedRef(holder);
    if (IsNullValue(v)) return 0.0;
    if (TypeIdOf(v) == QMetaType::QString) {
        double s = 0;
        if (def_.type == FieldType::Date || def_.type == FieldType::Time || def_.type == FieldType::DateTime)
            return SerialFromIso(v.toString());
        // Text in a non-date field must parse as a date, or a ConvertError is thrown; numbers are
        // taken as serials.
        if (ParseDateTimeText(v.toString(), &s)) return s;
        ConvertFail(v.toString(), QStringLiteral("dátum"), def_.name);
    }
    return v.toDouble();
}

bool Field::asBoolean() const {
    QVariant holder;
    const QVariant& v = storedRef(holder);
    if (IsNullValue(v)) return false;
    if (TypeIdOf(v) == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        // Trimmed, upper-cased text is true only for TRUE, T, I, Y or 1; any other text reads
        // false without an error.
        return t == u"TRUE" || t == u"T" || t == u"I" || t == u"Y" || t == u"1";
    }
    return v.toDouble() != 0.0;
}

QVariant Field::value() const {
    QVariant holder;
    const QVariant& v = storedRef(holder);
    if (IsNullValue(v)) return QVariant();
    // Chosen by declared type, so an integer field stored as text still returns qint64, and dates
    // return serial doubles.
    if (IsIntegerType(def_.type)) return QVariant(static_cast<qint64>(asInteger()));
    if (IsFloatType(def_.type)) return QVariant(asFloat());
    if (def_.type == FieldType::Boolean) return QVariant(asBoolean());
    if (def_.type == FieldType::Date || def_.type == FieldType::Time || def_.type == FieldType::DateTime)
        return QVariant(asDateTime());
    return v;
}

QVariant Field::toStored(const QVariant& in) const {
    return toStored(in, nullptr);
}

QVariant Field::toStored(const QVariant& in, QString* whole) const {
    // NULL in gives NULL out for every type; `whole` is set only when a text was actually cut.
    if (IsNullValue(in)) return QVariant();
    const int t = TypeIdOf(in);
    const bool isText = t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
    const bool isBool = t == QMetaType::Bool;
    switch (def_.type) {
        case FieldType::String:
        case FieldType::Memo: {
            QString s;
            if (isText)
                s = in.toString();
            else if (isBool)
                s = in.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            else if (t == QMetaType::Double || t == QMetaType::Float)
                s = NumberText(in.toDouble());
            else
                s = in.toString();
            // Empty text becomes NULL, also when it comes from a converted value, before the
            // control-character check.
            if (s.isEmpty()) return QVariant();
            CheckNoControls(s, def_.type == FieldType::Memo, def_.name);
            if (def_.type == FieldType::String && def_.size > 0 && s.size() > def_.size) {
                const QString kept = CutToCharacters(s, def_.size);
                // The test counts UTF-16 units but the cut counts code points, so a text whose
                // code points already fit is kept whole and no cut is reported.
                if (kept.size() < s.size()) {
                    if (whole) *whole = s;
                    s = kept;
                }
            }
            return QVariant(s);
        }
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::AutoInc: {
            qint64 n = 0;
            if (isText) {
                const QString s = in.toString().trimmed();
                if (s.isEmpty()) return QVariant();
                // Whole-number text is tried first, then a decimal with a comma, rounded: "12,5"
                // stores 13.
                bool ok = false;
                n = s.toLongLong(&ok);
                if (!ok) {
                    QString f = s;
                    f.replace(QLatin1Char(','), QLatin1Char('.'));
                    const double d = f.toDouble(&ok);
                    if (!ok) ConvertFail(s, QStringLiteral("egész szám"), def_.name);
                    n = RoundToInt(d, def_.name);
                }
            } else if (t == QMetaType::Double || t == QMetaType::Float) {
                n = RoundToInt(in.toDouble(), def_.name);
            } else {
                n = in.toLongLong();
            }
            // Integer and AutoInc allow the 32-bit range, SmallInt -32768..32767, Word 0..65535;
            // e.g. 70000 into a Word throws.
            qint64 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
            if (def_.type == FieldType::SmallInt) lo = -32768, hi = 32767;
            if (def_.type == FieldType::Word) lo = 0, hi = 65535;
            if (n < lo || n > hi)
                ConvertFail(QString::number(n), QStringLiteral("érték a mező tartományában"), def_.name);
            return QVariant(n);
        }
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD: {
            if (isText) {
                QString s = in.toString().trimmed();
                if (s.isEmpty()) return QVariant();
                s.replace(QLatin1Char(','), QLatin1Char('.'));
                bool ok = false;
                const double d = s.toDouble(&ok);
                // Unparseable text, infinity and NaN are refused, so only finite doubles are
                // stored.
                if (!ok || !std::isfinite(d)) ConvertFail(in.toString(), QStringLiteral("szám"), def_.name);
                return QVariant(d);
            }
            const double d = in.toDouble();
            if (!std::isfinite(d)) ConvertFail(QString::number(d), QStringLiteral("szám"), def_.name);
            return QVariant(d);
        }
        case FieldType::Boolean: {
            if (isText) {
                const QString s = in.toString().trimmed().toUpper();
                if (s.isEmpty()) return QVariant();
                // Stored as a 0/1 integer; unrecognised text stores 0 instead of throwing.
                return QVariant(
                    static_cast<qint64>(s == u"TRUE" || s == u"T" || s == u"I" || s == u"Y" || s == u"1"));
            }
            return QVariant(static_cast<qint64>(in.toDouble() != 0.0));
        }
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime: {
            double serial = 0;
            if (isText) {
                const QString s = in.toString();
                if (IsBlankDateText(s)) return QVariant();
                // A Time field accepts a time alone or a full date-time; Date and DateTime need
                // the date part.
                bool ok = def_.type == FieldType::Time
                              ? ParseTimeText(s, &serial) || ParseDateTimeText(s, &serial)
                              : ParseDateTimeText(s, &serial);
                if (!ok) ConvertFail(s, QStringLiteral("dátum"), def_.name);
            } else {
                serial = in.toDouble();
            }
            // Returned before the zero test, so midnight (serial 0) stays a time rather than NULL,
            // and no year check applies.
            if (def_.type == FieldType::Time) return QVariant(IsoTimeText(serial));
            if (serial == 0.0) return QVariant();  // 0 is the empty date
            // The lambda builds the message text only if the year falls outside 1900–2099.
            CheckDateRange(
                serial, [&] { return isText ? in.toString() : QString::number(serial); }, def_.name);
            if (def_.type == FieldType::Date) return QVariant(IsoDateText(serial));
            return QVariant(IsoDateTimeText(serial));
        }
        case FieldType::Bytes:
        case FieldType::VarBytes:
        case FieldType::Blob: {
            const QByteArray b = in.toByteArray();
            // Empty bytes are stored as NULL, like empty text.
            return b.isEmpty() ? QVariant() : QVariant(b);
        }
        case FieldType::Unknown:
            break;
    }
    // Unknown fields store the value unchanged.
    return in;
}

QVariant Field::toSearchValue(const QVariant& v) const {
    // Non-empty text is neither cut nor checked for control characters, so a longer text cannot
    // match a stored one by its first characters.
    if (IsTextType(def_.type) && !IsNullValue(v) && TypeIdOf(v) == QMetaType::QString) {
        const QString s = v.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    return toStored(v);
}

void Field::setStoredValue(const QVariant& stored) {
    // Lookup fields have no slot to write to, so this throws NotEditing.
    if (rowIndex_ < 0)
        throw EngineError(EngineCode::NotEditing,
                          QStringLiteral("A számított mező nem írható: %1").arg(def_.name));
    owner_->setCurrentValue(*this, stored);
}

void Field::storeTold(const QVariant& stored, const QString& whole) {
    setStoredValue(stored);
    // The value is stored first, so when the store throws, no cut is reported; the callback gets
    // the full text and the kept text.
    if (!whole.isNull() && owner_->onTextCut) owner_->onTextCut(*this, whole, stored.toString());
}

void Field::setValue(const QVariant& v) {
    QString whole;
    const QVariant stored = toStored(v, &whole);
    storeTold(stored, whole);
}
void Field::setAsString(const QString& text) {
    // A text into a text field, as toStored takes it, without going through a boxed value first:
    // the item routines write several texts per row.
    if (def_.type == FieldType::String && rowIndex_ >= 0) {
        // Gives the same results as toStored for a String field: empty becomes NULL, control
        // characters throw, and a long text is cut and reported.
        if (text.isEmpty()) {
            setStoredValue(QVariant());
            return;
        }
        CheckNoControls(text, false, def_.name);
        if (def_.size > 0 && text.size() > def_.size) {
            const QString kept = CutToCharacters(text, def_.size);
            // A null QString is passed when nothing was dropped, so storeTold reports no cut.
            storeTold(QVariant(kept), kept.size() < text.size() ? text : QString());
            return;
        }
        setStoredValue(QVariant(text));
        return;
    }
    setValue(QVariant(text));
}
void Field::setAsInteger(std::int64_t v) {
    setValue(QVariant(static_cast<qint64>(v)));
}
void Field::setAsFloat(double v) {
    // An amount into an amount field, as toStored takes it (finite only), without the general switch.
    if ((def_.type == FieldType::Float || def_.type == FieldType::Currency || def_.type == FieldType::BCD) &&
        rowIndex_ >= 0) {
        if (!std::isfinite(v)) ConvertFail(QString::number(v), QStringLiteral("szám"), def_.name);
        setStoredValue(QVariant(v));
        return;
    }
    // Other field types, and lookup fields, go through setValue's conversion.
    setValue(QVariant(v));
}
void Field::setAsBoolean(bool v) {
    setValue(QVariant(v));
}
void Field::clear() {
    // Stores NULL directly without conversion; a lookup field still throws.
    setStoredValue(QVariant());
}

void Field::setAsDateTime(double serial) {
    if (IsTextType(def_.type)) {
        // A text field receives the dotted date without its time; serial 0 gives empty text, which
        // is stored as NULL.
        setValue(serial == 0.0 ? QString() : DottedDate(serial));
        return;
    }
    setValue(QVariant(serial));
}

int Field::displayWidth() const {
    // An explicit width wins; otherwise a String uses its size (or 20 when the size is unset), and
    // other types use fixed widths.
    if (def_.displayWidth > 0) return def_.displayWidth;
    switch (def_.type) {
        case FieldType::String:
            return def_.size > 0 ? def_.size : 20;
        case FieldType::Date:
            return 10;
        case FieldType::DateTime:
            return 18;
        case FieldType::Time:
            return 8;
        case FieldType::Boolean:
            return 5;
        case FieldType::SmallInt:
            return 6;
        case FieldType::Integer:
        case FieldType::AutoInc:
            return 11;
        default:
            return 10;
    }
}

}  // namespace dv
