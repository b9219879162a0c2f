/*
 * Checks on plain values, with no X server, which monitor counts as the primary one and how
 * coordinates shift between the root window and that monitor's origin.
 */
#include "desktop/x11_monitors.h"

#include <gtest/gtest.h>

#include <vector>

#include "x11_test_printing.h"

namespace quillmere::x11 {
namespace {

TEST(X11Monitors, PrimaryAreaPrefersTheMarkedMonitor) {
    const struct {
        const char* Name;
        std::vector<MonitorArea> Monitors;
        ScreenArea Expected;
    } cases[] = {
        {"no monitors: the whole screen", {}, {{0, 0}, 1920, 1080}},
        {"one monitor", {{0, 0, 1920, 1080, false}}, {{0, 0}, 1920, 1080}},
        {"primary second, right of the first",
         {{0, 0, 1280, 1024, false}, {1280, 0, 1920, 1080, true}},
         {{1280, 0}, 1920, 1080}},
        {"primary below another",
         {{0, 0, 1920, 300, false}, {0, 300, 1920, 780, true}},
         {{0, 300}, 1920, 780}},
        {"none marked: the first",
         {{100, 50, 800, 600, false}, {0, 0, 640, 480, false}},
         {{100, 50}, 800, 600}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        // The same screen size goes in for every row, but only the empty list falls back on it:
        // with none marked, the first monitor's 800 x 600 is expected.
        const ScreenArea area = PrimaryArea(row.Monitors, 1920, 1080);
        EXPECT_EQ(area.Origin, row.Expected.Origin);
        EXPECT_EQ(area.Width, row.Expected.Width);
        EXPECT_EQ(area.Height, row.Expected.Height);
    }
}

TEST(X11Monitors, WindowsLeftOfOrAboveThePrimaryHaveNegativeCoordinates) {
    const TPoint origin{1280, 200};
    EXPECT_EQ(RootToDesktop(100, 50, origin), (TPoint{-1180, -150}));
    EXPECT_EQ(DesktopToRoot({-1180, -150}, origin), (TPoint{100, 50}));
    // Both corners move by the origin, so the size stays 724 x 704: 1276 - 1280 = -4 on the left,
    // 2000 - 1280 = 720 on the right.
    EXPECT_EQ(RootToDesktop(TRect{1276, 196, 2000, 900}, origin), (TRect{-4, -4, 720, 700}));
}

}  // namespace
}  // namespace quillmere::x11
