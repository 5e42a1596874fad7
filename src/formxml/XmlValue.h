#pragma once
// One rule for every value this program writes into an XML file (the form-import files and the pension
// insurance file alike), so that no writer hands over a document that an XML reader rejects.
//
// A value is written with "&" as "&amp;" and "<" as "&lt;"; nothing else is changed. A value the file
// cannot carry refuses the whole file instead of being altered silently: a character XML 1.0 does not
// allow (a control character other than tab, CR and LF), the text "]]>" (which no reader accepts inside
// a value), or a character Windows-1250, the files' encoding, cannot hold.

#include <QString>
#include <stdexcept>

namespace dv {

// Why the value cannot be written, worded to follow "a(z) <field> mező értéke ...".
class XmlValueRefused : public std::runtime_error {
public:
    explicit XmlValueRefused(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromUtf8(what()); }
};

// The value as element text. Throws XmlValueRefused.
QString XmlValue(const QString& value);

}  // namespace dv
