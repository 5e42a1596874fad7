#include "platform/base/Rounding.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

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

__int128 Mul(__int128 a, __int128 b) {
    __int128 r = 0;
    if (__builtin_mul_overflow(a, b, &r)) throw IntOverflowError();
    return r;
}

__int128 Add(__int128 a, __int128 b) {
    __int128 r = 0;
    if (__builtin_add_overflow(a, b, &r)) throw IntOverflowError();
    return r;
}

__int128 Gcd(__int128 a, __int128 b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

std::int64_t ToInt64(__int128 v) {
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw IntOverflowError();
    return static_cast<std::int64_t>(v);
}

__int128 PowerOfTen(int n) {
    __int128 p = 1;
    for (int i = 0; i < n; ++i) p = Mul(p, 10);
    return p;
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

// x - truncl(x) is exact for every long double, so the half is seen as it is, in any rounding mode.
std::int64_t RoundHalfAway(long double x) {
    long double frac = x - truncl(x);
    if (fabsl(frac) >= 0.5L) return RoundAwayFromZero(x);
    return TruncToInt64(x);
}

std::int64_t RoundHalfEven(long double x) {
    const std::int64_t whole = TruncToInt64(x);
    const long double frac = fabsl(x - truncl(x));
    if (frac < 0.5L) return whole;
    if (frac > 0.5L || whole % 2 != 0) return RoundAwayFromZero(x);
    return whole;
}

long double RoundToDecimals(long double value, int decimals) {
    const Fraction scale = Fraction::FromDecimalText("1e" + std::to_string(decimals));
    const Fraction whole((Fraction::FromDouble(static_cast<double>(value)) * scale).roundHalfAway());
    return static_cast<long double>((whole / scale).toDouble());
}

// ---- Fraction

Fraction Fraction::Make(__int128 num, __int128 den) {
    if (den == 0) throw std::domain_error("Fraction with denominator 0");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const __int128 g = Gcd(num, den);
    Fraction f;
    f.num_ = g > 1 ? num / g : num;
    f.den_ = g > 1 ? den / g : den;
    return f;
}

Fraction Fraction::FromDecimalText(std::string_view text) {
    size_t i = 0;
    auto bad = [&] { return std::invalid_argument("Nem szám: " + std::string(text)); };
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    __int128 mantissa = 0;
    int scale = 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            mantissa = Add(Mul(mantissa, 10), c - '0');
            if (point) ++scale;
            digits = true;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) throw bad();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        int exponent = 0;
        const char* first = text.data() + i + 1;
        const char* last = text.data() + text.size();
        if (first < last && *first == '+') ++first;
        const auto [end, ec] = std::from_chars(first, last, exponent);
        if (ec != std::errc() || end == first) throw bad();
        i = static_cast<size_t>(end - text.data());
        scale -= exponent;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) throw bad();
    if (negative) mantissa = -mantissa;
    if (scale >= 0) return Make(mantissa, PowerOfTen(scale));
    return Make(Mul(mantissa, PowerOfTen(-scale)), 1);
}

Fraction Fraction::FromDouble(double value) {
    if (!std::isfinite(value)) throw IntOverflowError();
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) throw IntOverflowError();
    return FromDecimalText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

Fraction Fraction::operator+(const Fraction& o) const {
    const __int128 g = Gcd(den_, o.den_);
    const __int128 left = den_ / g;
    return Make(Add(Mul(num_, o.den_ / g), Mul(o.num_, left)), Mul(left, o.den_));
}

Fraction Fraction::operator-(const Fraction& o) const { return *this + (-o); }

Fraction Fraction::operator-() const {
    Fraction f = *this;
    f.num_ = -f.num_;
    return f;
}

Fraction Fraction::operator*(const Fraction& o) const {
    // Cross-reduced first, so products of reduced fractions stay as small as they can.
    const __int128 g1 = Gcd(num_, o.den_), g2 = Gcd(o.num_, den_);
    const __int128 a = g1 > 1 ? num_ / g1 : num_, d = g1 > 1 ? o.den_ / g1 : o.den_;
    const __int128 c = g2 > 1 ? o.num_ / g2 : o.num_, b = g2 > 1 ? den_ / g2 : den_;
    return Make(Mul(a, c), Mul(b, d));
}

Fraction Fraction::operator/(const Fraction& o) const {
    if (o.num_ == 0) throw std::domain_error("Division by 0");
    Fraction inverse;
    inverse.num_ = o.den_;
    inverse.den_ = o.num_;
    if (inverse.den_ < 0) {
        inverse.num_ = -inverse.num_;
        inverse.den_ = -inverse.den_;
    }
    return *this * inverse;
}

std::strong_ordering Fraction::operator<=>(const Fraction& o) const {
    const __int128 left = Mul(num_, o.den_), right = Mul(o.num_, den_);
    return left < right ? std::strong_ordering::less
                        : (left > right ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::int64_t Fraction::roundHalfAway() const {
    const __int128 q = num_ / den_, r = num_ % den_;  // truncated towards zero
    const __int128 twice = Mul(r < 0 ? -r : r, 2);
    return ToInt64(twice >= den_ ? q + (num_ < 0 ? -1 : 1) : q);
}

std::int64_t Fraction::roundHalfEven() const {
    const __int128 q = num_ / den_, r = num_ % den_;
    const __int128 twice = Mul(r < 0 ? -r : r, 2);
    const bool away = twice > den_ || (twice == den_ && q % 2 != 0);
    return ToInt64(away ? q + (num_ < 0 ? -1 : 1) : q);
}

double Fraction::toDouble() const {
    // Whole part and remainder apart, so a large amount keeps its last forint.
    const __int128 q = num_ / den_, r = num_ % den_;
    return static_cast<double>(static_cast<long double>(q) +
                               static_cast<long double>(r) / static_cast<long double>(den_));
}

namespace {

std::string Digits(__int128 v) {
    if (v == 0) return "0";
    const bool negative = v < 0;
    std::string out;
    while (v != 0) {
        const int digit = static_cast<int>(v % 10);
        out.insert(out.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
        v /= 10;
    }
    if (negative) out.insert(out.begin(), '-');
    return out;
}

}  // namespace

std::string Fraction::text() const {
    return Digits(num_) + '/' + Digits(den_);
}

Fraction PercentRate(double percent) { return Fraction::FromDouble(percent) / Fraction(100); }

Fraction Max(const Fraction& a, const Fraction& b) { return a < b ? b : a; }
Fraction Min(const Fraction& a, const Fraction& b) { return b < a ? b : a; }

std::int64_t ApplyRate(double base, const Rate& rate) { return ApplyRate(Fraction::FromDouble(base), rate); }
std::int64_t ApplyRate(const Fraction& base, const Rate& rate) { return (base * rate).roundHalfAway(); }
double ExactProduct(double value, const Rate& rate) { return (Fraction::FromDouble(value) * rate).toDouble(); }

}  // namespace dv
