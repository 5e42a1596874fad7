#pragma once
#include <QString>
#include <cstdint>

namespace dv {

// Leading zeros for report forms. Width > 0: pad S to Width with "0" (a Width below S's length throws
// std::out_of_range). Width 0: a one-digit value 1..9 gets one "0" in front ("05" becomes "005"),
// anything else stays; S that is no integer throws std::invalid_argument.
QString ZeroPadStr(const QString& s, std::uint8_t width);
QString ZeroPadInt(std::int64_t n, std::uint8_t width);

}  // namespace dv
