#pragma once
// The items that say what is paid out of the employee's payment: 748 the net payable, 749 the
// rounding difference and 750 the net payable rounded to a multiple of 5 (A), and 751 the payments
// that are not paid out (B). Each is written every time, also with 0, so it exists exactly once.

#include <cstdint>

namespace dv {

class PayrollContext;

// The difference that takes a whole net amount to a multiple of 5: a positive amount to the nearest
// (remainders 1 and 2 down, 3 and 4 up), a negative one towards zero by a remainder of 1 or 2 and
// away from it by 3 or 4, as the remainder of a truncating division gives them.
std::int64_t NetRoundingDifference(std::int64_t net);

void ComputePayableItemsA(PayrollContext& ctx);  // 748, 749, 750
void ComputePayableItemsB(PayrollContext& ctx);  // 751

}  // namespace dv
