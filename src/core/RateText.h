#pragma once
// A rate as a page prints it. A caption that names a rate builds its figure from the rate it stands
// beside (a setting of the value sets or a line of core/LegalRates.h) through these, so a page never
// prints one rate and computes with another.

#include <QString>
#include <optional>

#include "platform/base/Rounding.h"

namespace dv {

class TDM1;

// The percent with a decimal comma and no trailing zeros: 27/100 is "27", 111/1000 "11,1", 15/1000
// "1,5". A percent with more than six decimals is rounded to six, halves away from zero.
QString PercentFigure(const Rate& rate);
// The figure and the sign: "27%", "11,1%".
QString PercentText(const Rate& rate);
// A rate the value sets lack prints no figure: "" and "%" ("EHO %-os :"), never a guessed one.
QString PercentFigure(const std::optional<Rate>& rate);
QString PercentText(const std::optional<Rate>& rate);

// The rate of a percent setting in the value sets the data module has open (the company's), as the
// payroll computes with it; nullopt when the setting is missing or no value set table is named.
std::optional<Rate> ValueSetRate(TDM1& dm, const QString& key);

}  // namespace dv
