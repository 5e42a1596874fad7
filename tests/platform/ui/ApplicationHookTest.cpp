#include <gtest/gtest.h>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <memory>
#include <QTest>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "support/RecordingPrompter.h"

namespace dv {
namespace {

// An object whose handler fails, as a window's event handler may.
class THibasObjektum : public QObject {
    Q_OBJECT
public:
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("Nincs nyitva az adatállomány");
        if (e->type() == QEvent::User + 1) throw 42;
        if (e->type() == QEvent::User + 2) {
            ++handled;
            return true;
        }
        return QObject::event(e);
    }
};

class ExceptionHook : public ::testing::Test {
protected:
    void SetUp() override {
        Application::setLogWriter([this](const QString& entry) { log << entry; });
    }
    void TearDown() override { Application::setLogWriter({}); }
    QStringList log;
    test::RecordingPrompter prompts;
};

TEST_F(ExceptionHook, LogsMessageAndSenderClassThenShowsTheErrorAndGoesOn) {
    ASSERT_NE(qobject_cast<Application*>(qApp), nullptr);
    THibasObjektum target;
    QEvent failing(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &failing));
    EXPECT_EQ(log, QStringList{"Nincs nyitva az adatállomány-->THibasObjektum"});
    ASSERT_EQ(prompts.messageTexts(), QStringList{"Nincs nyitva az adatállomány"});
    EXPECT_EQ(prompts.lastMessage()->icon, MsgIcon::Error);
    EXPECT_EQ(prompts.lastMessage()->caption, QString()) << "captioned with the application title";

    QEvent fine(QEvent::Type(QEvent::User + 2));
    EXPECT_TRUE(QCoreApplication::sendEvent(&target, &fine));
    EXPECT_EQ(target.handled, 1);
}

TEST_F(ExceptionHook, CatchesAFailingSlotOfAClickedButton) {
    QPushButton button("Rögzítés");
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("Hiba a rögzítéskor"); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(log, QStringList{"Hiba a rögzítéskor-->QPushButton"});
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Hiba a rögzítéskor"});
    // The button is still usable afterwards.
    int clicks = 0;
    QObject::disconnect(&button, nullptr, nullptr, nullptr);
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ExceptionHook, UnknownExceptionIsReportedToo) {
    THibasObjektum target;
    QEvent failing(QEvent::Type(QEvent::User + 1));
    QCoreApplication::sendEvent(&target, &failing);
    EXPECT_EQ(log, QStringList{"Ismeretlen hiba-->THibasObjektum"});
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ismeretlen hiba"});
}

TEST_F(ExceptionHook, FailingLogStillShowsTheError) {
    Application::setLogWriter([](const QString&) { throw std::runtime_error("a napló nem írható"); });
    THibasObjektum target;
    QEvent failing(QEvent::User);
    QCoreApplication::sendEvent(&target, &failing);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Nincs nyitva az adatállomány"});
}

TEST(ExceptionHookNames, ClassNameWithoutNamespace) {
    THibasObjektum object;
    QPushButton button;
    EXPECT_EQ(Application::senderClassName(&object), "THibasObjektum");
    EXPECT_EQ(Application::senderClassName(&button), "QPushButton");
    EXPECT_EQ(Application::senderClassName(nullptr), "");
}

// Qt's own texts as the program shows them once start-up has installed the translation: the edit
// fields' context menu and the file dialogs' columns.
TEST(HungarianQtTexts, ContextMenuAndFileDialogColumnsSpeakHungarian) {
    QLineEdit field(QStringLiteral("Kiss Anna"));
    const auto entries = [&field] {
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        return texts;
    };
    QFileSystemModel files;
    ASSERT_TRUE(entries().contains(QStringLiteral("Select All"))) << "English before the translation";
    ASSERT_TRUE(Application::installHungarianQtTexts());
    EXPECT_TRUE(Application::installHungarianQtTexts()) << "a second call keeps the one translator";
    const QStringList hungarian = entries();
    EXPECT_FALSE(hungarian.contains(QStringLiteral("Select All"))) << hungarian.join(", ").toStdString();
    EXPECT_TRUE(hungarian.contains(QStringLiteral("Összes kijelölése"))) << hungarian.join(", ").toStdString();
    EXPECT_TRUE(hungarian.contains(QStringLiteral("Másolás"))) << hungarian.join(", ").toStdString();
    EXPECT_EQ(files.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Név"));
    EXPECT_EQ(files.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Méret"));
}

}  // namespace
}  // namespace dv

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    dv::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "ApplicationHookTest.moc"

#include "support/LeakSuppressions.h"
