#pragma once
// What the payroll lists' report forms share beyond the page header: the line height, the width of an
// amount column, the dotted signature place, the default printed form of a floating amount and the
// name of a code looked up on a master table.

#include <QString>

#include "listkit/DataSetRows.h"
#include "platform/bands/Report.h"
#include "platform/bands/TextLayout.h"

namespace dv {

class Table;

inline constexpr double kListLine = 5.0;     // one printed line (mm)
inline constexpr double kAmountWidth = 28.0;  // an amount column
inline const QString kSignatureDots = QStringLiteral("...................................");

// The shortest general decimal form of an amount (no thousands separator), as a field prints it.
inline QString FloatText(double value) {
    return FormatFieldValue(QVariant(value));
}

// An amount field in the same form as FloatText (the rows give numbers as stored text).
inline QString AmountFieldText(const QVariant& v) {
    if (v.isNull()) return QString();
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok ? FloatText(d) : v.toString();
}

// A field of the rows in its printed form, one line high.
inline DataText& AddDataText(Band& band, const char* name, double left, double width, DataSetRows& rows,
                             const char* field, Align align = Align::Left, double top = 0) {
    DataText& t = band.addDataText(QString::fromLatin1(name), left, top, width, kListLine,
                                   QString::fromLatin1(field), align);
    t.source = &rows;
    return t;
}

// The name beside a code; empty when the table has no row with that code (never another row's name).
QString LookupName(Table& table, const char* keyField, const QString& code, const char* nameField);

}  // namespace dv
