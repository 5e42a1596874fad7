#pragma once
// The range conditions of a list's statement, line by line: the first condition starts with "Where",
// the following ones with "And". Every value typed into the selection window goes in as a bound
// parameter, never as SQL text, so a quote in an edit is a value like any other.

#include <QDate>
#include <QString>

#include "listkit/QueryList.h"

namespace dv {

class ListConditions {
public:
    explicit ListConditions(ListStatement& statement) : statement_(statement) {}

    // "<field> >= from And <field> <= to" (both bounds given; codes are trimmed).
    void range(const QString& field, const QString& from, const QString& to);
    // The month range on SF_HONAP, as numbers.
    void monthRange(int from, int to);
    // "<field> = value".
    void equals(const QString& field, const QVariant& value);
    // Bounds that apply only when filled in (trimmed); a blank bound sets no condition, and rows with no
    // value in the field pass only when both are blank.
    void boundsWhenGiven(const QString& field, const QString& from, const QString& to);
    // An optional range: a missing bound also admits rows with no value in the field.
    void optionalRange(const QString& field, const QString& from, const QString& to);
    // Payment dates: one date, or a range.
    void dateEquals(const QString& field, const QString& param, const QDate& date);
    void dateRange(const QString& field, const QString& fromParam, const QDate& from, const QString& toParam,
                   const QDate& to);
    // A fixed condition of the list itself (no outside value).
    void fixed(const QString& condition);

private:
    QString bind(const QVariant& value);
    void add(const QString& condition);

    ListStatement& statement_;
    bool first_ = true;
    int next_ = 0;
};

}  // namespace dv
