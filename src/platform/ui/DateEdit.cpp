#include "platform/ui/DateEdit.h"

#include <QFocusEvent>
#include <QTimer>

#include "platform/prompt/Prompt.h"
#include "platform/ui/Form.h"

namespace dv {

DateEdit::DateEdit(QWidget* parent)
    : MaskEdit(QStringLiteral("9999/99/99;1; "), parent),
      lower_(EncodeDate(1900, 1, 1)),
      upper_(EncodeDate(2020, 12, 31)) {}

std::optional<DateTime> DateEdit::date() const {
    return ParseDateText(value());
}

void DateEdit::setDate(DateTime date) {
    setValue(date == 0 ? emptyText() : DateToTextOrEmpty(date));
}

DateEdit::Check DateEdit::check() const {
    const std::optional<DateTime> d = date();
    if (!d) return Check::NoSuchDate;
    if (*d == 0) return Check::Empty;
    if (*d < lower_ || *d > upper_) return Check::OutOfRange;
    return Check::Valid;
}

bool DateEdit::runExitCheck() {
    switch (check()) {
        case Check::Empty:
        case Check::Valid:
            return true;
        case Check::NoSuchDate:
            ShowMessage(QStringLiteral("Ilyen dátum nem létezik!"));
            setValue(emptyText());
            break;
        case Check::OutOfRange:
            ShowMessage(QStringLiteral("Ellenőrizze le helyesen írta-e be a dátumot!"));
            break;
    }
    // The focus is taken back once the move that left the field has finished.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    return false;
}

QString DateEdit::valueText() const {
    const std::optional<DateTime> d = date();
    if (!d) return value();
    return DateToTextOrEmpty(*d);
}

void DateEdit::setValueText(const QString& value) {
    const std::optional<DateTime> d = ParseDateText(value);
    if (d)
        setDate(*d);
    else
        setValue(value);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    MaskEdit::focusOutEvent(event);
    // Only a move to another field of the window is leaving the field; a message box or another window
    // taking the focus, or the window closing, is not.
    const Qt::FocusReason reason = event->reason();
    if (!checkOnExit_ || checking_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (!isVisible() || isReadOnly()) return;
    // A click on "Mégsem" gives the date up with the rest: a date to be mended first would hold the
    // clerk in the field, every click on the button taken by the message.
    if (Form::focusGoesToDiscard()) return;
    checking_ = true;
    const bool ok = runExitCheck();
    checking_ = false;
    if (ok) emit exitChecked();
}

}  // namespace dv
