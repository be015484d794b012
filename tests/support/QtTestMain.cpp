#include "LeakCheck.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Window tests run on Qt's offscreen platform unless a display is asked for
// explicitly, so they pass on a machine without one.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RunAllTestsCheckingLeaks();
}
