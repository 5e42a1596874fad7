#include <QApplication>
#include <gtest/gtest.h>

#include "support/LeakSuppressions.h"

int main(int argc, char** argv) {
    // Windows are driven for real, on the offscreen platform unless the caller chose another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
