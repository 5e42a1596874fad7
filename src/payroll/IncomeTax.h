#pragma once
// The income-tax advance of one payment (320) with the allowances that reduce it: first marriage
// (313A), disabled persons (315) and the family allowance (314A). What the tax cannot absorb of the
// family allowance reduces the employee's contributions (300/301, 306, 307 after the reduction), health
// in kind first, then in cash, then pension. Monthly allowances are used up by the month's earlier
// payments first. Also writes the computed tax before the family allowance (309).

namespace dv {

class PayrollContext;

// The personal income-tax rate; a constant of the computation, not a setting.
inline constexpr double kIncomeTaxRate = 0.15;

void ComputeIncomeTaxAdvance(PayrollContext& ctx);

}  // namespace dv
