// menu_probe: every main-menu entry of the program as wired in main, on a fresh temporary home with
// one generated company "001" opened, one line each:
//   <component name> TAB <enabled|disabled|hidden> TAB <class name of the window it opens, or ->
// "-" while no window is registered for the entry. An inspection tool, not part of the program.
#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "app/ProgramWiring.h"
#include "core/Paths.h"
#include "core/YearDatabase.h"
#include "masterdata/CompanyServices.h"
#include "masterdata/CompanyTables.h"
#include "platform/db/Table.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// Answers every box with its default and the user-name question with a name.
class ProbePrompter : public dv::Prompter {
public:
    dv::MsgButton message(const dv::MessageRequest& r) override {
        return r.defaultButton != dv::MbNone ? r.defaultButton : dv::MbYes;
    }
    std::optional<QString> input(const dv::InputRequest&) override { return QStringLiteral("Mérő"); }
    std::optional<QString> openFile(const dv::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const dv::FileDialogRequest&) override { return std::nullopt; }
    bool printerSetup() override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("DOVRIMA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    ProbePrompter prompter;
    dv::SetPrompter(&prompter);

    if (!dv::CreateYearDatabaseIfMissing(dv::YearFolder())) {
        std::fprintf(stderr, "the year database could not be made\n");
        return 1;
    }
    {
        dv::Table t;
        t.setDatabaseName(dv::YearFolder());
        t.setTableName(QStringLiteral("Cegek"));
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("CG_KOD")).setAsString(QStringLiteral("001"));
        t.fieldByName(QStringLiteral("CG_NEV")).setAsString(QStringLiteral("Mérő Kft."));
        t.fieldByName(QStringLiteral("CG_RNEV")).setAsString(QStringLiteral("Mérő"));
        t.fieldByName(QStringLiteral("CG_ADOSZAM")).setAsString(QStringLiteral("12345678211"));
        if (dv::PostCompany(t) != dv::CompanyPostResult::Created) {
            std::fprintf(stderr, "company 001 could not be made\n");
            return 1;
        }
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
