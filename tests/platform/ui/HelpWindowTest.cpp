#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "UiTestSupport.h"
#include "platform/ui/HelpWindow.h"

namespace dv {
namespace {

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return f.fileName();
}

TEST(HelpWindow, ShowsTheDocumentBesideAUsableMainWindow) {
    QTemporaryDir dir;
    const QString doc =
        WriteFile(dir, "sugo.html",
                  "<html><head><title>Súgó próba</title></head><body><h1>Billentyűk</h1></body></html>");
    QWidget main;
    test::Activate(&main);
    HelpWindow* help = HelpWindow::showDocument(doc, &main);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->loaded());
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(help->windowTitle(), "Súgó próba");
    EXPECT_TRUE(help->browser()->toPlainText().contains("Billentyűk"));

    // Asking again brings the same window forward.
    EXPECT_EQ(HelpWindow::showDocument(doc, &main), help);

    // Esc closes it and it is freed.
    QPointer<HelpWindow> watch(help);
    test::Activate(help);
    QTest::keyClick(help->browser(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(HelpWindow::current(), nullptr);
}

TEST(HelpWindow, ReadsMarkdownToo) {
    QTemporaryDir dir;
    const QString doc = WriteFile(dir, "sugo.md", "# Főablak\n\n*Kilépés*: a program vége.\n");
    HelpWindow help(doc);
    EXPECT_TRUE(help.loaded());
    EXPECT_TRUE(help.browser()->toPlainText().contains("Főablak"));
    EXPECT_FALSE(help.browser()->toPlainText().contains("#"));
}

TEST(HelpWindow, MissingDocumentIsSaidInTheWindow) {
    HelpWindow help("/nincs/ilyen/sugo.html");
    EXPECT_FALSE(help.loaded());
    EXPECT_TRUE(help.browser()->toPlainText().startsWith("A súgó nem található"));
}

}  // namespace
}  // namespace dv
