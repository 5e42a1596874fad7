#include "dataservice/DataServiceWindows.h"

#include "platform/ui/Form.h"
#include "platform/ui/WindowRegistry.h"

// Salary transfer files of the banks.
#include "dataservice/BankiUt.h"
// Pension fund data services.
#include "dataservice/EvgyONYPadatszolg.h"
#include "dataservice/MNYPadatszolg.h"
// Pension insurance records.
#include "dataservice/NYENYIadatszolg.h"

namespace dv {

void RegisterDataServiceWindows(TDM1& dm) {
    auto& registry = WindowRegistry::instance();
    // Salary transfer files of the banks: every format of the table under its window's name.
    for (const TransferFormat& format : TransferFormats())
        registry.add(format.windowClass, [&dm, &format] { ShowTransferWindow(dm, format); });

    // Pension fund data services.
    registry.add(QStringLiteral("TMNYPadatszolgForm"), [&dm] { ShowModalFormOver<TMNYPadatszolgForm>(dm); });
    registry.add(QStringLiteral("TEvgyONYPadatszolgForm"),
                 [&dm] { ShowModalFormOver<TEvgyONYPadatszolgForm>(dm); });

    // Pension insurance records.
    registry.add(QStringLiteral("TNYENYIadatszolgForm"), [&dm] { ShowModalFormOver<TNYENYIadatszolgForm>(dm); });
}

}  // namespace dv
