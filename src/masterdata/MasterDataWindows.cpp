#include "masterdata/MasterDataWindows.h"

#include "masterdata/List_Torzs.h"
#include "masterdata/NyugPMod.h"
#include "masterdata/SzervizErtekkeszlet.h"
#include "masterdata/SzervizNaptar.h"
#include "masterdata/TorzskezDolgozo.h"
#include "masterdata/TorzskezJogcim.h"
#include "masterdata/TorzskezKifhely.h"
#include "masterdata/TorzskezMhely.h"
#include "masterdata/TorzskezRJogcim.h"
#include "masterdata/UtalMod.h"
#include "platform/ui/WindowRegistry.h"

namespace dv {

void RegisterMasterDataWindows(TDM1& dm) {
    auto& registry = WindowRegistry::instance();
    registry.add(QStringLiteral("TTorzskezKifhelyForm"),
                 [&dm] { ShowModalFormOver<TTorzskezKifhelyForm>(dm); });
    registry.add(QStringLiteral("TTorzskezMhelyForm"), [&dm] { ShowModalFormOver<TTorzskezMhelyForm>(dm); });
    registry.add(QStringLiteral("TSzervizErtekkeszletForm"),
                 [&dm] { ShowModalFormOver<TSzervizErtekkeszletForm>(dm); });
    registry.add(QStringLiteral("TSzervizNaptarForm"), [&dm] { ShowModalFormOver<TSzervizNaptarForm>(dm); });
    registry.add(QStringLiteral("TUtalModForm"), [&dm] { ShowModalFormOver<TUtalModForm>(dm); });
    registry.add(QStringLiteral("TNyugPModForm"), [&dm] { ShowModalFormOver<TNyugPModForm>(dm); });
    registry.add(QStringLiteral("TTorzskezDolgozoForm"),
                 [&dm] { ShowModalFormOver<TTorzskezDolgozoForm>(dm); });
    registry.add(QStringLiteral("TTorzskezJogcimForm"),
                 [&dm] { ShowModalFormOver<TTorzskezJogcimForm>(dm); });
    registry.add(QStringLiteral("TTorzskezRJogcimForm"),
                 [&dm] { ShowModalFormOver<TTorzskezRJogcimForm>(dm); });
    registry.add(QStringLiteral("TList_TorzsKifhelyForm"),
                 [&dm] { ShowModalFormOver<TList_TorzsKifhelyForm>(dm); });
    registry.add(QStringLiteral("TList_TorzsMhelyForm"),
                 [&dm] { ShowModalFormOver<TList_TorzsMhelyForm>(dm); });
    registry.add(QStringLiteral("TList_TorzsJogcimForm"),
                 [&dm] { ShowModalFormOver<TList_TorzsJogcimForm>(dm); });
    registry.add(QStringLiteral("TList_TorzsDolgozoForm"),
                 [&dm] { ShowModalFormOver<TList_TorzsDolgozoForm>(dm); });
}

}  // namespace dv
