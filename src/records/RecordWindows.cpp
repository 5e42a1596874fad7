#include "records/RecordWindows.h"

#include "listkit/CurrentRecordReport.h"
#include "listkit/ListReportPreview.h"
#include "platform/ui/WindowRegistry.h"
#include "records/List_Adatlap.h"
#include "records/List_Berkarton.h"
#include "records/List_EFOigazolas.h"
#include "records/List_EKHOigazolas.h"
#include "records/List_EgysMunkugyNyilvQR.h"
#include "records/List_Foglig.h"
#include "records/List_MunkidoKedv.h"
#include "records/List_Munkig.h"
#include "records/List_NYENYI.h"
#include "records/List_NyilvTartVetQR.h"
#include "records/List_PenztarAdatsz.h"
#include "records/List_Szab.h"
#include "records/List_SzabKerFelh.h"
#include "records/List_Torzslap.h"

namespace dv {

void RegisterRecordWindows(TDM1& dm) {
    auto& registry = WindowRegistry::instance();
    registry.add(QStringLiteral("TList_TorzslapForm"), [&dm] { ShowModalFormOver<TList_TorzslapForm>(dm); });
    registry.add(QStringLiteral("TList_NyilvTartVetQRForm"),
                 [&dm] { RunCurrentRecordReport<TList_NyilvTartVetQRForm>(dm); });
    registry.add(QStringLiteral("TList_EgysMunkugyNyilvQRForm"),
                 [&dm] { RunCurrentRecordReport<TList_EgysMunkugyNyilvQRForm>(dm); });
    registry.add(QStringLiteral("TList_MunkidoKedvForm"), [&dm] { ShowModalFormOver<TList_MunkidoKedvForm>(dm); });
    registry.add(QStringLiteral("TList_EKHOigazolasForm"), [&dm] { ShowModalFormOver<TList_EKHOigazolasForm>(dm); });
    registry.add(QStringLiteral("TList_EFOigazolasForm"), [&dm] { ShowModalFormOver<TList_EFOigazolasForm>(dm); });
    registry.add(QStringLiteral("TList_SzabForm"), [&dm] { ShowModalFormOver<TList_SzabForm>(dm); });
    registry.add(QStringLiteral("TList_SzabKerFelhForm"), [&dm] { ShowModalFormOver<TList_SzabKerFelhForm>(dm); });
    registry.add(QStringLiteral("TList_MunkigForm"), [&dm] { ShowModalFormOver<TList_MunkigForm>(dm); });
    registry.add(QStringLiteral("TList_AdatlapForm"), [&dm] { ShowModalFormOver<TList_AdatlapForm>(dm); });
    registry.add(QStringLiteral("TList_BerkartonForm"), [&dm] { ShowModalFormOver<TList_BerkartonForm>(dm); });
    registry.add(QStringLiteral("TList_FogligForm"), [&dm] { ShowModalFormOver<TList_FogligForm>(dm); });
    registry.add(QStringLiteral("TList_NYENYIForm"), [&dm] { ShowModalFormOver<TList_NYENYIForm>(dm); });
    registry.add(QStringLiteral("TList_PenztarAdatszForm"), [&dm] { ShowModalFormOver<TList_PenztarAdatszForm>(dm); });
}

}  // namespace dv
