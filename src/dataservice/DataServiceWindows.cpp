#include "dataservice/DataServiceWindows.h"

#include <memory>

#include "platform/ui/WindowRegistry.h"

// Pension fund data services.
#include "dataservice/EvgyONYPadatszolg.h"
#include "dataservice/MNYPadatszolg.h"

namespace dv {

namespace {

// Creates the window's one instance over the data module, runs it modally and frees it; an open one is
// only brought forward.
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

void RegisterDataServiceWindows(TDM1& dm) {
    auto& registry = WindowRegistry::instance();

    // Pension fund data services.
    registry.add(QStringLiteral("TMNYPadatszolgForm"), [&dm] { OpenOver<TMNYPadatszolgForm>(dm); });
    registry.add(QStringLiteral("TEvgyONYPadatszolgForm"), [&dm] { OpenOver<TEvgyONYPadatszolgForm>(dm); });
}

}  // namespace dv
