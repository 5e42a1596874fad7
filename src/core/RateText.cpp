#include "core/RateText.h"

#include "core/DataModule1.h"
#include "core/ValueSets.h"

namespace dv {

namespace {

constexpr int kMostDecimals = 6;

}  // namespace

QString PercentFigure(const Rate& rate) {
    const Fraction percent = rate * Fraction(100);
    // The fewest decimals that hold the percent exactly, at most six.
    int decimals = 0;
    Fraction scaled = percent;
    while (decimals < kMostDecimals && !(scaled == Fraction(scaled.roundHalfAway()))) {
        scaled = scaled * Fraction(10);
        ++decimals;
    }
    std::int64_t units = scaled.roundHalfAway();
    // A percent rounded at the sixth decimal may end in zeros.
    while (decimals > 0 && units % 10 == 0) {
        units /= 10;
        --decimals;
    }
    const bool negative = units < 0;
    QString digits = QString::number(negative ? -static_cast<unsigned long long>(units)
                                              : static_cast<unsigned long long>(units));
    if (decimals > 0) {
        if (digits.size() <= decimals)
            digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
        digits.insert(digits.size() - decimals, QLatin1Char(','));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

QString PercentText(const Rate& rate) {
    return PercentFigure(rate) + QLatin1Char('%');
}

QString PercentFigure(const std::optional<Rate>& rate) {
    return rate ? PercentFigure(*rate) : QString();
}

QString PercentText(const std::optional<Rate>& rate) {
    return PercentFigure(rate) + QLatin1Char('%');
}

std::optional<Rate> ValueSetRate(TDM1& dm, const QString& key) {
    Table& sets = dm.TableErtekkeszlet;
    if (sets.tableName().isEmpty()) return std::nullopt;
    return ValueSets(sets.database(), sets.tableName()).settingRate(key);
}

}  // namespace dv
