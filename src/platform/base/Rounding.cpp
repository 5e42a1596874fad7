#include "platform/base/Rounding.h"

#include <cmath>

namespace dv {

namespace {
// The integer part of x as int64, or IntOverflowError when it does not fit (NaN and infinities included).
std::int64_t integerPart(long double x) {
    long double t = truncl(x);
    // 2^63 is exactly representable in long double; -2^63 is the one negative value without a positive twin.
    constexpr long double kTwo63 = 9223372036854775808.0L;
    if (!(t < kTwo63 && t >= -kTwo63)) throw IntOverflowError();
    return static_cast<std::int64_t>(t);
}
}  // namespace

int Sign(long double x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

std::int64_t TruncToInt64(long double x) { return integerPart(x); }

std::int64_t RoundAwayFromZero(long double x) {
    std::int64_t ip = integerPart(x);
    std::int64_t result = 0;
    if (__builtin_add_overflow(ip, static_cast<std::int64_t>(Sign(x - truncl(x))), &result))
        throw IntOverflowError();
    return result;
}

std::int64_t RoundHalfAway(long double x) {
    long double frac = x - truncl(x);
    if (fabsl(frac) >= 0.5L) return RoundAwayFromZero(x);
    return TruncToInt64(x);
}

long double RoundToDecimals(long double value, int decimals) {
    long double p = powl(10.0L, static_cast<long double>(decimals));
    long double y = value * p;
    long double ip = truncl(y);
    return (ip + truncl((y - ip) * 2.0L)) / p;
}

}  // namespace dv
