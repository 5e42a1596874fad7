#include "monthly/MonthlyWindows.h"

#include "monthly/MABOSZosszesites.h"
#include "monthly/MABosszesites.h"
#include "platform/ui/WindowRegistry.h"

namespace dv {

void RegisterMonthlyWindows(TDM1& dm) {
    WindowRegistry::instance().add(QStringLiteral("TMABosszesitesForm"),
                                   [&dm] { ShowModalFormOver<TMABosszesitesForm>(dm); });
    WindowRegistry::instance().add(QStringLiteral("TMABOSZosszesitesForm"),
                                   [&dm] { ShowModalFormOver<TMABOSZosszesitesForm>(dm); });
}

}  // namespace dv
