#pragma once
// Money rounding and exact rates. Every amount of the program is rounded by a routine that names its
// rule (half away from zero, half to even), and every rate is applied as an exact fraction, so an exact
// half stays a half whatever the floating-point mode or the width of long double.

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dv {

// Raised when a rounded value leaves the 64-bit (or, for AmountInWords, 32-bit) range; never wraps.
class IntOverflowError : public std::overflow_error {
public:
    IntOverflowError() : std::overflow_error("Egész szám túlcsordulás") {}
};

int Sign(long double x);
std::int64_t TruncToInt64(long double x);
std::int64_t RoundAwayFromZero(long double x);
// Halves away from zero: 2.5 -> 3, -2.5 -> -3, 2.4999 -> 2.
std::int64_t RoundHalfAway(long double x);
// Halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
std::int64_t RoundHalfEven(long double x);
// Halves away from zero at the given decimals: (10.125, 2) -> 10.13; negative decimals round to tens...
// The value is taken by its shortest decimal form, so 1.005 is the 1.005 the user typed.
long double RoundToDecimals(long double value, int decimals);

// An exact rational number: rates (3.9 % is Rate{39, 1000}) and the work values computed from them.
// Numerator and denominator are 128-bit and kept reduced; a result that does not fit raises
// IntOverflowError instead of losing digits.
class Fraction {
public:
    constexpr Fraction() = default;
    constexpr Fraction(std::int64_t numerator, std::int64_t denominator = 1)  // NOLINT: a whole number is one
        : num_(denominator < 0 ? -static_cast<__int128>(numerator) : numerator),
          den_(denominator < 0 ? -static_cast<__int128>(denominator) : denominator) {
        if (denominator == 0) throw std::domain_error("Fraction with denominator 0");
        reduce();
    }
    // A value written in decimals ("3.9", "-0,5", "1e+20"); std::invalid_argument for anything else.
    static Fraction FromDecimalText(std::string_view text);
    // A double by its shortest decimal form (0.039 is 39/1000, not the binary fraction just below it);
    // IntOverflowError for NaN and infinities.
    static Fraction FromDouble(double value);

    Fraction operator+(const Fraction& o) const;
    Fraction operator-(const Fraction& o) const;
    Fraction operator*(const Fraction& o) const;
    Fraction operator/(const Fraction& o) const;  // std::domain_error for a division by 0
    Fraction operator-() const;
    Fraction& operator+=(const Fraction& o) { return *this = *this + o; }
    Fraction& operator-=(const Fraction& o) { return *this = *this - o; }
    bool operator==(const Fraction& o) const = default;
    std::strong_ordering operator<=>(const Fraction& o) const;

    // Whole forints, halves away from zero.
    std::int64_t roundHalfAway() const;
    // Whole units, halves to the even neighbour.
    std::int64_t roundHalfEven() const;
    // The nearest double, for values that are stored in a floating field unrounded.
    double toDouble() const;
    bool isZero() const { return num_ == 0; }
    // "numerator/denominator" in lowest terms: equal values give equal texts, different ones different.
    std::string text() const;

private:
    constexpr void reduce() {
        __int128 a = num_ < 0 ? -num_ : num_, b = den_;
        while (b != 0) {
            const __int128 t = a % b;
            a = b;
            b = t;
        }
        if (a > 1) {
            num_ /= a;
            den_ /= a;
        }
    }
    static Fraction Make(__int128 num, __int128 den);
    __int128 num_ = 0;
    __int128 den_ = 1;
};

using Rate = Fraction;

// A rate given in percent (the settings' and pay elements' 3.9) as a fraction: 39/1000.
Fraction PercentRate(double percent);
Fraction Max(const Fraction& a, const Fraction& b);
Fraction Min(const Fraction& a, const Fraction& b);

// The base times the rate, exact, rounded to whole forints half away from zero: 1500 at 3.9 % is 58.5 -> 59.
// The base is taken by its shortest decimal form, as Fraction::FromDouble.
std::int64_t ApplyRate(double base, const Rate& rate);
std::int64_t ApplyRate(const Fraction& base, const Rate& rate);
// The double nearest the exact product, for a work value that is stored or passed on unrounded
// (4 % of an EVA base): its shortest decimal form is the exact result whenever that has 15 digits or fewer.
double ExactProduct(double value, const Rate& rate);

}  // namespace dv
