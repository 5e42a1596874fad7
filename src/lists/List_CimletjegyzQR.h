#pragma once
// "Címletjegyzék": for one payment date, the net payable of each payment place split into the notes and
// coins it is paid out in, and the same for all places together. The 2 and 1 forint coins are counted
// but not printed (cash is paid out to the nearest five forints).

#include <array>
#include <cstdint>
#include <memory>

#include "listkit/FilteredPayrollList.h"

namespace dv {

inline constexpr std::array<int, 14> kDenominations = {20000, 10000, 5000, 2000, 1000, 500, 200,
                                                       100,   50,    20,   10,   5,    2,   1};
using DenominationCounts = std::array<std::int64_t, kDenominations.size()>;

// Adds the split of one amount to the counts: each step takes the rest rounded half away from zero,
// divided by the denomination with the quotient truncated toward zero; the rest stays fractional, so a
// fraction of a forint is rounded again at the next step. A negative amount gives negative counts.
void SplitIntoDenominations(double amount, DenominationCounts& counts);

class TList_CimletjegyzQRForm : public FilteredPayrollReport {
public:
    // The payment date comes from the selection window, as the key query holds only the places.
    TList_CimletjegyzQRForm(TDM1& dm, std::function<QDate()> date, std::function<QString()> echoDate = {},
                            std::function<QString()> echoPlaces = {});
    void QuickRep1BeforePrint() override;

private:
    double grandAmount_ = 0;
    DenominationCounts grand_{};
};

}  // namespace dv
