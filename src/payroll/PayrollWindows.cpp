#include "payroll/PayrollWindows.h"

#include <memory>

#include "payroll/HozottAdatok.h"
#include "payroll/Szamfejt.h"
#include "payroll/SzervizJav.h"
#include "platform/ui/WindowRegistry.h"

namespace dv {

namespace {

// Creates the window's one instance over the data module, lets setup prepare it, runs it modally and
// frees it; an open one is only brought forward.
template <class F, class Setup>
void OpenOver(TDM1& dm, Setup setup) {
    if (F* open = FormInstance<F>()) {
        open->raise();
        return;
    }
    std::unique_ptr<F> form(CreateForm<F>(dm));
    setup(*form);
    form->exec();
}

}  // namespace

void RegisterPayrollWindows(TDM1& dm) {
    auto& registry = WindowRegistry::instance();
    for (int mode : {0, 1})
        registry.add(QStringLiteral("TSzamfejtForm(%1)").arg(mode), [&dm, mode] {
            OpenOver<TSzamfejtForm>(dm, [mode](TSzamfejtForm& f) { f.SzamfejtBeallit(mode); });
        });
    registry.add(QStringLiteral("THozottAdatokForm"), [&dm] { OpenOver<THozottAdatokForm>(dm, [](auto&) {}); });
    registry.add(QStringLiteral("TSzervizJavForm"), [&dm] { OpenOver<TSzervizJavForm>(dm, [](auto&) {}); });
}

}  // namespace dv
