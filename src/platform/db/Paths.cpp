#include "platform/db/Paths.h"

#include <QDir>

namespace dv {

QString HomeFolder() {
    const QString env = qEnvironmentVariable("DOVRIMA_HOME");
    const QString home = env.isEmpty() ? QDir::home().filePath(QStringLiteral("Dovrima")) : env;
    // Always absolute and clean: the program never relies on the current directory.
    return QDir::cleanPath(QDir(home).absolutePath());
}

QString EngineConfigPath() {
    return HomeFolder() + QStringLiteral("/dovrima-engine.cfg");
}

}  // namespace dv
