#pragma once
// Amount field with Hungarian separators: shown right-aligned as "1 234 567" or "-1 234,50" with a fixed
// number of decimals; while the field has the focus it shows the plain number for typing. A "." typed
// as decimal mark is read as ",".

#include <optional>

#include "platform/ui/FieldBinding.h"

namespace dv {

// "1 234 567,50": blanks between thousands, "," before the decimals, rounded half away from zero.
QString FormatAmount(long double value, int decimals);
// Reads "1 234,5", "1234.5", "-12", " " (0); nullopt for text that is no number.
std::optional<long double> ParseAmount(const QString& text);

class AmountEdit : public ValueLineEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);

    void setDecimals(int decimals);
    int decimals() const { return decimals_; }

    long double value() const;
    void setValue(long double value);

    // "1234.5": the value in C notation, for a bound numeric field.
    QString valueText() const override;
    void setValueText(const QString& value) override;

signals:
    void valueChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showValue(bool editing);
    int decimals_ = 0;
};

}  // namespace dv
