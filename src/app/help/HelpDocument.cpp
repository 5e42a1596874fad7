#include "app/help/HelpDocument.h"

#include "core/Paths.h"
#include "platform/ui/HelpWindow.h"

// A resource linked from a static library must be registered by hand.
static void InitHelpResource() {
    Q_INIT_RESOURCE(help);
}

namespace dv {

QString HelpDocumentName() {
    return QStringLiteral("DOVRIMA") + ShortYear() + QStringLiteral("_FELHASZNALOI_KEZIKONYV.html");
}

QString HelpDocumentPath() {
    static const bool registered = (InitHelpResource(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/help/") + HelpDocumentName();
}

HelpWindow* ShowHelp(QWidget* owner) {
    return HelpWindow::showDocument(HelpDocumentPath(), owner);
}

}  // namespace dv
