#pragma once
// Text measuring for page layout (in millimetres, independent of any screen) and the default
// conversion of field values to printed text.

#include <QStringList>
#include <QVariant>

#include "platform/bands/Page.h"

namespace dv {

struct FontMetricsMm {
    double ascent = 0;
    double lineHeight = 0;
};

// The installed family that stands in for a family the reports name: the Liberation fonts have the
// measures of Arial, Times New Roman and Courier New. Other families are kept.
QString ResolveFontFamily(const QString& family);

FontMetricsMm MeasureFont(const ReportFont& font);
double TextWidthMm(const ReportFont& font, const QString& text);
// Breaks text into lines no wider than width: at blanks where possible, inside a word only when the word
// alone is wider. Line breaks in the text are kept.
QStringList WrapText(const ReportFont& font, const QString& text, double widthMm);

// Default printed form of a field value: NULL -> empty, floats in the shortest general form (up to 15
// significant digits) with the decimal separator, dates "YYYY.MM.DD", anything else as text.
QString FormatFieldValue(const QVariant& value);
// The decimal separator of printed floats (process-wide; ',' as on a Hungarian system).
QChar ReportDecimalSeparator();
void SetReportDecimalSeparator(QChar separator);

}  // namespace dv
