// Dovrima: payroll and labour administration for Hungarian employers.
#include <QLocale>

#include "app/Fomenu.h"
#include "backup/MentesZip.h"
#include "core/DataModule1.h"
#include "core/pickers/Kivalaszt.h"
#include "masterdata/CompanyContext.h"
#include "masterdata/CompanyWindows.h"
#include "masterdata/MasterDataWindows.h"
#include "core/Paths.h"
#include "core/ProgramLog.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtPrompter.h"
#include "report/ReportContext.h"

int main(int argc, char** argv) {
    dv::Application app(argc, argv);
    // Qt's own widgets speak Hungarian. Dates never go through the locale: the program's date helpers
    // and date fields read and write "YYYY.MM.DD" themselves.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    app.setApplicationName(QStringLiteral("Dovrima"));
    dv::SetApplicationTitle(QStringLiteral("Dovrima16"));
    dv::QtPrompter prompter;
    dv::SetPrompter(&prompter);
    // An error that escapes an event handler is logged with the program's state, then shown.
    dv::Application::setLogWriter([](const QString& entry) { dv::WriteProgramLog(entry); });

    // The data module exists before the main window: the start-up sequence works through its handles.
    dv::DM1Scope dataModule;
    dv::SetProgramLogTables([] {
        std::vector<dv::LogTable> list;
        for (dv::Table* t : dv::DM1().tables()) list.push_back({dv::DM1().handleName(t), t});
        return list;
    });

    // Windows of the subsystems make themselves reachable from the menu and the large buttons.
    dv::BackupWindowServices backup;
    backup.closeAllTables = [] { dv::DM1().TablaBezar(); };
    backup.pickCompany = [] { return dv::PickCompanyCode(); };
    dv::SetBackupWindowServices(backup);
    dv::RegisterBackupWindows();

    dv::TFomenuForm window;
    // Both company windows, the company switch and the start-up's company steps.
    dv::RegisterCompanyWindows(window);
    dv::RegisterMasterDataWindows(*dataModule);
    // The PDF export files reports under the open company's code.
    dv::SetCompanyCodeSource([] { return dv::CurrentCompany().code(); });
    dv::SetReportProcessingYear(dv::ProcessingYear());
    QObject::connect(&window, &dv::TFomenuForm::programEndRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.showMaximized();  // the start-up sequence runs once the window is up
    return app.exec();
}
