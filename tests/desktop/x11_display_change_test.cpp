// Monitors and the server's end, each on an X server of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/platform_desktop.h"
#include "desktop/x11_desktop.h"
#include "x11_test_client.h"
#include "x11_test_display.h"
#include "x11_test_printing.h"

namespace quillmere::testing {
namespace {

constexpr int kCapacity = DesktopQueries::kTextCapacity;

// Area is in root coordinates, whichever monitor is primary.
struct Monitor {
    std::string Name;
    TRect Area;
    bool Primary = false;
};

// A monitor of its own over part of the screen, with no output behind it.
void SetMonitor(const TestDisplay& display, const Monitor& monitor) {
    // For example, {640, 0, 1280, 1024} becomes 640/100x1024/100+640+0. The plus signs are fixed,
    // so Left and Top must not be negative.
    const TRect& area = monitor.Area;
    // Sizes are width/millimetres x height/millimetres+x+y; the millimetres
    // do not matter here.
    const std::string geometry = std::to_string(area.Right - area.Left) + "/100x" +
                                 std::to_string(area.Bottom - area.Top) + "/100+" +
                                 std::to_string(area.Left) + "+" + std::to_string(area.Top);
    // A leading * tells xrandr to make the monitor primary. The quotes keep the shell from
    // expanding it as a pattern.
    const std::string command = "DISPLAY=" + display.Name() + " xrandr --setmonitor " +
                                (monitor.Primary ? "'*" : "'") + monitor.Name + "' " + geometry +
                                " none";
    // A failed assertion leaves only this helper; the calling test goes on with the failure
    // recorded.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void DeleteMonitor(const TestDisplay& display, const Monitor& monitor) {
    const std::string command =
        "DISPLAY=" + display.Name() + " xrandr --delmonitor " + monitor.Name;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Origin is the corner of the monitor that coordinates are expected to count from, and Width and
// Height are the size of that monitor, not of the whole screen.
struct MonitorCase {
    const char* Name;
    std::vector<Monitor> Monitors;
    TPoint Origin;
    int Width;
    int Height;
};

TEST(X11DisplayChange, CoordinatesCountFromThePrimaryMonitor) {
    TestDisplay display(WindowManager::None);
    TestClient client(display.Name());
    X11Desktop desktop(display.Name(), nullptr);
    const xcb_window_t window = client.CreateOverrideRedirect({80, 30, 130, 80});
    client.MovePointer(100, 50);
    ASSERT_EQ(desktop.GetCursorPos(), (TPoint{100, 50})) << "one monitor: root coordinates";

    const std::vector<MonitorCase> cases = {
        {"primary on the right",
         {{"LEFT", {0, 0, 640, 1024}, false}, {"RIGHT", {640, 0, 1280, 1024}, true}},
         {640, 0},
         640,
         1024},
        {"primary below",
         {{"TOP", {0, 0, 1280, 512}, false}, {"BOTTOM", {0, 512, 1280, 1024}, true}},
         {0, 512},
         1280,
         512},
        {"none marked primary: the first",
         {{"FIRST", {320, 256, 960, 768}, false}},
         {320, 256},
         640,
         512},
    };
    for (const MonitorCase& row : cases) {
        SCOPED_TRACE(row.Name);
        for (const Monitor& monitor : row.Monitors) {
            SetMonitor(display, monitor);
        }
        // The binding was opened before these monitors existed, so it has to take in the change by
        // itself, with this call as the first to depend on it.
        const TPoint pointer = desktop.GetCursorPos();
        // The pointer rests at {100, 50} of the root throughout. With the primary monitor at {640,
        // 0} it is expected at {-540, 50}.
        EXPECT_EQ(pointer, (TPoint{100 - row.Origin.X, 50 - row.Origin.Y}));
        // The position goes back in as it came out, negative or not, and has to be turned into
        // root coordinates again to find the window.
        EXPECT_EQ(desktop.WindowFromPoint(pointer), window);
        EXPECT_EQ(desktop.GetWindowRect(window), (TRect{80 - row.Origin.X, 30 - row.Origin.Y,
                                                        130 - row.Origin.X, 80 - row.Origin.Y}));
        // The root stands for the whole screen, so its corner goes negative, while the metrics
        // below give the size of one monitor.
        EXPECT_EQ(desktop.GetWindowRect(client.Root()),
                  (TRect{-row.Origin.X, -row.Origin.Y, TestDisplay::kWidth - row.Origin.X,
                         TestDisplay::kHeight - row.Origin.Y}));
        EXPECT_EQ(desktop.GetSystemMetrics(SystemMetric::ScreenWidth), row.Width);
        EXPECT_EQ(desktop.GetSystemMetrics(SystemMetric::ScreenHeight), row.Height);
        // The server keeps its monitors from row to row, and any left over would mix with those of
        // the next.
        for (const Monitor& monitor : row.Monitors) {
            DeleteMonitor(display, monitor);
        }
    }
    EXPECT_EQ(desktop.GetCursorPos(), (TPoint{100, 50})) << "back to one monitor";
}

TEST(X11DisplayChange, ServerGoingAwayIsReportedOnceAndEveryAnswerIsEmpty) {
    TestDisplay display(WindowManager::None);
    TestClient client(display.Name());
    std::vector<std::string> reports;
    X11Desktop desktop(display.Name(),
                       [&](const std::string& message) { reports.push_back(message); });
    const xcb_window_t window = client.CreateOverrideRedirect({0, 0, 100, 100});
    client.SetProperty(window, "WM_NAME", "STRING", 8, "Here");
    // Read while the server still runs, so that the empty title further down can only come from
    // the loss.
    ASSERT_EQ(desktop.GetWindowTextA(window, kCapacity), "Here");

    display.KillServer();
    EXPECT_EQ(desktop.GetCursorPos(), TPoint{});
    EXPECT_EQ(desktop.WindowFromPoint({50, 50}), 0u);
    EXPECT_EQ(desktop.GetWindowRect(window), TRect{});
    EXPECT_EQ(desktop.GetWindowTextA(window, kCapacity), "");
    EXPECT_EQ(desktop.GetClassNameA(window, kCapacity), "");
    EXPECT_EQ(desktop.GetSystemMetrics(SystemMetric::ScreenWidth), 0);
    // Six calls have met the dead connection by now, and one report is expected from all of them.
    // The assertion also keeps front() from being used on an empty list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front(),
              "X11: lost the connection to the X server on display \"" + display.Name() + "\"");
}

TEST(X11DisplayChange, MissingDisplayIsRefusedWithAMessage) {
    try {
        X11Desktop desktop(":4093", nullptr);
        // Reached only if the constructor did not throw. An exception of another type passes the
        // handler below and gtest counts it as a failure.
        FAIL() << "a display that does not exist was opened";
    } catch (const DesktopUnavailable& error) {
        EXPECT_EQ(std::string(error.what()),
                  "X11: cannot open display \":4093\"; is the X server running?");
    }
}

}  // namespace
}  // namespace quillmere::testing
