#include "core/Paths.h"

#include <QDir>

namespace dv {

QString ProcessingYear() {
    return QStringLiteral("2016");
}
QString ShortYear() {
    return ProcessingYear().right(2);
}
QString ProgramTitle() {
    return QStringLiteral("Dovrima ") + ProcessingYear();
}
QString MakerLine() {
    return QStringLiteral("Dovrima bérügyviteli rendszer");
}
QString VersionText() {
    return QStringLiteral("v.: 16.062");
}
QString CurrentAlias() {
    return QStringLiteral("VX") + ShortYear();
}
QString PreviousAlias() {
    return QStringLiteral("VX%1").arg(ShortYear().toInt() - 1, 2, 10, QLatin1Char('0'));
}

QString DataFolder() {
    return HomeFolder();
}
QString YearFolder() {
    return DataFolder() + QLatin1Char('/') + ProcessingYear();
}

}  // namespace dv
