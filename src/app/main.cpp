// Dovrima: payroll and labour administration for Hungarian employers.
#include <QApplication>
#include <QLocale>
#include <QMainWindow>

#include "platform/prompt/Prompt.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    app.setApplicationName(QStringLiteral("Dovrima"));
    dv::SetApplicationTitle(QStringLiteral("Dovrima16"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Dovrima 2016"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
