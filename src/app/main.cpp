// Dovrima: payroll and labour administration for Hungarian employers.
#include <QLocale>

#include "app/ProgramWiring.h"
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

    // The data module, the open company, the main window and every window of the menu, wired once.
    dv::ProgramWiring program;
    dv::TFomenuForm& window = program.mainWindow();
    QObject::connect(&window, &dv::TFomenuForm::programEndRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.showMaximized();  // the start-up sequence runs once the window is up
    const int result = app.exec();
    return result;
}
