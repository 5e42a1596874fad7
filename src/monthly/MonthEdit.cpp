#include "monthly/MonthEdit.h"

#include <QFocusEvent>
#include <QTimer>

#include "listkit/SelectionForm.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

bool MonthEditLeft(const QObject* watched, const MaskEdit* edit, const QEvent* event) {
    if (watched != edit || event->type() != QEvent::FocusOut) return false;
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool CheckLeftMonth(MaskEdit* edit) {
    const QString text = edit->value().trimmed();
    if (text.isEmpty()) return true;
    const int month = text.toInt();
    edit->setValue(QString::number(month));
    if (month >= 1 && month <= 12) return true;
    ShowMessage(QStringLiteral("Ilyen hónap nem létezik!"));
    // Back once the focus has arrived where it was going: taken back in the middle of the move, it
    // would be lost once more and the month refused twice.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    return false;
}

void LeaveMonthEdit(SelectionForm& form, MaskEdit* edit) {
    if (edit->value().trimmed().isEmpty()) return;
    CheckLeftMonth(edit);
    form.NyomtatasMehet();
}

}  // namespace dv
