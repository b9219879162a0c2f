// The one way out when the X server goes away, taken by the binding's
// connection here; the program's tests see Qt's connection take it.
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/qt_lost_server.h"
#include "desktop/platform_desktop.h"
#include "x11_test_display.h"

namespace quillmere::testing {
namespace {

TEST(LostServerDeathTest, TheBindingNoticingFirstEndsTheProgramWithOneLine) {
    TestDisplay display(WindowManager::None);
    EXPECT_EXIT(
        {
            const auto desktop = OpenPlatformDesktop(display.Name(), app::ExitForLostServer);
            desktop->GetCursorPos();
            display.KillServer();
            for (;;) {
                desktop->WindowFromPoint(desktop->GetCursorPos());
            }
        },
        ::testing::ExitedWithCode(1),
        "^quillmere: X11: lost the connection to the X server on display \":[0-9]+\"\n$");
}

TEST(LostServerDeathTest, TwoConnectionsNoticingAtOnceStillGiveOneLine) {
    EXPECT_EXIT(
        {
            std::thread other([] { app::ExitForLostServer("gone"); });
            app::ExitForLostServer("gone");
        },
        ::testing::ExitedWithCode(1), "^quillmere: gone\n$");
}

}  // namespace
}  // namespace quillmere::testing
