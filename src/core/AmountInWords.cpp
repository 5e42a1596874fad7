#include "core/AmountInWords.h"

#include "platform/base/Rounding.h"

namespace dv {

namespace {

// Indexed 1..9 by a decimal digit. Certificates always write "kettő", never the short "két".
const char* const kUnits[10] = {"", "egy", "kettő", "három", "négy", "öt", "hat", "hét", "nyolc", "kilenc"};
const char* const kExactTens[10] = {"",       "tíz",     "húsz",     "harminc",  "negyven",
                                    "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};
const char* const kTensPrefix[10] = {"",       "tizen",   "huszon",   "harminc",  "negyven",
                                     "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};

QString w(const char* s) { return QString::fromUtf8(s); }

QString tensAndUnits(std::int64_t n) {
    std::int64_t t = n / 10, u = n % 10;
    QString r;
    if (t > 0) r += w(u == 0 ? kExactTens[t] : kTensPrefix[t]);
    if (u > 0) r += w(kUnits[u]);
    return r;
}

QString hundreds(std::int64_t h) {
    if (h == 0) return QString();
    return (h == 1 ? QString() : w(kUnits[h])) + QStringLiteral("száz");
}

// Words of a group value 1..999 (the millions and the thousands).
QString groupWords(std::int64_t g) { return hundreds(g / 100) + tensAndUnits(g % 100); }

}  // namespace

QString AmountInWords(std::int32_t amount) {
    if (amount == INT32_MIN) throw IntOverflowError();
    QString r;
    std::int64_t n = amount;
    if (n < 0) {
        r = QStringLiteral("mínusz ");
        n = -n;
    }
    const std::int64_t n0 = n;
    if (n <= 2) {
        r += n == 0 ? QStringLiteral("nulla") : w(kUnits[n]);
    } else {
        std::int64_t g = n / 1000000000;
        n -= g * 1000000000;
        if (g > 0) r += w(kUnits[g]) + (n == 0 ? QStringLiteral("milliárd") : QStringLiteral("milliárd-"));

        g = n / 1000000;
        n -= g * 1000000;
        if (g > 0) r += groupWords(g) + (n == 0 ? QStringLiteral("millió") : QStringLiteral("millió-"));

        const std::int64_t thousands = n / 1000;
        n -= thousands * 1000;
        if (thousands > 0) {
            // A single thousand is written "ezer", not "egyezer".
            if (thousands > 1) r += groupWords(thousands);
            r += QStringLiteral("ezer");
        }
        if (n > 0 && !r.endsWith(QLatin1Char('-')) && (n0 >= 100000 || thousands >= 2))
            r += QLatin1Char('-');

        r += hundreds(n / 100);
        r += tensAndUnits(n % 100);
    }
    if (!r.isEmpty()) r[0] = r[0].toUpper();
    return r;
}

}  // namespace dv
