#pragma once
#include <QString>
#include <cstdint>

namespace dv {

// The amount in Hungarian words for printed certificates, first letter capital ("Kettőezer-egy").
// -2147483648 cannot be negated and raises IntOverflowError.
QString AmountInWords(std::int32_t amount);

}  // namespace dv
