#include <QApplication>
#include <gtest/gtest.h>

#include "support/LeakSuppressions.h"
#include "support/ModalWatchdog.h"

int main(int argc, char** argv) {
    // Windows are driven for real, on the offscreen platform unless the caller chose another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A dialog no test answers fails that test within seconds instead of hanging the run.
    dv::test::ModalWatchdog watchdog(dv::test::ModalWatchdog::limitFromEnvironment(), [](const QString& dialog) {
        ADD_FAILURE() << "A modal dialog was left open and has been closed: " << dialog.toStdString();
    });
    return RUN_ALL_TESTS();
}
