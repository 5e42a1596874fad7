// menu_probe: every main-menu entry of the program as wired in main, on a fresh temporary home with
// one generated company "001" opened, one line each:
//   <component name> TAB <enabled|disabled|hidden> TAB <class name of the window it opens, or ->
// "-" for an entry that opens no registered window: it acts at once (Kilépés, the parameter display, the
// program log entry, the help viewer). An inspection tool, not part of the program.
#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "ProbeCompany.h"
#include "app/ProgramWiring.h"
#include "core/Paths.h"
#include "core/YearDatabase.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/WindowRegistry.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("DOVRIMA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    dv::bench::ProbePrompter prompter;
    dv::SetPrompter(&prompter);

    if (!dv::CreateYearDatabaseIfMissing(dv::YearFolder())) {
        std::fprintf(stderr, "the year database could not be made\n");
        return 1;
    }
    if (!dv::bench::AddProbeCompany()) {
        std::fprintf(stderr, "company 001 could not be made\n");
        return 1;
    }

    // The program's own wiring, as main builds it.
    dv::ProgramWiring program;
    dv::TFomenuForm& window = program.mainWindow();
    window.runStartup();
    if (window.companyCode() != QLatin1String("001")) {
        std::fprintf(stderr, "company 001 was not opened\n");
        return 1;
    }

    // The payroll window registers once per mode: the class name is the part before the mode.
    static const QRegularExpression mode(QStringLiteral("\\(\\d\\)$"));
    for (const auto& e : window.menuEntries()) {
        const char* state = !e.visible ? "hidden" : e.enabled ? "enabled" : "disabled";
        QString cls = QStringLiteral("-");
        if (!e.window.isEmpty() && dv::WindowRegistry::instance().has(e.window)) {
            cls = e.window;
            cls.remove(mode);
        }
        std::printf("%s\t%s\t%s\n", e.name.toUtf8().constData(), state, cls.toUtf8().constData());
    }
    return 0;
}
