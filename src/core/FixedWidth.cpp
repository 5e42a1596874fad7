#include "core/FixedWidth.h"

#include "platform/base/Dates.h"
#include "platform/base/Rounding.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/CodePage.h"
#include "platform/text/CodePage852.h"

namespace dv {

namespace {

// Cut to width, then add whole copies of pad on the chosen side. An empty pad stops padding.
QByteArray cutAndPad(QByteArray value, std::uint16_t width, const QByteArray& pad, std::uint8_t align) {
    if (value.size() > width) value.truncate(width);
    if (pad.isEmpty() || (align != 0 && align != 1)) return value;
    while (value.size() < width) {
        if (align == 0)
            value.append(pad);
        else
            value.prepend(pad);
    }
    return value;
}

QByteArray padText(const QString& pad) { return EncodeWindows1250(pad); }

const char* const kStreetTypes[] = {
    " utca ",    " út ",      " Út ",      " ut ",      " tér ",     " tÉr ",
    " útja ",    " Útja ",    " körút ",   " kÖrút ",   " körÚt ",   " kÖrÚt ",
    " köz ",     " kÖz ",     " sétány ",  " sÉtány ",  " sétÁny ",  " sÉtÁny ",
    " fasor ",   " lépcső ",  " lÉpcső ",  " lépcsŐ ",  " lÉpcsŐ ",
};

// Only the letters a to z are folded; accented letters keep their case.
QString upperAsciiOnly(const QString& s) {
    QString r = s;
    for (auto& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return r;
}

}  // namespace

QString TrimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 0x20) ++b;
    while (e > b && text[e - 1].unicode() <= 0x20) --e;
    return text.mid(b, e - b);
}

QByteArray FixWidthText852(const QString& text, std::uint16_t width, const QString& pad, std::uint8_t align) {
    return cutAndPad(EncodeCodePage852(text), width, padText(pad), align);
}

QByteArray FixWidthPlain(const QString& text, std::uint16_t width, const QString& pad, std::uint8_t align) {
    return cutAndPad(EncodeWindows1250(text), width, padText(pad), align);
}

QByteArray FixWidthNumber(std::uint16_t width, double value) {
    return cutAndPad(QByteArray::number(static_cast<qlonglong>(RoundHalfAway(value))), width, "0", 1);
}

QByteArray FixWidthNumberBlank(std::uint16_t width, double value) {
    QByteArray r = cutAndPad(QByteArray::number(static_cast<qlonglong>(RoundHalfAway(value))), width, " ", 1);
    if (r.trimmed().isEmpty()) r = "0";
    return r;
}

QByteArray FixWidthCardinal(std::int32_t value, std::uint16_t width) {
    return cutAndPad(QByteArray::number(value), width, "0", 1);
}

QByteArray FixWidthDate(std::uint16_t width, double date) {
    // The zero date is 1899.12.30 here; callers that mean "empty" handle it before.
    const Ymd d = date == 0 ? Ymd{1899, 12, 30} : DecodeDate(date);
    // The year always takes its four places, so the record's later fields stay where they belong.
    QByteArray r = QByteArray::number(d.year).rightJustified(4, '0').right(4);
    r += QByteArray::number(d.month).rightJustified(2, '0');
    r += QByteArray::number(d.day).rightJustified(2, '0');
    if (width < r.size()) r = r.right(width);
    return r;
}

QByteArray FlagToX(const QString& flag) { return flag == QStringLiteral("I") ? "X" : " "; }

QByteArray FieldToFixWidth(const FieldAccess& field, std::uint16_t width, const QString& pad,
                           std::uint8_t align) {
    switch (field.dataType()) {
        case FieldType::String:
            if (width != 0) return FixWidthText852(TrimBlanks(field.asString()), width, pad, align);
            return FlagToX(field.asString());
        case FieldType::SmallInt:
        case FieldType::Integer:
            return FixWidthNumber(width, static_cast<double>(field.isNull() ? 0 : field.asInteger()));
        case FieldType::Float:
            return FixWidthNumber(width, field.isNull() ? 0.0 : field.asFloat());
        case FieldType::Date:
            if (field.isNull()) return FixWidthText852(QString(), width, pad, align);
            return FixWidthDate(width, field.asDateTime());
        default:
            ShowMessage(QStringLiteral("Nem található a mező típusa: ") + field.fieldName());
            return QByteArray();
    }
}

QString DigitsOnly(const QString& text) {
    QString r;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

QString DigitsOnlyText(const QString& text) { return DigitsOnly(text); }

QString SplitAddressAtStreetType(const QString& address, std::uint8_t part) {
    QString result;
    if (!address.isEmpty()) {
        const QString upper = upperAsciiOnly(address);
        // The first word of the list that occurs wins, not the leftmost occurrence.
        for (const char* word : kStreetTypes) {
            if (!result.isEmpty()) break;
            const QString w = QString::fromUtf8(word);
            const qsizetype pos = upper.indexOf(upperAsciiOnly(w));
            if (pos < 0) continue;
            switch (part) {
                case 0: result = address.left(pos); break;
                case 1: result = w; break;
                case 2: result = address.mid(pos + w.size()); break;
                default: break;
            }
        }
    }
    return TrimBlanks(result);
}

// A name of one word ("Madonna") is all family name, in every file alike: the authorities' forms
// require a family name, and a given name may be missing.
QString FamilyNamePart(const QString& name) {
    const QString t = TrimBlanks(name);
    const qsizetype p = t.indexOf(QLatin1Char(' '));
    return p < 0 ? t : TrimBlanks(t.left(p));
}

QString GivenNamePart(const QString& name) {
    const QString t = TrimBlanks(name);
    const qsizetype p = t.indexOf(QLatin1Char(' '));
    return p < 0 ? QString() : t.mid(p + 1);
}

QString SplitAtFirstBlank(const QString& text, std::uint8_t part) {
    const qsizetype p = text.indexOf(QLatin1Char(' '));
    // Without a blank the whole text is the first part, as a name of one word is a family name.
    QString before = text, after;
    if (p >= 0) {
        before = text.left(p);
        after = text.mid(p + 1);
    }
    switch (part) {
        case 0: return TrimBlanks(before);
        case 1: return TrimBlanks(after);
        default: return QString();
    }
}

}  // namespace dv
