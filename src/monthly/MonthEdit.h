#pragma once
// The month edit of the monthly-return windows: left by the user, "07" is written "7" and a month
// outside 1 to 12 is refused with the focus put back; the window's button follows in every case.

class QEvent;
class QObject;

namespace dv {

class ListSelectionForm;
class MaskEdit;

// Whether the event is the edit being left by the user, not the window losing the focus.
bool MonthEditLeft(const QObject* watched, const MaskEdit* edit, const QEvent* event);

void LeaveMonthEdit(ListSelectionForm& form, MaskEdit* edit);

}  // namespace dv
