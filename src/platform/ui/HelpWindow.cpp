#include "platform/ui/HelpWindow.h"
#include "platform/ui/DesignGeometry.h"

#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace dv {

namespace {
QPointer<HelpWindow> gCurrent;
}

HelpWindow::HelpWindow(const QString& source, QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    setWindowTitle(QStringLiteral("Súgó"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    ResizeToDesign(this, 760, 600);
    load(source);
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::load(const QString& source) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        browser_->setPlainText(QStringLiteral("A súgó nem található: ") + source);
        loaded_ = false;
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    if (source.endsWith(QStringLiteral(".md"), Qt::CaseInsensitive))
        browser_->setMarkdown(text);
    else
        browser_->setHtml(text);
    const QString title = browser_->documentTitle();
    if (!title.isEmpty()) setWindowTitle(title);
    loaded_ = true;
}

HelpWindow* HelpWindow::showDocument(const QString& source, QWidget* owner) {
    if (!gCurrent) gCurrent = new HelpWindow(source, owner);
    gCurrent->show();
    gCurrent->raise();
    gCurrent->activateWindow();
    return gCurrent;
}

HelpWindow* HelpWindow::current() {
    return gCurrent;
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace dv
