#include "masterdata/MasterDataWindows.h"

#include <memory>

#include "masterdata/List_Torzs.h"
#include "masterdata/NyugPMod.h"
#include "masterdata/SzervizErtekkeszlet.h"
#include "masterdata/SzervizNaptar.h"
#include "masterdata/TorzskezDolgozo.h"
#include "masterdata/TorzskezKifhely.h"
#include "masterdata/TorzskezJogcim.h"
#include "masterdata/TorzskezMhely.h"
#include "masterdata/TorzskezRJogcim.h"
#include "masterdata/UtalMod.h"
#include "platform/ui/WindowRegistry.h"

namespace dv {

namespace {

// Creates the window's one instance over the data module, runs it modally and frees it; an open one
// is only brought forward.
template <class F>
void OpenOver(TDM1& dm) {
    if (F* open = FormInstance<F>()) {
        open->raise();
        return;
    }
    std::unique_ptr<F> form(CreateForm<F>(dm));
    form->exec();
}

}  // namespace

void RegisterMasterDataWindows(TDM1& dm) {
    auto& registry = WindowRegistry::instance();
    registry.add(QStringLiteral("TTorzskezKifhelyForm"), [&dm] { OpenOver<TTorzskezKifhelyForm>(dm); });
    registry.add(QStringLiteral("TTorzskezMhelyForm"), [&dm] { OpenOver<TTorzskezMhelyForm>(dm); });
    registry.add(QStringLiteral("TSzervizErtekkeszletForm"), [&dm] { OpenOver<TSzervizErtekkeszletForm>(dm); });
    registry.add(QStringLiteral("TSzervizNaptarForm"), [&dm] { OpenOver<TSzervizNaptarForm>(dm); });
    registry.add(QStringLiteral("TUtalModForm"), [&dm] { OpenOver<TUtalModForm>(dm); });
    registry.add(QStringLiteral("TNyugPModForm"), [&dm] { OpenOver<TNyugPModForm>(dm); });
    registry.add(QStringLiteral("TTorzskezDolgozoForm"), [&dm] { OpenOver<TTorzskezDolgozoForm>(dm); });
    registry.add(QStringLiteral("TTorzskezJogcimForm"), [&dm] { OpenOver<TTorzskezJogcimForm>(dm); });
    registry.add(QStringLiteral("TTorzskezRJogcimForm"), [&dm] { OpenOver<TTorzskezRJogcimForm>(dm); });
    registry.add(QStringLiteral("TList_TorzsKifhelyForm"), [&dm] { OpenOver<TList_TorzsKifhelyForm>(dm); });
    registry.add(QStringLiteral("TList_TorzsMhelyForm"), [&dm] { OpenOver<TList_TorzsMhelyForm>(dm); });
    registry.add(QStringLiteral("TList_TorzsJogcimForm"), [&dm] { OpenOver<TList_TorzsJogcimForm>(dm); });
    registry.add(QStringLiteral("TList_TorzsDolgozoForm"), [&dm] { OpenOver<TList_TorzsDolgozoForm>(dm); });
}

}  // namespace dv
