// Dovrima: payroll and labour administration for Hungarian employers.
#include <QLocale>
#include <cstdio>

#include "app/ProgramWiring.h"
#include "core/Paths.h"
#include "core/ProgramLog.h"
#include "platform/db/EngineError.h"
#include "platform/files/WholeFile.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtPrompter.h"
#include "report/ReportContext.h"

int main(int argc, char** argv) {
    // A file-size limit fails a write with the writer's own message instead of ending the program.
    dv::IgnoreFileSizeLimitSignal();
    dv::Application app(argc, argv);
    // Qt's own widgets speak Hungarian. Dates never go through the locale: the program's date helpers
    // and date fields read and write "YYYY.MM.DD" themselves.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    if (!dv::Application::installHungarianQtTexts())
        std::fprintf(stderr, "Qt's Hungarian translation (qtbase_hu.qm) is not installed.\n");
    app.setApplicationName(QStringLiteral("Dovrima"));
    dv::SetApplicationTitle(QStringLiteral("Dovrima16"));
    dv::QtPrompter prompter;
    dv::SetPrompter(&prompter);
    // An error that escapes an event handler is logged with the program's state, then shown.
    dv::Application::setLogWriter([](const QString& entry) { dv::WriteProgramLog(entry); });
    // What the table engine tells the user in Hungarian, the log gets in SQLite's words with the statement.
    dv::SetEngineFailureLog([](const QString& entry) { dv::WriteProgramLog(entry); });

    // The data module, the open company, the main window and every window of the menu, wired once.
    dv::ProgramWiring program;
    dv::TFomenuForm& window = program.mainWindow();
    QObject::connect(&window, &dv::TFomenuForm::programEndRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.showMaximized();  // the start-up sequence runs once the window is up
    const int result = app.exec();
    return result;
}
