// Widget tests need one application object for the whole run. The offscreen
// platform lets them run without a display, also when the tests are only
// being listed.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Not AA_DontCreateNativeWidgetSiblings: the form sees to it itself.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
