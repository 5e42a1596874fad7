#include "platform/ui/AmountEdit.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <cmath>

#include "platform/base/Rounding.h"

namespace dv {

QString FormatAmount(long double value, int decimals) {
    const long double rounded = RoundToDecimals(value, decimals);
    QString digits = QString::number(static_cast<double>(std::fabs(rounded)), 'f', decimals);
    QString fraction;
    if (decimals > 0) {
        const qsizetype dot = digits.indexOf(QLatin1Char('.'));
        fraction = QLatin1Char(',') + digits.mid(dot + 1);
        digits.truncate(dot);
    }
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    const bool negative = rounded < 0;
    return (negative ? QStringLiteral("-") : QString()) + digits + fraction;
}

std::optional<long double> ParseAmount(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t == QStringLiteral("-")) return 0.0L;
    static const QRegularExpression re(QStringLiteral("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!re.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return static_cast<long double>(v);
}

AmountEdit::AmountEdit(QWidget* parent) : ValueLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?[0-9 \\x{00A0}]*([,.][0-9]*)?$")), this));
    showValue(false);
    connect(this, &QLineEdit::textEdited, this, &AmountEdit::valueChanged);
}

void AmountEdit::setDecimals(int decimals) {
    decimals_ = std::max(0, decimals);
    showValue(hasFocus());
}

long double AmountEdit::value() const {
    // A number that cannot be read (the validator lets partial input through) counts as 0.
    const long double v = ParseAmount(text()).value_or(0.0L);
    return RoundToDecimals(v, decimals_);
}

void AmountEdit::setValue(long double value) {
    const long double before = this->value();
    setText(FormatAmount(value, decimals_));
    showValue(hasFocus());
    if (before != this->value()) emit valueChanged();
}

QString AmountEdit::valueText() const {
    return QString::number(static_cast<double>(value()), 'f', decimals_);
}

void AmountEdit::setValueText(const QString& value) {
    setValue(ParseAmount(value).value_or(0.0L));
}

void AmountEdit::showValue(bool editing) {
    const long double v = value();
    if (editing) {
        QString plain = QString::number(static_cast<double>(v), 'f', decimals_);
        plain.replace(QLatin1Char('.'), QLatin1Char(','));
        setText(plain);
    } else {
        setText(FormatAmount(v, decimals_));
    }
}

void AmountEdit::focusInEvent(QFocusEvent* event) {
    showValue(true);
    ValueLineEdit::focusInEvent(event);
    selectAll();
}

void AmountEdit::focusOutEvent(QFocusEvent* event) {
    ValueLineEdit::focusOutEvent(event);
    showValue(false);
}

}  // namespace dv
