#pragma once
// Money rounding. Every amount of the program is rounded by RoundHalfAway and nowhere else.

#include <cstdint>
#include <stdexcept>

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
// Halves away from zero at the given decimals: (10.125, 2) -> 10.13; negative decimals round to tens...
long double RoundToDecimals(long double value, int decimals);

}  // namespace dv
