#pragma once
// The month edit of the monthly-return windows: left by the user, "07" is written "7" and a month
// outside 1 to 12 is refused with the focus put back; the window's button follows in every case.

class QEvent;
class QObject;

namespace dv {

class SelectionForm;
class MaskEdit;

// Whether the event is the edit being left by the user, not the window losing the focus.
bool MonthEditLeft(const QObject* watched, const MaskEdit* edit, const QEvent* event);

// The month just left: "07" is written "7"; a month outside 1 to 12 gets "Ilyen hónap nem létezik!"
// and the focus back. Whether the month may stand (an empty month may).
bool CheckLeftMonth(MaskEdit* edit);

// The check above in a list's selection window, whose print button follows it.
void LeaveMonthEdit(SelectionForm& form, MaskEdit* edit);

}  // namespace dv
