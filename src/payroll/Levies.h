#pragma once
// Levy items derived from the items already in the working copy: the percentage health contribution
// (341), the items of pensioner status from 282A (320A-C, 340A-C), the health contribution on fringe
// benefits (334, 334A, 334B), the accident contribution (342), the trade-union fee (280), the flat tax on
// separately taxed income (321/322, one row per taxed item) and the wage-like and earnings totals
// (270, 271, written also when 0).

namespace dv {

class PayrollContext;

void ComputeEhoPercent(PayrollContext& ctx);            // 341
void ComputePensionerItems(PayrollContext& ctx);        // 320A-C, 340A-C
void ComputeFringeBenefitEho(PayrollContext& ctx);      // 334, 334A, 334B
void ComputeAccidentContribution(PayrollContext& ctx);  // 342
void ComputeUnionFee(PayrollContext& ctx);              // 280
void ComputeSeparateIncomeTax(PayrollContext& ctx);     // 321, 322
void ComputeWageLikeIncome(PayrollContext& ctx);        // 270, 271

}  // namespace dv
