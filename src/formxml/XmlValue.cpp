#include "formxml/XmlValue.h"

#include "platform/text/CodePage.h"

namespace dv {

QString XmlValue(const QString& value) {
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            throw XmlValueRefused(QStringLiteral("vezérlőkaraktert tartalmaz"));
    }
    if (value.contains(QLatin1String("]]>"))) throw XmlValueRefused(QStringLiteral("\"]]>\" jelsorozatot tartalmaz"));
    try {
        EncodeWindows1250(value);
    } catch (const EncodingError&) {
        throw XmlValueRefused(QStringLiteral("windows-1250 kódolással nem írható karaktert tartalmaz"));
    }
    QString text = value;
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return text;
}

}  // namespace dv
