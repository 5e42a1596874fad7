#pragma once
// The program's application object. Its notify() is the application-wide exception hook: an exception
// that escapes an event handler is logged as "<message>--><class of the object whose handler raised
// it>", then shown in an error box, and the program goes on.

#include <QApplication>
#include <functional>

namespace dv {

class Application : public QApplication {
    Q_OBJECT
public:
    using LogWriter = std::function<void(const QString& entry)>;

    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Qt's own texts (file dialogs, the edit fields' context menu, standard buttons) in Hungarian, from
    // the translation installed with Qt. False when it is not installed: those texts stay English.
    static bool installHungarianQtTexts();

    // Where the hook writes its entries (the program log); without one nothing is logged.
    static void setLogWriter(LogWriter writer);

    // What the hook does with an exception that reached it; also usable by code that catches at a
    // boundary of its own. A failing log write does not stop the error from being shown.
    static void reportException(QObject* sender, const QString& message);
    // "TSzamfejtForm" for dv::TSzamfejtForm: the class name without its namespace.
    static QString senderClassName(const QObject* sender);
};

}  // namespace dv
