#include "platform/ui/Application.h"

#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <cstdio>
#include <exception>

#include "platform/prompt/Prompt.h"

namespace dv {

namespace {
Application::LogWriter& Writer() {
    static Application::LogWriter writer;
    return writer;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::setLogWriter(LogWriter writer) {
    Writer() = std::move(writer);
}

QString Application::senderClassName(const QObject* sender) {
    if (!sender) return QString();
    const QString name = QString::fromLatin1(sender->metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

void Application::reportException(QObject* sender, const QString& message) {
    try {
        if (Writer()) Writer()(message + QStringLiteral("-->") + senderClassName(sender));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Program log write failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Program log write failed\n");
    }
    try {
        ShowError(message);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n%s\n", message.toLocal8Bit().constData(), e.what());
    }
}

bool Application::installHungarianQtTexts() {
    // One translator for the program's whole run, owned by the application object.
    static QPointer<QTranslator> installed;
    if (installed) return true;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportException(receiver, QString::fromUtf8(e.what()));
    } catch (...) {
        reportException(receiver, QStringLiteral("Ismeretlen hiba"));
    }
    return false;
}

}  // namespace dv
