#pragma once
// Helpers for driving widgets offscreen: make a window the active one so that focus and keys behave
// as on a desktop, and answer a modal dialog from inside its own loop.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace dv::test {

// Types any text, accented letters included (QTest::keyClicks knows ASCII only).
inline void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

inline void Activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    QApplication::processEvents();
}

// Runs `answer` on the modal dialog as soon as its loop runs (a zero timer, no real waiting).
template <class Dialog>
void WhenModal(std::function<void(Dialog*)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog) answer(dialog);
        // Whatever happened, never leave a test in a modal loop.
        if (QWidget* still = QApplication::activeModalWidget()) still->close();
    });
}

}  // namespace dv::test
