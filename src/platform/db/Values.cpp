#include "platform/db/Values.h"

#include <QDate>
#include <QHash>
#include <cmath>

namespace dv {

namespace {
const QDate kEpoch(1899, 12, 30);
}

QString SqlTypeFor(FieldType type, int size) {
    switch (type) {
        case FieldType::String:
            return QStringLiteral("CHAR(%1)").arg(size > 0 ? size : 255);
        case FieldType::SmallInt:
            return QStringLiteral("SMALLINT");
        // Not "INTEGER": a one-column integer primary key would silently become the row id.
        case FieldType::Integer:
            return QStringLiteral("INT");
        case FieldType::Word:
            return QStringLiteral("WORD");
        case FieldType::Boolean:
            return QStringLiteral("BOOLEAN");
        case FieldType::Float:
            return QStringLiteral("FLOAT");
        case FieldType::Currency:
            return QStringLiteral("MONEY");
        case FieldType::BCD:
            return QStringLiteral("BCD");
        case FieldType::Date:
            return QStringLiteral("DATE");
        case FieldType::Time:
            return QStringLiteral("TIME");
        case FieldType::DateTime:
            return QStringLiteral("TIMESTAMP");
        case FieldType::Bytes:
            return QStringLiteral("BYTES BLOB");
        case FieldType::VarBytes:
            return QStringLiteral("VARBYTES BLOB");
        case FieldType::AutoInc:
            return QStringLiteral("AUTOINC");
        case FieldType::Blob:
            return QStringLiteral("BLOB");
        case FieldType::Memo:
            return QStringLiteral("TEXT");  // TEXT affinity keeps "0012" as text
        case FieldType::Unknown:
            break;
    }
    return QStringLiteral("TEXT");
}

namespace {
FieldType ParseFieldType(const QString& declared, int* size) {
    // "NAME", "NAME(n)" or "NAME(n, m)", spaces allowed around the parts; read by hand, since the
    // start-up reads every table's columns and a pattern would first have to be compiled.
    if (size) *size = 0;
    const QString text = declared.toUpper();
    const qsizetype len = text.size();
    qsizetype i = 0;
    auto skipSpaces = [&] {
        while (i < len && text[i].isSpace()) ++i;
    };
    auto word = [&](bool digitsOnly) {
        const qsizetype from = i;
        while (i < len && (digitsOnly ? text[i].isDigit() : (text[i].isLetterOrNumber() || text[i] == u'_')))
            ++i;
        return text.mid(from, i - from);
    };
    skipSpaces();
    const QString base = word(false);
    if (base.isEmpty()) return FieldType::String;
    int n = 0;
    {
        // The size counts only when the brackets close; otherwise the name stands alone.
        skipSpaces();
        if (i < len && text[i] == u'(') {
            ++i;
            skipSpaces();
            const QString digits = word(true);
            skipSpaces();
            bool whole = !digits.isEmpty();
            if (whole && i < len && text[i] == u',') {
                ++i;
                skipSpaces();
                whole = !word(true).isEmpty();
                skipSpaces();
            }
            if (whole && i < len && text[i] == u')') n = digits.toInt();
        }
    }
    if (base == u"CHAR" || base == u"VARCHAR" || base == u"CHARACTER" || base == u"ALPHA") {
        if (size) *size = n;
        return FieldType::String;
    }
    if (base == u"SMALLINT") return FieldType::SmallInt;
    if (base == u"INT" || base == u"INTEGER") return FieldType::Integer;
    if (base == u"WORD") return FieldType::Word;
    if (base == u"BOOLEAN" || base == u"LOGICAL") return FieldType::Boolean;
    if (base == u"FLOAT" || base == u"DOUBLE" || base == u"REAL" || base == u"NUMBER" || base == u"NUMERIC")
        return FieldType::Float;
    if (base == u"MONEY") return FieldType::Currency;
    if (base == u"BCD" || base == u"DECIMAL") return FieldType::BCD;
    if (base == u"DATE") return FieldType::Date;
    if (base == u"TIME") return FieldType::Time;
    if (base == u"TIMESTAMP" || base == u"DATETIME") return FieldType::DateTime;
    if (base == u"BYTES") return FieldType::Bytes;
    if (base == u"VARBYTES") return FieldType::VarBytes;
    if (base == u"AUTOINC") return FieldType::AutoInc;
    if (base == u"BLOB") return FieldType::Blob;
    if (base == u"TEXT" || base == u"MEMO") return FieldType::Memo;
    return FieldType::String;
}
}  // namespace

FieldType FieldTypeFromSql(const QString& declared, int* size) {
    // Every open of a query reads its columns' declared types; the handful of distinct spellings are
    // parsed once per thread.
    thread_local QHash<QString, std::pair<FieldType, int>> parsed;
    auto it = parsed.constFind(declared);
    if (it == parsed.constEnd()) {
        int n = 0;
        const FieldType t = ParseFieldType(declared, &n);
        it = parsed.insert(declared, {t, n});
    }
    if (size) *size = it->second;
    return it->first;
}

bool IsIntegerType(FieldType t) {
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::Word ||
           t == FieldType::AutoInc;
}
bool IsFloatType(FieldType t) {
    return t == FieldType::Float || t == FieldType::Currency || t == FieldType::BCD;
}
bool IsTextType(FieldType t) {
    return t == FieldType::String || t == FieldType::Memo;
}

QString IsoDateText(double serial) {
    const QDate d = kEpoch.addDays(static_cast<qint64>(std::floor(serial)));
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // Every date field is written through here: the digits laid down directly, as Qt's ISO form
    // would lay them, without its general formatter. Years it writes otherwise go through it.
    if (!d.isValid() || y < 1 || y > 9999) return d.toString(Qt::ISODate);
    char16_t text[10] = {char16_t('0' + y / 1000), char16_t('0' + y / 100 % 10), char16_t('0' + y / 10 % 10),
                         char16_t('0' + y % 10),   u'-',
                         char16_t('0' + m / 10),   char16_t('0' + m % 10),
                         u'-',
                         char16_t('0' + day / 10), char16_t('0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString IsoTimeText(double serial) {
    double frac = serial - std::floor(serial);
    int secs = static_cast<int>(std::llround(frac * 86400.0));
    if (secs >= 86400) secs = 86399;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QString IsoDateTimeText(double serial) {
    double day = std::floor(serial);
    int secs = static_cast<int>(std::llround((serial - day) * 86400.0));
    if (secs >= 86400) {  // rounding reached midnight: the next day
        day += 1;
        secs = 0;
    }
    return IsoDateText(day) + QLatin1Char(' ') + IsoTimeText(secs / 86400.0);
}

double SerialFromIso(const QString& text) {
    const QString t = text.trimmed();
    double serial = 0;
    QString timePart;
    if (t.size() >= 10 && t[4] == QLatin1Char('-')) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid()) return 0;
        serial = kEpoch.daysTo(d);
        if (t.size() > 11) timePart = t.mid(11);
    } else if (t.size() >= 5 && t[2] == QLatin1Char(':')) {
        timePart = t;
    } else {
        return 0;
    }
    if (!timePart.isEmpty()) {
        const QStringList parts = timePart.split(QLatin1Char(':'));
        const double secs =
            parts.value(0).toInt() * 3600.0 + parts.value(1).toInt() * 60.0 + parts.value(2).toDouble();
        serial += secs / 86400.0;
    }
    return serial;
}

int CompareValues(const QVariant& a, const QVariant& b, bool caseInsensitive) {
    // Sorts and locates on the month's working copy compare codes and numbers of one kind many times
    // over: those first, from where they lie, before the general checks below.
    if (!caseInsensitive && !a.data_ptr().is_null && !b.data_ptr().is_null) {
        const int kind = TypeIdOf(a);
        if (kind == TypeIdOf(b)) {
            if (kind == QMetaType::QString) {
                const int c = QString::compare(*static_cast<const QString*>(a.constData()),
                                               *static_cast<const QString*>(b.constData()), Qt::CaseSensitive);
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            }
            if (kind == QMetaType::LongLong) {
                const qint64 x = *static_cast<const qint64*>(a.constData());
                const qint64 y = *static_cast<const qint64*>(b.constData());
                return x < y ? -1 : (x > y ? 1 : 0);
            }
        }
    }
    const bool an = IsNullValue(a), bn = IsNullValue(b);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    const int at = TypeIdOf(a), bt = TypeIdOf(b);
    const bool aNum =
        at == QMetaType::LongLong || at == QMetaType::Double || at == QMetaType::Int || at == QMetaType::Bool;
    const bool bNum =
        bt == QMetaType::LongLong || bt == QMetaType::Double || bt == QMetaType::Int || bt == QMetaType::Bool;
    if (aNum && bNum) {
        if (at != QMetaType::Double && bt != QMetaType::Double) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (aNum != bNum) return aNum ? -1 : 1;  // numbers before text, as SQLite orders them
    if (at == QMetaType::QByteArray || bt == QMetaType::QByteArray) {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Stored text is held as QString: compared where it lies, without a copy per comparison (sorts and
    // locates on the month's working copy compare codes many times over).
    if (at == QMetaType::QString && bt == QMetaType::QString) {
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        if (caseInsensitive) return x.compare(y, Qt::CaseInsensitive);
        const int c = QString::compare(x, y, Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QString x = a.toString(), y = b.toString();
    if (caseInsensitive) return x.compare(y, Qt::CaseInsensitive);
    // Byte order of UTF-8, which is code point order: "327" < "3271" < "327A" < "328".
    const int c = QString::compare(x, y, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace dv
