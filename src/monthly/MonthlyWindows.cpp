#include "monthly/MonthlyWindows.h"

#include "monthly/MABEVadatsz.h"
#include "monthly/MABadatsz.h"
#include "monthly/MABadatszSzakkepzesi.h"
#include "monthly/MABOSZosszesites.h"
#include "monthly/MAB.h"
#include "monthly/MABOSZ.h"
#include "monthly/MABosszesites.h"
#include "platform/ui/WindowRegistry.h"

namespace dv {

void RegisterMonthlyWindows(TDM1& dm) {
    WindowRegistry::instance().add(QStringLiteral("TMABosszesitesForm"),
                                   [&dm] { ShowModalFormOver<TMABosszesitesForm>(dm); });
    WindowRegistry::instance().add(QStringLiteral("TMABEVadatszForm"),
                                   [&dm] { ShowModalFormOver<TMABEVadatszForm>(dm); });
    WindowRegistry::instance().add(QStringLiteral("TMABadatszForm"),
                                   [&dm] { ShowModalFormOver<TMABadatszForm>(dm); });
    WindowRegistry::instance().add(QStringLiteral("TMABadatszSzakkepzesiForm"),
                                   [&dm] { ShowModalFormOver<TMABadatszSzakkepzesiForm>(dm); });
    WindowRegistry::instance().add(QStringLiteral("TMABOSZosszesitesForm"),
                                   [&dm] { ShowModalFormOver<TMABOSZosszesitesForm>(dm); });
    WindowRegistry::instance().add(QStringLiteral("TMABForm"), [&dm] { ShowModalFormOver<TMABForm>(dm); });
    WindowRegistry::instance().add(QStringLiteral("TMABOSZForm"), [&dm] { ShowModalFormOver<TMABOSZForm>(dm); });
}

}  // namespace dv
