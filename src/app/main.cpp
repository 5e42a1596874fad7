// Dovrima: payroll and labour administration for Hungarian employers.
#include <QLocale>
#include <QMainWindow>

#include "core/Paths.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/QtPrompter.h"

int main(int argc, char** argv) {
    dv::Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    app.setApplicationName(QStringLiteral("Dovrima"));
    dv::SetApplicationTitle(QStringLiteral("Dovrima16"));
    dv::QtPrompter prompter;
    dv::SetPrompter(&prompter);

    QMainWindow window;
    window.setObjectName(QStringLiteral("FomenuForm"));
    window.setWindowTitle(dv::ProgramTitle());
    window.resize(800, 600);
    dv::SetApplicationWindow(&window);
    window.show();
    return app.exec();
}
