#include "records/RecordWindows.h"

#include <memory>

#include "lists/CurrentRecordReport.h"
#include "platform/ui/WindowRegistry.h"
#include "records/List_EgysMunkugyNyilvQR.h"
#include "records/List_NyilvTartVetQR.h"
#include "records/List_Torzslap.h"

namespace dv {

namespace {

// The selection window's one instance, shown modally and freed; an open one is only brought forward.
void OpenTorzslap(TDM1& dm) {
    if (auto* open = FormInstance<TList_TorzslapForm>()) {
        open->raise();
        return;
    }
    std::unique_ptr<TList_TorzslapForm> form(CreateForm<TList_TorzslapForm>(dm));
    form->exec();
}

}  // namespace

void RegisterRecordWindows(TDM1& dm) {
    auto& registry = WindowRegistry::instance();
    registry.add(QStringLiteral("TList_TorzslapForm"), [&dm] { OpenTorzslap(dm); });
    registry.add(QStringLiteral("TList_NyilvTartVetQRForm"),
                 [&dm] { RunCurrentRecordReport<TList_NyilvTartVetQRForm>(dm); });
    registry.add(QStringLiteral("TList_EgysMunkugyNyilvQRForm"),
                 [&dm] { RunCurrentRecordReport<TList_EgysMunkugyNyilvQRForm>(dm); });
}

}  // namespace dv
