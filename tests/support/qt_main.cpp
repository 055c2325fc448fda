// GoogleTest main for tests that need Qt: one QApplication on the offscreen platform, with
// the skip status, and the windows' interfaces for assistive technology, as the program
// has them.

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/skip_status.h"
#include "ui/qt/accessibility.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime directory of our own, private as Qt wants it, when the session has none.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    ui::qt::installAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    return bingo_test::exitStatus(RUN_ALL_TESTS());
}
