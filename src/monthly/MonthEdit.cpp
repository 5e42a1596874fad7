#include "monthly/MonthEdit.h"

#include <QFocusEvent>

#include "lists/ListSelectionForm.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

bool MonthEditLeft(const QObject* watched, const MaskEdit* edit, const QEvent* event) {
    if (watched != edit || event->type() != QEvent::FocusOut) return false;
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void LeaveMonthEdit(ListSelectionForm& form, MaskEdit* edit) {
    const QString text = edit->value().trimmed();
    if (text.isEmpty()) return;
    const int month = text.toInt();
    edit->setValue(QString::number(month));
    if (month < 1 || month > 12) {
        ShowMessage(QStringLiteral("Ilyen hónap nem létezik!"));
        edit->setFocus();
    }
    form.NyomtatasMehet();
}

}  // namespace dv
