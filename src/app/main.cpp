// Dovrima: payroll and labour administration for Hungarian employers.
#include <QLocale>

#include "app/CompanyWindows.h"
#include "app/Fomenu.h"
#include "backup/MentesZip.h"
#include "core/DataModule1.h"
#include "pickers/Kivalaszt.h"
#include "masterdata/CompanyContext.h"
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

    // The data module and the open company live as long as the program; the start-up sequence and the
    // windows work through the module's handles, handed to them from here.
    dv::TDM1 dataModule;
    dv::CompanyContext company;
    dv::SetProgramLogTables([&dataModule] {
        std::vector<dv::LogTable> list;
        for (dv::Table* t : dataModule.tables()) list.push_back({dataModule.handleName(t), t});
        return list;
    });

    // Windows of the subsystems make themselves reachable from the menu and the large buttons.
    dv::BackupWindowServices backup;
    backup.closeAllTables = [&dataModule] { dataModule.TablaBezar(); };
    backup.pickCompany = [&dataModule] { return dv::PickCompanyCode(dataModule); };
    dv::SetBackupWindowServices(backup);
    dv::RegisterBackupWindows();

    dv::TFomenuForm window(dataModule);
    // Both company windows, the company switch and the start-up's company steps.
    dv::ProgramCompanyWindows companyWindows(dataModule, company, window);
    // The PDF export files reports under the open company's code.
    dv::SetCompanyCodeSource([&company] { return company.code(); });
    dv::SetReportProcessingYear(dv::ProcessingYear());
    QObject::connect(&window, &dv::TFomenuForm::programEndRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.showMaximized();  // the start-up sequence runs once the window is up
    const int result = app.exec();
    // Nothing may reach the module or the company once they are gone.
    dv::SetCompanyCodeSource({});
    dv::SetProgramLogTables({});
    dv::SetBackupWindowServices({});
    return result;
}
