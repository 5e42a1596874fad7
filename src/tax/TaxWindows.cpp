#include "tax/TaxWindows.h"

#include "platform/ui/WindowRegistry.h"
#include "tax/Ado_Adatszolg.h"
#include "tax/Ado_K30mod.h"
#include "tax/Ado_K30ossz.h"
#include "tax/Ado_M292mod.h"
#include "tax/Ado_M29mod.h"
#include "tax/Ado_M29ossz.h"
#include "tax/Ado_M30mod.h"
#include "tax/Ado_M30ossz.h"
#include "tax/Ado_NyilatRog.h"
#include "tax/List_K30.h"
#include "tax/List_M29.h"
#include "tax/List_M30.h"
#include "tax/List_Nyilat.h"

namespace dv {

void RegisterTaxWindows(TDM1& dm) {
    auto& registry = WindowRegistry::instance();
    registry.add(QStringLiteral("TAdo_NyilatRogForm"), [&dm] { ShowModalFormOver<TAdo_NyilatRogForm>(dm); });
    registry.add(QStringLiteral("TList_NyilatForm"), [&dm] { ShowModalFormOver<TList_NyilatForm>(dm); });
    registry.add(QStringLiteral("TList_M30Form"), [&dm] { ShowModalFormOver<TList_M30Form>(dm); });
    registry.add(QStringLiteral("TAdo_M30osszForm"), [&dm] { ShowModalFormOver<TAdo_M30osszForm>(dm); });
    registry.add(QStringLiteral("TAdo_M30modForm"), [&dm] { ShowModalFormOver<TAdo_M30modForm>(dm); });
    registry.add(QStringLiteral("TAdo_M29osszForm"), [&dm] { ShowModalFormOver<TAdo_M29osszForm>(dm); });
    registry.add(QStringLiteral("TAdo_M29modForm"), [&dm] { ShowModalFormOver<TAdo_M29modForm>(dm); });
    registry.add(QStringLiteral("TAdo_M292modForm"), [&dm] { ShowModalFormOver<TAdo_M292modForm>(dm); });
    registry.add(QStringLiteral("TAdo_M294modForm"), [&dm] { ShowModalFormOver<TAdo_M294modForm>(dm); });
    registry.add(QStringLiteral("TList_M29Form"), [&dm] { ShowModalFormOver<TList_M29Form>(dm); });
    registry.add(QStringLiteral("TAdo_AdatszolgForm"), [&dm] { ShowModalFormOver<TAdo_AdatszolgForm>(dm); });
    registry.add(QStringLiteral("TAdo_K30osszForm"), [&dm] { ShowModalFormOver<TAdo_K30osszForm>(dm); });
    registry.add(QStringLiteral("TAdo_K30modForm"), [&dm] { ShowModalFormOver<TAdo_K30modForm>(dm); });
    registry.add(QStringLiteral("TAdo_K32modForm"), [&dm] { ShowModalFormOver<TAdo_K32modForm>(dm); });
    registry.add(QStringLiteral("TList_K30Form"), [&dm] { ShowModalFormOver<TList_K30Form>(dm); });
}

}  // namespace dv
