#pragma once
// Two small steps: the simplified entrepreneurial tax of a covered employee (item 360, read afterwards
// by the pension and accident contributions), and the check, at the end of every computation, that the
// holiday and sick-leave days of the year stay within the employee's allowances (it only informs,
// through the context's notifier, and changes no data).

namespace dv {

class PayrollContext;

void ComputeEvaTax(PayrollContext& ctx);          // 360
void CheckHolidayAllowance(PayrollContext& ctx);  // messages only

}  // namespace dv
