#include "core/ZeroPad.h"

#include <stdexcept>

namespace dv {

QString ZeroPadStr(const QString& s, std::uint8_t width) {
    QString result;
    if (width > 0) {
        if (width < s.size())
            throw std::out_of_range(
                QStringLiteral("Tartományhiba: \"%1\" nem fér el %2 helyen").arg(s).arg(width).toStdString());
        result = QString(width - s.size(), QLatin1Char('0')) + s;
    } else {
        bool ok = false;
        const qlonglong value = s.toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("'%1' nem érvényes egész szám").arg(s).toStdString());
        result = (value >= 1 && value <= 9) ? QStringLiteral("0") + s : s;
    }
    return result.left(255);
}

QString ZeroPadInt(std::int64_t n, std::uint8_t width) { return ZeroPadStr(QString::number(n), width); }

}  // namespace dv
