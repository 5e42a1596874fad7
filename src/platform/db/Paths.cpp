#include "platform/db/Paths.h"

#include <QDir>

namespace dv {

QString HomeFolder() {
    const QString env = qEnvironmentVariable("DOVRIMA_HOME");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/Dovrima"));
}

QString EngineConfigPath() {
    return HomeFolder() + QStringLiteral("/dovrima-engine.cfg");
}

}  // namespace dv
