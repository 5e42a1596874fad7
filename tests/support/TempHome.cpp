#include "support/TempHome.h"

namespace dv::test {

TempHome::TempHome() {
    hadPrevious_ = qEnvironmentVariableIsSet("DOVRIMA_HOME");
    previous_ = qgetenv("DOVRIMA_HOME");
    qputenv("DOVRIMA_HOME", dir_.path().toUtf8());
}

TempHome::~TempHome() {
    if (hadPrevious_)
        qputenv("DOVRIMA_HOME", previous_);
    else
        qunsetenv("DOVRIMA_HOME");
}

}  // namespace dv::test
