#pragma once
// Date field "YYYY.MM.DD"; the empty field reads "    .  .  ". When the user leaves it, a text that is no
// date shows "Ilyen dátum nem létezik!" and empties the field, a date outside the allowed range shows
// "Ellenőrizze le helyesen írta-e be a dátumot!" and keeps the value; both put the focus back. The empty
// field is not checked, nor is a field left by a click on a button that gives the edit up ("Mégsem").

#include "platform/base/Dates.h"
#include "platform/ui/MaskEdit.h"

namespace dv {

class DateEdit : public MaskEdit {
    Q_OBJECT
public:
    enum class Check { Empty, Valid, NoSuchDate, OutOfRange };

    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown: 0 for the empty field, nullopt for a text that is no date.
    std::optional<DateTime> date() const;
    void setDate(DateTime date);  // 0 empties the field

    // Allowed range of the check; 1900.01.01 to 2020.12.31 unless a window allows more.
    void setLowerBound(DateTime date) { lower_ = date; }
    void setUpperBound(DateTime date) { upper_ = date; }
    DateTime lowerBound() const { return lower_; }
    DateTime upperBound() const { return upper_; }

    void setCheckOnExit(bool on) { checkOnExit_ = on; }
    bool checkOnExit() const { return checkOnExit_; }

    Check check() const;
    // Runs the leaving check: shows its message, empties the field for a text that is no date, and
    // asks for the focus back; true when the field may be left.
    bool runExitCheck();

    QString valueText() const override;  // "YYYY.MM.DD", or the empty text
    void setValueText(const QString& value) override;

    static QString emptyText() { return QStringLiteral("    .  .  "); }

signals:
    // The field was left and passed the check.
    void exitChecked();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    DateTime lower_;
    DateTime upper_;
    bool checkOnExit_ = true;
    bool checking_ = false;
};

}  // namespace dv
