#include "dataservice/DataServiceWindows.h"

#include <memory>

#include "dataservice/BankiUt.h"
#include "platform/ui/WindowRegistry.h"

namespace dv {

namespace {

// The window's one instance, shown modally and freed; an open one is only brought forward.
template <class F>
void OpenModal(TDM1& dm) {
    if (auto* open = FormInstance<F>()) {
        open->raise();
        return;
    }
    std::unique_ptr<F> form(CreateForm<F>(dm));
    form->exec();
}

}  // namespace

void RegisterDataServiceWindows(TDM1& dm) {
    auto& registry = WindowRegistry::instance();
    // Salary transfer files of the banks.
    registry.add(QStringLiteral("TBankiUtForm"), [&dm] { OpenModal<TBankiUtForm>(dm); });
    registry.add(QStringLiteral("TBankiUtMKBForm"), [&dm] { OpenModal<TBankiUtMKBForm>(dm); });
    registry.add(QStringLiteral("TBankiUtBPBForm"), [&dm] { OpenModal<TBankiUtBPBForm>(dm); });
}

}  // namespace dv
